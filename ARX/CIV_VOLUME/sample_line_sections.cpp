#include "sample_line_sections.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "acad/acutads.h"

#include "com_walk.h"
#include "rebuild_dlg.h"
#include "sample_line_offsets.h"
#include "volume_frame.h"
#include "volume_msg.h"
#include "win/atlcom.h"
#include "win/oleauto.h"

namespace {

using comwalk::IndexVariant;

constexpr double kSameSectionStation = 1e-6;

// The doubles of a one-dimensional array variant; empty for anything else.
std::vector<double> DoublesOf(const VARIANT& value)
{
    std::vector<double> numbers;
    if (!(value.vt & VT_ARRAY) || !value.parray)
        return numbers;
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT item;
        VariantInit(&item);
        if ((value.vt & ~VT_ARRAY) == VT_R8) {
            item.vt = VT_R8;
            SafeArrayGetElement(value.parray, &i, &item.dblVal);
        } else {
            SafeArrayGetElement(value.parray, &i, &item);
        }
        VARIANT number;
        VariantInit(&number);
        numbers.push_back(SUCCEEDED(VariantChangeType(&number, &item, 0, VT_R8)) ? number.dblVal
                                                                                 : 0.0);
        VariantClear(&item);
        VariantClear(&number);
    }
    return numbers;
}

std::vector<double> DoublesOf(SAFEARRAY* array)
{
    VARIANT value;
    VariantInit(&value);
    if (!array)
        return {};
    value.vt = VT_ARRAY | VT_R8;
    value.parray = array;
    std::vector<double> numbers = DoublesOf(value);
    SafeArrayDestroy(array);
    return numbers;
}

// The chosen sample lines, in collection order; a failed host call gives
// no line, so its station records stay empty.
struct ChosenLine {
    CComPtr<IAeccSampleLine> line;
    double station = 0.0;
};

std::vector<ChosenLine> ChosenLines(const DrawingSelection& selection)
{
    std::vector<ChosenLine> chosen;
    CComPtr<IAeccSampleLines> lines;
    if (!selection.group || FAILED(selection.group->get_SampleLines(&lines)) || !lines)
        return chosen;
    for (int i = selection.firstIndex; i <= selection.lastIndex; ++i) {
        ChosenLine entry;
        lines->Item(IndexVariant(i), &entry.line);
        if (entry.line)
            entry.line->get_Station(&entry.station);
        chosen.push_back(entry);
    }
    return chosen;
}

bool PlanPoint(IAeccSampleLineVertices* vertices, long index, double& x, double& y)
{
    CComPtr<IAeccSampleLineVertex> vertex;
    if (!vertices || FAILED(vertices->Item(IndexVariant(index), &vertex)) || !vertex)
        return false;
    VARIANT location;
    VariantInit(&location);
    vertex->get_Location(&location);
    const std::vector<double> xyz = DoublesOf(location);
    VariantClear(&location);
    if (xyz.size() < 2)
        return false;
    x = xyz[0];
    y = xyz[1];
    return true;
}

// How far a section's end may lie from its sample line's end, and a stretch
// of the line from the surface, before the line counts as leaving it: survey
// coordinates come to the millimetre.
constexpr double kOnSurface = 0.0015;

// Whether the surface holds (x, y) or a point within survey rounding of it
// across the line of direction (ux, uy): a line along the surface's edge
// lies that much outside it here and there.
bool OnSurface(IAeccSurface* surface, double x, double y, double ux, double uy)
{
    double z = 0.0;
    for (const double across : {0.0, -0.001, 0.001})
        if (SUCCEEDED(surface->FindElevationAtXY(x - across * uy, y + across * ux, &z)))
            return true;
    return false;
}

// Whether the surface's samples cover the whole segment: they begin and end
// at its ends, and the surface holds every stretch between two of them.
bool CoversSegment(IAeccSurface* surface, const std::vector<double>& xyz, double x1, double y1,
                   double x2, double y2)
{
    if (xyz.size() < 3)
        return false;
    const size_t last = xyz.size() / 3 * 3 - 3;
    if (std::hypot(xyz[0] - x1, xyz[1] - y1) > kOnSurface ||
        std::hypot(xyz[last] - x2, xyz[last + 1] - y2) > kOnSurface)
        return false;
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0.0)
        return true;
    const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
    for (size_t i = 3; i <= last; i += 3)
        if (std::hypot(xyz[i] - xyz[i - 3], xyz[i + 1] - xyz[i - 2]) > kOnSurface &&
            !OnSurface(surface, (xyz[i] + xyz[i - 3]) / 2, (xyz[i + 1] + xyz[i - 2]) / 2, ux, uy))
            return false;
    return true;
}

