#include <cmath>

#include "acad/acutads.h"
#include "alignment_construction.h"
#include "checked_format.h"
#include "com_walk.h"
#include "message_table.h"
#include "style_choice.h"

namespace civreb {

using namespace comwalk;

namespace {

constexpr double kFirstFactor = 0.001;
constexpr double kStepDivisor = 100.0;
constexpr double kOverlap = 1e-6;
constexpr int kAttemptLimit = 10000;
constexpr int kRadiusParameter = 1;
constexpr int kCircular = 1;
constexpr int kClothoid = 1;
constexpr double kPi = 3.141592653589793;
// An arc shorter than this between two spirals is none: they meet at their apex.
constexpr double kApexArc = 0.005;
// The files hold no element shorter than their millimetre: what remains of
// an arc between two spirals below half of one is their rounding, not an arc.
constexpr double kShortestArc = 0.5e-3;
constexpr int kArcLength = 2;
constexpr int kEntering = 1;
constexpr int kLeaving = 2;
// A line drawn past an end of the polygon that a curve reaches, so the
// host has a line to fit the curve to; removed once the curve stands.
constexpr double kStub = 1.0;
// The files' coordinates are millimetres.
constexpr double kFileResolution = 1e-3;

struct Parameter {
    double* value;
    double step;
};

// Takes a step off the first parameter that still has more than a step.
bool Shrink(std::initializer_list<Parameter> order)
{
    for (const Parameter& p : order)
        if (*p.value > p.step) {
            *p.value -= p.step;
            return true;
        }
    return false;
}

// Two spirals that meet at their apex leave no arc; the turn the polygon
// makes there from rounded coordinates may leave them a little too long
// for it. Their radius then follows from that turn, a change far below the
// files' resolution, rather than a spiral being shrunk.
void FitApex(reb::VertexArray& v, INT_PTR i)
{
    reb::tvert& vertex = *v[i];
    if (!(vertex.spiralInLength > 0.0 && vertex.spiralOutLength > 0.0 && vertex.arcRadius > 0.0))
        return;
    const double d1 = std::atan2(vertex.elevation - v[i - 1]->elevation, vertex.station - v[i - 1]->station);
    const double d2 = std::atan2(v[i + 1]->elevation - vertex.elevation, v[i + 1]->station - vertex.station);
    double turn = std::fabs(std::remainder(d2 - d1, 2.0 * kPi));
    if (vertex.deflectionOverPi == 1.0)
        turn = 2.0 * kPi - turn;
    const double spirals = (vertex.spiralInLength + vertex.spiralOutLength) / 2.0;
    if (turn > 0.0 && std::fabs(vertex.arcRadius * turn - spirals) < kApexArc)
        vertex.arcRadius = spirals / turn;
}

// What the construction has to say goes to the command line, or to the
// caller when it decides later whether the alignment stays as drawn.
struct Notes {
    std::vector<CString>* held;
    void Say(const CString& text) const
    {
        if (held)
            held->push_back(text);
        else
            acutPrintf(L"%s", text.GetString());
    }
};

void ReportShrunk(const Notes& notes, const wchar_t* name, int vertex, const wchar_t* what, double before,
                  double after)
{
    if (after == before)
        return;
    CString text;
    text.Format(L"\nAlignment %s: %s at vertex %d shrunk from %.4f to %.4f.\n", name, what, vertex, before,
                after);
    notes.Say(text);
}

bool HasCurve(const reb::tvert& vertex)
{
    return vertex.spiralInLength > 0 || vertex.arcRadius > 0 || vertex.spiralOutLength > 0;
}

// Whether the curves at both ends of a side use it up exactly: they meet
// without a tangent between them (reverse or compound curves, an S-curve)
// or the axis begins or ends in a curve.
bool UsedUp(double fractions) { return std::fabs(fractions - 1.0) <= kOverlap; }

double Direction(const reb::tvert& from, const reb::tvert& to)
{
    return std::atan2(to.elevation - from.elevation, to.station - from.station);
}

long IdOf(IAeccAlignmentEntity* entity)
{
    long id = 0;
    if (entity)
        entity->get_Id(&id);
    return id;
}

void RemoveEntity(IAeccAlignmentEntities* entities, long id)
{
    comwalk::RemoveItemWithId<IAeccAlignmentEntity>(entities, id);
}

long FixedLine(IAeccAlignmentEntities* entities, double x1, double y1, double x2, double y2)
{
    VARIANT a = PointVariant(x1, y1);
    VARIANT b = PointVariant(x2, y2);
    CComPtr<IAeccAlignmentEntity> line;
    long id = 0;
    if (SUCCEEDED(entities->AddFixedLine(a, b, &line)) && line)
        id = IdOf(line);
    VariantClear(&a);
    VariantClear(&b);
    return id;
}

// The curve of a vertex whose side before it the previous curve used up,
// continued from that curve's end: its spirals and an arc that turns the
// rest of the way onto the side after it. previous becomes the last entity
// added, (x, y) its end. False when the spirals alone turn too far or the
// host refuses a part.
bool FloatCurve(IAeccAlignmentEntities* entities, long& previous, const reb::tvert& vertex, double d1,
                double d2, double& x, double& y)
{
    double turn = std::remainder(d2 - d1, 2.0 * kPi);
    if (vertex.deflectionOverPi == 1.0)
        turn -= (turn > 0 ? 2.0 : -2.0) * kPi;
    const double r = vertex.arcRadius;
    const double arc = r * std::fabs(turn) - (vertex.spiralInLength + vertex.spiralOutLength) / 2.0;
    if (!(r > 0.0) || arc < -kApexArc)
        return false;
    const VARIANT_BOOL clockwise = turn < 0 ? VARIANT_TRUE : VARIANT_FALSE;
    VARIANT none;
    VariantInit(&none);
    // Each part attaches to the one before; the last one's end is handed on.
    auto took = [&](HRESULT hr, CComPtr<IAeccAlignmentEntity>& entity) {
        if (FAILED(hr) || !entity)
            return false;
        previous = IdOf(entity);
        EntityEnd(entity, x, y);
        return true;
    };
    if (vertex.spiralInLength > 0) {
        CComPtr<IAeccAlignmentEntity> entity;
        if (!took(entities->AddFloatingSpiral(previous, none, none, r, vertex.spiralInLength, kEntering, clockwise,
                                              kClothoid, &entity),
                  entity))
            return false;
    }
    if (arc > kShortestArc) {
        CComPtr<IAeccAlignmentEntity> entity;
        if (!took(entities->AddFloatingArc(previous, r, kArcLength, arc, clockwise, &entity), entity))
            return false;
    }
    if (vertex.spiralOutLength > 0) {
        CComPtr<IAeccAlignmentEntity> entity;
        if (!took(entities->AddFloatingSpiral(previous, none, none, r, vertex.spiralOutLength, kLeaving, clockwise,
                                              kClothoid, &entity),
                  entity))
            return false;
    }
    return true;
}

// A free curve or spiral-curve-spiral group between two lines, its values
// shrunk in steps while a side it shares is over-used or the host refuses
// it; the curve's id, 0 when it was given up.
long FitFreeCurve(IAeccAlignmentEntities* entities, long before, long after, reb::tvert& vertex,
                  bool beforeOverUsed, bool afterOverUsed, double& factor, int& total)
{
    const double sIn = factor * vertex.spiralInLength / kStepDivisor;
    const double sR = factor * vertex.arcRadius / kStepDivisor;
    const double sOut = factor * vertex.spiralOutLength / kStepDivisor;
    const Parameter in{&vertex.spiralInLength, sIn};
    const Parameter arc{&vertex.arcRadius, sR};
    const Parameter out{&vertex.spiralOutLength, sOut};
    const VARIANT_BOOL large = vertex.deflectionOverPi == 1.0 ? VARIANT_TRUE : VARIANT_FALSE;
    for (int attempt = 0;;) {
        bool changed = false;
        if (beforeOverUsed)
            changed = Shrink({in, arc, out}) || changed;
        if (afterOverUsed)
            changed = Shrink({out, arc, in}) || changed;
        if (!beforeOverUsed && !afterOverUsed && attempt > 0)
            changed = Shrink({in, out, arc}) || changed;
        CComPtr<IAeccAlignmentEntity> curve;
        HRESULT hr;
        if (vertex.spiralInLength == 0.0 && vertex.spiralOutLength == 0.0)
            hr = entities->AddFreeArc(before, after, kRadiusParameter, vertex.arcRadius, large, kCircular, &curve);
        else
            hr = entities->AddFreeSpiralArcSpiral(before, after, vertex.spiralInLength, vertex.arcRadius,
                                                  vertex.spiralOutLength, large, kClothoid, &curve);
        if (SUCCEEDED(hr) && curve) {
            ++total;
            return IdOf(curve);
        }
        if ((attempt & 0xff) == 0xff)
            factor *= 2;
        if (!changed)
            attempt = kAttemptLimit;
        ++attempt;
        ++total;
        if (attempt > kAttemptLimit)
            return 0;
    }
}

}  // namespace

BuildStatus CreateAlignmentFromPolygon(const wchar_t* site, const wchar_t* name,
                                       const wchar_t* style, const wchar_t* labelSet,
                                       double startStation, reb::VertexArray& v,
                                       const wchar_t* layer, int* attempts,
                                       std::vector<int>* missingCurves, std::vector<CString>* heldNotes)
{
    const Notes notes{heldNotes};
    if (missingCurves)
        missingCurves->clear();
    double factor = kFirstFactor;
    int total = 0;
    if (attempts)
        *attempts = 0;
    CComPtr<IAeccAlignment> alignment;
    alignment.Attach(AddAlignment(site, name, style, labelSet, startStation, layer));
    if (!alignment) {
        acutPrintf(L"\nAlignment %s could not be created.\n", name);
        return BuildStatus::kNotCreated;
    }
    CComPtr<IAeccAlignmentEntities> entities;
    alignment->get_Entities(&entities);
    const INT_PTR n = v.GetSize();
    if (!entities)
        return n > 1 ? BuildStatus::kPartial : BuildStatus::kBuilt;
    BuildStatus status = BuildStatus::kBuilt;
    // An axis that begins or ends in a curve: the line the host fits it to
    // runs on past the axis's end and is taken away afterwards.
    const bool startInCurve = n > 2 && HasCurve(*v[1]) && UsedUp(v[1]->tangentInFraction);
    const bool endInCurve = n > 2 && HasCurve(*v[n - 2]) && UsedUp(v[n - 2]->tangentOutFraction);
    const CString failed = GetMessageText(107);
    auto lineTo = [&](INT_PTR i, double x1, double y1) {
        double x2 = v[i + 1]->station, y2 = v[i + 1]->elevation;
        if (i + 2 == n && endInCurve) {
            const double d = Direction(*v[i], *v[i + 1]);
            x2 += kStub * std::cos(d);
            y2 += kStub * std::sin(d);
        }
        const long id = FixedLine(entities, x1, y1, x2, y2);
        if (id == 0) {
            CString text;
            text.Format(L"\nAlignment %s: the line from vertex %d could not be drawn.\n", name, static_cast<int>(i));
            notes.Say(text);
            status = BuildStatus::kPartial;
        }
        v[i]->index = static_cast<int>(id);
        return id;
    };
    auto giveUp = [&](INT_PTR i) {
        CString text;
        text.Format(CheckedFormat(failed, L"Error creating vertex %d.\n"), static_cast<int>(i));
        notes.Say(text + L"\n");
        status = BuildStatus::kPartial;
        if (missingCurves)
            missingCurves->push_back(static_cast<int>(i));
    };
    if (n > 1) {
        double x = v[0]->station, y = v[0]->elevation;
        if (startInCurve) {
            const double d = Direction(*v[0], *v[1]);
            x -= kStub * std::cos(d);
            y -= kStub * std::sin(d);
        }
        lineTo(0, x, y);
    }
    long lastCurve = 0;   // the entity that ends the curve of the vertex before
    bool lastLine = true; // whether a line follows the last vertex's curve
    long firstCurve = 0;
    for (INT_PTR i = 1; i + 1 < n; ++i) {
        reb::tvert& vertex = *v[i];
        const bool curved = HasCurve(vertex);
        const double sideBefore = v[i - 1]->tangentOutFraction + vertex.tangentInFraction;
        const double sideAfter = v[i + 1]->tangentInFraction + vertex.tangentOutFraction;
        // Curves that meet without a tangent: this one goes on from the end
        // of the one before, as the host has no line between them to fit it to.
        if (curved && i > 1 && lastCurve != 0 && HasCurve(*v[i - 1]) && UsedUp(sideBefore)) {
            const double d1 = Direction(*v[i - 1], vertex);
            const double d2 = Direction(vertex, *v[i + 1]);
            RemoveEntity(entities, v[i - 1]->index);
            v[i - 1]->index = 0;
            long previous = lastCurve;
            double x = 0.0, y = 0.0;
            if (FloatCurve(entities, previous, vertex, d1, d2, x, y)) {
                lastCurve = previous;
                // A curve that reaches the axis's end (a spiral to a radius
                // ending it) leaves no line to draw after it.
                const bool reachesEnd =
                    i + 2 == n && std::hypot(v[n - 1]->station - x, v[n - 1]->elevation - y) < kFileResolution;
                lastLine = !(i + 2 == n && endInCurve) && !reachesEnd;
                if (lastLine)
                    lineTo(i, x, y);
                continue;
            }
            giveUp(i);
            lastCurve = 0;
            lineTo(i, vertex.station, vertex.elevation);
            continue;
        }
        lineTo(i, vertex.station, vertex.elevation);
        lastCurve = 0;
        lastLine = true;
        if (!curved)
            continue;
        FitApex(v, i);
        const double first[3] = {vertex.spiralInLength, vertex.arcRadius, vertex.spiralOutLength};
        // A side used up exactly towards the axis's end or towards a curve
        // that goes on from this one is no overlap.
        const bool endsAfter = UsedUp(sideAfter) && (i + 2 == n ? endInCurve : HasCurve(*v[i + 1]));
        const bool beforeOverUsed = sideBefore > 1.0 - kOverlap && !(i == 1 && startInCurve);
        const bool afterOverUsed = sideAfter > 1.0 - kOverlap && !endsAfter;
        lastCurve = FitFreeCurve(entities, v[i - 1]->index, vertex.index, vertex, beforeOverUsed, afterOverUsed,
                                 factor, total);
        if (i == 1)
            firstCurve = lastCurve;
        if (lastCurve != 0) {
            ReportShrunk(notes, name, static_cast<int>(i), L"entering spiral length", first[0], vertex.spiralInLength);
            ReportShrunk(notes, name, static_cast<int>(i), L"arc radius", first[1], vertex.arcRadius);
            ReportShrunk(notes, name, static_cast<int>(i), L"leaving spiral length", first[2], vertex.spiralOutLength);
        } else {
            giveUp(i);
        }
    }
    // The lines drawn past the ends go again once their curves stand.
    if (endInCurve && lastLine && lastCurve != 0 && v[n - 2]->index != 0) {
        RemoveEntity(entities, v[n - 2]->index);
        v[n - 2]->index = 0;
    }
    if (startInCurve && firstCurve != 0 && v[0]->index != 0) {
        RemoveEntity(entities, v[0]->index);
        v[0]->index = 0;
    }
    if (attempts)
        *attempts = total;
    return status;
}

}  // namespace civreb
