// The design speeds of an alignment as views over its id.
#include "automation_objects.h"
#include "variant_arguments.h"

#include "civil/db_alignment.h"
#include "civil/object_view.h"

#include <algorithm>
#include <cmath>

namespace vantor::civil::detail {

namespace {

// One entry, by its index in the list when it was handed out.
class DesignSpeed final : public ObjectView<IAeccDesignSpeed> {
public:
    // The index is not adjusted when the list changes: after entry 0 is removed, a view made for
    // index 2 addresses what used to be entry 3.
    DesignSpeed(AcDbObjectId alignment, size_t index) : ObjectView(alignment), index_(index) {}

    HRESULT get_Station(double* station) override { return field(station, &AeccDesignSpeed::station); }
    HRESULT get_Value(double* value) override { return field(value, &AeccDesignSpeed::value); }
    HRESULT put_Value(double value) override
    {
        // Checked in a read of its own before write is called, so an index past the end gives
        // E_OBJECT_ERASED and speeds[index_] below has an entry to address.
        const HRESULT hr = read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            return index_ < a.designSpeeds().size() ? S_OK : E_OBJECT_ERASED;
        });
        if (FAILED(hr))
            return hr;
        return write<AeccDbAlignment>([&](AeccDbAlignment& a) {
            // The list is changed as a copy and set back as a whole, so setDesignSpeeds sees the
            // complete new list and can refuse it; any refusal becomes E_FAIL.
            std::vector<AeccDesignSpeed> speeds = a.designSpeeds();
            speeds[index_].value = value;
            return a.setDesignSpeeds(std::move(speeds)) == Acad::eOk ? S_OK : E_FAIL;
        });
    }

private:
    // Shared by both getters; the member pointer selects which double of the entry is copied out.
    // The index is checked on each call because the list may have shrunk since the view was made.
    HRESULT field(double* out, double AeccDesignSpeed::*member)
    {
        if (!out)
            return E_POINTER;
        return read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            if (index_ >= a.designSpeeds().size())
                return E_OBJECT_ERASED;
            *out = a.designSpeeds()[index_].*member;
            return S_OK;
        });
    }

    size_t index_;
};

class DesignSpeeds final : public ObjectView<IAeccDesignSpeeds> {
public:
    using ObjectView::ObjectView;

    HRESULT get_Count(long* count) override
    {
        if (!count)
            return E_POINTER;
        return read<AeccDbAlignment>(
            [&](const AeccDbAlignment& a) { return valueOut(static_cast<long>(a.designSpeeds().size()), count); });
    }
    HRESULT Item(VARIANT index, IAeccDesignSpeed** speed) override
    {
        if (!speed)
            return E_POINTER;
        *speed = nullptr;
        long at = 0;
        // The index is resolved against the count as it is now, and the position leaves the lambda
        // through at. On failure the caller gets E_INVALIDARG and the null already stored in
        // speed.
        const HRESULT hr = read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            return indexOf(index, static_cast<long>(a.designSpeeds().size()), at) ? S_OK : E_INVALIDARG;
        });
        return FAILED(hr) ? hr : handOut(new DesignSpeed(objectId(), static_cast<size_t>(at)), speed);
    }
    HRESULT Add(double station, IAeccDesignSpeed** speed) override
    {
        if (!speed)
            return E_POINTER;
        *speed = nullptr;
        // A NaN compares false with every station, so the search below could not place it in a
        // list ordered by station.
        if (!std::isfinite(station))
            return E_INVALIDARG;
        size_t at = 0;
        const HRESULT hr = write<AeccDbAlignment>([&](AeccDbAlignment& a) {
            // The search relies on the list being sorted by station. With stations 0, 100, 100,
            // 200, adding 100 gives position 3, and the entry at 200 moves to 4.
            std::vector<AeccDesignSpeed> speeds = a.designSpeeds();
            // After every entry at the same station: the entry found first keeps its index.
            const auto place = std::upper_bound(speeds.begin(), speeds.end(), station,
                                                [](double s, const AeccDesignSpeed& d) { return s < d.station; });
            // Taken before the insert, which invalidates the iterator place.
            at = static_cast<size_t>(place - speeds.begin());
            // The new entry starts with speed 0.0; the caller sets the real one through put_Value
            // of the returned view.
            speeds.insert(place, AeccDesignSpeed{station, 0.0});
            return a.setDesignSpeeds(std::move(speeds)) == Acad::eOk ? S_OK : E_FAIL;
        });
        return FAILED(hr) ? hr : handOut(new DesignSpeed(objectId(), at), speed);
    }
    HRESULT Remove(VARIANT index) override
    {
        long at = 0;
        const HRESULT hr = read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            return indexOf(index, static_cast<long>(a.designSpeeds().size()), at) ? S_OK : E_INVALIDARG;
        });
        if (FAILED(hr))
            return hr;
        return write<AeccDbAlignment>([&](AeccDbAlignment& a) {
            std::vector<AeccDesignSpeed> speeds = a.designSpeeds();
            // Entries behind the erased one move down by one, so their indexes change while those
            // in front stay as they were.
            speeds.erase(speeds.begin() + at);
            return a.setDesignSpeeds(std::move(speeds)) == Acad::eOk ? S_OK : E_FAIL;
        });
    }
};

} // namespace

// DesignSpeeds is in the unnamed namespace, so code elsewhere obtains the collection through this
// function.
IAeccDesignSpeeds* newDesignSpeeds(AcDbObjectId alignment)
{
    return new DesignSpeeds(alignment);
}

} // namespace vantor::civil::detail
