/*
 * Reads points, triangles, control values and positions from REB records, computes prism volumes
 * against a common base height, and writes a text report. Positions decide which horizons are
 * built: each named code gets its own copy of its triangles with points renumbered locally, and
 * the area and volume sums of those copies feed the mass of each position. The order matters,
 * because the horizon pass must fill the sums before the results pass reads them. A Civil
 * connection is optional; without it the report is still written, but no surfaces are built and
 * the cut and fill columns stay blank. Guard objects free records and the connection on every
 * return path.
 */
#include "prism_reb_volumes.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "acad/acutads.h"
#include "checked_format.h"
#include "civil_connection.h"
#include "file_messages.h"
#include "message_table.h"
#include "prism_geometry.h"
#include "prism_horizons.h"
#include "prism_report.h"
#include "prism_surfaces.h"
#include "reb/prism_records.h"
#include "reb/replacing_file.h"
#include "reb/surface_records.h"
#include "site_tree.h"
#include "wide_text.h"
#include "win/stdio.h"
#include "win/ui.h"
#include "working_folder.h"

namespace civreb {

namespace {

const wchar_t* const kCrLf = L"\r\n";

CString Blanks(int n) { return CString(L' ', n); }
// Turns a height of exactly 0.0 into an empty text, so a horizon without an offset shows a blank
// column instead of a zero.
CString ZeroBlank(double value) { return value == 0.0 ? CString() : ReportNumber(value); }

// The trailing blank belongs to the text, so a number padded from the left keeps one blank between
// itself and the next column.
CString Int(int n)
{
    CString text;
    text.Format(L"%d ", n);
    return text;
}

// One boundary surface of the positions, shared by each position that names its code. It is held
// by pointer in the list, so addresses of its data and edges stay valid while the list grows.
struct Horizon {
    CString code;
    reb::RebSurfaceData data;
    EdgeList edges;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Sums over the triangles: base area, top area and volume above the base height kobh. They
    // stay 0 for a horizon without triangles.
    double a = 0, t = 0, v = 0;
    ~Horizon() { ClearSurfaceData(data); }
};

// Linear search by exact code. The -1 for an unknown code is what makes the horizon list take each
// code once.
int HorizonIndex(const std::vector<std::unique_ptr<Horizon>>& horizons, const CString& code)
{
    for (size_t i = 0; i < horizons.size(); ++i)
        if (horizons[i]->code == code)
            return static_cast<int>(i);
    return -1;
}

// Reports the corner differences of one triangle that exceed the limit, for one axis. The array d
// holds the pairs 1-2, 1-3 and 2-3, and the message numbers from first on follow that same order.
void AppendDifferences(ReportOut& out, const reb::RebSurfaceData& in, const reb::ttriangle& t,
                       double limit, int head, int first, const double d[3])
{
    // A limit of 0 switches the check off, which is how a run without control values skips it. A
    // difference equal to the limit is not reported.
    if (!(limit > 0.0) || !(d[0] > limit || d[1] > limit || d[2] > limit))
        return;
    static const wchar_t* const kHeads[3] = {
        L"KZ=%s, LFD. NR.= %d, DREIECK %s, %s, %s KWZ UEBERSCHRITTEN (Z):",
        L"KZ=%s, LFD. NR.= %d, DREIECK %s, %s, %s KWYX UEBERSCHRITTEN (Y):",
        L"KZ=%s, LFD. NR.= %d, DREIECK %s, %s, %s KWYX UEBERSCHRITTEN (X):"};
    static const wchar_t* const kParts[9] = {L"DZ12= %.3f   ", L"DZ13= %.3f   ", L"DZ23= %.3f   ",
                                             L"DY12= %.3f   ", L"DY13= %.3f   ", L"DY23= %.3f   ",
                                             L"DX12= %.3f   ", L"DX13= %.3f   ", L"DX23= %.3f   "};
    // Message heads come in steps of four, so 257, 261 and 265 give k = 0, 1 and 2 for Z, Y and X.
    // With head 261, the parts used are kParts[3] to kParts[5].
    const int k = (head - 257) / 4;
    CString line;
    // The argument order is fixed by the default texts: code, number, then three point names. The
    // casts are needed because a CString object must not be passed through variable arguments as
    // it is.
    line.Format(CheckedFormat(GetMessageText(head), kHeads[k]), static_cast<const wchar_t*>(t.code),
                t.number, static_cast<const wchar_t*>(in.points[t.point1]->name),
                static_cast<const wchar_t*>(in.points[t.point2]->name),
                static_cast<const wchar_t*>(in.points[t.point3]->name));
    out += line + kCrLf + Blanks(10);
    for (int i = 0; i < 3; ++i) {
        if (d[i] > limit) {
            CString part;
            part.Format(CheckedFormat(GetMessageText(first + i), kParts[k * 3 + i]), d[i]);
            out += part;
        }
    }
    out += kCrLf;
}

// Length in space, including the height difference, not the length in plan.
double Distance(const reb::tpoint& a, const reb::tpoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Returns false when input is missing or unreadable, no horizon results, or the report cannot be
// written. On success q.masses holds one value per position, in position order. The masses are
// filled before the report is committed, so a failed commit leaves them set although the result is
// false.
bool RunRebPrisms(RebPrismRequest& q)
{
    reb::RebSurfaceData input;
    reb::PositionArray positions;
    // Declared after the two containers it refers to, so it is destroyed before them and can still
    // empty them on any return.
    struct Cleanup {
        reb::RebSurfaceData& input;
        reb::PositionArray& positions;
        ~Cleanup()
        {
            ClearSurfaceData(input);
            reb::DeleteRecords(positions);
        }
    } cleanup{input, positions};

    // Reading.
    double kobh = 0.0, kwyx = 0.0, kwz = 0.0;
    bool controls = false;
    // With a single file, all four record kinds are read from it, and missing control or position
    // records are acceptable. A separately named file must contain its records.
    const bool oneFile = !q.rebPath.IsEmpty();
    {
        const CString p45 = oneFile ? q.rebPath : q.da45Path;
        const CString p58 = oneFile ? q.rebPath : q.da58Path;
        // Points come first, because the triangles read next into the same input refer to them by
        // index.
        int r = reb::ReadDA45(p45, input.points);
        if (r <= 0) {
            ShowReaderError(r, p45);
            return false;
        }
        r = reb::ReadDA58(p58, input);
        if (r <= 0) {
            ShowReaderError(r, p58);
            return false;
        }
        const CString p57 = oneFile ? q.rebPath : q.da57Path;
        if (!p57.IsEmpty()) {
            // Zero records from a single file means that no controls are given, and the defaults
            // below take over. Negative results are errors in both modes.
            r = reb::ReadDA57(p57, kobh, kwyx, kwz);
            if (r < 0 || (r == 0 && !oneFile)) {
                ShowReaderError(r, p57);
                return false;
            }
            controls = r > 0;
        }
        const CString p59 = oneFile ? q.rebPath : q.da59Path;
        if (!p59.IsEmpty()) {
            r = reb::ReadDA59(p59, positions);
            if (r < 0 || (r == 0 && !oneFile)) {
                ShowReaderError(r, p59);
                return false;
            }
        }
    }
    // Without control values the limits of 0 disable the checks, and the lowest input point
    // becomes the base height. Heights of 103.2, 101.5 and 102.0 give kobh = 101.5; no points give
    // 0.
    if (!controls) {
        kwyx = kwz = 0.0;
        kobh = input.points.GetSize() ? input.points[0]->z : 0.0;
        for (INT_PTR i = 0; i < input.points.GetSize(); ++i)
            kobh = std::min(kobh, input.points[i]->z);
    }
    std::vector<CString> codes;  // of the input triangles, in order of first appearance
    for (INT_PTR i = 0; i < input.triangles.GetSize(); ++i) {
        const CString& c = input.triangles[i]->code;
        if (std::find(codes.begin(), codes.end(), c) == codes.end())
            codes.push_back(c);
    }
    // Without positions one is made up from the first two codes: the first is the upper boundary,
    // the second the lower. Codes 1 and 2 give the name 12A, a lone code 1 gives 1A. Further codes
    // enter no position and so get no horizon.
    if (positions.GetSize() == 0 && !codes.empty()) {
        auto* p = new reb::tcalcorder;
        p->hasUpper = 1;
        p->upperCode = codes[0];
        if (codes.size() > 1) {
            p->hasLower = 1;
            p->lowerCode = codes[1];
        }
        p->name.Format(L"%s%sA", static_cast<const wchar_t*>(p->upperCode),
                       static_cast<const wchar_t*>(p->lowerCode));
        // The array takes over the record; the cleanup object deletes it with the ones read from
        // file.
        positions.Add(p);
    }

    // Horizon list.
    std::vector<std::unique_ptr<Horizon>> horizons;
    // Collects each code named by a position once, in order of first mention. Testing the lower
    // code after the upper one was added also covers a position that names the same code twice.
    for (INT_PTR i = 0; i < positions.GetSize(); ++i) {
        const reb::tcalcorder& p = *positions[i];
        if (p.hasUpper && HorizonIndex(horizons, p.upperCode) < 0) {
            horizons.push_back(std::make_unique<Horizon>());
            horizons.back()->code = p.upperCode;
        }
        if (p.hasLower && HorizonIndex(horizons, p.lowerCode) < 0) {
            horizons.push_back(std::make_unique<Horizon>());
            horizons.back()->code = p.lowerCode;
        }
    }
    // Happens without positions and triangles, or when the positions name no horizon at all.
    // Nothing has been written or drawn yet.
    if (horizons.empty())
        return false;
    // A position bounded by a horizon without triangles would report 0.000.
    const CString p59 = oneFile ? q.rebPath : q.da59Path;
    for (INT_PTR i = 0; i < positions.GetSize(); ++i) {
        const reb::tcalcorder& p = *positions[i];
        // A missing side yields a null pointer and is skipped. A made-up position cannot trigger
        // the message, since its codes come from the triangles. The run continues, with zero sums
        // for such a horizon.
        for (const CString* code : {p.hasUpper ? &p.upperCode : nullptr,
                                    p.hasLower ? &p.lowerCode : nullptr})
            if (code && std::find(codes.begin(), codes.end(), *code) == codes.end())
                acutPrintf(L"\nPosition %s (%s) names horizon %s, which has no triangles: its "
                           L"volume is not computed from it.\n",
                           static_cast<const wchar_t*>(p.name), static_cast<const wchar_t*>(p59),
                           static_cast<const wchar_t*>(*code));
    }

    for (INT_PTR i = 0; i < input.points.GetSize(); ++i)
        input.points[i]->index = 0;
    SurfaceArray surfaces;
    struct SurfaceCleanup {
        SurfaceArray& s;
        ~SurfaceCleanup() { reb::DeleteRecords(s); }
    } surfaceCleanup{surfaces};
    bool connected = false;
    CString folder, baseName;
    if (ConnectCivil() > 0) {
        CollectSurfaces(surfaces);
        ChooseWorkingFolder(q.da58Path, folder, baseName);
        connected = true;
    }
    // Covers the early returns below as well, and releases only a connection that was really made.
    struct Release {
        bool& connected;
        ~Release()
        {
            if (connected)
                ReleaseCivil();
        }
    } release{connected};

    // Written beside the report's file, which it replaces only when complete.
    reb::ReplacingFile report;
    // Opened before any surface is built, so a report that cannot be written stops the run before
    // the drawing is changed.
    if (!report.Open(q.reportPath, false)) {
        ShowWriteError(q.reportPath, report.Reason().c_str());
        return false;
    }
    FILE* file = report.Stream();
    // The buffer has to be set before the first output to the stream. The null pointer lets the
    // run time allocate the 64 KiB itself.
    setvbuf(file, nullptr, _IOFBF, 1 << 16);

    // Head and input data.
    ReportOut out(file);
    out += GetMessageText(236) + kCrLf + kCrLf + GetMessageText(237) + kCrLf + kCrLf;
    out += GetMessageText(246) + kCrLf + kCrLf + GetMessageText(247) + kCrLf + kCrLf + GetMessageText(248) + kCrLf;
    out += PadLeft(ReportNumber(kobh), 10) + PadLeft(ReportNumber(kwyx), 10) + PadLeft(ReportNumber(kwz), 10) +
           kCrLf + kCrLf + kCrLf;
    out += GetMessageText(249) + kCrLf + kCrLf + GetMessageText(250) + kCrLf + GetMessageText(251) + kCrLf + kCrLf;
    auto boundary = [](BYTE isHorizon, const CString& code, double value) {
        const CString codePart = isHorizon ? code + L" " : Blanks(3);
        // A horizon's value is an offset, so 0 is left blank; without a horizon the value is
        // itself the boundary height, and 0 must be printed. Either way the pair fills 16
        // characters, 3 for the code and 13 for the value.
        const CString valuePart = isHorizon && value == 0.0 ? Blanks(12) : ReportNumber(value);
        return PadLeft(codePart, 3) + PadLeft(valuePart, 13);
    };
    for (INT_PTR i = 0; i < positions.GetSize(); ++i) {
        const reb::tcalcorder& p = *positions[i];
        out += PadRight(p.name + L" ", 10) + boundary(p.hasUpper, p.upperCode, p.upperValue) +
               boundary(p.hasLower, p.lowerCode, p.lowerValue) + kCrLf;
    }
    out += CString(kCrLf) + kCrLf;
    out += GetMessageText(252) + kCrLf + kCrLf + GetMessageText(253) + kCrLf;
    for (INT_PTR i = 0; i < input.points.GetSize(); ++i) {
        const reb::tpoint& p = *input.points[i];
        out += PadLeft(p.name + L" ", 10) + PadLeft(ReportNumber(p.x), 15) + PadLeft(ReportNumber(p.y), 15) +
               PadLeft(ReportNumber(p.z), 15) + kCrLf;
    }
    out += CString(kCrLf) + kCrLf;
    out += GetMessageText(254) + kCrLf + kCrLf + GetMessageText(255) + kCrLf;
    {
        // The first two triangles of each code and number: a four-point
        // record shows again as one line.
        std::vector<int> numbers;
        // Keyed by code and number; the value holds triangle indices, with -1 while there is no
        // second one. A third triangle with the same key is ignored in this listing but still
        // counts in the volumes.
        std::map<std::pair<std::wstring, int>, std::pair<int, int>> firstTwo;
        for (INT_PTR i = 0; i < input.triangles.GetSize(); ++i) {
            const reb::ttriangle& t = *input.triangles[i];
            if (std::find(numbers.begin(), numbers.end(), t.number) == numbers.end())
                numbers.push_back(t.number);
            auto [it, added] = firstTwo.try_emplace({std::wstring(t.code), t.number}, int(i), -1);
            if (!added && it->second.second < 0)
                it->second.second = static_cast<int>(i);
        }
        // Groups the lines by code, then by number in order of first appearance over the whole
        // input. Combinations that do not occur are skipped.
        for (const CString& code : codes)
            for (int number : numbers) {
                auto it = firstTwo.find({std::wstring(code), number});
                if (it == firstTwo.end())
                    continue;
                const reb::ttriangle& t1 = *input.triangles[it->second.first];
                out += PadLeft(code + L" ", 3) + PadLeft(Int(number), 12);
                for (int c : {t1.point1, t1.point2, t1.point3})
                    out += PadLeft(input.points[c]->name + L" ", 10);
                if (it->second.second >= 0) {
                    const reb::ttriangle& t2 = *input.triangles[it->second.second];
                    // Adds the one corner the first triangle lacks: 1, 2, 3 and 1, 3, 4 print as 1
                    // 2 3 4. If both have the same corners, nothing is added.
                    for (int c : {t2.point1, t2.point2, t2.point3})
                        if (c != t1.point1 && c != t1.point2 && c != t1.point3) {
                            out += PadLeft(input.points[c]->name + L" ", 10);
                            break;
                        }
                }
                out += kCrLf;
            }
    }
    out += CString(kCrLf) + kCrLf;
    out += GetMessageText(237) + kCrLf + kCrLf + GetMessageText(256) + kCrLf + kCrLf;

    // Control checks.
    for (INT_PTR i = 0; i < input.triangles.GetSize(); ++i) {
        const reb::ttriangle& t = *input.triangles[i];
        const reb::tpoint& p1 = *input.points[t.point1];
        const reb::tpoint& p2 = *input.points[t.point2];
        const reb::tpoint& p3 = *input.points[t.point3];
        const double dz[3] = {std::fabs(p1.z - p2.z), std::fabs(p1.z - p3.z), std::fabs(p2.z - p3.z)};
        // The report's Y is the record's x, and its X is the record's y, so dy is formed from x
        // and dx from y. Swapping them would put the differences under the wrong heading.
        const double dy[3] = {std::fabs(p1.x - p2.x), std::fabs(p1.x - p3.x), std::fabs(p2.x - p3.x)};
        const double dx[3] = {std::fabs(p1.y - p2.y), std::fabs(p1.y - p3.y), std::fabs(p2.y - p3.y)};
        // Comparing the output count before and after the three checks puts a blank line only
        // after triangles that reported something.
        const long long before = out.Written();
        AppendDifferences(out, input, t, kwz, 257, 258, dz);
        AppendDifferences(out, input, t, kwyx, 261, 262, dy);
        AppendDifferences(out, input, t, kwyx, 265, 266, dx);
        if (out.Written() != before)
            out += kCrLf;
    }
    out += kCrLf;

    // Horizons.
    const CString triangleFormat = CheckedFormat(GetMessageText(242) + L" %d\r\n", L"Dreieck %d\r\n");
    for (auto& hp : horizons) {
        Horizon& h = *hp;
        // Maps a point name to its index in this horizon's own point array. Input points with
        // equal names therefore become one point, with the coordinates of the first one met.
        std::unordered_map<std::wstring, int> local;
        for (INT_PTR i = 0; i < input.triangles.GetSize(); ++i) {
            const reb::ttriangle& t = *input.triangles[i];
            if (t.code != h.code)
                continue;
            int corners[3];
            int k = 0;
            for (int c : {t.point1, t.point2, t.point3}) {
                const reb::tpoint& p = *input.points[c];
                // The array size before the insertion is the index the copy gets when it is
                // appended below, so map and array stay in step. A known name keeps its earlier
                // index.
                auto [it, added] = local.try_emplace(std::wstring(p.name), static_cast<int>(h.data.points.GetSize()));
                if (added) {
                    auto* copy = new reb::tpoint;
                    copy->name = p.name;
                    copy->x = p.x;
                    copy->y = p.y;
                    copy->z = p.z;
                    h.data.points.Add(copy);
                }
                corners[k++] = it->second;
            }
            auto* copy = new reb::ttriangle;
            copy->number = t.number;
            copy->code = t.code;
            // Corners are local indices into h.data.points; the indices of the input array would
            // point at other points here.
            copy->point1 = corners[0];
            copy->point2 = corners[1];
            copy->point3 = corners[2];
            h.data.triangles.Add(copy);
        }
        BuildEdgeList(h.data, h.edges);
        for (INT_PTR i = 0; i < h.data.points.GetSize(); ++i) {
            const reb::tpoint& p = *h.data.points[i];
            // Starts the bounding box at the first point; starting from the default 0 would
            // stretch it to the origin.
            if (i == 0) {
                h.minX = h.maxX = p.x;
                h.minY = h.maxY = p.y;
            }
            h.minX = std::min(h.minX, p.x);
            h.maxX = std::max(h.maxX, p.x);
            h.minY = std::min(h.minY, p.y);
            h.maxY = std::max(h.maxY, p.y);
        }
        // Has to run before the table below, which reads mean height, areas and volume; none of
        // these were copied from the input.
        ComputeTrianglePrisms(h.data, h.code, kobh);
        if (connected) {
            HorizonSurfaceRequest r;
            r.code = h.code;
            r.horizon = &h.data;
            r.edges = &h.edges;
            r.input = &input;
            r.surfaces = &surfaces;
            r.styleName = q.styleName;
            r.surfaceLayer = q.surfaceLayer;
            r.folder = folder;
            r.baseName = baseName;
            r.labels = &q.labels;
            BuildHorizonSurface(r);
        }
        // A horizon without triangles gets no table but stays in the list, so the lookups of the
        // results pass still find it.
        if (h.data.triangles.GetSize() == 0)
            continue;
        const CString head = PadRight(h.code + L" ", 16);
        out += GetMessageText(239) + kCrLf;
        for (INT_PTR i = 0; i < h.data.triangles.GetSize(); ++i) {
            const reb::ttriangle& t = *h.data.triangles[i];
            out += head + PadLeft(Int(t.number), 7) + PadLeft(h.data.points[t.point1]->name, 10) +
                   PadLeft(h.data.points[t.point2]->name, 10) + PadLeft(h.data.points[t.point3]->name, 10) +
                   PadLeft(ReportNumber(t.meanHeight - kobh), 13) + PadLeft(ReportNumber(t.baseArea), 15) +
                   PadLeft(ReportNumber(t.topArea), 15) + PadLeft(ReportNumber(t.volume), 15) + kCrLf;
            h.a += t.baseArea;
            h.t += t.topArea;
            h.v += t.volume;
        }
        // The 59 blanks and the 7 characters of the word make 66, the width of the columns before
        // the areas (16 + 7 + 10 + 10 + 10 + 13), so the sums stand below their columns.
        out += Blanks(59) + L"GESAMT " + PadLeft(ReportNumber(h.a), 15) + PadLeft(ReportNumber(h.t), 15) +
               PadLeft(ReportNumber(h.v), 15) + kCrLf + kCrLf;
        out += GetMessageText(241) + kCrLf;
        for (INT_PTR i = 0; i < h.data.triangles.GetSize(); ++i) {
            const reb::ttriangle& t = *h.data.triangles[i];
            CString line;
            line.Format(triangleFormat, t.number);
            out += line;
            const int corners[3] = {t.point1, t.point2, t.point3};
            // Walks the sides 1-2, 2-3 and 3-1; the remainder leads the last corner back to the
            // first. A side shared by two triangles is listed with both.
            for (int k = 0; k < 3; ++k) {
                const reb::tpoint& a = *h.data.points[corners[k]];
                const reb::tpoint& b = *h.data.points[corners[(k + 1) % 3]];
                out += head + PadLeft(a.name, 10) + PadLeft(b.name, 10) + PadLeft(ReportNumber(Distance(a, b)), 13) +
                       kCrLf;
            }
        }
        out += CString(kCrLf) + kCrLf;
    }

    // Results.
    q.masses.clear();
    bool invalid = false;
    if (positions.GetSize() > 0) {
        out += GetMessageText(237) + kCrLf + kCrLf + GetMessageText(269) + kCrLf + kCrLf + GetMessageText(243) +
               kCrLf + GetMessageText(244) + kCrLf;
    }
    for (INT_PTR i = 0; i < positions.GetSize(); ++i) {
        const reb::tcalcorder& p = *positions[i];
        // The index is valid without a test, because every code named by a position was entered in
        // the horizon list above.
        const Horizon* u = p.hasUpper ? horizons[HorizonIndex(horizons, p.upperCode)].get() : nullptr;
        const Horizon* l = p.hasLower ? horizons[HorizonIndex(horizons, p.lowerCode)].get() : nullptr;
        out += PadLeft(p.name + L" ", 9);
        double mass = 0.0;
        // Each case below fills 112 characters, so the mass column lines up. The case without any
        // horizon puts a message text there instead of a mass.
        CString columns;
        PrismSurfaceJob job;
        job.zeroLineLayer = q.zeroLineLayer;
        job.drawZeroLine = q.drawZeroLine;
        job.baseElevation = p.upperValue;
        job.comparisonElevation = p.lowerValue;
        if (u && l) {
            // Each value raises or lowers its whole horizon, adding area times value to its
            // volume. With volume 500, area 100 and value 0.2 above, and 300, 100 and 0 below, the
            // mass is 520 - 300 = 220.
            mass = (u->v + u->a * p.upperValue) - (l->v + l->a * p.lowerValue);
            columns = PadLeft(p.upperCode + L" ", 16) + PadLeft(ZeroBlank(p.upperValue), 10) +
                      PadLeft(p.lowerCode + L" ", 16) + PadLeft(ZeroBlank(p.lowerValue), 10) +
                      PadLeft(ReportNumber(u->a), 15) + PadLeft(ReportNumber(l->a), 15) +
                      PadLeft(ReportNumber(u->a - l->a), 15) + Blanks(15);
            // Copies, because the same horizon can bound further positions and must keep its data.
            CopySurfaceData(u->data, job.baseData, kKeepElevations);
            CopySurfaceData(l->data, job.comparisonData, kKeepElevations);
            job.baseHorizon = p.upperCode;
            job.comparisonHorizon = p.lowerCode;
        } else if (u) {
            // The lower boundary is a level plane at an absolute height, so kobh is subtracted to
            // measure it from the same base as the volume. With volume 500, area 100, no offset,
            // kobh 100 and a plane at 102, the mass is 500 - 200 = 300.
            mass = (u->v + u->a * p.upperValue) - u->a * (p.lowerValue - kobh);
            columns = PadLeft(p.upperCode + L" ", 16) + PadLeft(ZeroBlank(p.upperValue), 10) + Blanks(16) +
                      PadLeft(ZeroBlank(p.lowerValue), 10) + PadLeft(ReportNumber(u->a), 15) + Blanks(30) +
                      PadLeft(ReportNumber(u->t), 15);
            CopySurfaceData(u->data, job.baseData, kKeepElevations);
            job.baseHorizon = job.comparisonHorizon = p.upperCode;
        } else if (l) {
            // The mirrored case, with the plane on top. With kobh 100, area 100, volume 300, no
            // offset and a plane at 105, the mass is 500 - 300 = 200.
            mass = l->a * (p.upperValue - kobh) - l->v - l->a * p.lowerValue;
            columns = Blanks(16) + PadLeft(ZeroBlank(p.upperValue), 10) + PadLeft(p.lowerCode + L" ", 16) +
                      PadLeft(ZeroBlank(p.lowerValue), 10) + Blanks(15) + PadLeft(ReportNumber(l->a), 15) +
                      Blanks(15) + PadLeft(ReportNumber(l->t), 15);
            CopySurfaceData(l->data, job.comparisonData, kKeepElevations);
            job.baseHorizon = job.comparisonHorizon = p.lowerCode;
        } else {
            columns = Blanks(16) + PadLeft(ReportNumber(p.upperValue), 10) + Blanks(16) +
                      PadLeft(ReportNumber(p.lowerValue), 10) + Blanks(60) + GetMessageText(245);
        }
        // Cut and fill only from a volume surface of this position.
        const bool built = (u || l) && connected && RunPrismSurfaces(job);
        // Covers both a call that failed and one that was skipped for lack of a horizon or a
        // connection; the copies made above are released here.
        if (!built) {
            ClearSurfaceData(job.baseData);
            ClearSurfaceData(job.comparisonData);
        }
        CString note;
        if (u && l) {
            // May replace the mass computed from the sums, so it has to come before the mass is
            // printed and stored. One invalid position is enough for the warning at the end.
            const MassBetweenSurfaces m =
                TwoSurfaceMass({u->a, u->minX, u->minY, u->maxX, u->maxY}, {l->a, l->minX, l->minY, l->maxX, l->maxY},
                               mass, built, job.cutVolume, job.fillVolume, job.sharedArea);
            mass = m.mass;
            invalid = invalid || !m.valid;
            note = m.note;
        }
        out += columns;
        if (u || l)
            out += PadLeft(ReportNumber(mass), 15);
        // Stored for a position without horizons too, as 0.0, so that indices in q.masses match
        // the positions.
        q.masses.push_back(mass);
        if (built) {
            // Adding the same amount to both leaves their difference unchanged: fill 100 and cut
            // 40 with k = 5 become 105 and 45, still 60 apart.
            const double k = VolumeAdjustment(job.cutVolume, job.fillVolume, mass);
            out += PadLeft(ReportNumber(job.fillVolume + k), 15) + PadLeft(ReportNumber(job.cutVolume + k), 15);
        } else {
            out += Blanks(30);
        }
        // What the figures stand for, at the result, when the grounds differ.
        if (!note.IsEmpty())
            out += CString(kCrLf) + Blanks(9) + note;
        out += CString(kCrLf) + kCrLf;
    }
    // Text still held by the writer must reach the file before the commit puts it in place of the
    // old report.
    out.Flush();
    if (!report.Commit()) {
        ShowWriteError(q.reportPath, report.Reason().c_str());
        return false;
    }
    // Shown once, however many positions are affected, and only after the report is in place; the
    // run still counts as successful.
    if (invalid)
        AfxMessageBox(GetMessageText(235), MB_OK | MB_ICONWARNING);
    return true;
}

}  // namespace civreb
