/*
 * Gives scripts COM views of an alignment's sample line groups, their lines, and each line's
 * vertices and sections. A caller walks down from groups to group, lines, line and then vertices
 * or sections, each step making a new view. Apart from a vertex, which is a copied point, views
 * hold object ids and look the object up again on each call that needs it, so they follow edits
 * and report an erased object as an error. Sections are computed on demand, while a group's sorted
 * line list is cached behind change counters.
 */
#include "point_views.h"

#include "automation_helpers.h"
#include "automation_objects.h"
#include "collection_items.h"
#include "civil/db_sample_lines.h"
#include "civil/object_view.h"
#include "civil/sample_lines_drawing.h"
#include "civil/section_sources.h"
#include "civil/variant_arrays.h"

#include <algorithm>
#include <limits>

namespace vantor::civil::detail {

namespace {

// ---- sections ----

class Section final : public ComObject<IAeccSection> {
public:
    // Keeps the line's id and its own source; no points are stored, so each question about the
    // section samples it again.
    Section(AcDbObjectId line, SectionSource source) : line_(line), source_(std::move(source)) {}

    HRESULT get_Name(BSTR* name) override
    {
        OpenedObject<AeccDbSampleLine> line(line_, AcDb::kForRead);
        if (!line)
            return hresultOfOpen(line.status());
        // The name is put together on each call, so it follows a renamed line.
        return textOut(line->name() + L" - " + source_.name, name);
    }
    // Answered from the stored source alone, so unlike the other members it does not need the line
    // to exist still.
    HRESULT get_SurfaceName(BSTR* name) override { return textOut(source_.name, name); }
    HRESULT get_Station(double* station) override
    {
        OpenedObject<AeccDbSampleLine> line(line_, AcDb::kForRead);
        if (!line)
            return hresultOfOpen(line.status());
        return valueOut(line->station(), station);
    }
    HRESULT GetPoints(VARIANT* points) override
    {
        if (!points)
            return E_POINTER;
        std::vector<SectionPoint> section;
        const HRESULT hr = compute(section);
        if (FAILED(hr))
            return hr;
        // A flat array of offset and elevation in turn: points (-5, 100) and (5, 102) come out as
        // -5, 100, 5, 102.
        std::vector<double> values;
        for (const SectionPoint& p : section) {
            values.push_back(p.offset);
            values.push_back(p.elevation);
        }
        return doubleArrayOut(values, points);
    }
    HRESULT get_PointCount(long* count) override
    {
        // Counting costs a full computation of the section, as much as fetching its points; a
        // caller that wants both does better to take GetPoints alone.
        std::vector<SectionPoint> section;
        const HRESULT hr = compute(section);
        return FAILED(hr) ? hr : valueOut(static_cast<long>(section.size()), count);
    }
    HRESULT get_LeftOffset(double* offset) override
    {
        // Relies on the points being in ascending offset, the order sampleSection returns them in;
        // range() has already turned away an empty section, so there is a front and a back.
        return range(offset, [](const std::vector<SectionPoint>& s) { return s.front().offset; });
    }
    HRESULT get_RightOffset(double* offset) override
    {
        return range(offset, [](const std::vector<SectionPoint>& s) { return s.back().offset; });
    }
    HRESULT get_MinimumElevation(double* elevation) override
    {
        return range(elevation, [](const std::vector<SectionPoint>& s) {
            // Dereferencing the iterator depends on range() passing only sections that have
            // points.
            return std::min_element(s.begin(), s.end(), byElevation)->elevation;
        });
    }
    HRESULT get_MaximumElevation(double* elevation) override
    {
        return range(elevation, [](const std::vector<SectionPoint>& s) {
            return std::max_element(s.begin(), s.end(), byElevation)->elevation;
        });
    }
    // Interpolates linearly between the neighbouring points: between (-5, 100) and (5, 102),
    // offset 0 gives 100 + 2 * 5 / 10 = 101.
    HRESULT ElevationAt(double offset, double* elevation) override
    {
        if (!elevation)
            return E_POINTER;
        std::vector<SectionPoint> s;
        const HRESULT hr = compute(s);
        if (FAILED(hr))
            return hr;
        // Offsets beyond either end are refused rather than extrapolated, and the negated
        // comparisons refuse NaN as well.
        if (s.empty() || !(offset >= s.front().offset) || !(offset <= s.back().offset))
            return E_INVALIDARG;
        // Finds the first point at or beyond the offset; the check above guarantees there is one.
        // At a vertical step this is the first of the points sharing the offset, so its elevation
        // is the one returned.
        auto after = std::lower_bound(s.begin(), s.end(), offset,
                                      [](const SectionPoint& p, double o) { return p.offset < o; });
        if (after == s.begin() || after->offset == offset) {
            *elevation = after->elevation;
            return S_OK;
        }
        // Here a lies strictly before the offset and b strictly after it, so the divisor cannot be
        // zero.
        const SectionPoint& a = *std::prev(after);
        const SectionPoint& b = *after;
        *elevation = a.elevation + (b.elevation - a.elevation) * (offset - a.offset) / (b.offset - a.offset);
        return S_OK;
    }

private:
    static bool byElevation(const SectionPoint& a, const SectionPoint& b) { return a.elevation < b.elevation; }

