/*
 * Turns an alignment's elements, sample lines and profile into the row table of a GlsData. The
 * horizontal elements lay down point rows in station order, and the other sources merge into them
 * through AddRowLabel. Corridor values and elevations are then written into these points. Last, a
 * distance row goes between each two points, so points stand at even indexes and distances at odd
 * ones; element data and notes are placed by index and depend on that layout. CollectGlsData keeps
 * this order, each step reading what earlier ones left in GlsData.
 */
#include "gls_collection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "acad/acutads.h"
#include "civ_lib.h"
#include "civil_walk.h"
#include "corridor_codes.h"
#include "reb/record_writer.h"
#include "report_helpers.h"
#include "report_msg.h"
#include "section_collection.h"

using namespace report;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRowTolerance = 0.0001;
constexpr double kSameStation = 0.000001;

using Rows = CTypedPtrArray<CPtrArray, tglsRow*>;

CString Msg(int number)
{
    return GetMsg(kReportContext, number);
}

CString Numbered(int message, int number)
{
    CString text;
    text.Format(L"%s%d", static_cast<const wchar_t*>(Msg(message)), number);
    return text;
}

CString TwoNumbered(int first, int a, int second, int b)
{
    return Numbered(first, a) + L", " + Numbered(second, b);
}

void Note(int message, const CString& name)
{
    acutPrintf(L"\n%s %s", static_cast<const wchar_t*>(Msg(message)), static_cast<const wchar_t*>(name));
}

tglsRow* PointRow(const CString& label, double station)
{
    auto* row = new tglsRow;
    row->label = label;
    row->station = station;
    return row;
}

// The array holds untyped pointers, so T has to be the type its records were allocated as.
template <class T>
void DeleteRecords(CPtrArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete static_cast<T*>(list.GetAt(i));
    list.RemoveAll();
}

// Clothoid parameter, where a radius2 of 0 stands for a straight end. Radius 100 and length 50
// give sqrt(5000) = 70.711; with radius2 = 200 the divisor is 0.5 and the result 100. The second
// form needs radius to be the smaller in absolute value.
double SpiralParameter(const taxel& e)
{
    const double r1 = std::fabs(e.radius);
    if (e.radius2 == 0.0)
        return std::sqrt(r1 * e.length);
    return std::sqrt(r1 * e.length / (1.0 - r1 / std::fabs(e.radius2)));
}

double DeflectionGon(const taxel& e)
{
    // An arc turns by its length over its radius: a loop of 300 gon has the
    // same end directions as one of 100 gon the other way.
    if (e.type == 1 && e.radius != 0.0)
        return e.length / std::fabs(e.radius) * 200.0 / kPi;
    // Directions are in radians and the shorter way round counts: 6.2 and 0.1 differ by 2 pi - 6.1
    // = 0.183, which is 11.66 gon.
    const double d = std::fabs(e.endDirection - e.startDirection);
    return std::fmin(d, 2.0 * kPi - d) * 200.0 / kPi;
}

bool IsSpiral(int type)
{
    return type == 2 || type == 3;
}

// The label of the row where element i starts; counters move on as the
// element's neighbour closes.
CString StartLabel(const CPtrArray& elements, int i, int& L, int& A, int& S)
{
    // Straight, spiral, arc, spiral, straight gives spiral start 1, arc start 1, arc end 1 and
    // spiral end 1: S keeps its number across the arc and moves on at the closing straight.
    const taxel& e = *static_cast<const taxel*>(elements[i]);
    const taxel* before = i > 0 ? static_cast<const taxel*>(elements[i - 1]) : nullptr;
    CString label;
    // A straight needs an element before it here; HorizontalRows asks for no label when the
    // alignment opens with one.
    if (e.type == 0) {
        if (before->type == 0) {
            // L already counts the straight before, so the second of two opening straights finds L
            // = 2 and gives ILL1-2.
            label.Format(L"ILL%d-%d", L - 1, L);
        } else if (before->type == 1) {
            label = Numbered(ReportMsg::kArcEnd, A++);
        } else {
            label = Numbered(ReportMsg::kSpiralEnd, S++);
        }
    } else if (e.type == 1) {
        if (before != nullptr && before->type == 1) {
            label = TwoNumbered(ReportMsg::kArcEnd, A, ReportMsg::kArcStart, A + 1);
            ++A;
        } else {
            label = Numbered(ReportMsg::kArcStart, A);
        }
    } else if (before == nullptr || before->type == 0) {
        label = Numbered(ReportMsg::kSpiralStart, S);
    } else if (before->type == 1) {
        label = Numbered(ReportMsg::kArcEnd, A++);
    } else if (before->type == 2 && e.type == 3) {
        // The arc of length 0 between two spirals.
        label = TwoNumbered(ReportMsg::kArcStart, A, ReportMsg::kArcEnd, A);
        ++A;
    } else {
        label = TwoNumbered(ReportMsg::kSpiralEnd, S, ReportMsg::kSpiralStart, S + 1);
        ++S;
    }
    return label;
}