// (offset, elevation) pairs of the surface along the sample line, by
// increasing offset; leaves is set when the surface does not cover the
// whole line.
std::vector<double> SurfaceSection(IAeccSurface* surface, IAeccSampleLine* line,
                                   IAeccAlignment* alignment, bool& leaves)
{
    leaves = false;
    std::vector<double> pairs;
    CComPtr<IAeccSampleLineVertices> vertices;
    if (!surface || !line || FAILED(line->get_Vertices(&vertices)) || !vertices)
        return pairs;
    long count = 0;
    vertices->get_Count(&count);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (count < 1 || !PlanPoint(vertices, 0, x1, y1) || !PlanPoint(vertices, count - 1, x2, y2))
        return pairs;
    VARIANT sampled;
    VariantInit(&sampled);
    surface->SampleElevations(x1, y1, x2, y2, &sampled);
    const std::vector<double> xyz = DoublesOf(sampled);
    VariantClear(&sampled);
    leaves = !CoversSegment(surface, xyz, x1, y1, x2, y2);
    const SampleLineOffsets offsets = OffsetsAlong(alignment, line);
    std::vector<std::pair<double, double>> byOffset;
    for (size_t i = 0; i + 2 < xyz.size(); i += 3)
        byOffset.emplace_back(offsets.at(xyz[i], xyz[i + 1]), xyz[i + 2]);
    // A sample line drawn right to left samples from the right: the polygons
    // need the section from left to right.
    std::stable_sort(byOffset.begin(), byOffset.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [offset, elevation] : byOffset) {
        pairs.push_back(offset);
        pairs.push_back(elevation);
    }
    return pairs;
}

// Line entry a surface role fills: "1" upper, "0" lower, "2" left, "3" right.
int EntryOfRole(const CString& role)
{
    if (role == L"1")
        return 0;
    if (role == L"0")
        return 1;
    if (role == L"2")
        return 2;
    if (role == L"3")
        return 3;
    return -1;
}

std::wstring NameOf(IAeccAlignment* alignment)
{
    return comwalk::TextOf(alignment, &IAeccAlignment::get_Name);
}

// The baseline of the chosen alignment (the corridor's last when none
// follows it: a corridor of one baseline keeps working whatever its
// alignment is called).
CComPtr<IAeccBaseline> BaselineOf(IAeccCorridor* corridor, IAeccAlignment* alignment)
{
    CComPtr<IAeccBaselines> baselines;
    CComPtr<IAeccBaseline> last;
    CComPtr<IAeccBaseline> chosen;
    if (FAILED(corridor->get_Baselines(&baselines)) || !baselines)
        return chosen;
    LONG_PTR wanted = 0;
    if (alignment)
        alignment->get_ObjectID(&wanted);
    comwalk::ForEachItem<IAeccBaseline>(baselines.p, [&](IAeccBaseline* baseline) {
        last = baseline;
        CComPtr<IAeccAlignment> own;
        LONG_PTR id = 0;
        if (!chosen && alignment && SUCCEEDED(baseline->get_Alignment(&own)) && own &&
            SUCCEEDED(own->get_ObjectID(&id)) && id == wanted && NameOf(own) == NameOf(alignment))
            chosen = baseline;
        return true;
    });
    return chosen ? chosen : last;
}

struct Range {
    double start = 0.0;
    double end = 0.0;
};

// The section station within reach of s; stations sorted ascending, so a
// group of many sample lines is matched in linear time overall.
const double* NearStation(const std::vector<double>& stations, double s)
{
    const auto at = std::lower_bound(stations.begin(), stations.end(), s - kSameSectionStation);
    if (at != stations.end() && std::fabs(*at - s) < kSameSectionStation)
        return &*at;
    return nullptr;
}

