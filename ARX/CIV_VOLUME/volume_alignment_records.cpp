/*
 * Converts alignment elements to DA50 records and back. For writing, DA50Records carries the
 * station along the element lengths and lets WriteRecord lay out the columns, ending with a record
 * for the last element's end point. For reading, ReadDA50 groups the records by alignment name and
 * stores their fields as they stand. Classify then derives end points and element types in a
 * second pass, because both depend on the following record.
 */
#include "volume_alignment_records.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "reb/record_number.h"
#include "volume_fields.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Radii below this are read as 0, which means straight.
constexpr double kMinRadius = 0.1;
constexpr double kMinSpiralParameter = 0.1;
// The direction, the last field, ends in column 80.
constexpr size_t kSignificantColumns = 80;

// Gon clockwise from north of a direction counter-clockwise from east.
double Gon(double direction)
{
    // East (0) gives 100 gon, west (pi) gives -pi/2, corrected to 300 gon. One turn of correction
    // either way is enough for directions within a full turn.
    double d = std::numbers::pi / 2.0 - direction;
    if (d < 0.0)
        d += kTwoPi;
    if (d >= kTwoPi)
        d -= kTwoPi;
    return d * 200.0 / std::numbers::pi;
}

// The clothoid parameter, negative for a left turn; between two finite
// radii A^2 = L R R2 / |R2 - R| (infinite for equal radii, which refuses).
double SpiralParameter(const taxel& e)
{
    if (e.type != 2 && e.type != 3)
        return 0.0;
    const double r = std::fabs(e.radius);
    const double r2 = std::fabs(e.radius2);
    // Without a second radius A^2 is radius times length: 200 x 50 gives A = 100. Between radii
    // 200 and 100 over the same length, 50 x 200 x 100 / 100 also gives 100.
    const double a2 = r2 != 0.0 ? e.length * r * r2 / std::fabs(r2 - r) : r * e.length;
    const double a = std::sqrt(a2);
    return e.radius > 0.0 ? -a : a;
}

// The radius at the element's start. Type 2 keeps it in radius2 and type 3 in radius, so taking
// radius for both would write the wrong end of a type 2 spiral.
double RadiusField(const taxel& e)
{
    switch (e.type) {
    case 1:
        return e.radius;
    case 2:
        return e.radius2;
    case 3:
        return e.radius;
    default:
        return 0.0;
    }
}

// The radius at the element's end, the mirror image of RadiusField; the closing record needs it.
double EndRadius(const taxel& e)
{
    switch (e.type) {
    case 1:
    case 2:
        return e.radius;
    case 3:
        return e.radius2;
    default:
        return 0.0;
    }
}

// Six literal columns, two fields of 12 and five of 10 make 80, the same column bounds ReadDA50
// reads. The name columns 3-6 stay blank, so these records read back under an empty name.
void WriteRecord(reb::RecordWriter& w, double s0, double s1, double radius, double a, double x,
                 double y, double gon)
{
    w.Literal(L"50    ");
    w.Number(s0, 3, 12, L"start station");
    w.Number(s1, 3, 12, L"end station");
    w.Number(radius, 3, 10, L"radius");
    w.Number(a, 3, 10, L"spiral parameter");
    // Named as the REB axis export names them: Y the easting, X the northing.
    w.Number(x, 3, 10, L"Y");
    w.Number(y, 3, 10, L"X");
    w.Number(gon, 6, 10, L"direction");
    w.EndLine();
}

bool IsDigit(wchar_t c)
{
    // Plain ASCII digits only, because Da50Number takes their value by subtracting L'0'.
    return c >= L'0' && c <= L'9';
}

