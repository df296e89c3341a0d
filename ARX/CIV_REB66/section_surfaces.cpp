/*
 * Turns imported sections into one TIN surface per code, fed by a point file and bounded by a
 * drawn polyline. BuildReb66Surfaces first refuses a set that gives a code twice at a station,
 * then sorts the stations, computes plane coordinates and writes the point files, and only after
 * that adds surfaces for the codes whose file was written. The flags from PlaceSections go by
 * position in the station list, so the list must keep its order from then on. Whatever the
 * outcome, the set's stations are freed on return.
 */
#include "section_surfaces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/db3dpolyline.h"
#include "alignment_lookup.h"
#include "civil/aecc_surfaces.h"
#include "civil_connection.h"
#include "drawing_helpers.h"
#include "message_table.h"
#include "model_space.h"
#include "reb/record_writer.h"
#include "reb/repeated_station.h"
#include "reb/replacing_file.h"
#include "win/combase.h"
#include "win/crt.h"
#include "win/files.h"
#include "win/stdio.h"
#include "win/ui.h"

namespace civreb66 {

namespace {

// A station closer than this to either end of the alignment is moved onto that end.
constexpr double kEndSnap = 0.001;
constexpr long kPointFileOption = 7;
constexpr long kBoundaryOption = 6;
constexpr long kOuterBoundary = 4;

// Appends the value with a fixed number of decimals, as printf's "%.*f"
// writes it but for a zero's sign; the point files are large, and printf is
// most of their cost.
void AppendFixed(std::string& text, double value, int decimals)
{
    char digits[reb::kFixedChars];
    text.append(digits, reb::FixedChars(value, decimals, digits));
}

// A value as its decimal text reads back, so boundary vertices match the
// point file's digits.
double Rounded(double value, int decimals)
{
    std::string text;
    AppendFixed(text, value, decimals);
    // Starts as the value itself, so a text that cannot be read back returns it unrounded. With 3
    // decimals 12.34567 becomes "12.346" and returns as 12.346.
    double read = value;
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read;
}

// Stations in increasing order: a file whose stations run back would make
// a boundary that crosses itself.
void SortStations(tsectionset& set)
{
    // Sorts a copy of the pointers and writes them back in place, so ownership is not touched.
    // Equal stations keep the order they came in.
    std::vector<tprof*> stations;
    for (INT_PTR i = 0; i < set.stationList.GetSize(); ++i)
        stations.push_back(set.stationList[i]);
    std::stable_sort(stations.begin(), stations.end(),
                     [](const tprof* a, const tprof* b) { return a->station < b->station; });
    for (size_t i = 0; i < stations.size(); ++i)
        set.stationList[static_cast<INT_PTR>(i)] = stations[i];
}

// The first station (by code, then station) at which a code gives a section
// twice, as said when the file is refused; empty when there is none. Both
// would go into the code's point file, and its surface keep one height of
// each point given twice.
CString StationGivenTwice(const tsectionset& set)
{
    // Sorting by code and then station puts a repeat next to its twin, so comparing neighbours is
    // enough. With (3, 100), (3, 100), (5, 100) the second entry is the repeat, while code 5 at
    // the same station is a different surface. Sections without points do not count.
    std::vector<std::pair<int, double>> sections;
    for (INT_PTR i = 0; i < set.stationList.GetSize(); ++i) {
        const tprof& station = *set.stationList[i];
        for (INT_PTR k = 0; k < station.sections.GetSize(); ++k)
            if (station.sections[k]->pointCount > 0)
                sections.emplace_back(station.sections[k]->code, station.station);
    }
    std::sort(sections.begin(), sections.end());
    for (size_t i = 1; i < sections.size(); ++i)
        if (sections[i].first == sections[i - 1].first &&
            sections[i].second - sections[i - 1].second < reb::kSameStation)
            return reb::StationGivenTwice(sections[i - 1].second,
                                          CString(std::to_wstring(sections[i].first).c_str()));
    return CString();
}

// Where each station's sections lie: placed, or off the alignment (before
// its start, beyond its end, or where the alignment places no point), said
// on the command line.
std::vector<bool> PlaceSections(IAeccAlignment* alignment, tsectionset& set)
{
    double start = 0.0;
    double end = 0.0;
    alignment->get_StartingStation(&start);
    alignment->get_EndingStation(&end);
    std::vector<bool> placed(static_cast<size_t>(set.stationList.GetSize()), false);
    for (INT_PTR i = 0; i < set.stationList.GetSize(); ++i) {
        tprof& station = *set.stationList[i];
        double s = station.station;
        // Lets a station written with rounded digits still meet the alignment's end: with the end
        // at 250, 250.0004 is taken as 250, but 250.002 is left out below. The messages still show
        // the station as it was given.
        if (std::fabs(end - s) < kEndSnap)
            s = end;
        if (std::fabs(start - s) < kEndSnap)
            s = start;
        if (s > end) {
            acutPrintf(L"\nDA66: station %.3f lies beyond the alignment's end %.3f and is left out.",
                       station.station, end);
            continue;
        }
        if (s < start) {
            acutPrintf(L"\nDA66: station %.3f lies before the alignment's start %.3f and is left out.",
                       station.station, start);
            continue;
        }
        // One point that cannot be located ends both loops and drops the whole station, including
        // sections already computed for it. A station without sections counts as placed.
        bool located = true;
        for (INT_PTR k = 0; k < station.sections.GetSize() && located; ++k) {
            tsurf& section = *station.sections[k];
            const size_t count = section.offsets.size();
            section.xs.assign(count, 0.0);
            section.ys.assign(count, 0.0);
            // Start values outside the expected offsets: a point is picked as an extreme only if
            // its offset lies within a million to either side.
            double smallest = 1000000.0, largest = -1000000.0;
            // The count is no valid index and so means "none found"; an empty section then keeps
            // its zero corners.
            size_t left = count, right = count;
            for (size_t j = 0; j < count && located; ++j) {
                double bearing = 0.0;
                located = SUCCEEDED(alignment->PointLocation(s, section.offsets[j], 0.0, &section.xs[j],
                                                             &section.ys[j], &bearing));
                // The strict comparison keeps the first of several points with the same offset. In
                // a section with one point both tests succeed, and left and right become the same
                // point.
                if (section.offsets[j] < smallest) {
                    smallest = section.offsets[j];
                    left = j;
                }
                if (section.offsets[j] > largest) {
                    largest = section.offsets[j];
                    right = j;
                }
            }
            // Rounds to the decimals WritePointFile uses, 12 in the plane and 3 in height.
            // Elevations are read by the offset's index, so both lists must be equally long.
            const auto corner = [&section](size_t j, double* point) {
                point[0] = Rounded(section.xs[j], 12);
                point[1] = Rounded(section.ys[j], 12);
                point[2] = Rounded(section.elevations[j], 3);
            };
            if (left < count)
                corner(left, section.left);
            if (right < count)
                corner(right, section.right);
        }
        if (!located) {
            acutPrintf(L"\nDA66: the alignment places no point at station %.3f; it is left out.",
                       station.station);
            continue;
        }
        // Stored under the station's present position, so sorting after this call would pair the
        // flags with the wrong stations.
        placed[static_cast<size_t>(i)] = true;
    }
    return placed;
}

// Placed stations with a section of the code.
int StationsOfCode(const tsectionset& set, const std::vector<bool>& placed, int code)
{
    int stations = 0;
    for (INT_PTR i = 0; i < set.stationList.GetSize(); ++i) {
        const tprof& station = *set.stationList[i];
        bool has = false;
        // Looks for at least one section with points; a station counts once however many it has.
        for (INT_PTR k = 0; k < station.sections.GetSize(); ++k)
            has = has || (station.sections[k]->code == code && station.sections[k]->pointCount > 0);
        stations += placed[static_cast<size_t>(i)] && has ? 1 : 0;
    }
    return stations;
}

// Writes the points of one code beside the point file, which it replaces
// once complete; false, with the reason, when that failed (an older point
// file then stays whole, so no surface refers to half a file).
bool WritePointFile(const CString& path, int code, const tsectionset& set,
                    const std::vector<bool>& placed, int& number, int& lines, CString& reason)
{
    reb::ReplacingFile replacing;
    // A name of our own beside the input: a link there is replaced.
    if (!replacing.Open(path, false, reb::AtALink::kReplaceLink)) {
        reason = replacing.Reason().c_str();
        return false;
    }
    std::FILE* file = replacing.Stream();
    // Digits, signs, points, spaces and line ends only: the same bytes in
    // every code page, so they go out without conversion.
    std::string buffer;
    // The size is tested after a point has been added, so the extra room takes the line that
    // passes the limit without the buffer growing.
    buffer.reserve((1u << 16) + 256);
    const auto flush = [&] {
        std::fwrite(buffer.data(), 1, buffer.size(), file);
        buffer.clear();
    };
    for (INT_PTR i = 0; i < set.stationList.GetSize(); ++i) {
        if (!placed[static_cast<size_t>(i)])
            continue;
        const tprof& station = *set.stationList[i];
        for (INT_PTR k = 0; k < station.sections.GetSize(); ++k) {
            const tsurf& section = *station.sections[k];
            if (section.code != code)
                continue;
            // Runs over the coordinates from PlaceSections, which has to come first: until then xs
            // is empty and the section would write nothing.
            for (size_t j = 0; j < section.xs.size(); ++j) {
                char digits[16];
                // The number is the caller's and runs on from file to file: if the first code used
                // 0 to 99, the next one starts at 100. A line holds number, x, y and elevation,
                // such as "17 4500.250000000000 5600.000000000000 101.250".
                buffer.append(digits, std::to_chars(digits, digits + sizeof digits, number++).ptr);
                buffer += ' ';
                AppendFixed(buffer, section.xs[j], 12);
                buffer += ' ';
                AppendFixed(buffer, section.ys[j], 12);
                buffer += ' ';
                AppendFixed(buffer, section.elevations[j], 3);
                buffer += " \r\n";
                ++lines;
                if (buffer.size() > (1u << 16))
                    flush();
            }
        }
    }
    // Writes the remainder that stayed below the limit; it must come before Commit, or the end of
    // the file would be missing.
    flush();
    // A failed write leaves the stream's error set: Commit refuses and keeps the reason.
    if (replacing.Commit())
        return true;
    reason = replacing.Reason().c_str();
    return false;
}

// Prefers the style named "Standard" wherever it stands in the list, otherwise the one at index 0.
// An empty result makes BuildReb66Surfaces give up.
CString SurfaceStyleName(IAeccSurfaceStyles* styles)
{
    long count = 0;
    styles->get_Count(&count);
    CString first;
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccSurfaceStyle> style;
        CComBSTR name;
        if (FAILED(styles->Item(CComVariant(i), &style)) || !style)
            continue;
        style->get_Name(&name);
        if (BstrText(name) == L"Standard")
            return L"Standard";
        if (i == 0)
            first = BstrText(name);
    }
    return first;
}

// Builds a closed ring: the left ends with rising stations, then the right ends back down, then
// the first point again. Stations A and B give A left, B left, B right, A right, A left. This
// relies on the order made by SortStations; unsorted stations would make the ring cross itself.
AcGePoint3dArray BoundaryPoints(const tsectionset& set, const std::vector<bool>& placed, int code)
{
    AcGePoint3dArray points;
    // A section whose two corners coincide in plan, such as one with a single point, has no width
    // and adds nothing to the outline.
    auto outlines = [](const tsurf& s) {
        return s.pointCount > 0 && (s.left[0] != s.right[0] || s.left[1] != s.right[1]);
    };
    const INT_PTR count = set.stationList.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        if (!placed[static_cast<size_t>(i)])
            continue;
        const tprof& station = *set.stationList[i];
        for (INT_PTR k = 0; k < station.sections.GetSize(); ++k) {
            const tsurf& s = *station.sections[k];
            if (s.code == code && outlines(s))
                points.append(AcGePoint3d(s.left[0], s.left[1], s.left[2]));
        }
    }
    for (INT_PTR i = count - 1; i >= 0; --i) {
        if (!placed[static_cast<size_t>(i)])
            continue;
        const tprof& station = *set.stationList[i];
        for (INT_PTR k = 0; k < station.sections.GetSize(); ++k) {
            const tsurf& s = *station.sections[k];
            if (s.code == code && outlines(s))
                points.append(AcGePoint3d(s.right[0], s.right[1], s.right[2]));
        }
    }
    if (points.length() > 0) {
        // A copy, because appending may move the array's storage while points[0] still refers to
        // the old place.
        const AcGePoint3d first = points[0];
        points.append(first);
    }
    return points;
}