// Appends the shape's points: each link's points but its last, then the
// shape's first pair again and the separator.
void AppendShape(IAeccCalculatedShape* shape, std::vector<double>& list)
{
    CComPtr<IAeccCalculatedLinks> links;
    if (FAILED(shape->get_CalculatedLinks(&links)) || !links)
        return;
    bool first = true;
    double firstOffset = 0.0;
    double firstElevation = 0.0;
    comwalk::ForEachItem<IAeccCalculatedLink>(links.p, [&](IAeccCalculatedLink* link) {
        CComPtr<IAeccCalculatedPoints> points;
        long count = 0;
        if (FAILED(link->get_CalculatedPoints(&points)) || !points ||
            FAILED(points->get_Count(&count)))
            return true;
        for (long i = 0; i + 1 < count; ++i) {
            CComPtr<IAeccCalculatedPoint> point;
            double offset = 0.0;
            double elevation = 0.0;
            if (SUCCEEDED(points->Item(IndexVariant(i), &point)) && point) {
                VARIANT soe;
                VariantInit(&soe);
                point->GetStationOffsetElevationToBaseline(&soe);
                const std::vector<double> values = DoublesOf(soe);
                VariantClear(&soe);
                if (values.size() >= 3) {
                    offset = values[1];
                    elevation = values[2];
                }
            }
            if (first) {
                firstOffset = offset;
                firstElevation = elevation;
                first = false;
            }
            list.push_back(offset);
            list.push_back(elevation);
        }
        return true;
    });
    list.push_back(firstOffset);
    list.push_back(firstElevation);
    list.push_back(kNoValue);
    list.push_back(kNoValue);
}

// A section that does not reach across its sample line is what the surface
// gives there, but the user should know it is no section of the whole line.
void NoteLeavingLines(const std::map<std::wstring, std::set<double>>& leaving)
{
    for (const auto& [name, stations] : leaving) {
        CString list;
        for (double station : stations) {
            CString one;
            one.Format(L" %.3f", station);
            list += one;
        }
        acutPrintf(L"\n%s%s:%s", GetMsg(40).GetString(), name.c_str(), list.GetString());
    }
}

}  // namespace

void ReleaseDrawingSelection(DrawingSelection& selection)
{
    auto release = [](auto*& slot) {
        if (slot)
            slot->Release();
        slot = nullptr;
    };
    release(selection.site);
    release(selection.alignment);
    release(selection.group);
    release(selection.corridor);
    release(selection.firstLine);
    release(selection.lastLine);
}

CString MissingMaterialSurface(const VolumeContext& context)
{
    std::set<std::wstring> names;
    CComPtr<IAeccSurfaces> surfaces;
    if (IAeccDocument* document = VolumeDocument())
        document->get_Surfaces(&surfaces);
    comwalk::ForEachItem<IAeccSurface>(surfaces.p, [&](IAeccSurface* surface) {
        names.insert(comwalk::TextOf(surface, &IAeccSurface::get_Name));
        return true;
    });
    for (INT_PTR ip = 0; ip < context.positions.GetSize(); ++ip) {
        const tPosition& p = *context.positions[ip];
        for (INT_PTR ie = 0; ie < p.surfaces.GetSize(); ++ie)
            if (!names.count(p.surfaces[ie]->name.GetString()))
                return p.name + L", " + p.surfaces[ie]->name;
    }
    return CString();
}

int ReadSurfaceSections(const DrawingSelection& selection, int procedure, VolumeContext& context)
{
    if (!selection.group)
        return 0;
    const std::vector<ChosenLine> chosen = ChosenLines(selection);
    CComPtr<IAeccSurfaces> surfaces;
    if (IAeccDocument* document = VolumeDocument())
        document->get_Surfaces(&surfaces);
    int nextCode = 1;
    // Stations whose sample line leaves a surface, by surface.
    std::map<std::wstring, std::set<double>> leaving;
    for (INT_PTR ip = 0; ip < context.positions.GetSize(); ++ip) {
        tPosition& p = *context.positions[ip];
        if (p.surfaces.GetSize() == 0)
            continue;
        const INT_PTR first = p.stations.GetSize();
        for (const ChosenLine& line : chosen) {
            auto* t = new tProf;
            t->station = line.station;
            p.stations.Add(t);
        }
        // Codes are numbered per entry up front, so the order of the
        // surfaces in the drawing does not change them.
        std::vector<CString> codes;
        for (INT_PTR ie = 0; ie < p.surfaces.GetSize(); ++ie) {
            CString code;
            code.Format(L"%d", nextCode++);
            codes.push_back(code);
        }
        comwalk::ForEachItem<IAeccSurface>(surfaces.p, [&](IAeccSurface* surface) {
            const std::wstring name = comwalk::TextOf(surface, &IAeccSurface::get_Name);
            for (INT_PTR ie = 0; ie < p.surfaces.GetSize(); ++ie) {
                const tSurf& entry = *p.surfaces[ie];
                if (std::wstring(entry.name.GetString()) != name)
                    continue;
                auto* kz = new tKZ;
                kz->code = codes[static_cast<size_t>(ie)];
                for (size_t k = 0; k < chosen.size(); ++k) {
                    tProf& t = *p.stations[first + static_cast<INT_PTR>(k)];
                    if (t.polygons.empty())
                        t.polygons.push_back(0.0);
                    if (procedure == kProcedure21033) {
                        context.thickness = p.thickness;
                    } else {
                        const int slot = EntryOfRole(entry.role);
                        if (slot >= 0)
                            t.entries[slot].name1 = kz->code;
                    }
                    for (tLineEntry& e : t.entries)
                        e.value = 0.0;
                    auto* line = new tProfKZ;
                    line->station = chosen[k].station;
                    bool leaves = false;
                    line->points = SurfaceSection(surface, chosen[k].line, selection.alignment, leaves);
                    if (leaves)
                        leaving[name].insert(chosen[k].station);
                    if (procedure == kProcedure21033 && !line->points.empty()) {
                        // Over the list's last value; one spare 0 stays at the end.
                        t.polygons.pop_back();
                        t.polygons.insert(t.polygons.end(), line->points.begin(),
                                          line->points.end());
                        t.polygons.insert(t.polygons.end(), {kNoValue, kNoValue, 0.0});
                    }
                    kz->lines.Add(line);
                }
                context.lines.Add(kz);
            }
            return true;
        });
    }
    NoteLeavingLines(leaving);
    return 1;
}

