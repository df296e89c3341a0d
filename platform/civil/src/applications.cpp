#include "automation_objects.h"
#include "com_object.h"

#include "acad/acdocman.h"
#include "win/combase.h"

namespace vantor::civil::detail {

long& liveObjects()
{
    static long count = 0;
    return count;
}

bool& hostVisible()
{
    static bool visible = false;
    return visible;
}

HRESULT textOut(const std::wstring& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocString(text.c_str());
    return S_OK;
}

namespace {

class AcadApplication final : public ComObject<IAcadApplication> {
public:
    HRESULT get_Visible(VARIANT_BOOL* visible) override
    {
        if (!visible)
            return E_POINTER;
        *visible = hostVisible() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT put_Visible(VARIANT_BOOL visible) override
    {
        hostVisible() = visible != VARIANT_FALSE;
        return S_OK;
    }
    HRESULT GetInterfaceObject(BSTR progId, IDispatch** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        CLSID clsid;
        const HRESULT hr = CLSIDFromProgID(progId, &clsid);
        if (FAILED(hr))
            return hr;
        return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(object));
    }
};

class LandApplication final : public ComObject<IAeccApplication> {
public:
    HRESULT get_ActiveDocument(IAeccDocument** document) override
    {
        if (!document)
            return E_POINTER;
        *document = nullptr;
        AcApDocument* active = acDocManager ? acDocManager->curDocument() : nullptr;
        if (!active)
            return E_FAIL;
        return handOut(newDocument(civilDrawingOf(active->database())), document);
    }
};

class Document final : public ComObject<IAeccDocument> {
public:
    explicit Document(std::shared_ptr<CivilDrawing> drawing) : drawing_(std::move(drawing)) {}
    HRESULT get_Database(IAeccDatabase** database) override
    {
        return handOut(newDatabase(drawing_), database);
    }
    HRESULT get_AlignmentsSiteless(IAeccAlignments** alignments) override
    {
        return handOut(newAlignments(drawing_, nullptr), alignments);
    }

private:
    std::shared_ptr<CivilDrawing> drawing_;
};

class Database final : public ComObject<IAeccDatabase> {
public:
    explicit Database(std::shared_ptr<CivilDrawing> drawing) : drawing_(std::move(drawing)) {}
    HRESULT get_Sites(IAeccSites** sites) override { return handOut(newSites(drawing_), sites); }

private:
    std::shared_ptr<CivilDrawing> drawing_;
};

} // namespace

IAcadApplication* newAcadApplication() { return new AcadApplication; }
IAeccApplication* newLandApplication() { return new LandApplication; }
IAeccDocument* newDocument(std::shared_ptr<CivilDrawing> drawing) { return new Document(std::move(drawing)); }
IAeccDatabase* newDatabase(std::shared_ptr<CivilDrawing> drawing) { return new Database(std::move(drawing)); }

} // namespace vantor::civil::detail
