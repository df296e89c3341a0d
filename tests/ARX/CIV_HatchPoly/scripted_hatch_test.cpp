// Slope hatching as a user runs it: vantor opens the sample road with its
// embankment, scripts answer the settings dialog and the picks, and the
// saved drawing holds the hatchings, their records and the notifier.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "acad/dbsortents.h"
#include "drawing_helpers.h"
#include "dxf_filing.h"
#include "plugin_fixture.h"
#include "run_vantor.h"

using namespace hatch_plugin_test;

namespace {

// Edges of the embankment in the sample drawing.
constexpr const wchar_t* kUpper = L"24";
// The lower edge consists of two entities, a line and an arc. They are picked together and stored
// as "25;26".
constexpr const wchar_t* kLowerLine = L"25";
constexpr const wchar_t* kLowerArc = L"26";
constexpr const wchar_t* kSouthUpper = L"27";
constexpr const wchar_t* kSouthLower = L"28";

// Runs make_sample to write the drawing afresh at the output path. The check is an EXPECT because
// gtest's ASSERT cannot be used in a function that returns a value; the path is returned even if
// the command failed.
std::string SampleDrawing()
{
    const std::string path = vantor::test::outputPath("sample_road_hatch.dxf");
    const std::string command = std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                                "/samples/make_sample/sample_road.txt " + path;
    EXPECT_EQ(std::system(command.c_str()), 0);
    return path;
}

// The leading blank lets the option be appended straight to the drawing's path on the command
// line.
std::string Support() { return std::string(" --support ") + VANTOR_SOURCE_DIR + "/ARX/CIV_HatchPoly"; }

// Narrows character by character, which is enough for the handles it is used on, as they are
// hexadecimal digits.
std::string Narrow(const CString& text) { return std::string(text.GetString(), text.GetString() + text.GetLength()); }

class ScriptedHatch : public PluginTest {
protected:
    using Keys = std::map<std::wstring, std::wstring>;
    // Every text key of every record and the notifier's counter.
    static std::map<int, Keys> RecordTexts()
    {
        std::map<int, Keys> out;
        for (int n : Records()) {
            KeluaXrecord record(RecordName(kHatchName, n), AcDb::kForRead);
            CStringArray keys;
            record.GetKeys(&keys);
            for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
                CString text;
                int number = 0;
                // The kind of a value is found by trying: text under code 1, then a number under
                // code 90. What is neither gets a fixed text, so for points the later comparison
                // covers the key but not the coordinates.
                if (record.Get(keys[i], 1, &text, 0))
                    out[n][keys[i].GetString()] = text.GetString();
                else if (record.Get(keys[i], 90, &number, 0))
                    out[n][keys[i].GetString()] = std::to_wstring(number);
                else
                    out[n][keys[i].GetString()] = L"(points)";
            }
        }
        return out;
    }
};