    // The one way to the points for all members above. Validity is tested before the erased state,
    // and an erased line becomes E_OBJECT_ERASED before any sampling starts.
    HRESULT compute(std::vector<SectionPoint>& section)
    {
        if (!line_.isValid() || line_.isErased())
            return E_OBJECT_ERASED;
        section = sectionAcross(line_, source_.sampler);
        return S_OK;
    }
    template <class F>
    HRESULT range(double* out, F&& f)
    {
        // Shared by the four extent properties. f may assume at least one point: an empty section
        // is E_FAIL here, although GetPoints and get_PointCount do not treat it as an error.
        if (!out)
            return E_POINTER;
        std::vector<SectionPoint> section;
        const HRESULT hr = compute(section);
        if (FAILED(hr))
            return hr;
        if (section.empty())
            return E_FAIL;
        *out = f(section);
        return S_OK;
    }

    AcDbObjectId line_;
    SectionSource source_;
};

// One section for each source the drawing has at the time of the call. The sources are listed
// afresh each time, so a position can mean another surface after sources are added or removed; a
// name is the steadier key.
class Sections final : public ComObject<IAeccSections> {
public:
    explicit Sections(AcDbObjectId line) : line_(line) {}
    HRESULT get_Count(long* count) override
    {
        if (!line_.isValid() || line_.isErased())
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(sectionSources(line_.database()).size()), count);
    }
    HRESULT Item(VARIANT index, IAeccSection** section) override
    {
        if (!section)
            return E_POINTER;
        *section = nullptr;
        if (!line_.isValid() || line_.isErased())
            return E_OBJECT_ERASED;
        auto sources = sectionSources(line_.database());
        size_t at = 0;
        if (index.vt == VT_BSTR) {
            // The name must match exactly, case included, and the first of several sources with
            // the same name wins.
            const std::wstring name = textOf(index.bstrVal);
            auto it = std::find_if(sources.begin(), sources.end(),
                                   [&](const SectionSource& s) { return s.name == name; });
            if (it == sources.end())
                return E_INVALIDARG;
            at = static_cast<size_t>(it - sources.begin());
        } else if (!itemIndex(index, sources.size(), at)) {
            return E_INVALIDARG;
        }
        // The source is moved out of the local list, which is not used again, so the new section
        // owns it.
        return handOut(new Section(line_, std::move(sources[at])), section);
    }

private:
    AcDbObjectId line_;
};

// ---- vertices ----

class Vertex final : public ComObject<IAeccSampleLineVertex> {
public:
    // Holds a copy of the point, so a vertex already handed out does not follow later edits of the
    // line.
    explicit Vertex(AcGePoint3d at) : at_(at) {}
    HRESULT get_Location(VARIANT* location) override
    {
        return doubleArrayOut({at_.x, at_.y, at_.z}, location);
    }

private:
    AcGePoint3d at_;
};

// Reads the line on each call, so the count and the positions follow edits made between calls.
class Vertices final : public ObjectView<IAeccSampleLineVertices> {
public:
    using ObjectView::ObjectView;
    HRESULT get_Count(long* count) override
    {
        return read<AeccDbSampleLine>(
            [&](const AeccDbSampleLine& line) { return valueOut(static_cast<long>(line.vertices().size()), count); });
    }
    HRESULT Item(VARIANT index, IAeccSampleLineVertex** vertex) override
    {
        if (!vertex)
            return E_POINTER;
        *vertex = nullptr;
        return read<AeccDbSampleLine>([&](const AeccDbSampleLine& line) -> HRESULT {
            size_t at = 0;
            if (!itemIndex(index, line.vertices().size(), at))
                return E_INVALIDARG;
            return handOut(new Vertex(line.vertices()[at]), vertex);
        });
    }
};

// ---- sample lines and groups ----

class SampleLine final : public AcadEntityView<IAeccSampleLine> {
public:
    using AcadEntityView::AcadEntityView;