// Start stations are summed from the lengths. The array must hold at least one element, because
// the closing row is labelled from the last.
void HorizontalRows(const CPtrArray& elements, double start, GlsData& data)
{
    int L = 1;
    int A = 1;
    int S = 1;
    double t = start;
    for (int i = 0; i < elements.GetSize(); ++i) {
        const taxel& e = *static_cast<const taxel*>(elements[i]);
        auto* element = new tglsHorElem;
        element->startStation = t;
        element->endStation = t + e.length;
        element->type = e.type;
        element->length = e.length;
        element->parameter = e.type == 0 ? 0.0 : e.type == 1 ? std::fabs(e.radius) : SpiralParameter(e);
        element->angle = DeflectionGon(e);
        data.horElems.Add(element);
        if (!(i == 0 && e.type == 0))
            data.rows.Add(PointRow(StartLabel(elements, i, L, A, S), t));
        if (e.type == 0)
            ++L;
        t += e.length;
    }
    // The end row is added even after a closing straight, where its label stays empty: AddRowLabel
    // inserts before existing rows, so this one sets how far the table reaches.
    const taxel& last = *static_cast<const taxel*>(elements[elements.GetSize() - 1]);
    CString label;
    if (last.type == 1)
        label = Numbered(ReportMsg::kArcEnd, A);
    else if (IsSpiral(last.type))
        label = Numbered(ReportMsg::kSpiralEnd, S);
    data.rows.Add(PointRow(label, t));
}

const tvert& Pvi(const CPtrArray& pvis, int j)
{
    return *static_cast<const tvert*>(pvis[j]);
}

// Record j describes the grade arriving at PVI j and the curve there. Four PVIs give three
// records, the last without a curve. Rows must already exist, as labels beyond the last one are
// dropped.
void VerticalRecords(const CPtrArray& pvis, GlsData& data)
{
    const int n = static_cast<int>(pvis.GetSize());
    for (int j = 1; j <= n - 1; ++j) {
        const tvert& p = Pvi(pvis, j);
        auto* e = new tglsVerElem;
        // The change at the PVI where this grade begins: 2 percent followed by -1 percent gives
        // 3.00. The first grade has none before it.
        e->gradeChange = j == 1 ? 0.0 : std::fabs(p.gradeIn - Pvi(pvis, j - 1).gradeIn) * 100.0;
        e->grade = p.gradeIn * 100.0;
        e->tangentLength = std::fabs(p.x - Pvi(pvis, j - 1).x);
        if (j < n - 1) {
            e->hasCurve = 1;
            e->curveStart = p.x - p.tangentLength;
            e->curveEnd = p.x + p.tangentLength;
            e->signedRadius = p.gradeIn > p.gradeOut ? -p.verticalRadius : p.verticalRadius;
            e->T = p.tangentLength;
        }
        data.verElems.Add(e);
    }
    for (int j = 1; j <= n - 2; ++j) {
        const tvert& p = Pvi(pvis, j);
        AddRowLabel(Numbered(ReportMsg::kCurveStart, j), p.x - p.tangentLength, data.rows);
        AddRowLabel(Numbered(ReportMsg::kPvi, j), p.x, data.rows);
        AddRowLabel(Numbered(ReportMsg::kCurveEnd, j), p.x + p.tangentLength, data.rows);
    }
}

// Elevation on the tangents, as if there were no curves: up to the PVI the arriving grade runs on
// from the curve's start, past it the leaving grade is carried back from the curve's end. Straight
// grades use the first form, since their end elevation is not filled in.
double GradeLineAt(double x, const VerticalElements& elements, bool& found)
{
    for (const tverticalElement& e : elements) {
        // The alignment's end, summed from its elements, may lie a rounding
        // error past the profile's last PVI.
        if (x < e.startStation - kSameStation || x > e.endStation + kSameStation)
            continue;
        found = true;
        if (e.signedRadius == 0.0 || x <= e.startStation + e.T)
            return e.startElevation + e.startGrade * (x - e.startStation);
        return e.endElevation + e.endGrade * (x - e.endStation);
    }
    found = false;
    return 0.0;
}

