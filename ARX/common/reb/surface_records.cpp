#include "reb/surface_records.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "acad/acutads.h"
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

// Positions of the points by name, the first point of a name winning: an
// open-addressing table of hashes and positions, small enough to stay in the
// heap the records use.
class PointNameIndex {
public:
    explicit PointNameIndex(const PointArray& points) : points_(points)
    {
        const size_t n = static_cast<size_t>(points.GetSize());
        size_t capacity = 16;
        while (capacity < 2 * n)
            capacity *= 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        for (size_t i = 0; i < n; ++i) {
            const std::wstring_view name = Name(static_cast<int>(i));
            const std::uint32_t hash = Hash(name);
            size_t k = hash & mask_;
            while (slots_[k].position >= 0 &&
                   !(slots_[k].hash == hash && Name(slots_[k].position) == name))
                k = (k + 1) & mask_;
            if (slots_[k].position < 0)
                slots_[k] = Slot{hash, static_cast<int>(i)};
        }
    }

    int Find(std::wstring_view name) const
    {
        const std::uint32_t hash = Hash(name);
        for (size_t k = hash & mask_;; k = (k + 1) & mask_) {
            const Slot& slot = slots_[k];
            if (slot.position < 0)
                return -1;
            if (slot.hash == hash && Name(slot.position) == name)
                return slot.position;
        }
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        int position = -1;
    };

    static std::uint32_t Hash(std::wstring_view text)
    {
        std::uint32_t h = 2166136261u;  // FNV-1a
        for (wchar_t c : text) {
            h ^= static_cast<std::uint32_t>(c);
            h *= 16777619u;
        }
        return h;
    }

    std::wstring_view Name(int position) const
    {
        const CString& name = points_[position]->name;
        return std::wstring_view(name.GetString(), name.GetLength());
    }

    const PointArray& points_;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

struct GivenTriangle {
    int number;
    int line;
};

// A triangle of a horizon (its code two columns at most) whatever the order
// of its corners.
struct TriangleKey {
    int corners[3];
    wchar_t code[2];

    TriangleKey(std::wstring_view codeText, int a, int b, int c) : corners{a, b, c}, code{}
    {
        std::sort(corners, corners + 3);
        for (size_t i = 0; i < 2 && i < codeText.size(); ++i)
            code[i] = codeText[i];
    }
    bool operator==(const TriangleKey&) const = default;
};

struct TriangleKeyHash {
    size_t operator()(const TriangleKey& k) const
    {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the values
        for (std::uint64_t v : {std::uint64_t(k.corners[0]), std::uint64_t(k.corners[1]),
                                std::uint64_t(k.corners[2]), std::uint64_t(k.code[0]),
                                std::uint64_t(k.code[1])}) {
            h ^= v;
            h *= 1099511628211ull;
        }
        return static_cast<size_t>(h);
    }
};

tpoint* AddPoint(PointArray& points, std::wstring_view id)
{
    auto* point = new tpoint;
    point->name = CString(id.data(), static_cast<int>(id.size()));
    point->description = point->name;
    points.Add(point);
    return point;
}

bool ReadCoordinates(RecordFileReader& in, tpoint& point, int yColumn)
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
        Say(text);
    }
    // Only what Wanted() lets through.
    void Say(const CString& text)
    {
        if (!notes_)
            acutPrintf(L"%s\n", text.GetString());
        else if (notes_->lines.size() < notes_->limit)
            notes_->lines.push_back(text);
        else
            notes_->complete = false;
    }
    bool Wanted() const { return !notes_ || notes_->complete; }

private:
    ReaderNotes* notes_;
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

int ReadDA45(const wchar_t* path, PointArray& points, std::vector<int>* lines)
{
    DeleteRecords(points);
    if (lines)
        lines->clear();
    RecordFileReader in(path, RecordKind{45, 2, 40, 30});
    if (!in.IsOpen())
        return 0;
    auto add = [&](std::wstring_view id) {
        if (lines)
            lines->push_back(in.LineNumber());
        return AddPoint(points, id);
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
            ReadCoordinates(in, *add(id), 60);
            continue;
        }
        // A point is stored once its number is read; a bad coordinate leaves
        // the rest of its coordinates 0.
        if (!in.Token(9, id))
            continue;
        in.SkipTo(10);
        if (!ReadCoordinates(in, *add(id), 20))
            continue;
        in.SkipTo(42);
        if (!in.OptionalToken(49, id))
            continue;
        in.SkipTo(50);
        ReadCoordinates(in, *add(id), 60);
    }
    return in.Result(count);
}

int ReadDA58(const wchar_t* path, RebSurfaceData& surface, ReaderNotes* notes)
{
    ReferenceMessages messages(notes);
    DeleteRecords(surface.triangles);
    RecordFileReader in(path, RecordKind{58, 2, 40});
    if (!in.IsOpen())
        return 0;
    const PointNameIndex index(surface.points);
    std::unordered_map<TriangleKey, GivenTriangle, TriangleKeyHash> given;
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
        const CString codeText(code.data(), static_cast<int>(code.size()));
        for (int first = 0; first + 3 <= corners; ++first) {
            // A triangle given twice would be built twice into its horizon.
            const auto [seen, added] = given.try_emplace(
                TriangleKey(code, positions[first], positions[first + 1], positions[first + 2]),
                GivenTriangle{triangleNumber, in.LineNumber()});
            if (!added) {
                if (messages.Wanted()) {
                    CString text;
                    text.Format(L"Triangle %d in line %d repeats triangle %d of line %d; it is "
                                L"left out.",
                                triangleNumber, in.LineNumber(), seen->second.number,
                                seen->second.line);
                    messages.Say(text);
                }
                continue;
            }
            auto* t = new ttriangle;
            t->number = triangleNumber;
            t->point1 = positions[first];
            t->point2 = positions[first + 1];
            t->point3 = positions[first + 2];
            t->code = codeText;
            surface.triangles.Add(t);
        }
    }
    return in.Result(count);
}

int ReadDA49(const wchar_t* path, RebSurfaceData& surface, ReaderNotes* notes)
{
    ReferenceMessages messages(notes);
    DeleteRecords(surface.breaklines);
    RecordFileReader in(path, RecordKind{49, 2, 40});
    if (!in.IsOpen())
        return 0;
    const PointNameIndex index(surface.points);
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
            FinishBreakline(current, surface.breaklines);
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
    FinishBreakline(current, surface.breaklines);
    return in.Result(count);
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