    HRESULT get_Name(BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        return read<AeccDbSampleLine>([&](const AeccDbSampleLine& l) { return textOut(l.name(), name); });
    }
    HRESULT put_Name(BSTR name) override
    {
        // This read changes nothing; it lets a line that cannot be read answer with that error
        // before a rename is tried.
        const HRESULT hr = read<AeccDbSampleLine>([](const AeccDbSampleLine&) { return S_OK; });
        return FAILED(hr) ? hr : hresultOf(renameSampleLine(objectId(), textOf(name)));
    }
    HRESULT get_Station(double* station) override { return number(&AeccDbSampleLine::station, station); }
    HRESULT get_LeftSwathWidth(double* width) override { return number(&AeccDbSampleLine::leftWidth, width); }
    HRESULT get_RightSwathWidth(double* width) override { return number(&AeccDbSampleLine::rightWidth, width); }
    HRESULT get_Vertices(IAeccSampleLineVertices** vertices) override
    {
        // The new view would not notice a missing line until its first use, so the line is tried
        // here. On failure the caller's pointer is cleared, if there is one, so that no stale
        // value is left in it.
        const HRESULT hr = read<AeccDbSampleLine>([](const AeccDbSampleLine&) { return S_OK; });
        if (FAILED(hr)) {
            if (vertices)
                *vertices = nullptr;
            return hr;
        }
        return handOut(new Vertices(objectId()), vertices);
    }
    HRESULT get_Sections(IAeccSections** sections) override
    {
        const HRESULT hr = read<AeccDbSampleLine>([](const AeccDbSampleLine&) { return S_OK; });
        if (FAILED(hr)) {
            if (sections)
                *sections = nullptr;
            return hr;
        }
        return handOut(new Sections(objectId()), sections);
    }

private:
    // Takes the getter as a member pointer, so station and both widths share one null check and
    // one read.
    HRESULT number(double (AeccDbSampleLine::*field)() const, double* out)
    {
        if (!out)
            return E_POINTER;
        return read<AeccDbSampleLine>([&](const AeccDbSampleLine& l) { return valueOut((l.*field)(), out); });
    }
};

// Positions refer to the list lines() returns, sorted by station, not to the order in which lines
// were added. Adding a line or changing a station can therefore shift the positions of others in
// the middle of a walk.
class SampleLines final : public ComObject<IAeccSampleLines> {
public:
    // The database is watched from construction on, before lines() first asks for its change
    // counts.
    explicit SampleLines(AcDbObjectId group) : group_(group) { watchDatabase(group.database()); }
    HRESULT get_Count(long* count) override
    {
        if (!alive())
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(lines().size()), count);
    }
    HRESULT Item(VARIANT index, IAeccSampleLine** line) override
    {
        if (!line)
            return E_POINTER;
        *line = nullptr;
        if (!alive())
            return E_OBJECT_ERASED;
        AcDbObjectId found;
        const HRESULT hr = findItem(lines(), index, nameOf<AeccDbSampleLine>, found);
        return FAILED(hr) ? hr : handOut(newSampleLine(found), line);
    }
    HRESULT AddByStation(BSTR name, double station, double leftWidth, double rightWidth,
                         IAeccSampleLine** line) override
    {
        if (!line)
            return E_POINTER;
        *line = nullptr;
        if (!alive())
            return E_OBJECT_ERASED;
        AcDbObjectId id;
        // id is used only after success; on failure the caller keeps the null set above.
        const HRESULT hr =
            hresultOf(addSampleLineAtStation(group_, textOf(name), station, leftWidth, rightWidth, id));
        return FAILED(hr) ? hr : handOut(newSampleLine(id), line);
    }
    HRESULT AddByPoints(BSTR name, VARIANT points, IAeccSampleLine** line) override
    {
        if (!line)
            return E_POINTER;
        *line = nullptr;
        if (!alive())
            return E_OBJECT_ERASED;
        std::vector<double> values;
        // Points come as flat x, y, z triples: 9 values make 3 vertices, 8 are refused. An empty
        // array passes this test and leaves the decision to addSampleLineThrough.
        if (!doublesOf(points, values) || values.size() % 3 != 0)
            return E_INVALIDARG;
        std::vector<AcGePoint3d> vertices;
        for (size_t i = 0; i + 2 < values.size(); i += 3)
            vertices.emplace_back(values[i], values[i + 1], values[i + 2]);
        AcDbObjectId id;
        const HRESULT hr = hresultOf(addSampleLineThrough(group_, textOf(name), vertices, id));
        return FAILED(hr) ? hr : handOut(newSampleLine(id), line);
    }

private:
    // Must be called before lines(), which follows the group's stub without checking the id
    // itself.
    bool alive() const { return group_.isValid() && !group_.isErased(); }
    // Scripts and the volume dialogs walk a group by position: its lines are opened and
    // sorted by station again only when the group's list, a line (its station) or the
    // erased state of anything in the drawing changed since. While nothing in the drawing
    // changed at all, that is known without looking at the lines, so a walk stays linear;
    // otherwise checking touches each line but opens none.
    const std::vector<AcDbObjectId>& lines() const
    {
        // Looks at the object through its stub instead of opening it. If no group is found there,
        // the cache is dropped and the list is empty.
        const auto* group = AeccDbSampleLineGroup::cast(group_.stub()->object);
        if (!group) {
            cached_ = false;
            return lines_ = {};
        }
        const Adesk::UInt64 changes = objectChanges(group_.database());
        // The quick way out: the same group object and no change anywhere in the drawing since the
        // last look.
        if (cached_ && group == stampGroup_ && changes == stampDrawingChanges_)
            return lines_;
        // Stored before the closer check, so a change that left this group alone costs one pass
        // over the lines and the next call takes the quick way again. Since the count was read
        // before any rebuild, a change during the rebuild is seen next time.
        stampDrawingChanges_ = changes;
        const Adesk::UInt64 erasures = erasedStateChanges(group_.database());
        const std::vector<AcDbObjectId>& ids = group->sampleLineIds();
        // The equal size is required before the loop, which indexes stampLines_ by positions in
        // ids.
        bool current = cached_ && group == stampGroup_ && group->changeCount() == stampChanges_ &&
                       erasures == stampErasures_ && ids.size() == stampLines_.size();
        for (size_t i = 0; current && i < ids.size(); ++i) {
            const AcDbObject* line = ids[i].isValid() ? ids[i].stub()->object : nullptr;
            // Compares both the object's address and its change count, so an object replaced by
            // another is noticed even if their counts agree. A line with no object counts as null
            // and 0.
            current = stampLines_[i] == std::pair(line, line ? line->changeCount() : 0);
        }
        if (current)
            return lines_;
        lines_ = sampleLinesOf(group_);
        // The stamps follow the group's own order, not the sorted order of lines_, because the
        // check above goes through ids position by position.
        stampLines_.clear();
        for (AcDbObjectId id : ids) {
            const AcDbObject* line = id.isValid() ? id.stub()->object : nullptr;
            stampLines_.emplace_back(line, line ? line->changeCount() : 0);
        }
        stampGroup_ = group;
        stampChanges_ = group->changeCount();
        stampErasures_ = erasures;
        cached_ = true;
        return lines_;
    }
    AcDbObjectId group_;
    // The cache is mutable because lines() is const: filling it does not change what the view
    // stands for.
    mutable std::vector<AcDbObjectId> lines_;
    // The stored addresses are only compared, never followed, so they may outlast the objects they
    // came from.
    mutable std::vector<std::pair<const AcDbObject*, Adesk::UInt64>> stampLines_;
    mutable const AcDbObject* stampGroup_ = nullptr;
    mutable Adesk::UInt64 stampChanges_ = 0;
    mutable Adesk::UInt64 stampErasures_ = 0;
    mutable Adesk::UInt64 stampDrawingChanges_ = 0;
    // False until the first list is built and again once the group's object is not found; while it
    // is false the stamps mean nothing.
    mutable bool cached_ = false;
};