void Elevations(const CPtrArray& pvis, GlsData& data)
{
    VerticalElements elements;
    BuildVerticalElements(pvis, elements);
    for (INT_PTR r = 0; r < data.rows.GetSize(); ++r) {
        tglsRow& row = *data.rows[r];
        bool found = false;
        if (!elements.empty()) {
            row.profileElevation = ProfileElevationAt(row.station, elements);
            const double grade = GradeLineAt(row.station, elements, found);
            if (found)
                row.gradeLineElevation = grade;
        }
        // Off the profile there is no elevation to show, only a guess.
        row.onProfile = found;
        // Height of the profile over its tangents, negative on a crest: 49.75 against 50.00 gives
        // -0.25.
        row.curveY = row.profileElevation - row.gradeLineElevation;
        // -1 marks a row outside the curves; a real value is 0 or more.
        row.curveX = -1.0;
        for (INT_PTR v = 0; v < data.verElems.GetSize(); ++v) {
            const tglsVerElem& e = *data.verElems[v];
            if (e.hasCurve != 1 || row.station < e.curveStart || row.station > e.curveEnd)
                continue;
            // Measured from the nearer end of the curve: for one from 100 to 140 with T = 20,
            // stations 110 and 130 both give 10.
            row.curveX = row.station <= e.curveStart + e.T ? row.station - e.curveStart : e.curveEnd - row.station;
            break;
        }
    }
}

// Each insertion moves the later points up by one, so a step of 2 lands on the next point:
// stations 0, 20, 50 become 0, (20), 20, (30), 50. Labels must be in place before this, as
// distance rows carry no station.
void DistanceRows(Rows& rows)
{
    for (INT_PTR k = 1; k < rows.GetSize(); k += 2) {
        auto* row = new tglsRow;
        row->distance = rows[k]->station - rows[k - 1]->station;
        rows.InsertAt(k, row);
    }
}

// The first element that starts or ends at a station. The elements follow
// each other along the alignment, so their start and end stations, taken in
// turn, never fall: the first of them not below the station by the
// tolerance is found by halving. Out of that order (a NaN, an element
// running backwards) every element is looked at, first to last.
class ElementAtStation {
public:
    // Keeps a reference to the elements, which must outlive this object unchanged. Element h has
    // its start at index 2h of ends_ and its end at 2h + 1.
    explicit ElementAtStation(const CTypedPtrArray<CPtrArray, tglsHorElem*>& elements) : elements_(elements)
    {
        ends_.reserve(2 * static_cast<size_t>(elements.GetSize()));
        for (INT_PTR h = 0; h < elements.GetSize(); ++h) {
            ends_.push_back(elements[h]->startStation);
            ends_.push_back(elements[h]->endStation);
        }
        for (size_t j = 0; j < ends_.size() && inTurn_; ++j)
            inTurn_ = !std::isnan(ends_[j]) && (j == 0 || ends_[j - 1] <= ends_[j]);
    }

    const tglsHorElem* operator()(double station) const
    {
        if (!inTurn_ || std::isnan(station)) {
            for (INT_PTR h = 0; h < elements_.GetSize(); ++h)
                if (AtStation(elements_[h]->startStation, station) || AtStation(elements_[h]->endStation, station))
                    return elements_[h];
            return nullptr;
        }
        const auto first = std::partition_point(ends_.begin(), ends_.end(),
                                                [&](double end) { return end - station <= -kSameStation; });
        if (first == ends_.end() || !AtStation(*first, station))
            return nullptr;
        // Where two elements meet, the one ending there wins: with ends 0, 50, 50, 80, station 50
        // is found at index 1, and 1 / 2 gives element 0.
        return elements_[static_cast<INT_PTR>(first - ends_.begin()) / 2];
    }

private:
    static bool AtStation(double end, double station) { return std::fabs(end - station) < kSameStation; }

    const CTypedPtrArray<CPtrArray, tglsHorElem*>& elements_;
    std::vector<double> ends_;
    bool inTurn_ = true;
};

// A point row at an element boundary closes that element, whose data goes to the row halfway back
// to the previous boundary: boundaries 0 and 4 use row 2, boundaries 4 and 6 use row 5.
void ElementData(GlsData& data)
{
    const INT_PTR count = data.rows.GetSize();
    const ElementAtStation elementAt(data.horElems);
    INT_PTR prev = 0;
    for (INT_PTR l = 2; l < count; l += 2) {
        const tglsHorElem* found = elementAt(data.rows[l]->station);
        if (found == nullptr)
            continue;
        tglsRow& row = *data.rows[prev + (l - prev) / 2];
        row.horType = found->type;
        row.horParameter = found->parameter;
        row.horLength = found->length;
        row.horAngle = found->angle;
        prev = l;
        // The last row ends the table, so no further group starts after it.
        if (l != count - 1)
            data.horBoundaryRows.Add(static_cast<int>(l));
    }
}

