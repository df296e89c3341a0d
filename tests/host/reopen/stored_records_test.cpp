// The sample job's drawing with one stored value of a plug-in's record edited
// at a time in its DXF text, as another program, a hand edit or a damaged file
// leaves it, then the edit that rebuilds what follows it: the road's axis
// changed (lanes, widening, bus bay, kerb return), the slope edge moved (slope
// hatching) or the quantities run again (material definitions). Each value is
// read as meant where its use takes it, else named with its key and what is
// done; the drawing always saves and reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "acad/arx.h"
#include "family_scripts.h"
#include "run_vantor.h"
#include "sample_job.h"
#include "saved_drawing_lookups.h"

namespace fs = std::filesystem;
using namespace vantor::test;
using namespace vantor::test::reopen;

namespace {

const std::string kPlugins = "--load civ_lanes --load CIV_Widening --load Tractrix --load CIV_HatchPoly "
                             "--load CIV_VOLUME --load CIV_Islands ";

// The road's axis turned and its first curve tightened, as the next day's script does.
const std::string kChangeTheRoad =
    "CIVALIGN\nAchse 1\nYes\n\n31\n"
    "L 120, S 0 240 60, A 240 90, S 240 0 60, L 80, S 0 -300 50, A -300 70, S -300 0 50, L 100\n";
// The slope hatching's upper edge moved.
const std::string kMoveTheSlopeEdge = "MOVE\n#24\n0,0\n0.5,0.25\n";
// The quantities of the stored material definitions, as the sample job runs them.
const std::string kBillTheMaterials = "CIV_REB21003\n[dialog 123]\nselect 119 Nord\nselect 117 Achse 1\n"
                                      "select 118 Querprofile\nset 113 build/samples/edited.vol\n"
                                      "set 116 build/samples/edited.13d\nclick 1\n";
// The same with the terrain left out: the material of the formation alone is
// refused at OK, and the dialog cancelled.
const std::string kBillWithoutTheTerrain = "CIV_REB21003\n[message ok]\n[dialog 123]\nselect 119 Nord\n"
                                           "select 117 Achse 1\nselect 118 Querprofile\nclick 1\ncancel\n";
// The same with the terrain's role named in a message box as the dialog opens.
const std::string kBillWithAnUnknownRole = "CIV_REB21003\n[message ok]\n" + kBillWithoutTheTerrain.substr(13);

// A drawing as its groups (code, value), in file order.
struct Group {
    int code;
    std::string value;
};
using Groups = std::vector<Group>;

Groups groupsOf(const std::string& dxf)
{
    Groups groups;
    std::istringstream in(dxf);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        groups.push_back({std::stoi(code), value});
    }
    return groups;
}

std::string dxfOf(const Groups& groups)
{
    std::string out;
    char code[16];
    for (const Group& g : groups) {
        std::snprintf(code, sizeof code, "%3d\n", g.code);
        out += code + g.value + "\n";
    }
    return out;
}

// The index of the object whose handle is h; groups.size() when none.
size_t objectOf(const Groups& groups, const std::string& h)
{
    for (size_t i = 1; i < groups.size(); ++i)
        if (groups[i].code == 5 && groups[i].value == h && groups[i - 1].code == 0)
            return i - 1;
    return groups.size();
}

// The handle that the entry key of the object at `at` (a dictionary) names.
std::string entryOf(const Groups& groups, size_t at, const std::string& key)
{
    for (size_t i = at + 1; i + 1 < groups.size() && groups[i].code != 0; ++i)
        if (groups[i].code == 3 && groups[i].value == key)
            return groups[i + 1].value;
    return {};
}

// The index of the named objects' dictionary: the first object of the
// section.
size_t namedObjectsOf(const Groups& groups)
{
    size_t named = 0;
    while (named < groups.size() && !(groups[named].code == 0 && groups[named].value == "DICTIONARY"))
        ++named;
    return named;
}

// The index of the index-th item of the xrecord key of the named dictionary;
// groups.size() when there is no such xrecord.
size_t xrecordItemOf(const Groups& groups, const std::string& dictionary, const std::string& key, int index)
{
    const size_t dict = objectOf(groups, entryOf(groups, namedObjectsOf(groups), dictionary));
    EXPECT_LT(dict, groups.size()) << dictionary;
    if (dict >= groups.size())
        return groups.size();
    size_t at = objectOf(groups, entryOf(groups, dict, key));
    EXPECT_LT(at, groups.size()) << key;
    if (at >= groups.size())
        return groups.size();
    while (groups[at].code != 280)
        ++at;
    return at + 1 + size_t(index);
}

// The edit of one stored value.
using Edit = std::function<void(Groups&)>;

// The index-th item of the xrecord key of the named dictionary: its code and
// value replaced (a code of 0 keeps the code).
Edit xrecordItem(const std::string& dictionary, const std::string& key, int index, int code, const std::string& value)
{
    return [=](Groups& groups) {
        const size_t at = xrecordItemOf(groups, dictionary, key, index);
        ASSERT_LT(at, groups.size());
        ASSERT_NE(groups[at].code, 0) << key << " holds no item " << index;
        if (code != 0)
            groups[at].code = code;
        groups[at].value = value;
    };
}

// From the index-th item of the xrecord key of the named dictionary, count
// items taken out (all after it: -1).
Edit xrecordItemsErased(const std::string& dictionary, const std::string& key, int index, int count)
{
    return [=](Groups& groups) {
        const size_t at = xrecordItemOf(groups, dictionary, key, index);
        ASSERT_LT(at, groups.size());
        size_t end = at;
        while (groups[end].code != 0 && (count < 0 || end < at + size_t(count)))
            ++end;
        groups.erase(groups.begin() + long(at), groups.begin() + long(end));
    };
}

Edit lane(int index, const std::string& value)
{
    return xrecordItem("C3D_HALIGN_1F", "LANES", index, 0, value);
}

Edit recordText(const std::string& dictionary, const std::string& key, const std::string& value)
{
    return xrecordItem(dictionary, key, 0, 1, value);
}

// The groups [start, end) of each entity whose extended data carries the
// application mark (with the value marked, unless empty), in file order.
std::vector<std::pair<size_t, size_t>> entitiesCarrying(const Groups& groups, const std::string& mark,
                                                        const std::string& marked)
{
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t i = 0; i + 1 < groups.size(); ++i)
        if (groups[i].code == 1001 && groups[i].value == mark && (marked.empty() || groups[i + 1].value == marked)) {
            size_t start = i, end = i;
            while (groups[start].code != 0)
                --start;
            while (end < groups.size() && groups[end].code != 0)
                ++end;
            found.push_back({start, end});
        }
    return found;
}

