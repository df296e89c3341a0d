#include "reb/surface_records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "acad/acutads.h"
#include "bounded_notes.h"
#include "reb/point_name_index.h"
#include "reb/reader_messages.h"
#include "reb/record_line.h"
#include "reb/record_reader.h"

namespace reb {

namespace {

// DA45 point numbers and the point references read back from DA58 are 7
// columns wide; DA58 reads two columns of the horizon code, DA49 keeps two.
constexpr int kIdentifierColumns = 7;
constexpr int kCodeCharacters = 2;
constexpr int kReferencesPerLine = 7;

// The triangles read so far, to find one given twice in its horizon
// whatever the order of its corners: open-addressing tables of positions in
// the triangle list, compared through the triangles kept, as a node of its
// own per triangle would cost about as much as the triangle.
// A triangle is first placed near its smallest corner: files list triangles
// that share corners together, so the lookups of a large file stay within
// memory used a moment before instead of one far read each. A corner in
// many triangles would make that neighbourhood one long run; a triangle that
// finds no free slot within a few steps goes to a table spread by hash.
template <class Store>
class GivenTriangles {
public:
    GivenTriangles(const Store& triangles, std::size_t points, std::size_t expected)
        : triangles_(triangles)
    {
        lines_.reserve(expected);
        std::size_t capacity = 1024;
        while (capacity < kSlotsPerPoint * points)
            capacity *= 2;
        // Zeroed by the system: the pages of a table are only touched as it fills.
        near_.reset(static_cast<std::uint32_t*>(std::calloc(capacity, sizeof(std::uint32_t))));
        if (!near_)
            throw std::bad_alloc();
        nearMask_ = capacity - 1;
    }