void AddNote(Rows& rows, INT_PTR index, const CString& note, const wchar_t* separator)
{
    // Rows before the table's first one have nowhere to go.
    if (index < 0 || index >= rows.GetSize())
        return;
    CString& notes = rows[index]->notes;
    if (!notes.IsEmpty())
        notes += separator;
    notes += note;
}

// A row's label lists everything at its station (sample lines, element
// points, vertices) separated by ", ".
bool LabelNames(const CString& label, const CString& name)
{
    // Whole names are compared, so a name ending in 1 does not match one ending in 10.
    int start = 0;
    while (start <= label.GetLength()) {
        int end = label.Find(L", ", start);
        if (end < 0)
            end = label.GetLength();
        if (label.Mid(start, end - start) == name)
            return true;
        start = end + 2;
    }
    return false;
}

// Spreads the notes of each grade over the rows since the previous vertex. With the first vertex
// at row 8, M is 4: the grade goes to row 3, the tangent length to 4, the curve's radius to 7 and
// its tangent to 8. With the next at row 14, U and V are 9 and M is 11, and row 9 takes the grade
// change.
void ProfileNotes(GlsData& data)
{
    Rows& rows = data.rows;
    const INT_PTR last = rows.GetSize() - 1;
    INT_PTR m = 0;
    INT_PTR U = 0;
    INT_PTR V = 0;
    for (INT_PTR r = 0; r <= last; ++r) {
        // The vertex of element m, whatever else stands at its station.
        if (r != last && !LabelNames(rows[r]->label, Numbered(ReportMsg::kPvi, static_cast<int>(m) + 1)))
            continue;
        if (m >= data.verElems.GetSize())
            break;
        const tglsVerElem& E = *data.verElems[m];
        CString note;
        if (U > 0) {
            note.Format(L"%s = %s", static_cast<const wchar_t*>(Msg(ReportMsg::kGradeChange)),
                        reb::FormattedNumber(L"%.2f", E.gradeChange).GetString());
            AddNote(rows, U, note + L"%", L", ");
        }
        const CString word = E.grade > 0 ? Msg(ReportMsg::kRising) : E.grade < 0 ? Msg(ReportMsg::kFalling) : CString();
        const INT_PTR M = V + (r - V) / 2;
        note.Format(L"%s %.2f", static_cast<const wchar_t*>(word), std::fabs(E.grade));
        AddNote(rows, M - 1, note + L"%", L" ,");
        note.Format(L"%s %s m", static_cast<const wchar_t*>(Msg(ReportMsg::kTangentLength)),
                    reb::FormattedNumber(L"%.2f", E.tangentLength).GetString());
        AddNote(rows, M, note, L" ,");
        // The last row stands in for a vertex: it closes the grade, but no curve is noted and no
        // group ends there.
        if (r != last) {
            const bool sag = E.signedRadius >= 0;
            const CString name = Msg(sag ? ReportMsg::kSagRadius : ReportMsg::kCrestRadius);
            note.Format(L"%s = %s m", static_cast<const wchar_t*>(name),
                        reb::FormattedNumber(L"%.0f", sag ? E.signedRadius : -E.signedRadius).GetString());
            AddNote(rows, r - 1, note, L" ,");
            note.Format(L"%s = %s m", static_cast<const wchar_t*>(Msg(ReportMsg::kCurveTangent)),
                        reb::FormattedNumber(L"%.2f", E.T).GetString());
            AddNote(rows, r, note, L" ,");
            data.pviRows.Add(static_cast<int>(r));
        }
        U = r + 1;
        V = r + 1;
        ++m;
    }
}

}  // namespace