// The value of key in the extended data of the one entity that carries the
// application mark (with the value marked, unless empty): code and value
// replaced (a code of 0 keeps the code).
Edit xdataItem(const std::string& mark, const std::string& key, int code, const std::string& value,
               const std::string& marked = "")
{
    return [=](Groups& groups) {
        int edited = 0;
        for (const auto& [start, end] : entitiesCarrying(groups, mark, marked)) {
            for (size_t k = start; k + 1 < end; ++k)
                if (groups[k].code == 1001 && groups[k].value == key) {
                    if (code != 0)
                        groups[k + 1].code = code;
                    groups[k + 1].value = value;
                    ++edited;
                    break;
                }
        }
        EXPECT_EQ(edited, 1) << "one element carries " << mark << " and " << key;
    };
}

Edit xdata(const std::string& mark, const std::string& key, const std::string& value)
{
    return xdataItem(mark, key, 0, value);
}

// A text where the key keeps a typed number.
Edit xdataText(const std::string& mark, const std::string& key, const std::string& value)
{
    return xdataItem(mark, key, 1000, value);
}

// The key removed from the extended data of the one entity that carries the
// application mark (with the value marked, unless empty).
Edit xdataRemoved(const std::string& mark, const std::string& key, const std::string& marked = "")
{
    return [=](Groups& groups) {
        int removed = 0;
        // From the last, so that a removal leaves the places before it as found.
        const auto found = entitiesCarrying(groups, mark, marked);
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            for (size_t k = it->first; k + 1 < it->second; ++k)
                if (groups[k].code == 1001 && groups[k].value == key) {
                    size_t end = k + 1;
                    while (groups[end].code != 0 && groups[end].code != 1001)
                        ++end;
                    groups.erase(groups.begin() + long(k), groups.begin() + long(end));
                    ++removed;
                    break;
                }
        }
        EXPECT_EQ(removed, 1) << "one element carries " << mark << " and " << key;
    };
}

// The entry key taken out of the named dictionary (its xrecord is left
// unowned, as another program's damage leaves it).
Edit recordRemoved(const std::string& dictionary, const std::string& key)
{
    return [=](Groups& groups) {
        size_t at = objectOf(groups, entryOf(groups, namedObjectsOf(groups), dictionary));
        ASSERT_LT(at, groups.size()) << dictionary;
        for (++at; groups[at].code != 0; ++at)
            if (groups[at].code == 3 && groups[at].value == key) {
                groups.erase(groups.begin() + long(at), groups.begin() + long(at) + 2);
                return;
            }
        FAIL() << dictionary << " holds no " << key;
    };
}

// The handle of the first entity that carries the application mark (with the
// value marked, unless empty).
std::string carrying(const Groups& groups, const std::string& mark, const std::string& marked = "")
{
    for (const auto& [start, end] : entitiesCarrying(groups, mark, marked))
        for (size_t k = start; k < end; ++k)
            if (groups[k].code == 5)
                return groups[k].value;
    return {};
}

// The keys of the extended data of the entity that carries the mark (each key
// an application of its own).
std::vector<std::string> xdataKeys(const Groups& groups, const std::string& mark, const std::string& marked = "")
{
    std::vector<std::string> keys;
    const auto found = entitiesCarrying(groups, mark, marked);
    if (!found.empty())
        for (size_t k = found.front().first + 1; k < found.front().second; ++k)
            if (groups[k].code == 1001)
                keys.push_back(groups[k].value);
    return keys;
}

// The entry keys of a dictionary of the named objects.
std::vector<std::string> recordKeys(const Groups& groups, const std::string& dictionary)
{
    std::vector<std::string> keys;
    for (size_t at = objectOf(groups, entryOf(groups, namedObjectsOf(groups), dictionary)) + 1; at < groups.size() && groups[at].code != 0;
         ++at)
        if (groups[at].code == 3)
            keys.push_back(groups[at].value);
    return keys;
}

// The entities of a saved drawing as drawn: each one's groups but its
// extended data, handle and links to other objects (a record written anew
// takes a handle before them), in file order.
std::vector<Groups> drawnEntities(const Groups& groups)
{
    std::vector<Groups> entities;
    bool inside = false;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        if (g.code == 2 && i > 0 && groups[i - 1].value == "SECTION")
            inside = g.value == "ENTITIES";
        if (!inside)
            continue;
        if (g.code == 0)
            entities.emplace_back();
        if (!entities.empty() && g.code < 1000 && g.code != 5 && !(g.code >= 330 && g.code < 370))
            entities.back().push_back(g);
    }
    return entities;
}

bool sameDrawn(const std::vector<Groups>& a, const std::vector<Groups>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        for (size_t k = 0; k < a[i].size(); ++k)
            if (a[i][k].code != b[i][k].code || a[i][k].value != b[i][k].value)
                return false;
    }
    return true;
}

struct Case {
    const char* what;
    Edit edit;
    const std::string& rebuild;
    const char* note;  // a part of the line that names the value; nullptr: read as meant, no note
};

