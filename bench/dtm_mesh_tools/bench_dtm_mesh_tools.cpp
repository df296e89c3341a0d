// The triangle annotation callback on a surface of 100,000 triangles, corner
// numbers and elevations in either order (target: under 0.5 s on one core).
#include "annotation_settings.h"
#include "land_application.h"
#include "triangle_annotation.h"

#include "civil/civil_layer.h"
#include "civil/surface_drawing.h"
#include "display/AeccCustomDraw.h"

#include "acad/arx.h"
#include "acad/hostsession.h"
#include "win/com_object.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A draw context that only counts: what the host does with the texts is not
// measured here.
class CountingText final : public vantor::win::ComObject<IAeccCustomDrawText> {
public:
    // The setters accept any value and keep nothing, so the cost measured is the callback's own
    // work.
    HRESULT put_Color(long) override { return S_OK; }
    HRESULT put_Layer(BSTR) override { return S_OK; }
    HRESULT put_Height(double) override { return S_OK; }
    HRESULT put_AttachmentPoint(long) override { return S_OK; }
};

// Hands out a fresh text object for each AddMText call and counts the calls; the caller owns the
// reference it receives.
class CountingContext final : public vantor::win::ComObject<IAeccCustomDrawContext> {
public:
    HRESULT AddMText(VARIANT, double, BSTR, IAeccCustomDrawText** made) override
    {
        ++texts;
        *made = new CountingText();
        return S_OK;
    }
    long texts = 0;
};

// Resets the session, opens a drawing and starts the civil layer before adding the surface. The
// grid of 250 x 200 cells with two triangles each gives 100,000 triangles. Whoever calls this must
// stop the civil layer and reset the session afterwards.
AcDbObjectId LargeSurface()
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    AcDbObjectId id;
    // 250 x 200 cells, two triangles each.
    vantor::civil::addTinSurface(
        acdbHostApplicationServices()->workingDatabase(), {L"DGM", L"", L"", L""},
        vantor::civil::surfaceFromFunction([](double x, double y) { return 100 + std::sin(x / 40) * std::cos(y / 30); },
                                           0, 0, 1000, 800, 250, 200),
        id);
    return id;
}

void BM_TriangleAnnotation(benchmark::State& state)
{
    // All the setup down to the loop runs outside the timed part. The surface comes first because
    // the settings are written against its id.
    const AcDbObjectId id = LargeSurface();
    TriangleAnnotationSettings settings;
    settings.cornerNumbers = 1;
    settings.okstraNumbering = static_cast<int>(state.range(0));
    WriteAnnotationSettings(settings, id, kAnnotationSettingsKey);
    CComPtr<IAeccTinSurface> surface = TinSurfaceOf(id);
    // A plain pointer, so the Release after the loop is what gives up this reference.
    auto* context = new CountingContext();
    std::int32_t kind = kAeccCustomDrawPlan;
    for (auto _ : state) {
        // Cleared on every pass so that the reported counter is the texts of one pass, not a sum
        // that grows with the iterations.
        context->texts = 0;
        benchmark::DoNotOptimize(DrawTriangleAnnotation(&kind, surface, context));
    }
    state.counters["texts"] = static_cast<double>(context->texts);
    context->Release();
    // Released by hand: the smart pointer's own destructor would run only after the civil layer
    // had stopped and the session was reset.
    surface.Release();
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
}
BENCHMARK(BM_TriangleAnnotation)->Arg(0)->Arg(1)->ArgName("okstra")->Unit(benchmark::kMillisecond);

// The corner order alone, on the same surface's corner list.
void BM_CornerOrder(benchmark::State& state)
{
    // Built directly in memory, with no drawing or host session, so this benchmark has nothing to
    // tear down.
    const vantor::civil::TinSurface surface = vantor::civil::surfaceFromFunction(
        [](double x, double y) { return 100 + std::sin(x / 40) * std::cos(y / 30); }, 0, 0, 1000, 800, 250, 200);
    // Kept in a local because the loop passes a bare pointer into it.
    const std::vector<double> corners = surface.triangleArray();
    for (auto _ : state)
        benchmark::DoNotOptimize(CornerOrder(corners.data(), corners.size() / 3, state.range(0) != 0, 1e-10));
}
BENCHMARK(BM_CornerOrder)->Arg(0)->Arg(1)->ArgName("okstra")->Unit(benchmark::kMillisecond);

}  // namespace
