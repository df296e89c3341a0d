/*
 * Runs the create command inside the test process and reads back what it stored. CreateBetween
 * queues the dialog answers and the picks, calls CmdTractrix, and has MainOf find the rounding by
 * the input edge's handle in its extended data. The returned handle is what Handles, Reals, Text,
 * Has and Exists then work from, each resolving it afresh through IdOf. Create needs TwoLines
 * called first, while CreateBetween takes any two edges.
 */
#pragma once
// A drawing in which the commands run as a user runs them: the plug-in's
// resources current, its reactor classes registered and armed, the sheet
// answered by the dialog driver and the picks by the command line.

#include <functional>
#include <string>
#include <vector>

#include "KeluaXdata.h"
#include "KeluaXrecord.h"
#include "acad/dbsortents.h"
#include "rounding_reactors.h"
#include "rounding_test_support.h"
#include "rounding_xdata.h"
#include "tractrix_commands.h"
#include "tractrix_frame.h"
#include "win/ui/driver.h"

namespace tractrix_test {

inline vantor::win::ui::DialogDriver& Driver() { return vantor::win::ui::DialogDriver::Instance(); }

inline std::wstring HandleText(const AcDbHandle& handle)
{
    // Sixteen hex digits of a 64-bit handle and the terminator.
    wchar_t text[17] = {};
    handle.getIntoAsciiBuffer(text, 17);
    return text;
}

inline std::wstring HandleText(AcDbObjectId id) { return HandleText(id.handle()); }

class CommandTest : public RoundingTest {
protected:
    void SetUp() override
    {
        RoundingTest::SetUp();
        Driver().Reset();
        AfxSetResourceHandle(TractrixResourceHandle());
        keluaZaokrozitevReaktor::rxInit();
        C3D_BRIXTractrixReactor::rxInit();
        SetTractrixReactorsEnabled(1);
        db()->setUseri1(500);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the reactors are switched off while their classes are still
        // registered.
        SetTractrixReactorsEnabled(0);
        C3D_BRIXTractrixReactor::rxUninit();
        keluaZaokrozitevReaktor::rxUninit();
        Driver().Reset();
        RoundingTest::TearDown();
    }

    static std::string Problems()
    {
        std::string all;
        for (const std::string& p : Driver().Problems())
            all += p + "\n";
        return all;
    }

    // Two perpendicular lines meeting at the origin: in along +x, out along +y.
    void TwoLines()
    {
        input_ = AddLine(Pt(-100, 0), Pt(0, 0));
        output_ = AddLine(Pt(0, 0), Pt(0, 100));
    }

    // The create command on the two lines: the sheet's answers before the
    // picks (page, draw-as, hatch), then both pick buttons, then extra
    // answers and OK.
    AcDbHandle Create(const std::string& before, const std::string& after = "")
    {
        // The picks are the midpoints of the edges drawn by TwoLines.
        return CreateBetween(input_, L"-50,0", output_, L"0,50", before, after);
    }
    AcDbHandle CreateBetween(AcDbObjectId in, const std::wstring& pickIn, AcDbObjectId out,
                             const std::wstring& pickOut, const std::string& before, const std::string& after = "")
    {
        // Each pick button ends one dialog section, so the sheet is answered in three parts. The
        // before and after texts are joined in as they stand, so each answer in them must end with
        // its own line break.
        Driver().QueueScript("[dialog *]\n" + before + "click 201\n[dialog *]\nclick 261\n[dialog *]\n" + after +
                             "ok\n");
        vantor::host::setInput({L"#" + HandleText(in) + L" " + pickIn, L"#" + HandleText(out) + L" " + pickOut});
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(CmdTractrix(), 0);
        EXPECT_EQ(Problems(), "");
        return MainOf(in);
    }

    // The rounding main element found from an edge's stored data.
    AcDbHandle MainOf(AcDbObjectId edge) const
    {
        // The search covers the whole drawing by extended data names; the loop then compares
        // handles.
        resbuf* filter = acutBuildList(-3, 1001, kElemType, 1001, kInputElem, 1001, kOutputElem, 0);
        ads_name set;
        AcDbHandle found;
        if (acedSSGet(L"X", nullptr, nullptr, filter, set) == RTNORM) {
            Adesk::Int32 length = 0;
            acedSSLength(set, &length);
            for (Adesk::Int32 i = 0; i < length; ++i) {
                ads_name name;
                AcDbObjectId id;
                acedSSName(set, i, name);
                acdbGetObjectId(id, name);
                KeluaXdata data(id, AcDb::kForRead);
                AcDbHandle in;
                // Only the first stored input handle is compared, so pass the input edge. If
                // several roundings start from it, the last in the set wins; without a match the
                // handle stays null.
                if (data.GetValue(kInputElem, &in, 0) && in == edge.handle())
                    found = id.handle();
            }
            acedSSFree(set);
        }
        acutRelRb(filter);
        return found;
    }

    AcDbObjectId IdOf(const AcDbHandle& handle) const
    {
        // An unknown handle leaves the id null, since false forbids creating an entry for it.
        AcDbObjectId id;
        db()->getAcDbObjectId(id, false, handle);
        return id;
    }

    std::vector<AcDbHandle> Handles(const AcDbHandle& main, const wchar_t* key) const
    {
        std::vector<AcDbHandle> out;
        KeluaXdata data(IdOf(main), AcDb::kForRead);
        AcDbHandle h;
        // The index counts up until GetValue finds nothing: with two stored handles, 0 and 1 are
        // read and 2 ends the loop. A missing key gives an empty vector.
        for (int i = 0; data.GetValue(key, &h, i); ++i)
            out.push_back(h);
        return out;
    }

    std::vector<double> Reals(const AcDbHandle& main, const wchar_t* key) const
    {
        std::vector<double> out;
        KeluaXdata data(IdOf(main), AcDb::kForRead);
        double v = 0.0;
        for (int i = 0; data.GetValue(key, &v, i); ++i)
            out.push_back(v);
        return out;
    }

    CString Text(const AcDbHandle& entity, const wchar_t* key) const
    {
        KeluaXdata data(IdOf(entity), AcDb::kForRead);
        CString text;
        // The result is dropped, so a missing key is not reported here; Has tells whether one is
        // there.
        data.GetValue(key, &text, 0);
        return text;
    }

    bool Has(const AcDbHandle& entity, const wchar_t* key) const
    {
        KeluaXdata data(IdOf(entity), AcDb::kForRead);
        return data.HasValue(key);
    }

    bool Exists(const AcDbHandle& handle) const
    {
        const AcDbObjectId id = IdOf(handle);
        // An erased object keeps its id, so a non-null id alone does not prove that the entity is
        // still in the drawing.
        return !id.isNull() && !id.isErased();
    }

    AcDbObjectId input_, output_;
};

}  // namespace tractrix_test