void AddBoundary(IAeccTinSurface* surface, const CString& code, const AcGePoint3dArray& points)
{
    const CString layer = GetMessageText(317) + code;
    // The layer has to exist before the polyline can be put on it.
    EnsureLayer(layer, kBoundaryLayerColor);
    const AcDbObjectId id = Create3dPolyline(points, layer, kByLayer);
    if (id.isNull()) {
        acutPrintf(L"\nDA66: the boundary of surface %s could not be drawn.", code.GetString());
        return;
    }
    CComPtr<IDispatch> object;
    // The surface's boundary list takes a COM entity, so the new object's id is turned into one;
    // without a document the entity stays null and the polyline remains in the drawing as a plain
    // outline.
    if (IAeccDocument* document = CivilDocument())
        document->ObjectIdToObject(id.asOldId(), &object);
    CComQIPtr<IAcadEntity> entity(object);
    surface->put_DefinitionOption(kBoundaryOption, VARIANT_TRUE);
    CComPtr<IAeccSurfaceBoundaries> boundaries;
    if (entity && SUCCEEDED(surface->get_Boundaries(&boundaries)) && boundaries) {
        boundaries->Add(entity, CComBSTR(code.GetString()), kOuterBoundary, VARIANT_TRUE, 1.0);
    }
    BringEntityToFront(id);
}

}  // namespace

