#include "reb/grade_records.h"

#include <cmath>

#include "reb/record_line.h"
#include "reb/record_number.h"
#include "reb/record_reader.h"

namespace reb {

namespace {

// Smaller vertical curves are taken as none.
constexpr double kMinCurve = 2.5;
constexpr int kCurveDecimals = 5;
constexpr int kCurveColumns = 12;

// The curve written for vertex i: none at the ends and where it does not
// fit its columns, as a nearly straight grade's does.
double WrittenCurve(const VertexArray& vertices, INT_PTR i)
{
    const bool inner = i > 0 && i + 1 < vertices.GetSize();
    const double curve = inner ? vertices[i]->curve : 0.0;
    return NumberFits(curve, kCurveDecimals, kCurveColumns) ? curve : 0.0;
}

// The curve field as this writer fills it: one number over columns 24 to 35
// with 5 implied decimals, read whole. Other writers fill columns 24 to 33
// with 3 and leave the two after it blank (or put something else there).
bool WideCurve(RecordFileReader& in)
{
    in.Seek(24);
    std::wstring_view token;
    const bool wide = CountTokens(in.Cut(35), &token) == 1 && IsNumberWord(token) &&
                      token.data() + token.size() > in.Line().data() + 33;
    in.Seek(24);
    return wide;
}

void EmitKA21(RecordWriter& out, const VertexArray& vertices)
{
    for (INT_PTR i = 0; i < vertices.GetSize(); ++i) {
        const tvert& v = *vertices[i];
        out.Literal(L"021 1");
        out.Number(v.station, 3, 10, L"station");
        out.Number(v.elevation, 3, 8, L"elevation");
        out.Number(WrittenCurve(vertices, i), kCurveDecimals, kCurveColumns, L"vertical curve");
        out.EndLine();
    }
}

}  // namespace

int GradeLineDirection(double firstStation, double secondStation)
{
    return secondStation - 1e-9 > firstStation ? 1 : -1;
}

int ReadKA21(const wchar_t* path, VertexArray& vertices)
{
    DeleteRecords(vertices);
    RecordFileReader in(path, RecordKind{21, 3, 35});
    if (!in.IsOpen())
        return 0;
    int count = 0;
    int direction = 1;
    while (in.NextRecord()) {
        ++count;
        auto* v = new tvert;
        v->kind = -1;
        vertices.Add(v);
        in.SkipTo(5);
        // A vertex repeated or turning back leaves the grade line no
        // length to run between its neighbours.
        const INT_PTR k = vertices.GetSize() - 1;
        if (in.Number(15, 3, v->station) && k > 0) {
            const double before = vertices[k - 1]->station;
            if (k == 1)
                direction = GradeLineDirection(before, v->station);
            if (direction * (v->station - before) < kStationTolerance)
                in.CountError();
        }
        in.Number(23, 3, v->elevation);
        double curve = 0.0;
        const bool wide = WideCurve(in);
        if (in.OptionalNumber(wide ? 35 : 33, wide ? kCurveDecimals : 3, curve))
            v->curve = std::fabs(curve) < kMinCurve ? 0.0 : std::fabs(curve);
    }
    in.Close();
    const INT_PTR n = vertices.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        tvert& v = *vertices[i];
        v.index = static_cast<int>(i);
        if (i == 0 || i + 1 == n) {
            v.kind = -1;
            v.curve = 0.0;
        } else {
            v.kind = 0;
        }
    }
    return in.Result(count);
}

int WriteKA21(const wchar_t* path, const VertexArray* vertices, int append, CString* error,
              std::vector<double>* flattened)
{
    if (!vertices || vertices->IsEmpty())
        return kWriteNothing;
    const int written = WriteRecordFile(
        path, append, L"KA21", [vertices](RecordWriter& out) { EmitKA21(out, *vertices); }, error);
    if (flattened && written > 0) {
        for (INT_PTR i = 1; i + 1 < vertices->GetSize(); ++i)
            if (WrittenCurve(*vertices, i) != (*vertices)[i]->curve)
                flattened->push_back((*vertices)[i]->station);
    }
    return written;
}

}  // namespace reb
