// The rounding commands as a user runs them in vantor: a drawing with a
// line, a polyline and an alignment as edges, the sheet answered and the
// edges picked by the script; the saved drawing holds the rounding.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include <unistd.h>

#include "acad/acdocman.h"
#include "acad/dbcircle.h"
#include "acad/dbsortents.h"
#include "drawing_helpers.h"
#include "dxf_filing.h"
#include "rounding_command_fixture.h"
#include "run_vantor.h"
#include "shifted_runs.h"
#include "TR_Geolib.h"

namespace {

using namespace tractrix_test;

// Each wide character is cut down to one char, so the text must be plain ASCII, as the hexadecimal
// handles written into the scripts are.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The steps of a test are chained through files: each Run loads one drawing, plays a script and
// leaves the saved result open here for the checks. Entities are therefore carried from step to
// step by handle, which the file keeps, and not by object id, which belongs to one open database.
class ScriptedRoundings : public CommandTest {
protected:
    // The files of one run: the audit runs the same test beside this one.
    static std::filesystem::path Dir()
    {
        const auto dir = vantor::test::outputDir() / ("scripted_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }
    static std::string File(const std::string& name) { return (Dir() / name).string(); }

    // vantor on the drawing with the script; the saved drawing is open after.
    void Run(const std::string& from, const std::string& to, const std::string& script)
    {
        // The support path points at the plug-in's source folder, where its message file lies.
        // ARXLOAD comes ahead of the script so that the commands exist when the script calls them.
        const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
            "--open " + from + " --save " + to + " --support " + VANTOR_SOURCE_DIR + "/ARX/Tractrix",
            "ARXLOAD Tractrix\n" + script, Dir());
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        // A run can end with status 0 and still have reported trouble with the scripted dialog, so
        // the output is searched as well.
        ASSERT_EQ(outcome.out.find("dialog driver"), std::string::npos) << outcome.out;
        ASSERT_NE(vantor::host::openDrawing(to), nullptr);
    }
    // The handle is resolved anew on each call, because the drawing it is looked up in changes
    // with every Run.
    AcDbHandle MainOfHandle(const AcDbHandle& edge) { return MainOf(IdOf(edge)); }
};

TEST_F(ScriptedRoundings, CreateEditAndDeleteOnASampleDrawing)
{
    const AcDbObjectId line = AddLine(Pt(-100, 0), Pt(0, 0));
    const AcDbObjectId polyline = AddPolyline({{0, -20, 0}, {0, 100, 0}});
    // The road runs up x = 50 from y = -100 to y = 50 and stops short of the line at y = 100, so
    // their corner (50, 100) lies on its extension.
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(150)}, 50, -100, kPi / 2);
    const AcDbObjectId far = AddLine(Pt(0, 100), Pt(200, 100));
    const AcDbHandle lineH = line.handle(), polyH = polyline.handle(), roadH = road.handle(), farH = far.handle();
    db()->setUseri1(500);
    const std::string start = File("scripted_start.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), start));

    // Two arcs between the line and the polyline, hatched.
    const std::string created = File("scripted_created.dxf");
    // Each pick button (201 for the first edge, 261 for the second) leaves the dialog for a pick
    // in the drawing, given as a handle and a point. The dialog then comes back, which is why the
    // script opens a [dialog *] block again after each pick.
    Run(start, created,
        "C3D_TRACTRIX\n[dialog *]\ntab 1\nselect 273 Polylinie\ncheck 233 1\nclick 201\n#" +
            Narrow(HandleText(lineH)) + " -50,0\n[dialog *]\nclick 261\n#" + Narrow(HandleText(polyH)) +
            " 0,50\n[dialog *]\nok\n");
    const AcDbHandle main = MainOfHandle(lineH);
    ASSERT_FALSE(main.isNull());
    std::vector<AcDbHandle> subs = Handles(main, kSubElem);
    // Two arcs give 2 geometries, 2 centre marks, 3 tangent marks (both ends and the joint) and 2
    // labels; the hatch comes last as the tenth. The size is asserted because the lines below
    // index into the list.
    ASSERT_EQ(subs.size(), 10u);
    const std::vector<std::wstring> kinds = {L"GEOMETRY", L"GEOMETRY", L"MARK_C", L"MARK_C", L"MARK_T",
                                             L"MARK_T",   L"MARK_T",   L"LABEL",  L"LABEL"};
    // The order matters beyond this check: subs[4] is used below as the first tangent mark and
    // subs[7] as the first label.
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(Text(subs[i], kElemType), CString(L"TR;ROUND;") + kinds[i].c_str()) << i;
    AcDbCircle* mark = nullptr;
    ASSERT_EQ(acdbOpenObject(mark, IdOf(subs[4]), AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(mark->radius(), 0.025);
    mark->close();
    AcDbEntity* hatch = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(hatch, IdOf(subs.back()), AcDb::kForRead), Acad::eOk);
    // The table is found through the hatch, so the hatch is closed after the call and not before
    // it.
    AcDbSortentsTable* order = GetSortentsTable(hatch);
    hatch->close();
    ASSERT_NE(order, nullptr);
    AcDbObjectIdArray drawn;
    order->getFullDrawOrder(drawn);
    order->close();
    // The full draw order runs from bottom to top, so index 0 means that the hatch lies beneath
    // everything else.
    EXPECT_EQ(drawn[0], IdOf(subs.back()));

    // Edited by a label to three arcs 2 : 1 : 3 of R 12; the handle stays.
    const std::string edited = File("scripted_edited.dxf");
    Run(created, edited,
        "C3D_TRACTRIXEDIT\n#" + Narrow(HandleText(subs[7])) +
            "\n[dialog *]\ntab 2\nset 207 2\nset 208 1\nset 209 3\nset 205 12\nok\n");
    EXPECT_TRUE(Exists(main));
    // The ratios multiply the R of 12: 2 * 12 = 24, 1 * 12 = 12 and 3 * 12 = 36.
    EXPECT_EQ(Reals(main, kRadius), (std::vector<double>{24.0, 12.0, 36.0}));

    // To an alignment and back, then the hatch off.
    const std::string aligned = File("scripted_aligned.dxf");
    Run(edited, aligned,
        "C3D_TRACTRIXEDIT\n#" + Narrow(HandleText(main)) + "\n[dialog *]\nselect 273 Achse\nset 228 Bord\nok\n");
    // The rounding is looked up from the line again, so the test does not depend on the old handle
    // outliving the change of kind.
    const AcDbHandle alignment = MainOfHandle(lineH);
    EXPECT_EQ(Text(alignment, kC3dAlignment), L"Bord");
    const std::string back = File("scripted_back.dxf");
    Run(aligned, back,
        "C3D_TRACTRIXEDIT\n#" + Narrow(HandleText(alignment)) +
            "\n[dialog *]\nselect 273 Polylinie\ncheck 233 0\nok\n");
    const AcDbHandle again = MainOfHandle(lineH);
    // By the same pattern three arcs give 3 geometries, 3 centre marks, 4 tangent marks and 3
    // labels, 13 in all; a hatch left behind would make it 14.
    EXPECT_EQ(Handles(again, kSubElem).size(), 13u);
    // Switching the hatch off must also remove its stored settings, not just the hatch entity.
    for (const wchar_t* key : {kHatchCheck, kHatchColor, kHatchLayer})
        EXPECT_FALSE(Has(again, key)) << key;

    // A one-arc rounding on the alignment, deleted again by a mark.
    const std::string second = File("scripted_second.dxf");
    Run(back, second,
        "C3D_TRACTRIX\n[dialog *]\ntab 0\nselect 273 Polylinie\nclick 201\n#" + Narrow(HandleText(roadH)) +
            " 50,0\n[dialog *]\nclick 261\n#" + Narrow(HandleText(farH)) + " 100,100\n[dialog *]\nok\n");
    const AcDbHandle onRoad = MainOfHandle(roadH);
    ASSERT_FALSE(onRoad.isNull());
    const char* target = vantor::test::outsideReaderTarget();
    // If an outside reader's target is set, the drawing is saved there instead of in the run's
    // folder, and the last step reads it from the same place.
    const std::string saved = target ? target : File("scripted_roundings.dxf");
    // With one arc the parts begin with one geometry and one centre mark, so index 2 is the first
    // tangent mark.
    Run(second, saved, "C3D_TRACTRIXDELETE\n#" + Narrow(HandleText(Handles(onRoad, kSubElem)[2])) + "\n");
    EXPECT_FALSE(Exists(onRoad));
    EXPECT_TRUE(Exists(roadH));

    // The saved drawing reloaded: a second edit works.
    const std::string last = File("scripted_last.dxf");
    Run(saved, last, "C3D_TRACTRIXEDIT\n#" + Narrow(HandleText(again)) + "\n[dialog *]\ntab 0\nset 205 6\nok\n");
    EXPECT_EQ(Reals(again, kRadius), std::vector<double>{6.0});
}

// Two axes made with CIVALIGN, rounded by two arcs where they cross at 23
// degrees and by three (whose outer arcs turn 36 degrees) at 60 degrees,
// through the commands: at national-grid coordinates the saved rounding is
// the one made at (1000, 2000), shifted.
TEST_F(ScriptedRoundings, TwoAndThreeArcsBetweenAxesAtSurveyCoordinates)
{
    // Six fixed decimals keep an eight-digit easting whole, where default stream formatting would
    // round it to six significant digits.
    auto xy = [](double x, double y) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f,%.6f", x, y);
        return std::string(text);
    };
    // Counts across all shifts and both cases, so that no run overwrites the files of another.
    int run = 0;
    // Three arcs need more than the 36 degrees of the outer two: 60 leaves 24 for the middle arc,
    // while 23 would leave nothing.
    for (const auto& [arcs, degrees] : {std::pair{2, 23}, std::pair{3, 60}}) {
        const double turn = degrees * kPi / 180.0, c = std::cos(turn), n = std::sin(turn);
        vantor::test::ExpectSameWhenShifted(std::to_string(arcs) + " arcs between two axes", [&](const AcGeVector3d& s) {
            vantor::test::ShiftedResult result;
            const double x = 1000 + s.x, y = 2000 + s.y;
            const std::string tag = "axes_" + std::to_string(++run);
            const std::string axes = File(tag + ".dxf");
            // The second axis starts 60 before the crossing, measured along its own direction, so
            // it meets the first at (x - 20, y). That is 130 along the first axis, still on its
            // 150 long straight and 20 before the arc begins.
            const vantor::test::Outcome made = vantor::test::runVantorWithScript(
                "--save " + axes,
                "CIVALIGN\nAchse\n\n" + xy(x - 150, y) + "\n0\n\nL 150, A 600 80\nCIVALIGN\nZufahrt\n\n" +
                    xy(x - 60 * c - 20, y - 60 * n) + "\n" + std::to_string(degrees) + "\n\nL 200\n",
                Dir());
            EXPECT_EQ(made.status, 0) << made.out;
            std::vector<std::string> handles;
            // The handles are read from the program's output in the order of printing, so
            // handles[0] is Achse and handles[1] is Zufahrt.
            const std::regex printed("#([0-9A-F]+):");
            for (auto it = std::sregex_iterator(made.out.begin(), made.out.end(), printed); it != std::sregex_iterator();
                 ++it)
                handles.push_back((*it)[1]);
            EXPECT_EQ(handles.size(), 2u) << made.out;
            // The lambda returns a value, so ASSERT_EQ, which returns nothing, cannot be used
            // here. The code -1 keeps a failed setup apart from 1, a rounding that was not drawn.
            if (handles.size() != 2u) {
                result.code = -1;
                return result;
            }
            const std::string rounded = File(tag + "_rounded.dxf");
            // The tab index is one less than the number of arcs. The picks lie 60 before the
            // crossing on the first axis and 50 past it on the second, which selects the corner to
            // be rounded.
            Run(axes, rounded,
                "C3D_TRACTRIX\n[dialog *]\ntab " + std::to_string(arcs - 1) + "\nselect 273 Polylinie\nclick 201\n#" +
                    handles[0] + " " + xy(x - 80, y) + "\n[dialog *]\nclick 261\n#" + handles[1] + " " +
                    xy(x + 50 * c - 20, y + 50 * n) + "\n[dialog *]\nok\n");
            const AcDbHandle axis(handles[0].c_str());
            const AcDbHandle main = MainOfHandle(axis);
            EXPECT_FALSE(main.isNull()) << "no rounding drawn";
            result.code = main.isNull() ? 1 : 0;
            if (main.isNull())
                return result;
            AcDbEntity* drawn = nullptr;
            EXPECT_EQ(acdbOpenAcDbEntity(drawn, IdOf(main), AcDb::kForRead), Acad::eOk);
            AcDbPolyline* flat = nullptr;
            if (drawn) {
                EXPECT_EQ(TR_CreatePoly(drawn, &flat), 0);
                drawn->close();
            }
            // The polyline made by TR_CreatePoly is not in the database, so it is deleted here;
            // flat starts as null, so the owner is simply empty if none was made.
            std::unique_ptr<AcDbPolyline> owned(flat);
            if (owned)
                result.add(*owned);
            result.radii = Reals(main, kRadius);
            result.counts.push_back(static_cast<int>(Handles(main, kSubElem).size()));
            return result;
        });
    }
}

}  // namespace