class SampleLineGroup final : public AcadObjectView<IAeccSampleLineGroup> {
public:
    using AcadObjectView::AcadObjectView;

    HRESULT get_Name(BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        return read<AeccDbSampleLineGroup>([&](const AeccDbSampleLineGroup& g) { return textOut(g.name(), name); });
    }
    HRESULT put_Name(BSTR name) override
    {
        // As with a line, the read only brings out the error of a group that cannot be read before
        // renaming starts.
        const HRESULT hr = read<AeccDbSampleLineGroup>([](const AeccDbSampleLineGroup&) { return S_OK; });
        return FAILED(hr) ? hr : hresultOf(renameSampleLineGroup(objectId(), textOf(name)));
    }
    HRESULT get_Description(BSTR* description) override
    {
        if (!description)
            return E_POINTER;
        return read<AeccDbSampleLineGroup>(
            [&](const AeccDbSampleLineGroup& g) { return textOut(g.description(), description); });
    }
    HRESULT put_Description(BSTR description) override
    {
        // The text is converted first, so the group is open for writing only while the description
        // is set.
        const std::wstring text = textOf(description);
        return write<AeccDbSampleLineGroup>(
            [&](AeccDbSampleLineGroup& g) { return hresultOf(g.setDescription(text)); });
    }
    HRESULT get_SampleLines(IAeccSampleLines** lines) override
    {
        const HRESULT hr = read<AeccDbSampleLineGroup>([](const AeccDbSampleLineGroup&) { return S_OK; });
        if (FAILED(hr)) {
            if (lines)
                *lines = nullptr;
            return hr;
        }
        // Each call makes a new collection with an empty cache, so a script that walks the lines
        // should keep one collection instead of asking the group again for each item.
        return handOut(new SampleLines(objectId()), lines);
    }
};