// This record's own number rule: one word, digits before the first point;
// with a point and something after it the word is read as written, else as
// an integer over 10^decimals.
std::optional<double> Da50Number(std::wstring_view line, int first, int last, int decimals)
{
    std::wstring_view word;
    if (!reb::ColumnWord(line, first, last, word))
        return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (word[0] == L'+' || word[0] == L'-') {
        negative = word[0] == L'-';
        i = 1;
    }
    const size_t digitsFrom = i;
    while (i < word.size() && IsDigit(word[i]))
        ++i;
    if (i < word.size() && word[i] != L'.')
        return std::nullopt;
    // "12.5" is read as written. "12500" and "12500." both go on to the integer rule below and
    // give 12.5 with 3 decimals.
    if (i < word.size() && i + 1 < word.size())
        return reb::MetresOrThousandths(word);  // a point with something after it
    if (i == digitsFrom)
        return std::nullopt;  // a sign or point alone
    double value = 0.0;
    for (size_t k = digitsFrom; k < i; ++k)
        value = value * 10.0 + (word[k] - L'0');
    value /= std::pow(10.0, decimals);
    return negative ? -value : value;
}

// Records of one name gather in one alignment even when other names stand between them. The list
// holds the new object, and FreeVolumeData releases it.
thalign* FindOrAdd(VolumeAxis& alignments, const CString& name)
{
    for (INT_PTR i = 0; i < alignments.GetSize(); ++i)
        if (alignments[i]->name == name)
            return alignments[i];
    auto* a = new thalign;
    a->name = name;
    alignments.Add(a);
    return a;
}

// Run once over a completely read alignment, in ascending order: a growing spiral overwrites its
// own radius, so the successor's radius must be looked at before the successor is classified.
void Classify(thalign& a)
{
    const INT_PTR n = a.elements.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        taxelREB& e = *a.elements[i];
        const taxelREB* next = i + 1 < n ? a.elements[i + 1] : nullptr;
        if (next) {
            e.endX = next->startX;
            e.endY = next->startY;
            e.endDirection = next->startDirection;
        }
        if (!e.spiralMark) {
            e.type = e.radius != 0.0 ? kAxisArc : kAxisStraight;
            continue;
        }
        // A last element has no successor to tell its far end: it is taken
        // to end straight, so only its own radius decides.
        const double nextRadius = next ? next->radius : 0.0;
        // Growing means curvature increases along the element: from 0 to 200, or from 300 to 100.
        // The end radius then goes into radius and the start radius into radius2. From 100 to 300
        // or to 0 it falls, and radius keeps the start.
        if (e.radius == 0.0 ||
            (std::fabs(e.radius) > std::fabs(nextRadius) && nextRadius != 0.0)) {
            e.type = kAxisSpiralGrowing;
            e.radius2 = e.radius;
            e.radius = nextRadius;
        } else {
            e.type = kAxisSpiralFalling;
            e.radius2 = nextRadius;
        }
    }
}

}  // namespace

RecordEmitter DA50Records(const CTypedPtrArray<CPtrArray, taxel*>& list, double startStation)
{
    // The list is captured by reference and must outlive the returned emitter; the start station
    // is copied.
    return [&list, startStation](reb::RecordWriter& w) {
        if (list.GetSize() == 0)
            return;
        double s = startStation;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            const taxel& e = *list[i];
            // From station 100, lengths 50 and 30 give 100 to 150 and 150 to 180; the closing
            // record then starts at 180.
            const double s1 = s + e.length;
            WriteRecord(w, s, s1, RadiusField(e), SpiralParameter(e), e.startX, e.startY,
                        Gon(e.startDirection));
            s = s1;
        }
        const taxel& last = *list[list.GetSize() - 1];
        // A straight's end closes with 0000, never with a negative zero.
        const double endRadius = EndRadius(last);
        WriteRecord(w, s, 0.0, endRadius == 0.0 ? 0.0 : -endRadius, 0.0, last.endX, last.endY,
                    Gon(last.endDirection));
    };
}

