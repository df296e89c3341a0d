// Islands built the way a user builds them in vantor: a drop island through
// the pick buttons of page 1, a type-3 island placed by that drop island and
// a type-4 island with an arc side R 12, each edited afterwards; the island
// data survives every save.

#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "acad/acdocman.h"
#include "acad/dbline.h"
#include "acad/hostsession.h"
#include "civil/drawing_settings.h"
#include "dxf_filing.h"
#include "island_drawing.h"
#include "island_outline_checks.h"
#include "acad/dbpolyline.h"
#include "island_pick.h"
#include "island_record.h"
#include "islands_test_support.h"
#include "run_vantor.h"

namespace {

using namespace islands_test;

// Drives the island commands by scripts. A test draws lines into the working drawing and saves
// them, Run opens that file in vantor and saves the result elsewhere, and the test opens the
// result and reads it through Islands and Text. Between these steps entities are known by handle
// alone, since an object id or pointer belongs to one loaded drawing while a handle is filed with
// the entity.
class ScriptedIslandBuilds : public IslandDrawingTest {
protected:
    // Builds the line that answers one entity prompt: handle 2F with the point "0,-40" gives "#2F
    // 0,-40" and a line end. A handle is written in hexadecimal digits, so narrowing each
    // character to char loses nothing.
    static std::string Pick(const AcDbHandle& h, const char* point)
    {
        const CString text = HandleToString(h);
        std::string out = "#";
        for (int i = 0; i < text.GetLength(); ++i)
            out += static_cast<char>(text[i]);
        return out + " " + point + "\n";
    }

    // The main elements of the working drawing's islands by island type.
    std::map<int, AcDbHandle> Islands()
    {
        // Keyed by the stored type, which counts from 0: key 0 is a type-1 island, key 3 a type-4
        // island. Of two islands with the same type, the one met later in model space stays in the
        // map.
        std::map<int, AcDbHandle> found;
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead), Acad::eOk);
        // The table is needed only to find model space; the record opened from it stays open on
        // its own until the walk is over.
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            KeluaXdata xdata(id, AcDb::kForRead);
            int type = -1;
            // Road lines and other entities without a readable island type are passed over, so a
            // drawing without islands gives an empty map.
            if (xdata.IsValid() && xdata.GetValue(island_key::kType, &type, 0))
                found[type] = id.handle();
        }
        // newIterator hands the iterator to the caller, who deletes it; that happens while the
        // record it walks is still open.
        delete it;
        space->close();
        return found;
    }

    // Reads one stored field as text, so a test compares the exact characters filed and not a
    // rounded number. The handle is looked up afresh on each call, so the drawing to be read has
    // to be opened first.
    static CString Text(const AcDbHandle& main, const wchar_t* key)
    {
        KeluaXdata xdata(ObjectOfHandle(main), AcDb::kForRead);
        CString value;
        xdata.GetValue(key, &value, 0);
        return value;
    }

    // Every script starts by loading the module, because each run begins without the commands it
    // defines. The input and the saved result are separate files in these tests, which lets one
    // run's result serve as the next run's input.
    static vantor::test::Outcome Run(const std::string& open, const std::string& save, const std::string& script)
    {
        return vantor::test::runVantorWithScript(
            "--open " + open + " --support " + VANTOR_TEST_DIR + " --save " + save,
            "ARXLOAD CIV_Islands\n" + script);
    }
};