int ReadCorridorShapeSections(const DrawingSelection& selection, VolumeContext& context)
{
    bool anyShapes = false;
    for (INT_PTR i = 0; i < context.positions.GetSize(); ++i)
        anyShapes = anyShapes || context.positions[i]->shapes.GetSize() > 0;
    if (!anyShapes || !selection.corridor || !selection.group)
        return 1;
    CComPtr<IAeccBaseline> baseline = BaselineOf(selection.corridor, selection.alignment);
    if (!baseline)
        return 1;

    std::vector<Range> ranges;
    std::vector<double> sectionStations;
    CComPtr<IAeccBaselineRegions> regions;
    if (SUCCEEDED(baseline->get_BaselineRegions(&regions)) && regions)
        comwalk::ForEachItem<IAeccBaselineRegion>(regions.p, [&](IAeccBaselineRegion* region) {
            Range range;
            region->get_StartStation(&range.start);
            region->get_EndStation(&range.end);
            ranges.push_back(range);
            SAFEARRAY* stations = nullptr;
            region->GetStations(&stations);
            for (double s : DoublesOf(stations))
                sectionStations.push_back(s);
            return true;
        });

    std::sort(sectionStations.begin(), sectionStations.end());
    const std::vector<ChosenLine> chosen = ChosenLines(selection);
    std::vector<double> missing;
    for (const ChosenLine& line : chosen) {
        bool inRange = false;
        for (const Range& r : ranges)
            inRange = inRange || (r.start <= line.station && line.station <= r.end);
        if (inRange && !NearStation(sectionStations, line.station))
            missing.push_back(line.station);
    }
    if (!missing.empty()) {
        RebuildDlg question(VolumeMainWindow());
        if (question.DoModal() == IDOK) {
            for (double s : missing) {
                baseline->AddStation(s, CComBSTR(L""));
                sectionStations.push_back(s);
            }
            std::sort(sectionStations.begin(), sectionStations.end());
            selection.corridor->Rebuild();
        }
    }

    for (INT_PTR ip = 0; ip < context.positions.GetSize(); ++ip) {
        tPosition& p = *context.positions[ip];
        if (p.shapes.GetSize() == 0)
            continue;
        for (const ChosenLine& line : chosen) {
            double s = line.station;
            if (const double* near = NearStation(sectionStations, s))
                s = *near;
            VARIANT at;
            VariantInit(&at);
            at.vt = VT_R8;
            at.dblVal = s;
            CComPtr<IAeccAppliedAssembly> assembly;
            if (FAILED(baseline->GetAppliedAssemblyAtStation(at, &assembly)) || !assembly)
                continue;
            auto* t = new tProf;
            t->station = s;
            std::vector<double>& list = t->polygons;
            for (INT_PTR k = 0; k < p.shapes.GetSize(); ++k) {
                CComPtr<IAeccCalculatedShapes> shapes;
                CComBSTR code(p.shapes[k]->code.GetString());
                if (FAILED(assembly->GetShapesByCode(code, &shapes)) || !shapes)
                    continue;
                comwalk::ForEachItem<IAeccCalculatedShape>(shapes.p, [&](IAeccCalculatedShape* shape) {
                    AppendShape(shape, list);
                    return true;
                });
            }
            // The shapes stand in place of the "no polygon" value, so the
            // list keeps whole pairs from its start.
            if (list.empty())
                list.push_back(0.0);
            p.stations.Add(t);
        }
    }
    return 1;
}
