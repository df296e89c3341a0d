#include "automation_objects.h"
#include "com_object.h"

#include <string>

namespace vantor::civil::detail {

namespace {

std::wstring textOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// Index of a collection item: an integer VARIANT, or the item's name.
template <class Items>
HRESULT findItem(const Items& items, const VARIANT& index, typename Items::value_type& found)
{
    if (index.vt == VT_BSTR) {
        const std::wstring name = textOf(index.bstrVal);
        for (const auto& item : items)
            if (item->name == name) {
                found = item;
                return S_OK;
            }
        return E_INVALIDARG;
    }
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &index, 0, VT_I4)))
        return E_INVALIDARG;
    if (number.lVal < 0 || static_cast<size_t>(number.lVal) >= items.size())
        return E_INVALIDARG;
    found = items[static_cast<size_t>(number.lVal)];
    return S_OK;
}

HRESULT countOut(size_t n, long* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<long>(n);
    return S_OK;
}

class Sites final : public ComObject<IAeccSites> {
public:
    explicit Sites(std::shared_ptr<CivilDrawing> drawing) : drawing_(std::move(drawing)) {}
    HRESULT get_Count(long* count) override { return countOut(drawing_->sites.size(), count); }
    HRESULT Item(VARIANT index, IAeccSite** site) override
    {
        if (!site)
            return E_POINTER;
        *site = nullptr;
        std::shared_ptr<SiteData> found;
        const HRESULT hr = findItem(drawing_->sites, index, found);
        return FAILED(hr) ? hr : handOut(newSite(drawing_, found), site);
    }
    HRESULT Add(BSTR name, IAeccSite** site) override
    {
        if (!site)
            return E_POINTER;
        *site = nullptr;
        const std::wstring text = textOf(name);
        if (text.empty() || drawing_->siteNameInUse(text))
            return E_INVALIDARG;
        auto data = std::make_shared<SiteData>();
        data->name = text;
        drawing_->sites.push_back(data);
        return handOut(newSite(drawing_, data), site);
    }

private:
    std::shared_ptr<CivilDrawing> drawing_;
};

class Site final : public ComObject<IAeccSite> {
public:
    Site(std::shared_ptr<CivilDrawing> drawing, std::shared_ptr<SiteData> site)
        : drawing_(std::move(drawing)), site_(std::move(site)) {}
    HRESULT get_Name(BSTR* name) override { return textOut(site_->name, name); }
    HRESULT put_Name(BSTR name) override
    {
        const std::wstring text = textOf(name);
        if (text == site_->name)
            return S_OK;
        if (text.empty() || drawing_->siteNameInUse(text))
            return E_INVALIDARG;
        site_->name = text;
        return S_OK;
    }
    HRESULT get_Description(BSTR* description) override { return textOut(site_->description, description); }
    HRESULT put_Description(BSTR description) override
    {
        site_->description = textOf(description);
        return S_OK;
    }
    HRESULT get_Alignments(IAeccAlignments** alignments) override
    {
        return handOut(newAlignments(drawing_, site_), alignments);
    }

private:
    std::shared_ptr<CivilDrawing> drawing_;
    std::shared_ptr<SiteData> site_;
};

class Alignments final : public ComObject<IAeccAlignments> {
public:
    Alignments(std::shared_ptr<CivilDrawing> drawing, std::shared_ptr<SiteData> site)
        : drawing_(std::move(drawing)), site_(std::move(site)) {}
    HRESULT get_Count(long* count) override { return countOut(items().size(), count); }
    HRESULT Item(VARIANT index, IAeccAlignment** alignment) override
    {
        if (!alignment)
            return E_POINTER;
        *alignment = nullptr;
        std::shared_ptr<AlignmentData> found;
        const HRESULT hr = findItem(items(), index, found);
        return FAILED(hr) ? hr : handOut(newAlignment(drawing_, found), alignment);
    }
    HRESULT Add(BSTR name, BSTR layer, VARIANT, VARIANT, IAeccAlignment** alignment) override
    {
        if (!alignment)
            return E_POINTER;
        *alignment = nullptr;
        const std::wstring text = textOf(name);
        if (text.empty() || drawing_->alignmentNameInUse(text))
            return E_INVALIDARG;
        auto data = std::make_shared<AlignmentData>();
        data->name = text;
        data->layer = textOf(layer);
        items().push_back(data);
        return handOut(newAlignment(drawing_, data), alignment);
    }

private:
    std::vector<std::shared_ptr<AlignmentData>>& items()
    {
        return site_ ? site_->alignments : drawing_->sitelessAlignments;
    }