// Three runs in a chain: the first builds the drop island on the junction, the second adds types 3
// and 4 to that result, the third edits both. The handles taken before the first save are used up
// to the last run, so the test also requires that they survive filing.
TEST_F(ScriptedIslandBuilds, DropIslandThenTrianglesThroughTheDialog)
{
    AcDbObjectId settings;
    // The id is not used afterwards; the call is made for the drawing, which is to hold its
    // settings before it is saved and handed to vantor.
    ASSERT_EQ(vantor::civil::drawingSettingsId(db(), settings), Acad::eOk);
    // A square junction: side-road axis A, main-road edge B, the left-turn
    // lane edges C and D, the side road's lane edge AR.
    const AcDbHandle a = Add(new AcDbLine(AcGePoint3d(0, -250, 0), AcGePoint3d(0, 60, 0))).handle();
    // The scripts pick points lying on these lines: 0,-40 on A, 10,0 on B, -20,6 on C and 20,5 on
    // D. Whoever moves a line has to move its pick as well.
    const AcDbHandle b = Add(new AcDbLine(AcGePoint3d(-250, 0, 0), AcGePoint3d(250, 0, 0))).handle();
    const AcDbHandle c = Add(new AcDbLine(AcGePoint3d(-250, 6, 0), AcGePoint3d(250, 6, 0))).handle();
    const AcDbHandle d = Add(new AcDbLine(AcGePoint3d(250, 5, 0), AcGePoint3d(-250, 5, 0))).handle();
    // Not picked until the second run, but drawn now because that run works on a descendant of
    // this same file and finds the line by this handle.
    const AcDbHandle ar = Add(new AcDbLine(AcGePoint3d(-10, 50, 0), AcGePoint3d(-10, -250, 0))).handle();
    const std::string junction = vantor::test::outputPath("island_junction.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), junction));

    // The drop island through the pick buttons of page 1.
    const std::string first = vantor::test::outputPath("island_built_type1.dxf");
    // Each click on a pick button is followed by the entity answer, and then the dialog has to be
    // addressed again, hence the repeated dialog line before the next click or the final ok.
    vantor::test::Outcome outcome = Run(junction, first,
                                        "c3d_Islands\n"
                                        "[dialog 101]\n"
                                        "click 208\n" +
                                            Pick(a, "0,-40") +
                                            "[dialog 101]\n"
                                            "click 209\n" +
                                            Pick(b, "10,0") +
                                            "[dialog 101]\n"
                                            "click 210\n" +
                                            Pick(c, "-20,6") +
                                            "[dialog 101]\n"
                                            "click 225\n" +
                                            Pick(d, "20,5") +
                                            "[dialog 101]\n"
                                            "ok\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    // Looked at besides the status, so that a prompt the script left without an answer fails the
    // test by itself.
    EXPECT_EQ(outcome.out.find("unanswered"), std::string::npos) << outcome.out;
    ASSERT_NE(vantor::host::openDrawing(first), nullptr);
    std::map<int, AcDbHandle> islands = Islands();
    // Has to stand before islands[0]: indexing a map with an absent key would insert an empty
    // handle, and the next script would then pick nothing real.
    ASSERT_EQ(islands.count(0), 1u) << outcome.out;
    const AcDbHandle drop = islands[0];

    // Page 3 placed by the drop island, page 4 with an arc side.
    const std::string second = vantor::test::outputPath("island_built_types34.dxf");
    // Tabs count from 0, so tab 2 is page 3 and tab 3 is page 4. The first ok ends the type-3
    // command, and type 4 therefore starts with a new c3d_Islands. The type-3 island takes the
    // drop island itself as its first pick.
    outcome = Run(first, second,
                  "c3d_Islands\n"
                  "[dialog 101]\n"
                  "tab 2\n"
                  "click 304\n" +
                      Pick(drop, "0,-20") +
                      "[dialog 101]\n"
                      "click 305\n" +
                      Pick(ar, "-10,-40") +
                      "[dialog 101]\n"
                      "ok\n"
                      "c3d_Islands\n"
                      "[dialog 101]\n"
                      "tab 3\n"
                      "click 368\n" +
                      Pick(a, "0,-20") +
                      "[dialog 101]\n"
                      "click 369\n" +
                      Pick(b, "20,0") +
                      "[dialog 101]\n"
                      "set 336 12\n"
                      "set 389 6\n"
                      "ok\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("unanswered"), std::string::npos) << outcome.out;
    ASSERT_NE(vantor::host::openDrawing(second), nullptr);
    islands = Islands();
    ASSERT_EQ(islands.count(2), 1u) << outcome.out;
    ASSERT_EQ(islands.count(3), 1u) << outcome.out;
    const AcDbHandle type3 = islands[2], type4 = islands[3];
    {
        // The braces end the reader's life before the next run's result replaces the working
        // drawing.
        KeluaXdata xdata(ObjectOfHandle(type3), AcDb::kForRead);
        AcDbHandle reference;
        EXPECT_TRUE(xdata.GetValue(island_key::kHandleT, &reference, 0));
        // The type-3 island files the handle of the island it was placed by; comparing it with the
        // handle read from the first result shows that the link points to the same entity after
        // another save.
        EXPECT_EQ(reference, drop);
    }
    EXPECT_EQ(std::wstring(Text(type4, island_key::kRadiusSide)), L"12");

    // Each edited with a new value; the main elements stay.
    const char* target = vantor::test::outsideReaderTarget();
    // When a target path is given, the last drawing goes there instead of the test's own output;
    // the checks below read whichever file was written.
    const std::string third = target ? target : vantor::test::outputPath("island_built_edited.dxf");
    // Both picks give the point 0,0, so it is the handle that tells which island is edited.
    outcome = Run(second, third,
                  "c3d_Islands_Edit\n" + Pick(type3, "0,0") +
                      "[dialog 101]\n"
                      "set 258 30\n"
                      "ok\n"
                      "c3d_Islands_Edit\n" +
                      Pick(type4, "0,0") +
                      "[dialog 101]\n"
                      "set 402 0.8\n"
                      "ok\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("unanswered"), std::string::npos) << outcome.out;
    ASSERT_NE(vantor::host::openDrawing(third), nullptr);
    islands = Islands();
    // An edit has to keep the main element and its handle. If an island were gone, indexing would
    // yield an empty handle and the comparison would fail.
    EXPECT_EQ(islands[0], drop);
    EXPECT_EQ(islands[2], type3);
    EXPECT_EQ(islands[3], type4);
    EXPECT_EQ(std::wstring(Text(type3, island_key::kRadiusRA)), L"30");
    EXPECT_EQ(std::wstring(Text(type4, island_key::kRadiusRounding)), L"0.8");
    // The last edit changed only field 402, so the side radius typed in the second run must still
    // be there.
    EXPECT_EQ(std::wstring(Text(type4, island_key::kRadiusSide)), L"12");
}

// A drop island of type 2 at 55 degrees with a head radius of 1.2 m, built
// through page 2: the saved outline has the asked radii and tangent joins.
TEST_F(ScriptedIslandBuilds, AcuteType2IslandWithASmallHead)
{
    AcDbObjectId settings;
    ASSERT_EQ(vantor::civil::drawingSettingsId(db(), settings), Acad::eOk);
    const double angle = 55.0 * 3.14159265358979323846 / 180.0;
    const double cx = std::cos(angle), cy = std::sin(angle);
    // A passes through the origin at 55 degrees to B, from about (-143.4, -204.8) to (34.4, 49.1).
    const AcDbHandle a = Add(new AcDbLine(AcGePoint3d(-250 * cx, -250 * cy, 0), AcGePoint3d(60 * cx, 60 * cy, 0))).handle();
    const AcDbHandle b = Add(new AcDbLine(AcGePoint3d(-250, 0, 0), AcGePoint3d(250, 0, 0))).handle();
    const AcDbHandle c = Add(new AcDbLine(AcGePoint3d(-250, 6, 0), AcGePoint3d(250, 6, 0))).handle();
    const AcDbHandle d = Add(new AcDbLine(AcGePoint3d(250, 5, 0), AcGePoint3d(-250, 5, 0))).handle();
    const std::string junction = vantor::test::outputPath("island_acute_junction.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), junction));
    // A point on A, 40 units from the crossing: about (-22.94, -32.77). It is computed from the
    // same cosine and sine as the line, so it stays on A if the angle changes.
    const std::string pickA = std::to_string(-40 * cx) + "," + std::to_string(-40 * cy);

    const std::string built = vantor::test::outputPath("island_acute_type2.dxf");
    // Page 2 is chosen again with tab 1 after every pick, before the next button or field of that
    // page is used.
    const vantor::test::Outcome outcome = Run(junction, built,
                                              "c3d_Islands\n"
                                              "[dialog 101]\n"
                                              "tab 1\n"
                                              "click 241\n" +
                                                  Pick(a, pickA.c_str()) +
                                                  "[dialog 101]\n"
                                                  "tab 1\n"
                                                  "click 242\n" +
                                                  Pick(b, "10,0") +
                                                  "[dialog 101]\n"
                                                  "tab 1\n"
                                                  "click 243\n" +
                                                  Pick(c, "-20,6") +
                                                  "[dialog 101]\n"
                                                  "tab 1\n"
                                                  "click 244\n" +
                                                  Pick(d, "20,5") +
                                                  "[dialog 101]\n"
                                                  "tab 1\n"
                                                  "set 251 12.5\n"
                                                  "set 260 12.5\n"
                                                  "set 254 50\n"
                                                  "set 257 1.2\n"
                                                  "ok\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("unanswered"), std::string::npos) << outcome.out;
    ASSERT_NE(vantor::host::openDrawing(built), nullptr);
    std::map<int, AcDbHandle> islands = Islands();
    ASSERT_EQ(islands.count(1), 1u) << outcome.out;
    AcDbPolyline* outline = nullptr;
    ASSERT_EQ(acdbOpenObject(outline, ObjectOfHandle(islands[1]), AcDb::kForRead), Acad::eOk);
    // The outline as the builds give it: x, y and the bulge as z.
    AcGePoint3dArray points;
    // A bulge is the tangent of a quarter of the arc's angle and belongs to the edge that starts
    // at its vertex: 0 is a straight edge, 1 a half circle.
    for (const AcDbPolyline::Vertex& v : outline->vertexData())
        points.append(AcGePoint3d(v.x, v.y, v.bulge));
    // Read before close, after which the pointer must no longer be used.
    const bool closed = outline->isClosed();
    outline->close();
    // A closed polyline does not repeat its first vertex. Adding it gives the last edge an end
    // point, with bulge 0 because no further edge starts there.
    if (closed)
        points.append(AcGePoint3d(points[0].x, points[0].y, 0.0));
    // 12.5 and 1.2 are values the script typed; 0.75 is not typed anywhere in it.
    ExpectAskedOutline(points, {12.5, 0.75, 1.2}, "saved type-2 outline");
}

}  // namespace

namespace {

// The number fields of the island pages as a user fills them in vantor: a
// radius that is no number above 0 (or Ra on page 2 below 50) is refused
// when OK leaves it, naming the field and what was typed, and nothing is
// built; an offset of type 4 takes 0; a number taken is stored as typed.
// The square junction near the origin and at national-grid coordinates.
TEST_F(ScriptedIslandBuilds, NumberFieldsRefusedByNameOrBuiltAsTyped)
{
    // A case takes one of two forms: with a refusal text, key and stored are null and nothing may
    // be built; without one, key and stored name the field to read back and its exact text. Type 0
    // uses the picks of page 1, any other type those of page 4.
    struct Case {
        const char* what;
        int type;            // the island the page builds
        const char* lines;   // after the picks
        const char* refusal; // the box's text; null: built
        const wchar_t* key;  // the stored field
        const wchar_t* stored;
    };
    // One comma counts as the decimal sign, so "12,5" is stored as "12.5", while "12,5,0" is
    // refused. The negative M case first sets a valid R, which leaves M as the field to be
    // refused.
    const Case cases[] = {
        {"Rc a word", 0, "set 207 abc\n", "Rc \"abc\": Bitte eine Zahl größer als 0 eingeben.", nullptr, nullptr},
        {"Rd zero", 0, "set 206 0\n", "Rd \"0\": Bitte eine Zahl größer als 0 eingeben.", nullptr, nullptr},
        {"Rc two decimal commas", 0, "set 207 12,5,0\n", "Rc \"12,5,0\": Bitte eine Zahl größer als 0 eingeben.",
         nullptr, nullptr},
        {"Rc decimal comma", 0, "set 207 12,5\n", nullptr, island_key::kRc, L"12.5"},
        {"Rc taken", 0, "set 207 14.5\n", nullptr, island_key::kRc, L"14.5"},
        {"side radius a word", 3, "set 336 bogen\n", "R \"bogen\": Bitte eine Zahl größer als 0 eingeben. (höchstens 1e+09)", nullptr,
         nullptr},
        {"M negative", 3, "set 336 12\nset 389 -6\n", "M \"-6\": Bitte eine Zahl größer als 0 eingeben.", nullptr,
         nullptr},
        {"offset m1 zero", 3, "set 336 12\nset 389 6\nset 392 0\n", nullptr, island_key::kOffsetM1, L"0"},
    };
    for (const double shift : {0.0, 1.0}) {
        const double x0 = shift * 2500000.0, y0 = shift * 5600000.0;
        // The second pass would otherwise draw into the result opened by the last case of the
        // first pass.
        vantor::host::newDrawing();
        AcDbObjectId settings;
        ASSERT_EQ(vantor::civil::drawingSettingsId(db(), settings), Acad::eOk);
        const auto line = [&](double x1, double y1, double x2, double y2) {
            return Add(new AcDbLine(AcGePoint3d(x0 + x1, y0 + y1, 0), AcGePoint3d(x0 + x2, y0 + y2, 0))).handle();
        };
        const AcDbHandle a = line(0, -250, 0, 60), b = line(-250, 0, 250, 0);
        const AcDbHandle c = line(-250, 6, 250, 6), d = line(250, 5, -250, 5);
        const std::string junction = vantor::test::outputPath(shift > 0 ? "numbers_grid.dxf" : "numbers_origin.dxf");
        ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), junction));
        // std::to_string writes fixed notation with six decimals, so grid coordinates come out
        // without an exponent: at(10, 0) in the second pass gives "2500010.000000,5600000.000000".
        const auto at = [&](double x, double y) { return std::to_string(x0 + x) + "," + std::to_string(y0 + y); };
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.what << (shift > 0 ? " at national grid" : " near the origin"));
            // The temporary strings behind c_str() live until the end of the whole expression, and
            // Pick has copied their text by then.
            const std::string picks =
                k.type == 0 ? "click 208\n" + Pick(a, at(0, -40).c_str()) + "[dialog 101]\nclick 209\n" +
                                  Pick(b, at(10, 0).c_str()) + "[dialog 101]\nclick 210\n" +
                                  Pick(c, at(-20, 6).c_str()) + "[dialog 101]\nclick 225\n" +
                                  Pick(d, at(20, 5).c_str())
                            : "tab 3\nclick 368\n" + Pick(a, at(0, -20).c_str()) + "[dialog 101]\nclick 369\n" +
                                  Pick(b, at(20, 0).c_str());
            const std::string saved = vantor::test::outputPath("numbers_built.dxf");
            // The answer to the refusal box stands ahead of the dialog lines that provoke it.
            // After a refusal the dialog is still open, so cancel has to end it; when the number
            // is taken, ok does. Every case starts from the untouched junction, so no case sees
            // another's island.
            const vantor::test::Outcome outcome =
                Run(junction, saved,
                    "c3d_Islands\n[dialog 101]\n" + picks + (k.refusal ? "[message ok]\n" : "") + "[dialog 101]\n" +
                        k.lines + "ok\n" + (k.refusal ? "cancel\n" : ""));
            ASSERT_EQ(outcome.status, 0) << outcome.out;
            ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
            const std::map<int, AcDbHandle> islands = Islands();
            if (k.refusal != nullptr) {
                EXPECT_TRUE(vantor::test::has(outcome.out, k.refusal)) << outcome.out;
                // The run saves its drawing after a cancel too, so this reads a real file and
                // finds no island in it.
                EXPECT_TRUE(islands.empty()) << "nothing is built";
                // A refused case has no key to read back.
                continue;
            }
            ASSERT_EQ(islands.count(k.type), 1u) << outcome.out;
            EXPECT_EQ(std::wstring(Text(islands.at(k.type), k.key)), k.stored);
        }
    }
}

}  // namespace