// Nothing is cached here: each count or lookup lists the alignment's groups again.
class SampleLineGroups final : public ComObject<IAeccSampleLineGroups> {
public:
    explicit SampleLineGroups(AcDbObjectId alignment) : alignment_(alignment) {}
    HRESULT get_Count(long* count) override
    {
        if (!alive())
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(sampleLineGroupsOf(alignment_).size()), count);
    }
    HRESULT Item(VARIANT index, IAeccSampleLineGroup** group) override
    {
        if (!group)
            return E_POINTER;
        *group = nullptr;
        if (!alive())
            return E_OBJECT_ERASED;
        AcDbObjectId found;
        // The index goes to findItem along with nameOf, which supplies the group names to look it
        // up by.
        const HRESULT hr = findItem(sampleLineGroupsOf(alignment_), index, nameOf<AeccDbSampleLineGroup>, found);
        return FAILED(hr) ? hr : handOut(newSampleLineGroup(found), group);
    }
    HRESULT Add(BSTR name, IAeccSampleLineGroup** group) override
    {
        if (!group)
            return E_POINTER;
        *group = nullptr;
        if (!alive())
            return E_OBJECT_ERASED;
        AcDbObjectId id;
        const HRESULT hr = hresultOf(addSampleLineGroup(alignment_, textOf(name), id));
        return FAILED(hr) ? hr : handOut(newSampleLineGroup(id), group);
    }

private:
    bool alive() const { return alignment_.isValid() && !alignment_.isErased(); }
    AcDbObjectId alignment_;
};

// These two give the factories below the common IDispatch* return type that registration needs.
IDispatch* sampleLineView(AcDbObjectId id) { return newSampleLine(id); }
IDispatch* sampleLineGroupView(AcDbObjectId id) { return newSampleLineGroup(id); }

} // namespace

// Each call makes a separate view, so two requests for one object give two COM objects with the
// same id; compare the objects behind them, not the pointers.
IAeccSampleLineGroups* newSampleLineGroups(AcDbObjectId alignment) { return new SampleLineGroups(alignment); }
IAeccSampleLineGroup* newSampleLineGroup(AcDbObjectId group) { return new SampleLineGroup(group); }
IAeccSampleLine* newSampleLine(AcDbObjectId line) { return new SampleLine(line); }

void registerSampleLineViews()
{
    // The keys are database class names, which lets code that has only an object's class reach the
    // same views the collections here hand out.
    registerObjectView(L"AeccDbSampleLine", &sampleLineView);
    registerObjectView(L"AeccDbSampleLineGroup", &sampleLineGroupView);
}

} // namespace vantor::civil::detail