// The sample job in a folder of the test's own (CTest runs the tests side by
// side); each case on an edited copy of its drawing.
class StoredRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = outputDir() / (std::string("stored_records_") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const Outcome job = runSampleJob(folder_);
        ASSERT_EQ(job.status, 0) << job.out;
        drawing_ = groupsOf(fileBytes(folder_ / "build/samples/sample_out.dxf"));
        ASSERT_FALSE(drawing_.empty());
    }

    // An edit on a copy of the job's drawing, then the rebuild in a session;
    // saved gets the drawing the session saved.
    Outcome session(const Edit& edit, const std::string& rebuild, Groups& saved)
    {
        const fs::path edited = folder_ / "edited.dxf";
        const fs::path savedFile = folder_ / "saved.dxf";
        fs::remove(savedFile);
        Groups groups = drawing_;
        edit(groups);
        if (::testing::Test::HasFatalFailure())
            return {};
        std::ofstream(edited, std::ios::binary) << dxfOf(groups);
        const fs::path script = folder_ / "rebuild.scr";
        std::ofstream(script, std::ios::binary) << rebuild;
        const Outcome r = runShellCommand("cd " + shellWord(folder_) + " && " + VANTOR_BINARY_DIR +
                                          "/bin/vantor --open " + shellWord(edited) + " --support samples/vantor " +
                                          kPlugins + "--save " + shellWord(savedFile) + " " + shellWord(script) + " 2>&1");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_FALSE(has(r.out, "not finite")) << r.out;
        AcDbDatabase back(false);
        EXPECT_EQ(back.dxfIn(savedFile.wstring().c_str()), Acad::eOk) << r.out;
        saved = groupsOf(fileBytes(savedFile));
        return r;
    }

    // The case's edit and rebuild: the value named, or read as meant.
    void run(const Case& c)
    {
        SCOPED_TRACE(c.what);
        Groups saved;
        const Outcome r = session(c.edit, c.rebuild, saved);
        if (c.note != nullptr)
            EXPECT_TRUE(has(r.out, c.note)) << r.out;
        else
            EXPECT_FALSE(has(r.out, "\": k")) << r.out;
    }

    // What the untouched drawing's rebuild draws.
    std::vector<Groups> untouched(const std::string& rebuild)
    {
        Groups saved;
        session([](Groups&) {}, rebuild, saved);
        return drawnEntities(saved);
    }

    // A stored handle set to what its record does not expect: named, and in
    // the saved drawing the objects named stay, and there are as many
    // entities of each kind as the untouched run leaves (nothing erased
    // beside the record's own, nothing built twice).
    // How many entities of each kind a drawing holds.
    static std::map<std::string, int> kindCounts(const std::vector<Groups>& entities)
    {
        std::map<std::string, int> kinds;
        for (const Groups& entity : entities)
            ++kinds[entity[0].value];
        return kinds;
    }

    void runHandle(const std::string& what, const Edit& edit, const std::string& rebuild, const std::string& note,
                   const std::vector<std::string>& stay, const std::vector<Groups>& expected)
    {
        SCOPED_TRACE(what);
        Groups saved;
        const Outcome r = session(edit, rebuild, saved);
        EXPECT_TRUE(has(r.out, note)) << r.out;
        std::map<std::string, bool> there;
        for (size_t i = 1; i < saved.size(); ++i)
            if (saved[i].code == 5 && saved[i - 1].code == 0)
                there[saved[i].value] = true;
        EXPECT_EQ(kindCounts(drawnEntities(saved)), kindCounts(expected));
        for (const std::string& h : stay)
            EXPECT_TRUE(there[h]) << h << " is gone";
    }

    // A key removed: named as missing, or the drawing rebuilt exactly as the
    // untouched one.
    void runMissing(const std::string& key, const Edit& edit, const std::string& rebuild,
                    const std::vector<Groups>& expected)
    {
        SCOPED_TRACE(key + " removed");
        Groups saved;
        const Outcome r = session(edit, rebuild, saved);
        // Named, the record is left as drawn: nothing erased or added beside it.
        if (has(r.out, key + ": fehlt"))
            EXPECT_EQ(kindCounts(drawnEntities(saved)), kindCounts(expected)) << r.out;
        else
            EXPECT_TRUE(sameDrawn(drawnEntities(saved), expected)) << r.out;
    }

    fs::path folder_;
    Groups drawing_;
};

