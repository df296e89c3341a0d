// An importer of the plug-in builds a two-arc rounding through the exported
// constructor and members, solves it through the virtual slots and deletes it
// through the base type.

#include <dlfcn.h>

#include <cmath>
#include <new>
#include <numbers>

#include <gtest/gtest.h>

#include "acad/arx.h"
#include "civil_session.h"
#include "model_space.h"
#include "rounding.h"

namespace {

constexpr const char* kModule = VANTOR_MODULE_DIR "/Tractrix.so";

class TractrixExports : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        vantor::test::CivilSessionTest::SetUp();
        // RTLD_NOW resolves every function reference here, so a missing dependency fails the load
        // instead of a later call. RTLD_LOCAL keeps the module's symbols out of the global scope,
        // which is why the tests look them up through the handle.
        module_ = dlopen(kModule, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module_, nullptr) << dlerror();
    }
    void TearDown() override
    {
        // TearDown runs even when the assertion in SetUp failed, and then there is no handle to
        // close.
        if (module_)
            dlclose(module_);
        vantor::test::CivilSessionTest::TearDown();
    }
    template <class F>
    F Export(const char* symbol)
    {
        // A missing symbol is recorded as a failure but still returned as null, so callers must
        // check the pointer before calling it.
        void* address = dlsym(module_, symbol);
        EXPECT_NE(address, nullptr) << symbol;
        return reinterpret_cast<F>(address);
    }
    AcDbHandle AddLine(AcGePoint3d a, AcGePoint3d b)
    {
        auto* line = new AcDbLine(a, b);
        AcDbObjectId id;
        EXPECT_EQ(AppendToModelSpace(acdbHostApplicationServices()->workingDatabase(), line, id), Acad::eOk);
        // The line has to be closed before other code can open it; the handle still finds it
        // afterwards.
        line->close();
        return id.handle();
    }

    void* module_ = nullptr;
};

TEST_F(TractrixExports, EveryClassAndMemberIsExported)
{
    // Itanium-mangled names spell out the parameter types, so changing a signature breaks the
    // lookup just as removing the member does. C1 marks the complete-object constructor, D0 the
    // deleting destructor and _ZTV the vtable.
    for (const char* symbol :
         {"_ZN16keluaZaokrozitevC1Ev", "_ZN17keluaZaokrozitev1C1Ei", "_ZN17keluaZaokrozitev2C1Ei",
          "_ZN17keluaZaokrozitev3C1Ei", "_ZN16keluaZaokrozitevD0Ev", "_ZN16keluaZaokrozitev10InitializeEv",
          "_ZN16keluaZaokrozitev12GetPolylineVE12AcDbObjectIdPd", "_ZN16keluaZaokrozitev12GetPolylineIE12AcDbObjectIdPd",
          "_ZN16keluaZaokrozitev12SetPolylineVE10AcDbHandlePd", "_ZN16keluaZaokrozitev12SetPolylineIE10AcDbHandlePd",
          "_ZN16keluaZaokrozitev12SetPolylineVEP10AcDbEntity11AcGePoint3d",
          "_ZN16keluaZaokrozitev12SetPolylineIEP10AcDbEntity11AcGePoint3d",
          "_ZN16keluaZaokrozitev14GetOrientationEi", "_ZN16keluaZaokrozitev20GetOrientationPointsEi",
          "_ZN16keluaZaokrozitev10createPolyERP12AcDbPolyline",
          "_ZN16keluaZaokrozitev18getPolylineSegmentEddP12AcDbPolylineRS1_",
          "_ZN17keluaZaokrozitev213FindSolution1Ei", "_ZTV17keluaZaokrozitev3"})
        EXPECT_NE(dlsym(module_, symbol), nullptr) << symbol;
}

TEST_F(TractrixExports, TwoArcRoundingSolvedThroughTheExports)
{
    using Construct = void (*)(void*, int);
    using TakeEdge = int (*)(keluaZaokrozitev*, AcDbHandle, double*);
    const auto construct = Export<Construct>("_ZN17keluaZaokrozitev2C1Ei");
    // The exported members are called as plain functions with the object as explicit first
    // argument, matching how the ABI passes this.
    const auto setV = Export<TakeEdge>("_ZN16keluaZaokrozitev12SetPolylineVE10AcDbHandlePd");
    const auto setI = Export<TakeEdge>("_ZN16keluaZaokrozitev12SetPolylineIE10AcDbHandlePd");
    ASSERT_TRUE(construct && setV && setI);

    const AcDbHandle input = AddLine(AcGePoint3d(-100, 0, 0), AcGePoint3d(0, 0, 0));
    const AcDbHandle output = AddLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 100, 0));
    // Raw storage lets the module's own constructor build the object; it comes from ::operator new
    // so that the final delete can release it.
    void* storage = ::operator new(sizeof(keluaZaokrozitev2));
    construct(storage, 1);
    keluaZaokrozitev* rounding = static_cast<keluaZaokrozitev2*>(storage);

    // The two virtual operations come first, then the destructor.
    void* const* slots = *reinterpret_cast<void* const* const*>(rounding);
    // The vtable pointer addresses the first virtual function, so indexing starts at 0. The
    // destructor takes two slots: D1 destroys, D0 also frees.
    EXPECT_EQ(slots[0], dlsym(module_, "_ZN17keluaZaokrozitev212FindSolutionEi"));
    EXPECT_EQ(slots[1], dlsym(module_, "_ZN17keluaZaokrozitev27StopnjaEv"));
    EXPECT_EQ(slots[2], dlsym(module_, "_ZN17keluaZaokrozitev2D1Ev"));
    EXPECT_EQ(slots[3], dlsym(module_, "_ZN17keluaZaokrozitev2D0Ev"));

    EXPECT_EQ(rounding->Stopnja(), 2);
    double near[3] = {-50, 0, 0};
    double far[3] = {0, 50, 0};
    EXPECT_EQ(setV(rounding, input, near), 0);
    EXPECT_EQ(setI(rounding, output, far), 0);
    ASSERT_EQ(rounding->FindSolution(1), 0);
    // The edges meet at a right angle, and the two arcs share it: 30 + 60 = 90 degrees.
    EXPECT_NEAR(rounding->m_angles[0], std::numbers::pi / 6, 1e-7);
    EXPECT_NEAR(rounding->m_angles[1], std::numbers::pi / 3, 1e-7);
    // One point lies 20 from the first centre and 12 from the second, so the arcs join there.
    EXPECT_NEAR(rounding->m_centers[0].distanceTo(rounding->m_points[1]), 20, 1e-6);
    EXPECT_NEAR(rounding->m_centers[1].distanceTo(rounding->m_points[1]), 12, 1e-9);
    EXPECT_EQ(rounding->m_inputDir, -1);
    EXPECT_EQ(rounding->m_outputDir, 1);
    // This must come before TearDown unloads the module, which holds the destructor's code.
    delete rounding;
}

}  // namespace
