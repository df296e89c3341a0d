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

void ReportShrunk(const wchar_t* name, int vertex, const wchar_t* what, double before, double after)
{
    if (after != before)
        acutPrintf(L"\nAlignment %s: %s at vertex %d shrunk from %.4f to %.4f.\n", name, what, vertex,
                   before, after);
}

}  // namespace

BuildStatus CreateAlignmentFromPolygon(const wchar_t* site, const wchar_t* name,
                                       const wchar_t* style, const wchar_t* labelSet,
                                       double startStation, reb::VertexArray& v,
                                       const wchar_t* layer, int* attempts,
                                       std::vector<int>* missingCurves)
{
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
    for (INT_PTR i = 0; i + 1 < n; ++i) {
        VARIANT a = PointVariant(v[i]->station, v[i]->elevation);
        VARIANT b = PointVariant(v[i + 1]->station, v[i + 1]->elevation);
        CComPtr<IAeccAlignmentEntity> line;
        long id = 0;
        if (SUCCEEDED(entities->AddFixedLine(a, b, &line)) && line) {
            line->get_Id(&id);
        } else {
            acutPrintf(L"\nAlignment %s: the line from vertex %d could not be drawn.\n", name,
                       static_cast<int>(i));
            status = BuildStatus::kPartial;
        }
        v[i]->index = static_cast<int>(id);
        VariantClear(&a);
        VariantClear(&b);
    }
    const CString failed = GetMessageText(107);
    for (INT_PTR i = 1; i + 1 < n; ++i) {
        reb::tvert& vertex = *v[i];
        if (!(vertex.spiralInLength > 0 || vertex.arcRadius > 0 || vertex.spiralOutLength > 0))
            continue;
        FitApex(v, i);
        const double first[3] = {vertex.spiralInLength, vertex.arcRadius, vertex.spiralOutLength};
        const double sIn = factor * vertex.spiralInLength / kStepDivisor;
        const double sR = factor * vertex.arcRadius / kStepDivisor;
        const double sOut = factor * vertex.spiralOutLength / kStepDivisor;
        const Parameter in{&vertex.spiralInLength, sIn};
        const Parameter arc{&vertex.arcRadius, sR};
        const Parameter out{&vertex.spiralOutLength, sOut};
        const bool beforeOverUsed = v[i - 1]->tangentOutFraction + vertex.tangentInFraction > 1.0 - kOverlap;
        const bool afterOverUsed = v[i + 1]->tangentInFraction + vertex.tangentOutFraction > 1.0 - kOverlap;
        const VARIANT_BOOL large = vertex.deflectionOverPi == 1.0 ? VARIANT_TRUE : VARIANT_FALSE;
        bool made = false;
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
                hr = entities->AddFreeArc(v[i - 1]->index, vertex.index, kRadiusParameter, vertex.arcRadius,
                                          large, kCircular, &curve);
            else
                hr = entities->AddFreeSpiralArcSpiral(v[i - 1]->index, vertex.index, vertex.spiralInLength,
                                                      vertex.arcRadius, vertex.spiralOutLength, large,
                                                      kClothoid, &curve);
            if (SUCCEEDED(hr) && curve) {
                made = true;
                ++total;
                break;
            }
            if ((attempt & 0xff) == 0xff)
                factor *= 2;
            if (!changed)
                attempt = kAttemptLimit;
            ++attempt;
            ++total;
            if (attempt > kAttemptLimit)
                break;
        }
        if (made) {
            ReportShrunk(name, static_cast<int>(i), L"entering spiral length", first[0], vertex.spiralInLength);
            ReportShrunk(name, static_cast<int>(i), L"arc radius", first[1], vertex.arcRadius);
            ReportShrunk(name, static_cast<int>(i), L"leaving spiral length", first[2], vertex.spiralOutLength);
        } else {
            acutPrintf(CheckedFormat(failed, L"Error creating vertex %d.\n"), static_cast<int>(i));
            acutPrintf(L"\n");
            status = BuildStatus::kPartial;
            if (missingCurves)
                missingCurves->push_back(static_cast<int>(i));
        }
    }
    if (attempts)
        *attempts = total;
    return status;
}

}  // namespace civreb