int WriteDA50(const wchar_t* path, const wchar_t* mode,
              const CTypedPtrArray<CPtrArray, taxel*>* elements, double startStation,
              CString* error)
{
    if (!elements || elements->GetSize() == 0)
        return 0;
    // Only exactly "ab" appends; a null or other mode does not.
    const bool append = mode && std::wstring_view(mode) == L"ab";
    const int result =
        reb::WriteRecordFile(path, append ? 1 : 0, L"DA50", DA50Records(*elements, startStation), error);
    if (result == reb::kWriteRefused)
        return kVolumeRefused;
    return result < 0 ? -1 : result;
}

int ReadDA50(VolumeLines& lines, VolumeAxis& alignments)
{
    VolumeContext none;
    // The old alignments go before the file is looked at, so the list is empty even when the file
    // could not be opened. The empty context is there because the function takes both.
    FreeVolumeData(none, alignments);
    if (!lines.IsOpen())
        return 0;
    int records = 0;
    bool errors = false;
    double lastStart = 0.0;
    std::wstring_view line;
    while (lines.NextOfType(50, kSignificantColumns, true, line)) {
        ++records;
        CString name;
        // Blanks and control characters are dropped wherever they stand, so "A 1" becomes "A1".
        for (wchar_t c : reb::ColumnText(line, 3, 6))
            if (c > L' ')
                name += c;
        thalign* a = FindOrAdd(alignments, name);
        auto* e = new taxelREB;
        const bool first = a->elements.GetSize() == 0;
        // Added before its fields are read, so the list already holds the element when a field is
        // refused.
        a->elements.Add(e);

        // A damaged word ("12a45", "inf", "1e308") would read as a value
        // this record's own rule makes of it, and the run's masses with it.
        auto field = [&](int from, int to, int decimals) -> std::optional<double> {
            double ignored = 0.0;
            const NumberField read = ReadNumberWord(line, from, to, ignored);
            if (read == NumberField::NotANumber || read == NumberField::CutShort) {
                RefuseNumberField(lines, line, from, to);
                errors = true;
                return std::nullopt;
            }
            // A blank field passes the check above as Absent and fails here, so it counts as an
            // error too.
            const std::optional<double> v = Da50Number(line, from, to, decimals);
            if (!v) {
                CString reason;
                reason.Format(L"columns %d-%d hold no single number", from, to);
                lines.Refuse(reason);
                errors = true;
            }
            return v;
        };
        if (const auto v = field(7, 18, 3)) {
            e->startStation = lastStart = *v;
            if (first)
                a->startStation = *v;
        }
        if (const auto v = field(19, 30, 3)) {
            e->endStation = *v;
            // Measured from the last start station that could be read; the absolute value allows
            // stations that run backwards.
            e->length = std::fabs(*v - lastStart);
        }
        if (const auto v = field(31, 40, 3))
            e->radius = std::fabs(*v) < kMinRadius ? 0.0 : *v;
        // Only the presence of a spiral is kept. Classify works from the radii and has no use for
        // the parameter's value.
        if (const auto v = field(41, 50, 3))
            e->spiralMark = std::fabs(*v) > kMinSpiralParameter;
        if (const auto v = field(51, 60, 3))
            e->startX = *v;
        if (const auto v = field(61, 70, 3))
            e->startY = *v;
        if (const auto v = field(71, 80, 6)) {
            // Undoes Gon: 100 gon gives 0 (east), and 300 gon gives -pi, corrected to pi.
            double d = std::numbers::pi / 2.0 - *v * std::numbers::pi / 200.0;
            if (d < 0.0)
                d += kTwoPi;
            e->startDirection = d;
        }
    }
    // Waits until the last line is read, as an alignment's next element may come after records of
    // another one.
    for (INT_PTR i = 0; i < alignments.GetSize(); ++i)
        Classify(*alignments[i]);
    return errors ? -lines.LineNumber() : records;
}

int ReadDA50(const wchar_t* path, VolumeAxis& alignments)
{
    FileLines lines(path);
    return ReadDA50(lines, alignments);
}