TEST_F(ScriptedHatch, CreateEditAndDeleteOnTheSampleEmbankment)
{
    const std::string first = vantor::test::outputPath("sample_hatch_first.dxf");
    // The script builds three hatchings. The first lies between edge 24 and edges 25 and 26, with
    // a solid switched on by box 212; the second uses four picked points; the third is a cut
    // between 27 and 28. Picking leaves the dialog, so "[dialog 200]" is answered again after each
    // pick. The third has to click 230 to get back to edges, as the build before it used points.
    const vantor::test::Outcome created = vantor::test::runVantorWithScript(
        "--open " + SampleDrawing() + Support() + " --save " + first,
        "ARXLOAD CIV_HatchPoly\n"
        "CIV_HATCHPOLY\n"
        "[dialog 200]\n"
        "click 241\n"
        "#24\n"
        "[dialog 200]\n"
        "click 242\n"
        "#25 #26\n"
        "[dialog 200]\n"
        "check 212 1\n"
        "click 1\n"
        "CIV_HATCHPOLY\n"
        "[dialog 200]\n"
        "click 231\n"
        "click 243\n"
        "3446250,5540900\n"
        "3446300,5540900\n"
        "3446300,5540880\n"
        "3446250,5540880\n"
        "[dialog 200]\n"
        "click 1\n"
        "CIV_HATCHPOLY\n"
        "[dialog 200]\n"
        "click 230\n"
        "click 221\n"
        "click 241\n"
        "#27\n"
        "[dialog 200]\n"
        "click 242\n"
        "#28\n"
        "[dialog 200]\n"
        "click 1\n");
    ASSERT_EQ(created.status, 0) << created.out;

    ASSERT_NE(vantor::host::openDrawing(first), nullptr);
    ASSERT_EQ(Records(), (std::vector<int>{1, 2, 3}));
    // The second record has one key more than the first because it stores its points.
    EXPECT_EQ(KeyCount(RecordName(kHatchName, 1)), 16);
    EXPECT_EQ(KeyCount(RecordName(kHatchName, 2)), 17);
    // The last build was one between edges; the points of the four-point
    // build before it stay in the last-used record.
    EXPECT_EQ(KeyCount(LastUsedName(kHatchName)), 16);
    EXPECT_EQ(Text(1, hatch_key::kEdgesDown), L"25;26");
    EXPECT_EQ(Text(3, hatch_key::kHatchType), L"CUT");
    EXPECT_EQ(Text(3, hatch_key::kLayer), L"BOESCHUNG_ABTRAG");
    // Lines first, the solid last and at the back of the draw order.
    const std::vector<CString> drawn = Split(Text(1, hatch_key::kHandles));
    ASSERT_GT(drawn.size(), 2u);
    AcDbEntity* solid = nullptr;
    ASSERT_EQ(acdbOpenObject(solid, ObjectOfHandle(drawn.back()), AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(solid->isA()->name(), L"AcDbHatch");
    // The table is reached through an entity, so the solid stays open until this call has
    // returned.
    AcDbSortentsTable* order = GetSortentsTable(solid);
    solid->close();
    ASSERT_NE(order, nullptr);
    AcDbObjectIdArray ids;
    order->getFullDrawOrder(ids);
    order->close();
    AcDbObjectId lineId = ObjectOfHandle(drawn.front());
    // The full draw order runs from back to front, so the smaller index is the entity lying
    // further back.
    EXPECT_LT(ids.find(ObjectOfHandle(drawn.back())), ids.find(lineId));
    for (const wchar_t* edge : {kUpper, kLowerLine, kLowerArc, kSouthUpper, kSouthLower})
        EXPECT_TRUE(Watched(edge)) << std::wstring(edge);
    // These handles are copied out as texts before resetSession gives up the drawing; the next
    // script and the checks after it need them.
    const CString lineOfThird = Split(Text(3, hatch_key::kHandles)).front();
    const CString ofFirst = drawn.front();
    const std::vector<CString> third = Split(Text(3, hatch_key::kHandles));
    vantor::host::resetSession();

    const char* target = vantor::test::outsideReaderTarget();
    const std::string saved = target ? target : vantor::test::outputPath("sample_hatch.dxf");
    // The hatching to edit or delete is chosen by one of its drawn lines, not by an edge. The edit
    // dialog is confirmed without a change, so the third hatching is drawn anew with the settings
    // it had.
    const vantor::test::Outcome edited = vantor::test::runVantorWithScript(
        "--open " + first + Support() + " --save " + saved,
        "ARXLOAD CIV_HatchPoly\n"
        "CIV_HATCHPOLY_EDIT\n"
        "#" + Narrow(lineOfThird) + "\n"
        "[dialog 200]\n"
        "click 1\n"
        "CIV_HATCHPOLY_DELETE\n"
        "#" + Narrow(ofFirst) + "\n");
    ASSERT_EQ(edited.status, 0) << edited.out;

    std::wstring error;
    ASSERT_NE(vantor::host::openDrawing(saved, &error), nullptr) << std::string(error.begin(), error.end());
    // The edit files its new hatching while 1, 2 and 3 are still taken, so it gets number 4, and 3
    // goes. The delete then removes 1, which leaves 2 and 4.
    EXPECT_EQ(Records(), (std::vector<int>{2, 4}));
    EXPECT_EQ(Text(4, hatch_key::kEdgesUp), kSouthUpper);
    // Both old hatchings must have lost their drawn entities, while the edges they were built from
    // stay alive.
    EXPECT_EQ(LiveCount(third), 0);
    EXPECT_EQ(LiveCount(drawn), 0);
    for (const wchar_t* edge : {kUpper, kLowerLine, kLowerArc, kSouthUpper, kSouthLower})
        EXPECT_TRUE(Alive(edge)) << std::wstring(edge);
    for (int n : {2, 4}) {
        const std::vector<CString> handles = Split(Text(n, hatch_key::kHandles));
        ASSERT_FALSE(handles.empty());
        EXPECT_EQ(LiveCount(handles), int(handles.size())) << n;
    }

    // Saved once more and read back: the records and the notifier stay.
    const auto texts = RecordTexts();
    const int counter = NotifierCounter();
    EXPECT_GT(counter, 0);
    const std::string again = vantor::test::outputPath("sample_hatch_again.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), again));
    ASSERT_NE(vantor::host::openDrawing(again), nullptr);
    EXPECT_EQ(RecordTexts(), texts);
    EXPECT_EQ(NotifierCounter(), counter);
}

// Without the message text (a message file found first that lacks it) the
// default layer's text is "*10027*", which is no layer name: the record names
// layer 0, where the lines are.
TEST_F(ScriptedHatch, WithoutItsMessageTextTheRecordNamesTheLayerOfTheLines)
{
    const auto empty = std::filesystem::path(vantor::test::outputPath("no_hatch_messages"));
    std::filesystem::create_directories(empty);
    // Opening with trunc makes the file empty even if an earlier run left one there. The folder
    // then stands in for the plug-in's own on the support path, so the message file is found but
    // has no texts.
    std::ofstream(empty / "CIV_HATCHPOLY.txt", std::ios::trunc).close();
    const std::string saved = vantor::test::outputPath("sample_hatch_no_messages.dxf");
    const vantor::test::Outcome created = vantor::test::runVantorWithScript(
        "--open " + SampleDrawing() + " --support " + empty.string() + " --save " + saved,
        "ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY\n[dialog 200]\nclick 241\n#24\n[dialog 200]\nclick 242\n#25 #26\n"
        "[dialog 200]\nclick 1\n");
    ASSERT_EQ(created.status, 0) << created.out;
    ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
    ASSERT_EQ(Records(), std::vector<int>{1});
    EXPECT_EQ(Text(1, hatch_key::kLayer), L"0");
    const std::vector<CString> drawn = Split(Text(1, hatch_key::kHandles));
    ASSERT_FALSE(drawn.empty());
    // The record and the entities are checked against the same name: a record naming another layer
    // than the lines lie on would not describe what was drawn.
    for (const CString& handle : drawn) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, ObjectOfHandle(handle), AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(std::wstring(entity->layer()), L"0");
        entity->close();
    }
}

}  // namespace