// Straight grades and curves in turn, 2n - 3 of them for n PVIs. Straights keep signedRadius at 0,
// by which the lookups tell them from curves.
void BuildVerticalElements(const CPtrArray& pvis, VerticalElements& elements)
{
    elements.clear();
    const int n = static_cast<int>(pvis.GetSize());
    if (n < 2)
        return;
    tverticalElement grade;
    grade.startStation = Pvi(pvis, 0).x;
    grade.startElevation = Pvi(pvis, 0).y;
    grade.startGrade = Pvi(pvis, 1).gradeIn;
    for (int k = 1; k <= n - 2; ++k) {
        const tvert& p = Pvi(pvis, k);
        const double T = p.tangentLength;
        grade.endStation = p.x - T;
        elements.push_back(grade);
        tverticalElement curve;
        // A PVI at 100 with elevation 50, T = 20 and grades 0.03 and -0.02 gives a curve from 80
        // at 49.4 to 120 at 49.6.
        curve.startStation = p.x - T;
        curve.startElevation = p.y - T * p.gradeIn;
        curve.startGrade = p.gradeIn;
        curve.endStation = p.x + T;
        curve.endElevation = p.y + T * p.gradeOut;
        curve.endGrade = p.gradeOut;
        curve.signedRadius = p.gradeIn > p.gradeOut ? -p.verticalRadius : p.verticalRadius;
        curve.T = T;
        elements.push_back(curve);
        grade = tverticalElement();
        grade.startStation = p.x + T;
        grade.startElevation = p.y + T * p.gradeOut;
        grade.startGrade = p.gradeOut;
    }
    grade.endStation = Pvi(pvis, n - 1).x;
    elements.push_back(grade);
}

double ProfileElevationAt(double x, const VerticalElements& elements)
{
    if (elements.empty())
        return 0.0;
    const tverticalElement& first = elements.front();
    if (x < first.startStation)
        return first.startElevation + first.startGrade * (x - first.startStation);
    const tverticalElement& last = elements.back();
    if (x > last.endStation)
        return last.startElevation + last.startGrade * (x - last.startStation);
    for (const tverticalElement& e : elements) {
        if (x < e.startStation || x > e.endStation)
            continue;
        const double d = x - e.startStation;
        double z = e.startElevation + e.startGrade * d;
        // Parabola over the arriving grade: on that curve with radius -800, d = 20 gives 50 - 400
        // / 1600 = 49.75.
        if (e.signedRadius != 0.0)
            z += d * d / (2.0 * e.signedRadius);
        return z;
    }
    return 0.0;
}

// Needs rows in ascending order. With rows at 40 and 60, station 50 goes in at index 1, while
// 60.00005 joins the row at 60, whose station stays as it is.
void AddRowLabel(const CString& label, double x, Rows& rows)
{
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        tglsRow& row = *rows[i];
        if (x > row.station + kRowTolerance)
            continue;
        if (std::fabs(x - row.station) < kRowTolerance) {
            if (!row.label.IsEmpty())
                row.label += L", ";
            row.label += label;
        } else {
            rows.InsertAt(i, PointRow(label, x));
        }
        return;
    }
}

void CollectGlsData(CComPtr<IAeccDocument> document, CComPtr<IAeccDatabase> database, CString site,
                    CString alignmentName, CString sampleLineGroup, CString profile, GlsData& data)
{
    CString alignmentHandle;
    {
        CComPtr<IAeccAlignment> alignment;
        if (FindAlignment(document, database, site, alignmentName, &alignment)) {
            alignmentHandle = TextOf(static_cast<IAcadObject*>(alignment.p), &IAcadObject::get_Handle);
            double start = 0.0;
            CPtrArray elements;
            kelua_c3d_gethelemp(alignment, &start, &elements, nullptr);
            if (elements.GetSize() > 0)
                HorizontalRows(elements, start, data);
            else
                Note(ReportMsg::kAlignmentWithoutElements, alignmentName);
            DeleteRecords<taxel>(elements);
        } else {
            Note(ReportMsg::kAlignmentNotFound, alignmentName);
        }
    }

    // Sample lines come after the elements, because on an empty table AddRowLabel would drop them
    // all.
    SectionList lines;
    CollectSections(document, database, site, alignmentName, sampleLineGroup, lines);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        AddRowLabel(lines[i]->name, lines[i]->station, data.rows);
    FreeSectionList(lines);

    CPtrArray pvis;
    int kind = 0;
    const CString libSite = IsSitelessName(site) ? CString() : site;
    kelua_c3d_getvelem(libSite, alignmentName, profile, &kind, &pvis);
    // The run goes on after this note: with fewer than two PVIs the steps below make no vertical
    // records and set no elevations.
    if (pvis.GetSize() < 2)
        Note(ReportMsg::kProfileTooShort, profile);
    VerticalRecords(pvis, data);

    // The corridors work on the rows while these are all points; after DistanceRows there would be
    // rows without a station among them.
    CorridorList corridors;
    ReadCorridorCodes(corridors, data, alignmentHandle);
    FreeCorridorList(corridors);

    Elevations(pvis, data);
    DeleteRecords<tvert>(pvis);

    DistanceRows(data.rows);
    ElementData(data);
    ProfileNotes(data);
}