// Drops the last four characters of the name as its extension, without looking at them:
// "C:\jobs\road.D66" with code 12 gives "C:\jobs\DA66roadSURF12.TXT". A path without a slash gives
// an empty folder, and a name shorter than four characters adds nothing. The writer and the
// surface both get the path from here, so they mean the same file.
CString PointFilePath(const CString& inputPath, const CString& code)
{
    int slash = inputPath.ReverseFind(L'\\');
    slash = std::max(slash, inputPath.ReverseFind(L'/'));
    const CString folder = inputPath.Left(slash + 1);
    const CString name = inputPath.Mid(slash + 1);
    return folder + L"DA66" + name.Left(std::max(0, name.GetLength() - 4)) + L"SURF" + code + L".TXT";
}

AcDbObjectId Create3dPolyline(const AcGePoint3dArray& points, const wchar_t* layerName, int colorIndex)
{
    // Created as an open polyline; the outline is closed by its repeated first point instead.
    auto* polyline = new AcDb3dPolyline(AcDb::k3dSimplePoly, points, Adesk::kFalse);
    if (layerName)
        polyline->setLayer(layerName);
    polyline->setColorIndex(static_cast<Adesk::UInt16>(colorIndex));
    AcDbObjectId id;
    AppendToModelSpace(id, polyline, true);
    // A null id means the drawing did not take the object, so it still belongs to this function
    // and must be deleted here.
    if (id.isNull())
        delete polyline;
    return id;
}

