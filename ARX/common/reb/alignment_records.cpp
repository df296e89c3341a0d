#include "reb/alignment_records.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>
#include <string>
#include <unordered_map>

#include "reb/axis_geometry.h"
#include "reb/record_reader.h"

namespace reb {

namespace {

constexpr double kMinRadius = 0.1;
constexpr double kSpiralMarker = 0.1;
constexpr double kMinLength = 0.001;
// A length field and the stations it lies between, each rounded to the millimetre.
constexpr double kLengthAgreement = 1e-3 + 1e-9;

// Reading state of one element that the post-processing still needs.
struct ElementSource {
    double a = 0.0;
    int line = 0;
};

// The fields of one record as read: its main point, and a DA50 element's
// end station.
struct RecordFields {
    MainPointRecord point;
    double endStation = 0.0;
};

struct AxisReading {
    AxisArray& axes;
    std::unordered_map<const taxel*, ElementSource> sources;
    std::unordered_map<const thalign*, std::vector<RecordFields>> records;
    // KA40: the station of the axis's last main point; DA50: the end
    // station of its last element.
    std::unordered_map<const thalign*, double> lastStation;
};

CString CollectCode(std::wstring_view field)
{
    CString code;
    for (wchar_t c : field) {
        if (c > 32)
            code.AppendChar(c);
    }
    return code;
}

thalign* FindOrAddAxis(AxisArray& axes, const CString& code)
{
    for (INT_PTR i = 0; i < axes.GetSize(); ++i) {
        if (axes[i]->code == code)
            return axes[i];
    }
    auto* axis = new thalign;
    axis->code = code;
    axes.Add(axis);
    return axis;
}

taxel* AddElement(thalign& axis)
{
    auto* element = new taxel;
    element->type = kElementUnclassified;
    axis.elements.Add(element);
    return element;
}

double RecordRadius(double fileValue)
{
    return std::fabs(fileValue) < kMinRadius ? 0.0 : -fileValue;
}

void MarkSpiral(taxel& element, double a)
{
    if (std::fabs(a) > kSpiralMarker)
        element.type = kElementSpiralIn;
}

void DeleteElementAt(thalign& axis, INT_PTR index)
{
    delete axis.elements[index];
    axis.elements.RemoveAt(index);
}

void DropShortLastElement(thalign& axis)
{
    const INT_PTR n = axis.elements.GetSize();
    if (n > 0 && axis.elements[n - 1]->length < kMinLength)
        DeleteElementAt(axis, n - 1);
}

void FinishKA40Axis(thalign& axis)
{
    ElementArray& e = axis.elements;
    const INT_PTR n = e.GetSize();
    for (INT_PTR i = 0; i + 1 < n; ++i) {
        taxel& element = *e[i];
        const taxel& next = *e[i + 1];
        element.length = next.length;
        element.endDirection = next.startDirection;
        element.endX = next.startX;
        element.endY = next.startY;
        ClassifyElement(element, next);
    }
    if (n > 0)
        DeleteElementAt(axis, n - 1);  // only the end point
    DropShortLastElement(axis);
}

// Returns the line of a last spiral that could not be classified, else 0.
int FinishDA50Axis(thalign& axis, const AxisReading& reading)
{
    ElementArray& e = axis.elements;
    INT_PTR n = e.GetSize();
    int badLine = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        taxel& element = *e[i];
        if (i + 1 < n) {
            const taxel& next = *e[i + 1];
            element.endDirection = next.startDirection;
            element.endX = next.startX;
            element.endY = next.startY;
            ClassifyElement(element, next);
        } else if (element.type == kElementSpiralIn) {
            const ElementSource& source = reading.sources.at(&element);
            if (!ClassifyLastSpiral(element, source.a)) {
                badLine = source.line;
                DeleteElementAt(axis, i);
                --n;
            }
        } else {
            ClassifyElement(element, taxel{});  // no marker: the successor is not looked at
        }
    }
    if (n > 0)
        ComputeElementEnd(*e[n - 1]);
    DropShortLastElement(axis);
    return badLine;
}

// The records' main points kept with the axis where they map onto its
// elements one to one (none was dropped as short or unreadable).
void KeepAsRead(thalign& axis, const std::vector<RecordFields>& records, bool ka40)
{
    const size_t n = static_cast<size_t>(axis.elements.GetSize());
    axis.asRead.clear();
    if (n == 0 || records.size() != (ka40 ? n + 1 : n))
        return;
    for (const RecordFields& r : records)
        axis.asRead.push_back(r.point);
    if (ka40)
        return;
    // DA50 gives each element's length by its two stations and has no end
    // record: the end point is the last element's as laid out from its start.
    const taxel& last = *axis.elements[static_cast<INT_PTR>(n) - 1];
    MainPointRecord end;
    end.station = records[n - 1].endStation;
    end.radius = RecordRadiusAtEnd(last);
    end.bearing = BearingFromDirection(last.endDirection);
    end.east = last.endX;
    end.north = last.endY;
    axis.asRead.push_back(end);
    // Elements that leave a gap between them have no main point to share.
    for (size_t j = 1; j <= n; ++j) {
        if (j < n && records[j - 1].endStation != records[j].point.station) {
            axis.asRead.clear();
            return;
        }
        axis.asRead[j].length = records[j - 1].endStation - records[j - 1].point.station;
    }
    axis.asRead[0].length = 0.0;
}

int ReadAxes(const wchar_t* path, AxisArray& axes, bool ka40)
{
    DeleteAxes(axes);
    RecordFileReader in(path, ka40 ? RecordKind{40, 3, 80} : RecordKind{50, 2, 80});
    if (!in.IsOpen())
        return 0;
    AxisReading reading{axes, {}, {}};
    int count = 0;
    while (in.NextRecord()) {
        ++count;
        thalign& axis = *FindOrAddAxis(axes, CollectCode(in.Cut(ka40 ? 5 : 6)));
        const bool first = axis.elements.IsEmpty();
        taxel& element = *AddElement(axis);
        double station = 0.0;
        double value = 0.0;
        double a = 0.0;
        const auto last = reading.lastStation.find(&axis);
        const bool stationRead = in.Number(ka40 ? 15 : 18, 3, station);
        // A main point turning back or repeated, or an element that starts
        // inside the one before, would chain the elements into an axis of
        // the wrong length.
        const bool behind = stationRead && last != reading.lastStation.end() &&
                            station < last->second - kStationTolerance;
        const bool atLast = stationRead && last != reading.lastStation.end() &&
                            station < last->second + kStationTolerance;
        if (stationRead && first)
            axis.station = station;
        if (behind)
            in.CountError();
        RecordFields fields;
        fields.point.station = station;
        if (ka40) {
            // A point at the station of the one before, whatever its length
            // field says, repeats it.
            const bool lengthRead = in.Number(23, 3, element.length);
            fields.point.length = element.length;
            if (lengthRead && atLast && !behind &&
                element.length >= kStationTolerance)
                in.CountError();
            // The stations give the length to the millimetre without each
            // length's own rounding adding up along the axis.
            if (stationRead && last != reading.lastStation.end() &&
                std::fabs(station - last->second - element.length) <= kLengthAgreement)
                element.length = station - last->second;
            // A main point after the first ends an element; one of no length
            // (a repeated point, or a length left out) has nothing to build.
            if (!first && element.length < kStationTolerance)
                in.CountError();
            if (stationRead)
                reading.lastStation[&axis] = station;
            if (in.Number(35, 4, value)) {
                element.radius = RecordRadius(value);
                fields.point.radius = value;
            }
            in.Number(44, 3, a);
            if (in.Number(56, 7, value)) {
                element.startDirection = DirectionFromBearing(value);
                fields.point.bearing = value;
            }
            in.Number(68, 3, element.startX);
            in.Number(80, 3, element.startY);
        } else {
            if (in.Number(30, 3, value)) {
                fields.endStation = value;
                // An element ending before it starts would lay the axis out
                // longer than its stations.
                if (stationRead && value < station - kStationTolerance)
                    in.CountError();
                element.length = std::fabs(value - station);
                reading.lastStation[&axis] = std::max(value, station);
            }
            if (in.Number(40, 3, value)) {
                element.radius = RecordRadius(value);
                fields.point.radius = value;
            }
            in.Number(50, 3, a);
            in.Number(60, 3, element.startX);
            in.Number(70, 3, element.startY);
            if (in.Number(80, 7, value)) {
                element.startDirection = DirectionFromBearing(value);
                fields.point.bearing = value;
            }
        }
        fields.point.a = a;
        fields.point.east = element.startX;
        fields.point.north = element.startY;
        reading.records[&axis].push_back(fields);
        MarkSpiral(element, a);
        reading.sources[&element] = ElementSource{a, in.LineNumber()};
    }
    in.Close();
    int badLine = 0;
    for (INT_PTR i = 0; i < axes.GetSize(); ++i) {
        if (ka40) {
            FinishKA40Axis(*axes[i]);
        } else if (const int line = FinishDA50Axis(*axes[i], reading);
                   line && (!badLine || line < badLine)) {
            badLine = line;
        }
        KeepAsRead(*axes[i], reading.records[axes[i]], ka40);
    }
    const int result = in.Result(count);
    if (result >= 0 && badLine)
        return -badLine;
    return result;
}

void WriteBearing(RecordWriter& out, double direction, int width)
{
    out.Number(BearingFromDirection(direction), 7, width, L"bearing");
}

void WriteSpiralParameter(RecordWriter& out, const taxel& element, int width)
{
    if (const std::optional<double> a = SpiralParameter(element))
        out.Number(*a, 3, width, L"spiral parameter A");
    else
        out.Refuse(L"spiral parameter A", L"a spiral between two equal radii has none");
}

// A main point's record as the file gave it.
void EmitKA40Point(RecordWriter& out, const std::wstring& code, const MainPointRecord& p)
{
    out.Literal(L"040");
    out.Token(code, 2, Align::Left, L"axis code", true);
    out.Number(p.station, 3, 10, L"station");
    out.Number(p.length, 3, 8, L"length");
    out.Number(p.radius, 4, 12, L"radius");
    out.Number(p.a, 3, 9, L"spiral parameter A");
    out.Number(p.bearing, 7, 12, L"bearing");
    out.Number(p.east, 3, 12, L"Y");
    out.Number(p.north, 3, 12, L"X");
    out.EndLine();
}

void EmitDA50Element(RecordWriter& out, const std::wstring& code, const MainPointRecord& start,
                     const MainPointRecord& end)
{
    out.Literal(L"50");
    out.Token(code, 4, Align::Left, L"axis code", true);
    out.Number(start.station, 3, 12, L"start station");
    out.Number(end.station, 3, 12, L"end station");
    out.Number(start.radius, 3, 10, L"radius");
    out.Number(start.a, 3, 10, L"spiral parameter A");
    out.Number(start.east, 3, 10, L"Y");
    out.Number(start.north, 3, 10, L"X");
    out.Number(start.bearing, 7, 10, L"bearing");
    out.EndLine();
}

void EmitKA40(RecordWriter& out, const AxisArray& axes)
{
    for (INT_PTR i = 0; i < axes.GetSize(); ++i) {
        const thalign& axis = *axes[i];
        const INT_PTR n = axis.elements.GetSize();
        if (n == 0)
            continue;
        const std::wstring code(axis.code.GetString());
        if (!axis.asRead.empty()) {
            for (const MainPointRecord& p : axis.asRead)
                EmitKA40Point(out, code, p);
            continue;
        }
        double station = axis.station;
        double previousLength = 0.0;
        for (INT_PTR j = 0; j < n; ++j) {
            const taxel& e = *axis.elements[j];
            out.Literal(L"040");
            out.Token(code, 2, Align::Left, L"axis code", true);
            out.Number(station, 3, 10, L"station");
            out.Number(previousLength, 3, 8, L"length");
            out.Number(RecordRadiusAtStart(e), 4, 12, L"radius");
            WriteSpiralParameter(out, e, 9);
            WriteBearing(out, e.startDirection, 12);
            out.Number(e.startX, 3, 12, L"Y");
            out.Number(e.startY, 3, 12, L"X");
            out.EndLine();
            station += e.length;
            previousLength = e.length;
        }
        const taxel& last = *axis.elements[n - 1];
        out.Literal(L"040");
        out.Token(code, 2, Align::Left, L"axis code", true);
        out.Number(station, 3, 10, L"station");
        out.Number(last.length, 3, 8, L"length");
        out.Number(RecordRadiusAtEnd(last), 4, 12, L"radius");
        out.Number(0.0, 3, 9, L"spiral parameter A");
        WriteBearing(out, last.endDirection, 12);
        out.Number(last.endX, 3, 12, L"Y");
        out.Number(last.endY, 3, 12, L"X");
        out.EndLine();
    }
}

// A value as the reader gets it back from a field with these decimals.
double AsRead(double value, int decimals)
{
    return std::wcstod(ImpliedDecimalText(value, decimals).c_str(), nullptr) /
           std::pow(10.0, decimals);
}

bool Near(double read, double written)
{
    return std::fabs(read - written) <= 5e-3 * std::max(std::fabs(read), std::fabs(written)) + 1e-3;
}

// DA50 has no end record: a last spiral must be told from its own record,
// so one the reader would drop or misread is refused here.
void CheckLastSpiral(RecordWriter& out, const thalign& axis, INT_PTR index, double station)
{
    const taxel& e = *axis.elements[index];
    if (e.type != kElementSpiralIn && e.type != kElementSpiralOut)
        return;
    const std::optional<double> a = SpiralParameter(e);
    if (!a)
        return;  // refused for its parameter
    taxel read;
    read.type = kElementSpiralIn;
    read.radius = RecordRadius(AsRead(RecordRadiusAtStart(e), 3));
    read.length = std::fabs(AsRead(station + e.length, 3) - AsRead(station, 3));
    if (read.length < kMinLength)
        return;  // dropped as short like any last element
    if (ClassifyLastSpiral(read, AsRead(*a, 3)) && read.type == e.type &&
        Near(read.radius, e.radius) && Near(read.radius2, e.radius2))
        return;
    CString reason;
    reason.Format(L"axis \"%s\", element %d: a last spiral between two radii reads back only "
                  L"when it tightens to less than half its start radius",
                  axis.code.GetString(), static_cast<int>(index + 1));
    out.Refuse(L"last element", reason);
}

void EmitDA50(RecordWriter& out, const AxisArray& axes)
{
    for (INT_PTR i = 0; i < axes.GetSize(); ++i) {
        const thalign& axis = *axes[i];
        const std::wstring code(axis.code.GetString());
        if (!axis.elements.IsEmpty() && !axis.asRead.empty()) {
            for (size_t j = 0; j + 1 < axis.asRead.size(); ++j)
                EmitDA50Element(out, code, axis.asRead[j], axis.asRead[j + 1]);
            continue;
        }
        double station = axis.station;
        for (INT_PTR j = 0; j < axis.elements.GetSize(); ++j) {
            const taxel& e = *axis.elements[j];
            if (j + 1 == axis.elements.GetSize())
                CheckLastSpiral(out, axis, j, station);
            out.Literal(L"50");
            // The reader takes all four columns 3 to 6.
            out.Token(code, 4, Align::Left, L"axis code", true);
            out.Number(station, 3, 12, L"start station");
            station += e.length;
            out.Number(station, 3, 12, L"end station");
            out.Number(RecordRadiusAtStart(e), 3, 10, L"radius");
            WriteSpiralParameter(out, e, 10);
            out.Number(e.startX, 3, 10, L"Y");
            out.Number(e.startY, 3, 10, L"X");
            WriteBearing(out, e.startDirection, 10);
            out.EndLine();
        }
    }
}

}  // namespace

int ReadKA40(const wchar_t* path, AxisArray& axes)
{
    return ReadAxes(path, axes, true);
}

int ReadDA50Elements(const wchar_t* path, AxisArray& axes)
{
    return ReadAxes(path, axes, false);
}

// Whether any axis has an element to write.
static bool HasElements(const AxisArray* axes)
{
    for (INT_PTR i = 0; axes && i < axes->GetSize(); ++i)
        if (!(*axes)[i]->elements.IsEmpty())
            return true;
    return false;
}

int WriteKA40(const wchar_t* path, const AxisArray* axes, int append, CString* error)
{
    if (!HasElements(axes))
        return kWriteNothing;
    return WriteRecordFile(path, append, L"KA40",
                           [axes](RecordWriter& out) { EmitKA40(out, *axes); }, error);
}

int WriteDA50Elements(const wchar_t* path, const AxisArray* axes, int append, CString* error)
{
    if (!HasElements(axes))
        return kWriteNothing;
    return WriteRecordFile(path, append, L"DA50",
                           [axes](RecordWriter& out) { EmitDA50(out, *axes); }, error);
}

}  // namespace reb