// LANES holds per lane its name (1), width (40), number (70) and flag (70);
// the first lane is the outer left one.
TEST_F(StoredRecords, LanesAreReadWithinTheDialogsLimitsOrLeftAsDrawn)
{
    const char* const kept = "; die Spuren bleiben, wie sie sind.";
    const Case cases[] = {
        {"width 1e300", lane(1, "1e300"), kChangeTheRoad,
         "Breite (40) \"1e+300\": keine Zahl \xC3\xBC" "ber 0 bis 50; die Spuren bleiben"},
        {"width -5", lane(1, "-5"), kChangeTheRoad, "Breite (40) \"-5\": keine Zahl"},
        {"width 0", lane(1, "0"), kChangeTheRoad, "Breite (40) \"0\": keine Zahl"},
        {"width 51", lane(1, "51"), kChangeTheRoad, "Breite (40) \"51\": keine Zahl"},
        {"width 50", lane(1, "50"), kChangeTheRoad, nullptr},
        {"number 0", lane(2, "0"), kChangeTheRoad, "Nummer (70) \"0\": keine Spurnummer"},
        {"number 99", lane(2, "99"), kChangeTheRoad, "Nummer (70) \"99\": keine Spurnummer"},
        {"number -5", lane(2, "-5"), kChangeTheRoad, kept},
        {"flag 2", lane(3, "2"), kChangeTheRoad, "Schalter (70) \"2\": keiner der Werte 0, 1"},
        {"flag -5", lane(3, "-5"), kChangeTheRoad, kept},
        // An item of another kind or missing would shift every lane after it.
        {"width as text abc", xrecordItem("C3D_HALIGN_1F", "LANES", 1, 1, "abc"), kChangeTheRoad,
         "LANES, Spur 1 Breite (40) \"abc\": keine Zahl; die Spuren bleiben"},
        {"width as text 3,5", xrecordItem("C3D_HALIGN_1F", "LANES", 1, 1, "3,5"), kChangeTheRoad,
         "LANES, Spur 1 Breite (40) \"3,5\": keine Zahl"},
        {"width as empty text", xrecordItem("C3D_HALIGN_1F", "LANES", 1, 1, ""), kChangeTheRoad,
         "LANES, Spur 1 Breite (40) \"\": keine Zahl"},
        {"a width taken out", xrecordItemsErased("C3D_HALIGN_1F", "LANES", 1, 1), kChangeTheRoad,
         "LANES, Spur 1 Breite (40) \""},
        {"no lane", xrecordItemsErased("C3D_HALIGN_1F", "LANES", 0, -1), kChangeTheRoad,
         "LANES: keine Spur; die Spuren bleiben"},
        {"LANES taken out", recordRemoved("C3D_HALIGN_1F", "LANES"), kChangeTheRoad, "LANES: fehlt; die Spuren bleiben"},
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(StoredRecords, DrawingTheCurveWideningsIsAFlag)
{
    const char* const named = "\": kein Schalter \"1\" oder \"0\"; es gilt 1.";
    const auto flag = [](const char* value) { return recordText("C3D_HALIGN_1F", "LANES_DRAW_EXTENSIONS", value); };
    const Case cases[] = {
        {"abc", flag("abc"), kChangeTheRoad, named},
        {"2", flag("2"), kChangeTheRoad, named},
        {"0,4", flag("0,4"), kChangeTheRoad, named},
        {"-5", flag("-5"), kChangeTheRoad, named},
        {"1e300", flag("1e300"), kChangeTheRoad, named},
        {"0", flag("0"), kChangeTheRoad, nullptr},
        {"empty", flag(""), kChangeTheRoad, nullptr},
    };
    for (const Case& c : cases)
        run(c);
}

// A widening's or bus bay's value no outline is built from leaves it where
// it was, named with its key and the value.
TEST_F(StoredRecords, WideningAndBusBayKeysAreCheckedBeforeTheRebuild)
{
    const std::string widening = "CIV_WIDENING";
    const std::string bus = "C3D_BUSSTOP";
    const Case cases[] = {
        {"WID_SIDE 99", xdata(widening, "WID_SIDE", "99"), kChangeTheRoad, "WID_SIDE 99: keiner der Werte 1, -1"},
        {"WID_SIDE -5", xdata(widening, "WID_SIDE", "-5"), kChangeTheRoad, "WID_SIDE -5: keiner der Werte"},
        {"WID_SIDE 0", xdata(widening, "WID_SIDE", "0"), kChangeTheRoad, "WID_SIDE 0: keiner der Werte"},
        {"WID_SIDE abc", xdataText(widening, "WID_SIDE", "abc"), kChangeTheRoad,
         "WID_SIDE \"abc\": keine ganze Zahl"},
        {"WID_TYPE1 -5", xdata(widening, "WID_TYPE1", "-5"), kChangeTheRoad, "WID_TYPE1 -5: keiner der Werte"},
        {"WID_TYPE1 empty", xdataText(widening, "WID_TYPE1", ""), kChangeTheRoad, "WID_TYPE1 \"\": keine ganze Zahl"},
        {"WID_DIRECTION 2", xdata(widening, "WID_DIRECTION", "2"), kChangeTheRoad, "WID_DIRECTION 2:"},
        {"WID_OFFSET 1e300", xdata(widening, "WID_OFFSET", "1e300"), kChangeTheRoad, "WID_OFFSET 1e+300:"},
        {"WID_OFFSET 0,4", xdataText(widening, "WID_OFFSET", "0,4"), kChangeTheRoad, "WID_OFFSET \"0,4\": keine Zahl"},
        {"WID_SPEED -5", xdata(widening, "WID_SPEED", "-5"), kChangeTheRoad, "WID_SPEED -5: keine Zahl"},
        {"WID_R1 0", xdata(widening, "WID_R1", "0"), kChangeTheRoad, "WID_R1 0: keine Zahl"},
        {"C3D_MAINHANDLE abc", xdata(widening, "C3D_MAINHANDLE", "abc"), kChangeTheRoad,
         "C3D_MAINHANDLE \"abc\": kein Handle eines Objekts der Zeichnung"},
        {"C3D_MAINHANDLE empty", xdata(widening, "C3D_MAINHANDLE", ""), kChangeTheRoad,
         "C3D_MAINHANDLE \"\": kein Handle"},
        {"C3D_MAINHANDLE 0", xdata(widening, "C3D_MAINHANDLE", "0"), kChangeTheRoad, "C3D_MAINHANDLE \"0\": kein Handle"},
        {"BUS_T 0", xdata(bus, "BUS_T", "0"), kChangeTheRoad, "BUS_T 0: keine Zahl von 0.001 bis 1000"},
        {"BUS_T -5", xdata(bus, "BUS_T", "-5"), kChangeTheRoad, "BUS_T -5: keine Zahl von 0.001 bis 1000"},
        {"BUS_T 1e300", xdata(bus, "BUS_T", "1e300"), kChangeTheRoad, "BUS_T 1e+300: keine Zahl"},
        {"BUS_T abc", xdataText(bus, "BUS_T", "abc"), kChangeTheRoad, "BUS_T \"abc\": keine Zahl"},
        {"BUS_L 0", xdata(bus, "BUS_L", "0"), kChangeTheRoad, "BUS_L 0: k\xC3\xBCrzer als die Ausrundungen"},
        {"BUS_R1 0", xdata(bus, "BUS_R1", "0"), kChangeTheRoad, "BUS_R1 0: keine Zahl von 0.001 bis 1000"},
        {"BUS_SIDE 5", xdata(bus, "BUS_SIDE", "5"), kChangeTheRoad, "BUS_SIDE 5: keiner der Werte 1, -1"},
        {"BUS_SIDE abc", xdataText(bus, "BUS_SIDE", "abc"), kChangeTheRoad, "BUS_SIDE \"abc\": keine ganze Zahl"},
    };
    for (const Case& c : cases)
        run(c);
}

// The kerb return's radius and the signs of its edges' sides and directions.
TEST_F(StoredRecords, RoundingKeysAreNamedAndTheRoundingLeftAsDrawn)
{
    const std::string main = "INPUT_ELEM_SIDE";
    const char* const kept = "; die Ausrundung bleibt, wie sie ist.";
    const Case cases[] = {
        {"INPUT_ELEM_SIDE 0", xdata(main, "INPUT_ELEM_SIDE", "0"), kChangeTheRoad,
         "INPUT_ELEM_SIDE \"0\": keiner der Werte 1, -1; die Ausrundung bleibt"},
        {"INPUT_ELEM_SIDE 99", xdata(main, "INPUT_ELEM_SIDE", "99"), kChangeTheRoad, kept},
        {"INPUT_ELEM_SIDE abc", xdataText(main, "INPUT_ELEM_SIDE", "abc"), kChangeTheRoad,
         "INPUT_ELEM_SIDE \"abc\": keine ganze Zahl; die Ausrundung bleibt"},
        {"INPUT_ELEM_DIR 99", xdata(main, "INPUT_ELEM_DIR", "99"), kChangeTheRoad, "INPUT_ELEM_DIR \"99\""},
        {"OUTPUT_ELEM_SIDE -5", xdata(main, "OUTPUT_ELEM_SIDE", "-5"), kChangeTheRoad, "OUTPUT_ELEM_SIDE \"-5\""},
        {"RADIUS 1e300", xdata(main, "RADIUS", "1e300"), kChangeTheRoad,
         "RADIUS \"1e+300\": keine Zahl \xC3\xBC" "ber 0 bis 100000; die Ausrundung bleibt"},
        {"RADIUS -5", xdata(main, "RADIUS", "-5"), kChangeTheRoad, "RADIUS \"-5\": keine Zahl"},
        {"RADIUS 0", xdata(main, "RADIUS", "0"), kChangeTheRoad, "RADIUS \"0\": keine Zahl"},
        {"RADIUS abc", xdataText(main, "RADIUS", "abc"), kChangeTheRoad, "RADIUS \"abc\": keine Zahl; die Ausrundung"},
        {"HATCH_COLOR 0,4", xdataText(main, "HATCH_COLOR", "0,4"), kChangeTheRoad,
         "HATCH_COLOR \"0,4\": keine ganze Zahl; es gilt 9."},
    };
    for (const Case& c : cases)
        run(c);
}

// The hatching's flags are "1" or "0"; a value is named where it is kept.
TEST_F(StoredRecords, SlopeHatchingFlagsAndWordsAreNamedWhereTheyAreKept)
{
    const std::string record = "CIV_HATCHPOLY_1";
    const char* const lines = "rterbuch CIV_HATCHPOLY_1, PATTERN_LINES \"";
    const Case cases[] = {
        {"PATTERN_LINES abc", recordText(record, "PATTERN_LINES", "abc"), kMoveTheSlopeEdge, lines},
        {"PATTERN_LINES -5", recordText(record, "PATTERN_LINES", "-5"), kMoveTheSlopeEdge,
         "PATTERN_LINES \"-5\": kein Schalter \"1\" oder \"0\"; es gilt 1."},
        {"PATTERN_LINES empty", recordText(record, "PATTERN_LINES", ""), kMoveTheSlopeEdge, "PATTERN_LINES \"\":"},
        {"PATTERN_LINES 0,4", recordText(record, "PATTERN_LINES", "0,4"), kMoveTheSlopeEdge, "PATTERN_LINES \"0,4\":"},
        {"PATTERN_LINES 2", recordText(record, "PATTERN_LINES", "2"), kMoveTheSlopeEdge, "PATTERN_LINES \"2\":"},
        {"PATTERN_SOLID abc", recordText(record, "PATTERN_SOLID", "abc"), kMoveTheSlopeEdge,
         "rterbuch CIV_HATCHPOLY_1, PATTERN_SOLID \"abc\": kein Schalter"},
        {"PATTERN_SOLID 0", recordText(record, "PATTERN_SOLID", "0"), kMoveTheSlopeEdge, nullptr},
        {"BOUNDARY_TYPE abc", recordText(record, "BOUNDARY_TYPE", "abc"), kMoveTheSlopeEdge,
         "rterbuch CIV_HATCHPOLY_1, BOUNDARY_TYPE \"abc\": keiner der Werte \"EDGES\", \"4BOUNDING_POINTS\"; es "
         "gilt EDGES."},
        {"HATCH_DENSITY abc", recordText(record, "HATCH_DENSITY", "abc"), kMoveTheSlopeEdge,
         "rterbuch CIV_HATCHPOLY_1, HATCH_DENSITY \"abc\""},
        {"HATCH_DENSITY 1e300", recordText(record, "HATCH_DENSITY", "1e300"), kMoveTheSlopeEdge,
         "rterbuch CIV_HATCHPOLY_1, HATCH_DENSITY \"1e300\""},
        {"HATCH_DENSITY 0,4", recordText(record, "HATCH_DENSITY", "0,4"), kMoveTheSlopeEdge, nullptr},
    };
    for (const Case& c : cases)
        run(c);
}

// The material "Abtrag" between the terrain (role 1, upper boundary) and the
// formation; a role or kind its use cannot take leaves the entry out, named.
TEST_F(StoredRecords, MaterialDefinitionsNameAnEntryTheyLeaveOut)
{
    const auto defs = [](const char* terrain) {
        return recordText("C3D_MATERIAL_DEFS", "data1",
                          std::string("Abtrag *t 0 *attr =") + terrain + "=Planum *t 2 *attr 0;");
    };
    const char* const unknownRole = "Die gespeicherte Funktion von Gelaende ist unbekannt; der Eintrag wird weggelassen.";
    const Case cases[] = {
        {"as stored", defs("Gelaende *t 2 *attr 1"), kBillTheMaterials, nullptr},
        {"role empty", defs("Gelaende *t 2 *attr "), kBillWithoutTheTerrain,
         "Die Oberfl\xC3\xA4" "che Gelaende des Materials Abtrag hat keine Funktion und wird \xC3\xBC" "bergangen."},
        {"role abc", defs("Gelaende *t 2 *attr abc"), kBillWithAnUnknownRole, unknownRole},
        {"role -5", defs("Gelaende *t 2 *attr -5"), kBillWithAnUnknownRole, unknownRole},
        {"role 0,4", defs("Gelaende *t 2 *attr 0,4"), kBillWithAnUnknownRole, unknownRole},
        {"kind abc", defs("Gelaende *t abc *attr 1"), kBillWithoutTheTerrain, "Eintrag Gelaende *t \"abc\": keiner der Werte"},
        {"kind -5", defs("Gelaende *t -5 *attr 1"), kBillWithoutTheTerrain, "Eintrag Gelaende *t \"-5\": keiner der Werte"},
        {"kind 9", defs("Gelaende *t 9 *attr 1"), kBillWithoutTheTerrain, "Eintrag Gelaende *t \"9\": keiner der Werte"},
        {"kind 0,4", defs("Gelaende *t 0,4 *attr 1"), kBillWithoutTheTerrain, "Eintrag Gelaende *t \"0,4\": keiner der Werte"},
    };
    for (const Case& c : cases)
        run(c);
}

// The value of key in the extended data of the entity that carries the mark
// (with the value marked, unless empty).
std::string xdataValue(const Groups& groups, const std::string& mark, const std::string& key,
                       const std::string& marked = "")
{
    for (const auto& [start, end] : entitiesCarrying(groups, mark, marked))
        for (size_t k = start; k + 1 < end; ++k)
            if (groups[k].code == 1001 && groups[k].value == key)
                return groups[k + 1].value;
    return {};
}

// One stored handle of a record: how it is set and removed, the rebuild that
// reads it, the record's own other handle, and what it holds.
struct HandleKey {
    std::string name;
    std::function<Edit(const std::string&)> set;
    Edit removed;
    const std::string& rebuild;
    std::string own;
    std::string stored;
};

// Each handle set to the road's alignment, the lane hatch, another plug-in's
// object (the legend's text), the record's own other handle, a handle of
// nothing, and removed: named each, nothing foreign erased or built on.
TEST_F(StoredRecords, StoredHandlesNameWhatTheirRecordDoesNotExpect)
{
    const std::string hatch = "CIV_HATCHPOLY_1";
    const std::string laneHatch = carrying(drawing_, "C3D_LANE_HATCH");
    const std::string legend = carrying(drawing_, "BRIX_LEGEND");
    const std::string rounding = carrying(drawing_, "INPUT_ELEM_SIDE");
    const std::string widening = carrying(drawing_, "CIV_WIDENING");
    const std::string bus = carrying(drawing_, "C3D_BUSSTOP");
    const std::string sideRoad = xdataValue(drawing_, "INPUT_ELEM_SIDE", "OUTPUT_ELEM");
    ASSERT_FALSE(laneHatch.empty() || legend.empty() || rounding.empty() || widening.empty() || bus.empty() ||
                 sideRoad.empty());
    const auto record = [&](const std::string& key) {
        return [=](const std::string& v) { return recordText(hatch, key, v); };
    };
    const auto element = [&](const std::string& mark, const std::string& key) {
        return [=](const std::string& v) { return xdata(mark, key, v); };
    };
    const HandleKey keys[] = {
        {"HOLDER_HANDLES_EDGES_UP", record("HOLDER_HANDLES_EDGES_UP"), recordRemoved(hatch, "HOLDER_HANDLES_EDGES_UP"),
         kMoveTheSlopeEdge, "25", "24"},
        {"HOLDER_HANDLES_EDGES_DOWN", record("HOLDER_HANDLES_EDGES_DOWN"),
         recordRemoved(hatch, "HOLDER_HANDLES_EDGES_DOWN"), kMoveTheSlopeEdge, "24", ""},
        {"HANDLES", record("HANDLES"), recordRemoved(hatch, "HANDLES"), kMoveTheSlopeEdge, "24", ""},
        {"INPUT_ELEM", element("INPUT_ELEM_SIDE", "INPUT_ELEM"), xdataRemoved("INPUT_ELEM_SIDE", "INPUT_ELEM"),
         kChangeTheRoad, sideRoad, "1F"},
        {"OUTPUT_ELEM", element("INPUT_ELEM_SIDE", "OUTPUT_ELEM"), xdataRemoved("INPUT_ELEM_SIDE", "OUTPUT_ELEM"),
         kChangeTheRoad, "1F", sideRoad},
        {"SUB_ELEM", element("INPUT_ELEM_SIDE", "SUB_ELEM"), xdataRemoved("INPUT_ELEM_SIDE", "SUB_ELEM"),
         kChangeTheRoad, rounding, ""},
        {"C3D_MAINHANDLE", element("CIV_WIDENING", "C3D_MAINHANDLE"), xdataRemoved("CIV_WIDENING", "C3D_MAINHANDLE"),
         kChangeTheRoad, widening, ""},
        {"C3D_MAINHANDLE", element("C3D_BUSSTOP", "C3D_MAINHANDLE"), xdataRemoved("C3D_BUSSTOP", "C3D_MAINHANDLE"),
         kChangeTheRoad, bus, ""},
    };
    const std::vector<Groups> moved = untouched(kMoveTheSlopeEdge);
    const std::vector<Groups> changed = untouched(kChangeTheRoad);
    for (const HandleKey& k : keys) {
        const std::vector<Groups>& expected = &k.rebuild == &kMoveTheSlopeEdge ? moved : changed;
        // The lane hatch stays where only the slope edge moves.
        std::vector<std::string> stay = {"1F", legend};
        if (&k.rebuild == &kMoveTheSlopeEdge)
            stay.push_back(laneHatch);
        for (const std::string& value : {std::string("1F"), laneHatch, legend})
            if (value != k.stored)
                runHandle(k.name + " " + value, k.set(value), k.rebuild, k.name + " \"" + value + "\"", stay,
                          expected);
        // Named where it stands twice, or as the record's own.
        runHandle(k.name + " its own " + k.own, k.set(k.own), k.rebuild, "\"" + k.own + "\": ", stay, expected);
        runHandle(k.name + " removed", k.removed, k.rebuild, k.name + ": fehlt", stay, expected);
        if (k.name == "SUB_ELEM" || k.name == "HANDLES" || k.name == "C3D_MAINHANDLE") {
            runHandle(k.name + " FFFFF", k.set("FFFFF"), k.rebuild, k.name + " \"FFFFF\"", stay, expected);
        } else {
            // A handle of nothing where an edge is kept: the edge was erased
            // while the plug-in was away, as far as the drawing tells, and is
            // followed as such.
            Groups saved;
            SCOPED_TRACE(k.name + " FFFFF");
            EXPECT_TRUE(has(session(k.set("FFFFF"), k.rebuild, saved).out, "FFFFF"));
        }
    }
    // A list of what the hatching drew that lost its entries: what carries
    // its mark still goes with the rebuild, so nothing is drawn twice.
    Groups saved;
    const Outcome emptied = session(recordText("CIV_HATCHPOLY_1", "HANDLES", ""), kMoveTheSlopeEdge, saved);
    EXPECT_EQ(emptied.status, 0) << emptied.out;
    EXPECT_TRUE(sameDrawn(drawnEntities(saved), moved)) << emptied.out;
}

// Every key of the records removed one at a time: named as missing, or the
// drawing rebuilt exactly as the untouched one.
TEST_F(StoredRecords, AMissingKeyIsNamedOrChangesNothing)
{
    const std::vector<Groups> moved = untouched(kMoveTheSlopeEdge);
    for (const std::string& key : recordKeys(drawing_, "CIV_HATCHPOLY_1"))
        runMissing(key, recordRemoved("CIV_HATCHPOLY_1", key), kMoveTheSlopeEdge, moved);
    const std::vector<Groups> changed = untouched(kChangeTheRoad);
    for (const std::string& key : recordKeys(drawing_, "C3D_HALIGN_1F"))
        runMissing(key, recordRemoved("C3D_HALIGN_1F", key), kChangeTheRoad, changed);
    for (const char* mark : {"INPUT_ELEM_SIDE", "CIV_WIDENING", "C3D_BUSSTOP"})
        for (const std::string& key : xdataKeys(drawing_, mark))
            runMissing(key, xdataRemoved(mark, key), kChangeTheRoad, changed);
}

// The design check of a road whose stored category is no category: named,
// with the category the check takes instead.
TEST_F(StoredRecords, TheCheckNamesAStoredCategoryItCannotTake)
{
    const std::string check = "C3D_CHECKSTANDARD\n[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\nclick 1\n"
                              "[dialog 249]\nclick 1\n";
    for (const char* value : {"99", "abc", "1e300"})
        run({value, recordText("C3D_HALIGN_1F", "ROAD_CATEGORY", value), check,
             "ROAD_CATEGORY \""});
    run({"A II as stored", [](Groups&) {}, check, nullptr});
}

// The first item of the xrecord an extension dictionary holds under key:
// its value replaced (the index-th item after the first).
Edit extensionItem(const std::string& key, int index, const std::string& value)
{
    return [=](Groups& groups) {
        for (size_t i = 0; i + 1 < groups.size(); ++i)
            if (groups[i].code == 3 && groups[i].value == key) {
                size_t at = objectOf(groups, groups[i + 1].value);
                ASSERT_LT(at, groups.size()) << key;
                while (groups[at].code != 280)
                    ++at;
                groups[at + 1 + size_t(index)].value = value;
                return;
            }
        FAIL() << "no " << key;
    };
}

// The terrain's labels drawn with a stored text height they cannot take:
// named once with the surface, the default height drawn.
TEST_F(StoredRecords, TheSurfaceLabelsNameATextHeightTheyCannotTake)
{
    const std::string draw = "ARXLOAD DTMMeshTools\nDISPLAYIMAGE labels.png\n";
    for (const char* height : {"1e300", "-5", "0", "1000.5"})
        run({height, extensionItem("DTM_TOOLS", 1, height), draw, "Texth\xC3\xB6he Eckentext (40) \""});
    run({"1000", extensionItem("DTM_TOOLS", 1, "1000"), draw, nullptr});
}

// Islands of each type at one junction (the axes of the island scripts): a
// drop island (type 0), one with a head (type 1), one placed by the drop
// island (type 2) and a triangle one (type 3); all axes moved rebuilds them.
class StoredIslands : public StoredRecords {
protected:
    void SetUp() override
    {
        folder_ = outputDir() / "stored_islands";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::create_directory_symlink(fs::path(VANTOR_SOURCE_DIR) / "samples", folder_ / "samples");
        const std::string load = "ARXLOAD CIV_Islands\n";
        Outcome r = session("", load + kIslandAxes + "LIST\n", "axes");
        ASSERT_EQ(r.status, 0) << r.out;
        std::map<std::string, std::string> handles;
        alignmentsSaid(r.out, handles);
        alignmentsListed(r.out, handles);
        const std::string headed = "c3d_Islands\n[dialog 101]\ntab 1\nclick 241\n#{A} 0,-40\n[dialog 101]\ntab 1\n"
                                   "click 242\n#{B} 10,0\n[dialog 101]\ntab 1\nclick 243\n#{C} -20,6\n"
                                   "[dialog 101]\ntab 1\nclick 244\n#{D} 20,5\n[dialog 101]\ntab 1\nok\n";
        const std::string triangle = "c3d_Islands\n[dialog 101]\ntab 3\nclick 368\n#{A} 0,-20\n[dialog 101]\n"
                                     "click 369\n#{B} 20,0\n[dialog 101]\nset 336 12\nset 389 6\nok\n";
        r = session("axes", load + substituted(kDropIsland + headed + triangle, handles), "islands");
        ASSERT_EQ(r.status, 0) << r.out;
        lookUp(folder_ / "islands.dxf", {{"drop", L"ISLAND_TYPE", L"0"}}, handles);
        r = session("islands", load + substituted(kTriangleIsland, handles), "drawn");
        ASSERT_EQ(r.status, 0) << r.out;
        kMoveTheAxes = substituted("MOVE\n#{A} #{B} #{C} #{D} #{AR}\n0,0\n3,4\n", handles);
        drawing_ = groupsOf(fileBytes(folder_ / "drawn.dxf"));
        ASSERT_FALSE(drawing_.empty());
    }

    // A session on the drawing saved as open (none: a new one), saved as save.
    Outcome session(const std::string& open, const std::string& script, const std::string& save)
    {
        const fs::path file = folder_ / (save + ".scr");
        std::ofstream(file, std::ios::binary) << script;
        return runVantorCommand((open.empty() ? "" : "--open " + shellWord(folder_ / (open + ".dxf")) + " ") +
                                "--save " + shellWord(folder_ / (save + ".dxf")) + " " + shellWord(file));
    }

    std::string kMoveTheAxes;
};

// Each island's keys as its page of the islands' dialog takes them.
TEST_F(StoredIslands, IslandKeysAreCheckedBeforeTheRebuild)
{
    const auto key = [](const char* type, const char* name, const char* value, int code = 0) {
        return xdataItem("ISLAND_TYPE", name, code, value, type);
    };
    const std::string& move = kMoveTheAxes;
    const Case cases[] = {
        {"as drawn", [](Groups&) {}, move, nullptr},
        {"ISLAND_TYPE 9", key("0", "ISLAND_TYPE", "9"), move, "ISLAND_TYPE \"9\": keiner der Werte 0, 1, 2, 3; die Insel bleibt"},
        {"DRAW_AS 5", key("0", "DRAW_AS", "5"), move, "DRAW_AS \"5\": keiner der Werte 0, 1, 2"},
        {"DRAW_HATCH1 2", key("0", "DRAW_HATCH1", "2"), move, "DRAW_HATCH1 \"2\": keiner der Werte 0, 1"},
        {"DRAW_CHAR_POINTS -5", key("0", "DRAW_CHAR_POINTS", "-5"), move, "DRAW_CHAR_POINTS \"-5\": keiner der Werte"},
        {"DIRECTION_A 0", key("0", "DIRECTION_A", "0"), move, "DIRECTION_A \"0\": keiner der Werte 1, -1"},
        {"RC abc", key("0", "RC", "abc"), move, "RC \"abc\": keine Zahl \xC3\xBC" "ber 0; die Insel bleibt"},
        {"RC empty", key("0", "RC", ""), move, "RC \"\": keine Zahl \xC3\xBC" "ber 0"},
        {"RC -5", key("0", "RC", "-5"), move, "RC \"-5\": keine Zahl \xC3\xBC" "ber 0"},
        {"RA 0", key("0", "RA", "0"), move, "RA \"0\": keine Zahl \xC3\xBC" "ber 0"},
        // The dialog takes any finite size above 0: the arc all but straight.
        {"RA 1e300", key("0", "RA", "1e300"), move, nullptr},
        {"RD as a whole number", key("0", "RD", "12", 1071), move, "RD \"12\": kein Text"},
        {"RD 12,5", key("0", "RD", "12,5"), move, nullptr},
        {"RR -5", key("1", "RR", "-5"), move, "RR \"-5\": keine Zahl \xC3\xBC" "ber 0"},
        {"ROAD_WIDTH 0,4", key("1", "ROAD_WIDTH", "0,4"), move, nullptr},
        {"DRAW_HATCH2 2", key("1", "DRAW_HATCH2", "2"), move, "DRAW_HATCH2 \"2\": keiner der Werte 0, 1"},
        {"TYPE_OF_REFERENCE 2", key("2", "TYPE_OF_REFERENCE", "2"), move, "TYPE_OF_REFERENCE \"2\": keiner der"},
        {"OFFSET -5", key("2", "OFFSET", "-5"), move, "OFFSET \"-5\": keine Zahl ab 0"},
        {"OFFSET 0", key("2", "OFFSET", "0"), move, nullptr},
        {"LENGTH_OF_TRANSITION abc", key("2", "LENGTH_OF_TRANSITION", "abc"), move,
         "LENGTH_OF_TRANSITION \"abc\": keine Zahl ab 0"},
        {"WITH_RIGHT_EDGE_RO abc", key("2", "WITH_RIGHT_EDGE_RO", "abc", 1000), move,
         "WITH_RIGHT_EDGE_RO \"abc\": keine ganze Zahl"},
        {"LENGTH_M empty", key("3", "LENGTH_M", ""), move, "LENGTH_M \"\": keine Zahl \xC3\xBC" "ber 0"},
        {"OFFSET_M1 -5", key("3", "OFFSET_M1", "-5"), move, "OFFSET_M1 \"-5\": keine Zahl ab 0"},
        {"CHAINAGE_FLOW_AX 0", key("3", "CHAINAGE_FLOW_AX", "0"), move, "CHAINAGE_FLOW_AX \"0\": keiner der Werte 1, -1"},
        {"TRIANGULAR_ISLAND_ORIENTATION 2", key("3", "TRIANGULAR_ISLAND_ORIENTATION", "2"), move,
         "TRIANGULAR_ISLAND_ORIENTATION \"2\": keiner der Werte 1, -1"},
    };
    for (const Case& c : cases)
        run(c);
}

// Each curve handle of an island of each type, its own main element and its
// list of what it drew, set to an axis that is none of its curves, a hatch
// of another island, another island, the island's own other handle, a handle
// of nothing, and removed: named each, nothing foreign erased or built on.
TEST_F(StoredIslands, IslandHandlesNameWhatTheIslandDoesNotExpect)
{
    const std::string drop = carrying(drawing_, "ISLAND_TYPE", "0");
    const std::string head = carrying(drawing_, "ISLAND_TYPE", "1");
    const std::string axisC = xdataValue(drawing_, "ISLAND_TYPE", "HANDLE_C", "0");
    const std::string axisAR = xdataValue(drawing_, "ISLAND_TYPE", "HANDLE_AR", "2");
    // A hatch the island with a head drew.
    std::string hatch;
    for (size_t i = 1; i < drawing_.size() && hatch.empty(); ++i)
        if (drawing_[i - 1].code == 0 && drawing_[i - 1].value == "HATCH" && drawing_[i].code == 5) {
            size_t k = i;
            while (drawing_[k].code != 0 && !(drawing_[k].code == 1001 && drawing_[k].value == "HANDLE_MAIN_ELEMENT"))
                ++k;
            if (drawing_[k].code == 1001 && drawing_[k + 1].value == head)
                hatch = drawing_[i].value;
        }
    ASSERT_FALSE(drop.empty() || head.empty() || axisC.empty() || axisAR.empty() || hatch.empty());
    struct IslandKey {
        const char* type;
        const char* key;
        std::string own;    // the island's own other handle
        std::string axis;   // an axis that is none of its curves
    };
    const auto value = [&](const char* type, const char* key) { return xdataValue(drawing_, "ISLAND_TYPE", key, type); };
    const IslandKey keys[] = {
        {"0", "HANDLE_A", value("0", "HANDLE_B"), axisAR},
        {"0", "HANDLE_D", value("0", "HANDLE_C"), axisAR},
        {"2", "HANDLE_T", value("2", "HANDLE_AR"), axisC},
        {"2", "HANDLE_AR", value("2", "HANDLE_T"), axisC},
        {"3", "HANDLE_A", value("3", "HANDLE_B"), axisAR},
        {"3", "HANDLE_B", value("3", "HANDLE_A"), axisAR},
        {"1", "HANDLE_MAIN_ELEMENT", drop, axisAR},
    };
    const std::vector<Groups> expected = untouched(kMoveTheAxes);
    for (const IslandKey& k : keys) {
        const auto set = [&](const std::string& v) { return xdataItem("ISLAND_TYPE", k.key, 0, v, k.type); };
        for (const std::string& v : {k.axis, hatch, head == carrying(drawing_, "ISLAND_TYPE", k.type) ? drop : head})
            runHandle(std::string(k.key) + " of type " + k.type + " " + v, set(v), kMoveTheAxes,
                      std::string(k.key) + " \"" + v + "\"", {axisC, axisAR, head}, expected);
        // Named where it stands twice, or as another island's.
        runHandle(std::string(k.key) + " of type " + k.type + " its own " + k.own, set(k.own), kMoveTheAxes,
                  "\"" + k.own + "\": ", {axisC, axisAR, head}, expected);
        runHandle(std::string(k.key) + " of type " + k.type + " removed", xdataRemoved("ISLAND_TYPE", k.key, k.type),
                  kMoveTheAxes, std::string(k.key) + ": fehlt", {axisC, axisAR, head}, expected);
        Groups saved;
        SCOPED_TRACE(std::string(k.key) + " of type " + k.type + " FFFFF");
        EXPECT_TRUE(has(StoredRecords::session(set("FFFFF"), kMoveTheAxes, saved).out, "FFFFF"));
    }
    // What the drop island lists as drawn after itself.
    const std::string listed = value("0", "HANDLES");
    const std::string self = listed.substr(0, listed.find(';'));
    for (const std::string& v : {axisAR, hatch, head})
        runHandle("HANDLES " + v, xdataItem("ISLAND_TYPE", "HANDLES", 0, self + ";" + v, "0"), kMoveTheAxes,
                  "HANDLES \"" + v + "\"", {axisAR, head}, expected);
    runHandle("HANDLES of nothing", xdataItem("ISLAND_TYPE", "HANDLES", 0, self + ";FFFFF", "0"), kMoveTheAxes,
              "HANDLES \"FFFFF\"", {head}, expected);
    // The list begins with the island itself: another first entry, or none, is named.
    for (const std::string& v : {axisAR + ";" + self, hatch, std::string()})
        runHandle("HANDLES \"" + v + "\"", xdataItem("ISLAND_TYPE", "HANDLES", 0, v, "0"), kMoveTheAxes,
                  "HANDLES \"" + v.substr(0, v.find(';')) + "\": nicht die Insel selbst", {axisAR, head}, expected);
    runHandle("HANDLES removed", xdataRemoved("ISLAND_TYPE", "HANDLES", "0"), kMoveTheAxes, "HANDLES: fehlt", {head},
              expected);
}

// Every key of an island of each type removed: named, or the island rebuilt
// as the untouched one.
TEST_F(StoredIslands, AMissingIslandKeyIsNamedOrChangesNothing)
{
    const std::vector<Groups> expected = untouched(kMoveTheAxes);
    for (const char* type : {"0", "1", "2", "3"})
        for (const std::string& key : xdataKeys(drawing_, "ISLAND_TYPE", type)) {
            SCOPED_TRACE(std::string("type ") + type);
            runMissing(key, xdataRemoved("ISLAND_TYPE", key, type), kMoveTheAxes, expected);
        }
}

} // namespace