    std::shared_ptr<CivilDrawing> drawing_;
    std::shared_ptr<SiteData> site_;
};

class Alignment final : public ComObject<IAeccAlignment> {
public:
    Alignment(std::shared_ptr<CivilDrawing> drawing, std::shared_ptr<AlignmentData> data)
        : drawing_(std::move(drawing)), data_(std::move(data)) {}
    HRESULT get_Name(BSTR* name) override { return textOut(data_->name, name); }
    HRESULT put_Name(BSTR name) override
    {
        const std::wstring text = textOf(name);
        if (text == data_->name)
            return S_OK;
        if (text.empty() || drawing_->alignmentNameInUse(text))
            return E_INVALIDARG;
        data_->name = text;
        return S_OK;
    }
    HRESULT get_Description(BSTR* description) override { return textOut(data_->description, description); }
    HRESULT put_Description(BSTR description) override
    {
        data_->description = textOf(description);
        return S_OK;
    }
    HRESULT get_Layer(BSTR* layer) override { return textOut(data_->layer, layer); }
    HRESULT put_Layer(BSTR layer) override
    {
        data_->layer = textOf(layer);
        return S_OK;
    }
    HRESULT get_StartingStation(double* station) override
    {
        if (!station)
            return E_POINTER;
        *station = data_->startingStation;
        return S_OK;
    }
    HRESULT put_StartingStation(double station) override
    {
        data_->startingStation = station;
        return S_OK;
    }
    HRESULT get_EndingStation(double* station) override
    {
        if (!station)
            return E_POINTER;
        *station = data_->geometry().endingStation();
        return S_OK;
    }
    HRESULT PointLocation(double station, double offset, double, double* easting, double* northing,
                          double* bearing) override
    {
        if (!easting || !northing || !bearing)
            return E_POINTER;
        StationLocation at;
        if (!data_->geometry().pointLocation(station, offset, at))
            return E_INVALIDARG;
        *easting = at.easting;
        *northing = at.northing;
        *bearing = at.bearing;
        return S_OK;
    }
    HRESULT StationOffset(double easting, double northing, double* station, double* offset) override
    {
        if (!station || !offset)
            return E_POINTER;
        return data_->geometry().stationOffset(easting, northing, *station, *offset) ? S_OK : E_INVALIDARG;
    }

private:
    std::shared_ptr<CivilDrawing> drawing_;
    std::shared_ptr<AlignmentData> data_;
};

} // namespace

IAeccSites* newSites(std::shared_ptr<CivilDrawing> drawing) { return new Sites(std::move(drawing)); }
IAeccSite* newSite(std::shared_ptr<CivilDrawing> drawing, std::shared_ptr<SiteData> site)
{
    return new Site(std::move(drawing), std::move(site));
}
IAeccAlignments* newAlignments(std::shared_ptr<CivilDrawing> drawing, std::shared_ptr<SiteData> site)
{
    return new Alignments(std::move(drawing), std::move(site));
}
IAeccAlignment* newAlignment(std::shared_ptr<CivilDrawing> drawing, std::shared_ptr<AlignmentData> alignment)
{
    return new Alignment(std::move(drawing), std::move(alignment));
}

} // namespace vantor::civil::detail