    // corners sorted; code as read.
    static std::uint32_t Hash(const int corners[3], std::wstring_view code)
    {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        auto mix = [&h](std::uint64_t v) {
            h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 33;
        };
        for (int i = 0; i < 3; ++i)
            mix(static_cast<std::uint32_t>(corners[i]));
        for (wchar_t c : code)
            mix(static_cast<std::uint64_t>(c));
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    // The position of the triangle given before, or -1.
    int Find(std::uint32_t hash, const int corners[3], std::wstring_view code) const
    {
        std::size_t k = Near(hash, corners);
        for (int step = 0; step < kNearSteps; ++step, k = (k + 1) & nearMask_) {
            const std::uint32_t held = near_.get()[k];
            if (held == 0)
                return -1;  // had it been placed apart, this slot would hold it
            if (Same(static_cast<int>(held - 1), corners, code))
                return static_cast<int>(held - 1);
        }
        if (apart_.empty())
            return -1;
        for (k = hash & apartMask_;; k = (k + 1) & apartMask_) {
            const Slot& slot = apart_[k];
            if (slot.position < 0)
                return -1;
            if (slot.hash == hash && Same(slot.position, corners, code))
                return slot.position;
        }
    }

    // The triangle just appended to the list, read in line.
    void Add(std::uint32_t hash, const int corners[3], int line)
    {
        const int position = static_cast<int>(lines_.size());
        lines_.push_back(line);
        std::size_t k = Near(hash, corners);
        for (int step = 0; step < kNearSteps; ++step, k = (k + 1) & nearMask_)
            if (near_.get()[k] == 0) {
                near_.get()[k] = static_cast<std::uint32_t>(position) + 1;
                return;
            }
        if (2 * (apartCount_ + 1) > apart_.size())
            GrowApart();
        PlaceApart(Slot{hash, position});
        ++apartCount_;
    }

    int LineOf(int position) const { return lines_[static_cast<std::size_t>(position)]; }

private:
    struct Slot {
        std::uint32_t hash = 0;
        int position = -1;
    };
    static constexpr std::size_t kSlotsPerPoint = 4;
    static constexpr int kNearSteps = 32;

    std::size_t Near(std::uint32_t hash, const int corners[3]) const
    {
        return (static_cast<std::size_t>(corners[0]) * kSlotsPerPoint + (hash & 3)) & nearMask_;
    }

    bool Same(int position, const int corners[3], std::wstring_view code) const
    {
        int own[3];
        triangles_.Corners(position, own);
        std::sort(own, own + 3);
        return own[0] == corners[0] && own[1] == corners[1] && own[2] == corners[2] &&
               triangles_.Code(position) == code;
    }

    void PlaceApart(Slot slot)
    {
        std::size_t k = slot.hash & apartMask_;
        while (apart_[k].position >= 0)
            k = (k + 1) & apartMask_;
        apart_[k] = slot;
    }

    void GrowApart()
    {
        std::vector<Slot> old(std::max<std::size_t>(1024, 2 * apart_.size()));
        old.swap(apart_);
        apartMask_ = apart_.size() - 1;
        for (const Slot& slot : old)
            if (slot.position >= 0)
                PlaceApart(slot);
    }

    const Store& triangles_;
    // Positions plus one, 0 for a free slot; compared through the triangles,
    // which near their corner are those read a moment before.
    std::unique_ptr<std::uint32_t, decltype(&std::free)> near_{nullptr, &std::free};
    std::size_t nearMask_ = 0;
    std::vector<Slot> apart_;
    std::size_t apartMask_ = 0;
    std::size_t apartCount_ = 0;
    std::vector<int> lines_;  // by position
};

tpoint* AddPoint(PointArray& points, std::wstring_view id)
{
    auto* point = new tpoint;
    point->name = CString(id.data(), static_cast<int>(id.size()));
    point->description = point->name;
    points.Add(point);
    return point;
}

// Where a point's coordinates go once its number is read.
struct Coordinates {
    double& x;
    double& y;
    double& z;
};

bool ReadCoordinates(RecordFileReader& in, Coordinates point, int yColumn)
{
    return in.Number(yColumn, 3, point.x) && in.Number(yColumn + 10, 3, point.y) &&
           in.Number(yColumn + 20, 3, point.z);
}

// Where the messages about a file's references go: the command line or the
// caller's notes.
class ReferenceMessages {
public:
    explicit ReferenceMessages(ReaderNotes* notes) : notes_(notes) {}
    void UnknownReference(int messageId, int number, std::wstring_view reference)
    {
        if (!Wanted())
            return;
        CString text;
        text.Format(ReaderMessageFormat(messageId), number, std::wstring(reference).c_str());
        Say(text, unknownSaid_);
    }
    void Repeat(const CString& text) { Say(text, repeatSaid_); }

private:
    // Only what Wanted() lets through; on the command line a few of each kind.
    void Say(const CString& text, BoundedNotes& said)
    {
        if (!notes_) {
            if (said.Wanted())
                acutPrintf(L"%s\n", text.GetString());
        }
        else if (notes_->lines.size() < notes_->limit)
            notes_->lines.push_back(text);
        else
            notes_->complete = false;
    }

public:
    bool Wanted() const { return !notes_ || notes_->complete; }

private:
    ReaderNotes* notes_;
    BoundedNotes unknownSaid_;
    BoundedNotes repeatSaid_;
};

// A breakline needs two points; a shorter one is dropped.
void FinishBreakline(tbreakline*& current, BreaklineArray& breaklines)
{
    if (!current)
        return;
    if (current->points.GetSize() >= 2)
        breaklines.Add(current);
    else
        delete current;
    current = nullptr;
}

// A text that the reader takes back only up to readable characters.
void ReadableToken(RecordWriter& out, std::wstring_view text, int readable, int width,
                   Align align, const wchar_t* fieldName)
{
    if (static_cast<int>(text.size()) > readable) {
        CString reason;
        reason.Format(L"\"%s\" is longer than the %d characters read back",
                      CString(text.data(), static_cast<int>(text.size())).GetString(), readable);
        out.Refuse(fieldName, reason);
        return;
    }
    out.Token(text, width, align, fieldName);
}

std::wstring_view View(const CString& text)
{
    return {text.GetString(), static_cast<size_t>(text.GetLength())};
}

bool PointInList(RecordWriter& out, const SurfaceSource& surface, INT_PTR p,
                 const wchar_t* fieldName)
{
    if (p >= 0 && p < surface.PointCount())
        return true;
    CString reason;
    reason.Format(L"position %d is not in the point list", static_cast<int>(p));
    out.Refuse(fieldName, reason);
    return false;
}

void EmitDA45(RecordWriter& out, const SurfaceSource& surface)
{
    std::wstring id;
    for (INT_PTR i = 0; i < surface.PointCount(); ++i) {
        double x = 0.0, y = 0.0, z = 0.0;
        surface.Point(i, x, y, z);
        surface.Identifier(i, id);
        out.Literal(L"45");
        out.Token(id, kIdentifierColumns, Align::Right, L"point number");
        out.Literal(L" ");
        out.Number(x, 3, 10, L"Y");
        out.Number(y, 3, 10, L"X");
        out.Number(z, 3, 10, L"Z");
        out.EndLine();
    }
}

void EmitDA58(RecordWriter& out, const SurfaceSource& surface)
{
    static const wchar_t* const kCorner[] = {L"point 1", L"point 2", L"point 3"};
    std::wstring id;
    std::wstring number;
    for (INT_PTR k = 0; k < surface.TriangleCount(); ++k) {
        out.Literal(L"58");
        ReadableToken(out, View(surface.TriangleCode(k)), kCodeCharacters, 7, Align::Right,
                      L"horizon code");
        AssignDecimal(number, k + 1);
        out.Token(number, 11, Align::Right, L"triangle number");
        INT_PTR corners[3] = {};
        surface.Triangle(k, corners);
        for (int c = 0; c < 3; ++c) {
            if (!PointInList(out, surface, corners[c], kCorner[c]))
                continue;
            surface.Identifier(corners[c], id);
            ReadableToken(out, id, kIdentifierColumns, 10, Align::Right, kCorner[c]);
        }
        out.EndLine();
    }
}

void EmitDA49(RecordWriter& out, const SurfaceSource& surface)
{
    const BreaklineArray& breaklines = surface.Breaklines();
    std::wstring id;
    for (INT_PTR b = 0; b < breaklines.GetSize(); ++b) {
        const tbreakline& line = *breaklines[b];
        const INT_PTR n = line.points.GetSize();
        int running = 0;
        for (INT_PTR first = 0; first < n; first += kReferencesPerLine) {
            out.Literal(L"49  1R");
            ReadableToken(out, View(line.code), kCodeCharacters, 3, Align::Right, L"horizon code");
            out.Token(std::to_wstring(++running), 3, Align::Right, L"running number");
            for (INT_PTR j = first; j < n && j < first + kReferencesPerLine; ++j) {
                const INT_PTR p = static_cast<INT_PTR>(line.points[j]);
                if (!PointInList(out, surface, p, L"point reference"))
                    continue;
                surface.Identifier(p, id);
                out.Token(id, j == first ? 8 : 10, Align::Right, L"point reference");
            }
            out.EndLine();
        }
    }
}

// The records of a surface read from or made for the files.
class RecordSurface final : public SurfaceSource {
public:
    RecordSurface(const PointArray& points, const RebSurfaceData* surface)
        : points_(points), surface_(surface)
    {
    }
    INT_PTR PointCount() const override { return points_.GetSize(); }
    void Point(INT_PTR p, double& x, double& y, double& z) const override
    {
        x = points_[p]->x;
        y = points_[p]->y;
        z = points_[p]->z;
    }
    void Identifier(INT_PTR p, std::wstring& text) const override
    {
        const CString id = PointIdentifier(points_, p);
        text.assign(id.GetString(), static_cast<size_t>(id.GetLength()));
    }
    INT_PTR TriangleCount() const override { return surface_ ? surface_->triangles.GetSize() : 0; }
    const CString& TriangleCode(INT_PTR t) const override { return surface_->triangles[t]->code; }
    void Triangle(INT_PTR t, INT_PTR corners[3]) const override
    {
        const ttriangle& triangle = *surface_->triangles[t];
        corners[0] = triangle.point1;
        corners[1] = triangle.point2;
        corners[2] = triangle.point3;
    }
    const BreaklineArray& Breaklines() const override
    {
        return surface_ ? surface_->breaklines : noBreaklines_;
    }

private:
    const PointArray& points_;
    const RebSurfaceData* surface_;
    BreaklineArray noBreaklines_;
};

}  // namespace

CString PointIdentifier(const PointArray& points, INT_PTR p)
{
    const tpoint& point = *points[p];
    if (!point.name.IsEmpty())
        return point.name;
    if (!point.description.IsEmpty())
        return point.description;
    CString id;
    id.Format(L"%d", point.number >= 0 ? point.number : static_cast<int>(p + 1));
    return id;
}

namespace {

// A point record's line: 40 columns and its end.
constexpr int kPointLineBytes = 42;
// A triangle's: 50 columns and its end.
constexpr int kTriangleLineBytes = 52;

// add(id) makes a point of that number and gives its Coordinates;
// reserve(points) makes room for about that many.
template <class AddPoint, class Reserve>
int ReadPoints(const wchar_t* path, std::vector<int>* lines, AddPoint addPoint, Reserve reserve)
{
    if (lines)
        lines->clear();
    RecordFileReader in(path, RecordKind{45, 2, 40, 30});
    if (!in.IsOpen())
        return 0;
    // Room taken once: a list doubled step by step is copied each time, and
    // memory reserved but never used is never touched.
    const std::size_t expected = in.RecordsAbout(kPointLineBytes);
    reserve(expected);
    if (lines)
        lines->reserve(expected);
    auto add = [&](std::wstring_view id) {
        if (lines)
            lines->push_back(in.LineNumber());
        return addPoint(id);
    };
    int count = 0;
    std::wstring_view id;
    while (in.NextRecord()) {
        ++count;
        if (in.Type() == 30) {
            in.SkipTo(10);
            if (!in.Token(20, id))
                continue;
            in.SkipTo(50);
            ReadCoordinates(in, add(id), 60);
            continue;
        }
        // A point is stored once its number is read; a bad coordinate leaves
        // the rest of its coordinates 0.
        if (!in.Token(9, id))
            continue;
        in.SkipTo(10);
        if (!ReadCoordinates(in, add(id), 20))
            continue;
        in.SkipTo(42);
        if (!in.OptionalToken(49, id))
            continue;
        in.SkipTo(50);
        ReadCoordinates(in, add(id), 60);
    }
    return in.Result(count);
}

}  // namespace

int ReadDA45(const wchar_t* path, PointArray& points, std::vector<int>* lines)
{
    DeleteRecords(points);
    return ReadPoints(
        path, lines,
        [&](std::wstring_view id) {
            tpoint* point = AddPoint(points, id);
            return Coordinates{point->x, point->y, point->z};
        },
        [](std::size_t) {});
}

int ReadDA45(const wchar_t* path, CompactPoints& points, std::vector<int>* lines)
{
    points.clear();
    return ReadPoints(
        path, lines,
        [&](std::wstring_view id) {
            std::array<double, 3>& xyz = points.Add(id);
            return Coordinates{xyz[0], xyz[1], xyz[2]};
        },
        [&](std::size_t expected) { points.reserve(expected); });
}

namespace {

// Where ReadTriangles keeps what it reads: full records (for the prism
// volumes, among others) or the surface import's compact list.
class RecordStore {
public:
    explicit RecordStore(TriangleArray& triangles) : triangles_(triangles) {}
    void Corners(int p, int corners[3]) const
    {
        const ttriangle& t = *triangles_[p];
        corners[0] = t.point1;
        corners[1] = t.point2;
        corners[2] = t.point3;
    }
    std::wstring_view Code(int p) const { return View(triangles_[p]->code); }
    int Number(int p) const { return triangles_[p]->number; }
    void Reserve(std::size_t) {}
    void Add(int number, const int corners[3], std::wstring_view code)
    {
        auto* t = new ttriangle;
        t->number = number;
        t->point1 = corners[0];
        t->point2 = corners[1];
        t->point3 = corners[2];
        // One text shared by the triangles of a line and its horizon.
        if (View(code_) != code)
            code_ = CString(code.data(), static_cast<int>(code.size()));
        t->code = code_;
        triangles_.Add(t);
    }

private:
    TriangleArray& triangles_;
    CString code_;
};

class CompactStore {
public:
    explicit CompactStore(CompactTriangles& triangles) : triangles_(triangles) {}
    void Corners(int p, int corners[3]) const
    {
        const CompactTriangles::Triangle& t = triangles_.triangles[static_cast<std::size_t>(p)];
        std::copy(t.corners, t.corners + 3, corners);
    }
    std::wstring_view Code(int p) const
    {
        return View(triangles_.codes[static_cast<std::size_t>(
            triangles_.triangles[static_cast<std::size_t>(p)].code)]);
    }
    int Number(int p) const { return triangles_.triangles[static_cast<std::size_t>(p)].number; }
    void Reserve(std::size_t triangles) { triangles_.triangles.reserve(triangles); }
    void Add(int number, const int corners[3], std::wstring_view code)
    {
        auto [it, added] =
            codeIndex_.try_emplace(std::wstring(code), static_cast<int>(triangles_.codes.size()));
        if (added)
            triangles_.codes.emplace_back(code.data(), static_cast<int>(code.size()));
        triangles_.triangles.push_back({{corners[0], corners[1], corners[2]}, number, it->second});
    }

private:
    CompactTriangles& triangles_;
    std::unordered_map<std::wstring, int> codeIndex_;
};

// The index of records is made for each read; the import's list keeps its own.
const PointNameIndex& IndexOf(const PointArray& points, std::optional<PointNameIndex>& made)
{
    return made.emplace(points);
}

const PointNameIndex& IndexOf(const CompactPoints& points, std::optional<PointNameIndex>&)
{
    return points.Names();
}

template <class Points, class Store>
int ReadTriangles(const wchar_t* path, const Points& points, Store& store, ReaderNotes* notes)
{
    ReferenceMessages messages(notes);
    RecordFileReader in(path, RecordKind{58, 2, 40});
    if (!in.IsOpen())
        return 0;
    std::optional<PointNameIndex> made;
    const PointNameIndex& index = IndexOf(points, made);
    const std::size_t expected = in.RecordsAbout(kTriangleLineBytes);
    store.Reserve(expected);
    GivenTriangles<Store> given(store, PointCount(points), expected);
    int count = 0;
    while (in.NextRecord()) {
        ++count;
        std::wstring_view code;
        std::wstring_view number;
        std::wstring_view refs[4];
        in.SkipTo(7);
        in.Token(9, code);
        // The triangle number fills columns 10 to 20 as written; a file whose
        // columns 10 to 16 hold something else gives it in 17 to 20.
        if (CountTokens(in.Cut(20), &number) != 1) {
            in.Seek(17);
            in.Token(20, number);
        }
        in.SkipTo(23);
        in.Token(30, refs[0]);
        in.SkipTo(33);
        in.Token(40, refs[1]);
        in.SkipTo(43);
        in.Token(50, refs[2]);
        in.SkipTo(53);
        int corners = 3;
        if (CountTokens(in.Rest()) == 1) {
            in.Seek(54);
            if (in.OptionalToken(60, refs[3]))
                corners = 4;
        }
        if (in.LineHasError())
            continue;

        const int triangleNumber = static_cast<int>(LeadingInteger(number));
        int positions[4] = {-1, -1, -1, -1};
        int missing = -1;
        for (int c = 0; c < corners && missing < 0; ++c) {
            positions[c] = index.Find(refs[c]);
            if (positions[c] < 0)
                missing = c;
        }
        if (missing >= 0) {
            messages.UnknownReference(kMessageUnknownTriangleReference, triangleNumber,
                                      refs[missing]);
            continue;
        }
        for (int first = 0; first + 3 <= corners; ++first) {
            // A triangle given twice would be built twice into its horizon.
            int sorted[3] = {positions[first], positions[first + 1], positions[first + 2]};
            std::sort(sorted, sorted + 3);
            const std::uint32_t hash = GivenTriangles<Store>::Hash(sorted, code);
            const int seen = given.Find(hash, sorted, code);
            if (seen >= 0) {
                if (messages.Wanted()) {
                    CString text;
                    text.Format(L"Triangle %d in line %d repeats triangle %d of line %d; it is "
                                L"left out.",
                                triangleNumber, in.LineNumber(), store.Number(seen),
                                given.LineOf(seen));
                    messages.Repeat(text);
                }
                continue;
            }
            store.Add(triangleNumber, positions + first, code);
            given.Add(hash, sorted, in.LineNumber());
        }
    }
    return in.Result(count);
}

}  // namespace

int ReadDA58(const wchar_t* path, RebSurfaceData& surface, ReaderNotes* notes)
{
    DeleteRecords(surface.triangles);
    RecordStore store(surface.triangles);
    return ReadTriangles(path, surface.points, store, notes);
}

int ReadDA58(const wchar_t* path, const CompactPoints& points, CompactTriangles& triangles,
             ReaderNotes* notes)
{
    triangles = CompactTriangles();
    CompactStore store(triangles);
    return ReadTriangles(path, points, store, notes);
}

namespace {

template <class Points>
int ReadBreaklines(const wchar_t* path, const Points& points, BreaklineArray& breaklines,
                   ReaderNotes* notes)
{
    ReferenceMessages messages(notes);
    DeleteRecords(breaklines);
    RecordFileReader in(path, RecordKind{49, 2, 40});
    if (!in.IsOpen())
        return 0;
    std::optional<PointNameIndex> made;
    const PointNameIndex& index = IndexOf(points, made);
    int count = 0;
    bool haveLineNumber = false;
    long long lastLineNumber = 0;
    tbreakline* current = nullptr;
    while (in.NextRecord()) {
        ++count;
        std::wstring_view token;
        bool laterLine = false;
        if (in.OptionalToken(5, token)) {
            const long long lineNumber = LeadingInteger(token);
            laterLine = haveLineNumber && lineNumber > lastLineNumber;
            haveLineNumber = true;
            lastLineNumber = lineNumber;
        }
        in.SkipTo(6);
        std::wstring_view code;
        in.Token(9, code);
        const int runningTokens = CountTokens(in.Cut(12), &token);
        const bool startsNew = runningTokens == 0 ||
                               (runningTokens == 1 && LeadingInteger(token) == 1) ||
                               laterLine || !current;
        if (runningTokens == 0)
            in.Seek(11);
        if (startsNew) {
            FinishBreakline(current, breaklines);
            current = new tbreakline;
            current->code = CString(code.data(), static_cast<int>(code.size())).Left(2);
        }
        for (int last = 20; last <= 80; last += 10) {
            if (!in.OptionalToken(last, token))
                continue;
            const int p = index.Find(token);
            if (p >= 0)
                current->points.Add(static_cast<UINT>(p));
            else
                messages.UnknownReference(kMessageUnknownBreaklineReference, in.LineNumber(), token);
        }
    }
    FinishBreakline(current, breaklines);
    return in.Result(count);
}

}  // namespace

int ReadDA49(const wchar_t* path, RebSurfaceData& surface, ReaderNotes* notes)
{
    return ReadBreaklines(path, surface.points, surface.breaklines, notes);
}

int ReadDA49(const wchar_t* path, const CompactPoints& points, BreaklineArray& breaklines,
             ReaderNotes* notes)
{
    return ReadBreaklines(path, points, breaklines, notes);
}

int WriteDA45(const wchar_t* path, const SurfaceSource& surface, int append, CString* error)
{
    if (surface.PointCount() == 0)
        return kWriteNothing;
    return WriteRecordFile(path, append, L"DA45",
                           [&surface](RecordWriter& out) { EmitDA45(out, surface); }, error);
}

int WriteDA58(const wchar_t* path, const SurfaceSource& surface, int append, CString* error)
{
    if (surface.TriangleCount() == 0)
        return kWriteNothing;
    return WriteRecordFile(path, append, L"DA58",
                           [&surface](RecordWriter& out) { EmitDA58(out, surface); }, error);
}

int WriteDA49(const wchar_t* path, const SurfaceSource& surface, int append, CString* error)
{
    if (surface.Breaklines().IsEmpty())
        return kWriteNothing;
    return WriteRecordFile(path, append, L"DA49",
                           [&surface](RecordWriter& out) { EmitDA49(out, surface); }, error);
}

int WriteDA45(const wchar_t* path, const PointArray* points, int append, CString* error)
{
    return points ? WriteDA45(path, RecordSurface(*points, nullptr), append, error) : kWriteNothing;
}

int WriteDA58(const wchar_t* path, const RebSurfaceData* surface, int append, CString* error)
{
    return surface ? WriteDA58(path, RecordSurface(surface->points, surface), append, error)
                   : kWriteNothing;
}

int WriteDA49(const wchar_t* path, const RebSurfaceData* surface, int append, CString* error)
{
    return surface ? WriteDA49(path, RecordSurface(surface->points, surface), append, error)
                   : kWriteNothing;
}

}  // namespace reb