// Returns the number of points written, 0 when nothing could be started, or -1 when no surface
// style is found. A problem with one surface is reported or passed over and the others go on.
int BuildReb66Surfaces(const CString& inputPath, tsectionset* set)
{
    if (!set)
        return 0;
    // Frees the stations at whichever return is taken below, so the caller must not use them
    // afterwards; the names and the surface list stay.
    struct Consume {
        tsectionset& set;
        ~Consume() { DeleteStations(set); }
    } consume{*set};
    if (set->stationList.IsEmpty())
        return 0;
    // Checked before a file or surface is touched, so a refused set leaves the drawing and older
    // point files as they were.
    if (const CString twice = StationGivenTwice(*set); !twice.IsEmpty()) {
        acutPrintf(L"\nDA66: %s; nothing is built.", twice.GetString());
        return 0;
    }
    CComPtr<IAeccAlignment> alignment = FindAlignment(set->siteName, set->alignmentName);
    if (!alignment) {
        acutPrintf(L"\nDA66: alignment %s was not found.", set->alignmentName.GetString());
        return 0;
    }
    // Has to come before PlaceSections, whose flags go by position, and before the outlines, which
    // need rising stations.
    SortStations(*set);
    const std::vector<bool> placed = PlaceSections(alignment, *set);

    // Runs parallel to surfaceList: each pass of the loop adds exactly one flag, also for a
    // surface that is left out, because the second loop reads it by the same index.
    std::vector<bool> haveFile;
    int number = 0, lines = 0;
    for (INT_PTR c = 0; c < set->surfaceList.GetSize(); ++c) {
        // Sections at one station span no area: such a surface would hold
        // no triangle.
        if (StationsOfCode(*set, placed, _wtoi(set->surfaceList[c])) < 2) {
            acutPrintf(L"\nDA66: surface %s has sections at fewer than two stations of the alignment "
                       L"and is not built.",
                       set->surfaceList[c].GetString());
            haveFile.push_back(false);
            continue;
        }
        const CString path = PointFilePath(inputPath, set->surfaceList[c]);
        CString reason;
        const bool written =
            WritePointFile(path, _wtoi(set->surfaceList[c]), *set, placed, number, lines, reason);
        if (!written)
            acutPrintf(L"\nDA66: point file %s could not be written (%s); surface %s is not built.",
                       path.GetString(), reason.GetString(), set->surfaceList[c].GetString());
        haveFile.push_back(written);
    }

    IAeccDocument* document = CivilDocument();
    CComPtr<IAeccSurfaces> surfaces;
    // The point files are already written at this point and stay, so their count is still
    // returned.
    if (!document || FAILED(document->get_Surfaces(&surfaces)) || !surfaces)
        return lines;
    CComPtr<IAeccSurfaceStyles> styles;
    CString style;
    // The style name is fetched inside the condition, so it is asked for only once the style list
    // is known to be there.
    if (FAILED(document->get_SurfaceStyles(&styles)) || !styles ||
        (style = SurfaceStyleName(styles)).IsEmpty()) {
        AfxMessageBox(L"Surface style is missing!");
        return -1;
    }
    for (INT_PTR c = 0; c < set->surfaceList.GetSize(); ++c) {
        const CString code = set->surfaceList[c];
        // Without a complete point file no surface is added, so none is left empty in the drawing.
        if (!haveFile[static_cast<size_t>(c)])
            continue;
        CComPtr<IAeccTinCreationData> data;
        if (FAILED(data.CoCreateInstance(vantor::civil::CLSID_AeccTinCreationData, nullptr,
                                         CLSCTX_INPROC_SERVER)) ||
            !data)
            continue;
        data->put_BaseLayer(CComBSTR(L"0"));
        data->put_Description(CComBSTR(L""));
        data->put_Layer(CComBSTR(L"0"));
        data->put_Name(CComBSTR(code.GetString()));
        data->put_Style(CComBSTR(style.GetString()));
        CComPtr<IAeccTinSurface> surface;
        if (FAILED(surfaces->AddTinSurface(data, &surface)) || !surface) {
            acutPrintf(L"\nDA66: surface %s could not be added.", code.GetString());
            continue;
        }
        surface->put_DefinitionOption(kPointFileOption, VARIANT_TRUE);
        CComPtr<IAeccSurfacePointFiles> files;
        if (SUCCEEDED(surface->get_PointFiles(&files)) && files)
            files->Add(CComBSTR(PointFilePath(inputPath, code).GetString()),
                       CComBSTR(kPointFileFormat), VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE);
        // Empty when no placed section of the code has any width; the surface then keeps its
        // points but gets no boundary.
        const AcGePoint3dArray outline = BoundaryPoints(*set, placed, _wtoi(code));
        if (outline.length() > 0)
            AddBoundary(surface, code, outline);
    }
    ads_regen();
    return lines;
}

}  // namespace civreb66
