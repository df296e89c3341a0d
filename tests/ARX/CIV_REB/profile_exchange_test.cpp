/*
 * Drives the KA21 profile import and export through their dialogs and checks what arrives in the
 * drawing and in the written file. A test adds an alignment, queues the dialog answers and the
 * command-line input, and then calls the command, which consumes both; answers queued after the
 * call would come too late. Results are read back as dialog messages, as transcript text, as PVIs
 * fetched through the Civil connection or as an exported file parsed again. The script test runs
 * the same round trip in a separate vantor run, and the last test calls the station check and the
 * grade computation directly. Vertex arrays filled by the readers are emptied with DeleteRecords.
 */
#include <cmath>

#include "acad/acdocman.h"
#include "acad/dbsymtb.h"
#include "civil/aecc_interfaces.h"
#include "com_walk.h"
#include "profile_construction.h"
#include "profile_vertices.h"
#include "reb021_dlg.h"
#include "reb/grade_records.h"
#include "acad/hostsession.h"
#include "reb_fixture.h"
#include "run_vantor.h"
#include "site_tree.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

// Typed from the column table: type, " 1", station (10), elevation (8),
// curve (10 read + 2), decimal points written out.
constexpr const char* kGradeLine =
    "021 1     0.000 100.000\r\n"
    "021 1   200.000 104.000  3000.000\r\n"
    "021 1   400.000 101.000  5000.000\r\n"
    "021 1   500.000 103.000\r\n";

// The curves of the two inner vertices need 75 m and 100 m of a 100 m run.
constexpr const char* kOverlapping =
    "021 1     0.000 100.000\r\n"
    "021 1   200.000 104.000  3000.000\r\n"
    "021 1   300.000 101.000  5000.000\r\n"
    "021 1   500.000 103.000\r\n";

// Queues the answer to the import dialog, so it has to be called before the import command. The
// lambda copies the three strings because it runs later, when the dialog opens, and callers pass
// temporaries such as in.wstring().
void AnswerImport(const std::wstring& file, const std::wstring& view, const std::wstring& profile)
{
    DialogDriver::Instance().QueueDialog(204, [=](DialogUser& user) {
        user.Set(201, file);
        user.Select(209, L"*None*");
        user.Select(211, L"Achse");
        user.Set(212, view);
        user.Set(213, profile);
        user.Ok();
    });
}

// Counterpart of AnswerImport for the export dialog. Control 212 is a selection from existing
// profiles here, whereas in the import dialog it takes the typed view name, so the profile must
// already be in the drawing.
void AnswerExport(const std::wstring& file, const std::wstring& profile)
{
    DialogDriver::Instance().QueueDialog(207, [=](DialogUser& user) {
        user.Set(201, file);
        user.Select(209, L"*None*");
        user.Select(211, L"Achse");
        user.Select(212, profile);
        user.Ok();
    });
}

// Adds two ways of looking at the drawing after a command. Both open the Civil connection and
// release it again before returning, so a test can call them between commands and in any order.
class ProfileExchange : public RebSession {
protected:
    // PVIs of the named profile as the export reads them.
    int ReadBack(const wchar_t* profile, reb::VertexArray& vertices)
    {
        // A failed connection is reported but does not stop the helper. The count returned is 0
        // when the profile does not exist, which the cancel test relies on; the records put into
        // the array are the caller's to delete.
        EXPECT_EQ(ConnectCivil(), 1);
        int design = 0;
        const int n = ReadProfileVerticals(L"", L"Achse", profile, design, vertices);
        ReleaseCivil();
        return n;
    }
    // Looks at the first alignment of the first site without checking that there is one, so a test
    // has to add its alignment before calling this.
    int ProfileViewCount()
    {
        EXPECT_EQ(ConnectCivil(), 1);
        SiteArray sites;
        CollectSiteTree(sites);
        // The count is copied out before the tree is freed, since the profile view array belongs
        // to the tree.
        const int n = static_cast<int>(sites[0]->alignments[0]->profileviews.GetSize());
        FreeSiteTree(sites);
        ReleaseCivil();
        return n;
    }
};

TEST_F(ProfileExchange, GradeLineImportedIntoANewViewAndExportedAgainIsEqual)
{
    AddStraightAlignment(L"Achse", 500.0);
    const auto in = WriteFile(TestFolder() / "in.021", kGradeLine);
    const auto out = TestFolder() / "out.021";
    // An output file left by an earlier run would let the comparison pass even if the export wrote
    // nothing.
    std::filesystem::remove(out);
    AnswerImport(in.wstring(), L"Ansicht", L"Gradiente");
    // Answers the prompt for the insertion point of the new profile view, which the import asks
    // for because no view named Ansicht exists yet.
    vantor::host::setInput({L"2000,1000"});
    kelua_civ_reb021import();
    AnswerExport(out.wstring(), L"Gradiente");
    kelua_civ_reb021export();
    // Fails if either command ended without opening its dialog, as a queued answer would then be
    // left over.
    EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
    EXPECT_EQ(ProfileViewCount(), 1);

    reb::VertexArray original, exported;
    // Both counts are asserted, not just expected, because the loop below indexes four records in
    // each array.
    ASSERT_EQ(reb::ReadKA21(in.wstring().c_str(), original), 4);
    ASSERT_EQ(reb::ReadKA21(out.wstring().c_str(), exported), 4) << ReadFileText(out);
    for (int i = 0; i < 4; ++i) {
        // The files carry three decimals, so a value may move by one unit in the last place; the
        // extra 0.0001 absorbs floating-point noise at that limit.
        EXPECT_NEAR(exported[i]->station, original[i]->station, 0.0011) << i;
        EXPECT_NEAR(exported[i]->elevation, original[i]->elevation, 0.0011) << i;
        EXPECT_NEAR(exported[i]->curve, original[i]->curve, 0.0011) << i;
    }
    reb::DeleteRecords(original);
    reb::DeleteRecords(exported);
}

// The grades are 0.02, -0.03 and 0.01, so the file asks for curves of 3000 * 0.05 = 150 m and 5000
// * 0.04 = 200 m. Their halves, 75 m and 100 m, meet in the 100 m between stations 200 and 300, so
// the import has to reduce them.
TEST_F(ProfileExchange, OverlappingCurvesAreShrunkUntilTheyFit)
{
    AddStraightAlignment(L"Achse", 500.0);
    const auto in = WriteFile(TestFolder() / "overlap.021", kOverlapping);
    AnswerImport(in.wstring(), L"Ansicht", L"Gradiente");
    vantor::host::setInput({L"0,0"});
    kelua_civ_reb021import();

    reb::VertexArray read;
    ASSERT_EQ(ReadBack(L"Gradiente", read), 4);
    // Curve lengths are radius times grade change: the first keeps its 150 m
    // (less half a step), the second gives up what the first one takes.
    const double first = read[1]->curve * std::fabs(-0.03 - 0.02);
    // The second curve lies between the grades -0.03 and 0.01. The literals are the file's grades,
    // which hold because shrinking changes radii and leaves the vertices where they are.
    const double second = read[2]->curve * std::fabs(0.01 + 0.03);
    EXPECT_NEAR(first, 150.0, 1e-4);
    // Half of each curve reaches into the shared run. With 75 m taken by the first, 25 m are left,
    // so the second can be at most about 50 m long, a radius of about 1250; the lower bound of 40
    // m catches a shrink that goes much too far.
    EXPECT_LE(first / 2 + second / 2, 100.0 + 1e-9);
    EXPECT_GT(second, 40.0) << "shrunk no further than the steps needed";
    const std::wstring transcript = vantor::host::transcript();
    EXPECT_EQ(transcript.find(L"Error creating vertex"), std::wstring::npos);
    // Each shrink is named with the radius it left, as the profile no longer
    // holds the file's curve.
    EXPECT_NE(transcript.find(L"Profile Gradiente: vertical curve at vertex 2 (station 0+300.000) shrunk "
                              L"from R 5000.000 (200.000 m long) to R "),
              std::wstring::npos)
        << transcript;
    // The first curve loses less than a tenth of a millimetre, yet it must still be reported, so
    // even a tiny change of radius may not pass unmentioned.
    EXPECT_NE(transcript.find(L"vertex 1 (station 0+200.000) shrunk from R 3000.000"), std::wstring::npos)
        << transcript;
    reb::DeleteRecords(read);
}

// The first two different stations set the direction of the line, and every later station has to
// continue it. Falling stations are therefore fine in themselves: 280, 190 is accepted and the
// following 200 is the fault.
TEST_F(ProfileExchange, StationsThatRepeatOrTurnBackAreRefusedNamingTheLine)
{
    AddStraightAlignment(L"Achse", 500.0);
    struct Case {
        const char* what;
        std::string text;
        std::wstring message;
    } cases[] = {
        {"equal", std::string("* comment line\r\n") + "021 1     0.000 100.000\r\n" +
                      "021 1   200.000 104.000\r\n" + "021 1   200.000 101.000\r\n" +
                      "021 1   500.000 103.000\r\n",
         L"Syntax error in line 4"},
        {"reversed", std::string("021 1     0.000 100.000\r\n") + "021 1   200.000 104.000\r\n" +
                         "021 1   150.000 101.000\r\n",
         L"Syntax error in line 3"},
        {"falling, then turning back", std::string("021 1   280.000 100.000\r\n") +
                                           "021 1   190.000 104.000  2000.000\r\n" +
                                           "021 1   200.000 101.000\r\n",
         L"Syntax error in line 3"},
        {"the first two equal", std::string("021 1   280.000 100.000\r\n") + "021 1   280.000 104.000\r\n" +
                                    "021 1   100.000 101.000\r\n",
         L"Syntax error in line 2"},
        {"one vertex", "021 1     0.000 100.000\r\n", L"Error opening file"},
        {"an elevation cut short by the line end",
         std::string("021 1     0.000 100.000\r\n") + "021 1   200.000 104.000  3000.000\r\n" +
             "021 1   500.000  1030\r\n",
         L"Syntax error in line 3"},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty message list, so that the check for exactly one message
        // concerns this import alone.
        DialogDriver::Instance().Reset();
        const auto in = WriteFile(TestFolder() / "bad.021", c.text);
        AnswerImport(in.wstring(), L"Ansicht", L"Gradiente");
        kelua_civ_reb021import();
        ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u) << c.what;
        // rfind with start position 0 can match only at the beginning, so this is a prefix test:
        // the message may go on after the line number.
        EXPECT_EQ(DialogDriver::Instance().Messages()[0].text.rfind(c.message, 0), 0u)
            << c.what << ": " << std::string(DialogDriver::Instance().Messages()[0].text.begin(),
                                             DialogDriver::Instance().Messages()[0].text.end());
        // The file must be refused before anything is drawn; a view left behind here would also be
        // found and reused by the next case.
        EXPECT_EQ(ProfileViewCount(), 0) << c.what;
    }
}

// The ends of a grade line snap to the alignment within the files'
// millimetre; a vertex beyond that is named, never dropped in silence.
TEST_F(ProfileExchange, EndsSnapWithinAMillimetreAndAVertexBeyondIsNamed)
{
    AddStraightAlignment(L"Achse", 500.0);
    // A null name means that the transcript may not contain "Vertex" at all. Vertices are numbered
    // from 0 in the messages, so the fourth record is vertex 3, and leaving it out gives three
    // PVIs.
    struct Case {
        const char* what;
        const char* last;  // the last record
        int pvis;
        const wchar_t* named;  // in the transcript, or null
    } cases[] = {
        {"0.4 mm beyond the end", "021 1  500.0004 103.000\r\n", 4, nullptr},
        {"1 mm beyond the end", "021 1   500.001 103.000\r\n", 4, nullptr},
        {"1 m beyond the end", "021 1   501.000 103.000\r\n", 3,
         L"Vertex 3 at station 0+501.000 lies beyond the alignment (0+000.000 to 0+500.000)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Without this, the absence check could trip over a note from an earlier case.
        vantor::host::clearTranscript();
        // The cases share one drawing and one view, so each needs a profile name of its own;
        // otherwise the PVIs read back could be those of an earlier import.
        const std::wstring profile = L"Gradiente" + std::to_wstring(n++);
        // The first station lies 0.3 mm before the start of the alignment in each case, so the
        // snap at the start is tested along with the one at the end.
        const std::string text = "021 1   -0.0003 100.000\r\n"
                                 "021 1   200.000 104.000  3000.000\r\n"
                                 "021 1   400.000 101.000  5000.000\r\n" +
                                 std::string(c.last);
        const auto in = WriteFile(TestFolder() / "ends.021", text);
        AnswerImport(in.wstring(), L"Ansicht", profile);
        vantor::host::setInput({L"0,0"});
        kelua_civ_reb021import();
        reb::VertexArray read;
        EXPECT_EQ(ReadBack(profile.c_str(), read), c.pvis) << c.what;
        reb::DeleteRecords(read);
        const std::wstring said = vantor::host::transcript();
        if (c.named)
            EXPECT_NE(said.find(c.named), std::wstring::npos) << c.what;
        else
            EXPECT_EQ(said.find(L"Vertex"), std::wstring::npos) << c.what;
    }
}

// The dialog has been confirmed by the time the point is asked for, so cancelling there has to
// leave no view, no profile and no layer behind.
TEST_F(ProfileExchange, CancelledPointPromptCreatesNothing)
{
    AddStraightAlignment(L"Achse", 500.0);
    const auto in = WriteFile(TestFolder() / "in.021", kGradeLine);
    AnswerImport(in.wstring(), L"Ansicht", L"Gradiente");
    vantor::host::setInput({L"*cancel*"});
    kelua_civ_reb021import();
    EXPECT_EQ(ProfileViewCount(), 0);
    reb::VertexArray read;
    EXPECT_EQ(ReadBack(L"Gradiente", read), 0);
    AcDbLayerTable* layers = nullptr;
    acdbHostApplicationServices()->workingDatabase()->getLayerTable(layers, AcDb::kForRead);
    // Checking the layer as well shows that the import does not prepare the drawing ahead of the
    // prompt. The table was opened for reading and has to be closed again.
    EXPECT_FALSE(layers->has(L"C-Längsschnittlinie"));
    layers->close();
}

TEST_F(ProfileExchange, AnExistingViewIsReusedWithoutAPrompt)
{
    AddStraightAlignment(L"Achse", 500.0);
    const auto in = WriteFile(TestFolder() / "in.021", kGradeLine);
    AnswerImport(in.wstring(), L"Ansicht", L"Erste");
    vantor::host::setInput({L"0,0"});
    kelua_civ_reb021import();
    AnswerImport(in.wstring(), L"Ansicht", L"Zweite");
    // No input is supplied this time, so an import that still asked for a point would have nothing
    // to read. Four PVIs in the second profile and a view count still at 1 show that it went into
    // the existing view.
    vantor::host::setInput({});
    kelua_civ_reb021import();
    EXPECT_EQ(ProfileViewCount(), 1);
    reb::VertexArray read;
    EXPECT_EQ(ReadBack(L"Zweite", read), 4);
    reb::DeleteRecords(read);
}

TEST_F(ProfileExchange, ImportDialogRefusesWhatCannotBeBuilt)
{
    AddStraightAlignment(L"Achse", 500.0);
    const auto in = WriteFile(TestFolder() / "in.021", kGradeLine);
    // Each row has one bad field and valid values in the others, so the message can come only from
    // the check being tested.
    struct Case {
        const char* what;
        std::wstring file, view, profile, layer;
        std::wstring message;
    } cases[] = {
        {"no file", L"", L"V", L"P", L"0", L"Input file was not specified: KA21"},
        {"unreadable file", L"/no/such.021", L"V", L"P", L"0", L"Error opening file: /no/such.021 (No such file or directory)"},
        {"no view", in.wstring(), L"", L"P", L"0", L"Profile View was not specified!"},
        {"no profile", in.wstring(), L"V", L"", L"0", L"Profile was not specified!"},
        {"bad layer", in.wstring(), L"V", L"P", L"a|b", L"Invalid layer name."},
    };
    for (const Case& c : cases) {
        DialogDriver::Instance().Reset();
        // The lambda may capture by reference, as the dialog opens within this pass of the loop
        // while the case is still alive. A refused OK has to leave the dialog open for correction;
        // it is then cancelled so that the command ends.
        DialogDriver::Instance().QueueDialog(204, [&](DialogUser& user) {
            user.Set(201, c.file);
            user.Set(212, c.view);
            user.Set(213, c.profile);
            user.Set(222, c.layer);
            user.Ok();
            EXPECT_TRUE(user.IsOpen()) << c.what;
            user.Cancel();
        });
        kelua_civ_reb021import();
        ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u) << c.what;
        // Compared as a whole, unlike the syntax errors above, so the file name and the system's
        // reason in brackets are part of what is tested.
        EXPECT_EQ(DialogDriver::Instance().Messages()[0].text, c.message) << c.what;
    }
}

TEST_F(ProfileExchange, PickingAnAlignmentTakesItsSiteAndEmptiesTheView)
{
    const AcDbObjectId alignment = AddStraightAlignment(L"Achse", 500.0);
    AcDbObjectId picked;
    // Clicking 203 leaves the dialog so that an alignment can be picked in the drawing. The
    // command then shows dialog 204 again, which is why a second answer is queued for the same
    // number.
    DialogDriver::Instance().QueueDialog(204, [](DialogUser& user) { user.Click(203); });
    DialogDriver::Instance().QueueDialog(204, [&](DialogUser& user) {
        auto* dialog = user.As<reb021Dlg>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_alignment, L"Achse");
        EXPECT_EQ(user.Text(209), L"*None*");
        user.Cancel();
    });
    AcDbHandle handle = alignment.handle();
    // A handle is a 64-bit value, at most 16 hexadecimal digits, so the buffer has ample room for
    // the digits and the terminator. The text after "#" stands in for picking the object with the
    // mouse.
    wchar_t text[32];
    handle.getIntoAsciiBuffer(text);
    vantor::host::setInput({std::wstring(L"#") + text});
    kelua_civ_reb021import();
    // Confirms that the dialog came back after the pick; without that, the checks in the second
    // lambda would never have run.
    EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
}

// A KA21 record with decimal points written out: station, elevation, and the
// vertical curve when there is one.
std::string Ka21Line(const std::string& station, const std::string& elevation,
                     const std::string& curve = "")
{
    // Pads on the left and never shortens: a text wider than its field would push the following
    // columns out of place, so the values passed must fit.
    auto right = [](const std::string& text, size_t width) {
        return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
    };
    // For "200.000", "104.000" and "3000.000" this gives "021 1   200.000 104.000  3000.000", the
    // same layout as in the constants at the top. Without a curve the line ends after the
    // elevation, with no blank field.
    return "021 1" + right(station, 10) + right(elevation, 8) + (curve.empty() ? "" : right(curve, 10)) +
           "\r\n";
}

// The same vertices listed with rising and with falling stations, imported
// through vantor into one view and exported again, give one profile: the
// same PVI stations, elevations and curve lengths, ends fitted to the
// alignment and overlapping curves shrunk alike, near the origin and at
// national-grid coordinates.
TEST(RebScript, GradeLinesListedWithFallingStationsGiveTheProfileOfTheRisingOnes)
{
    struct Vertex {
        const char *station, *elevation, *curve;
    };
    // An empty curveLengths skips the length check, and shrunk decides both whether shrink notes
    // are expected and whether the radii must survive. The lengths are radius times grade change:
    // in the first row the grades are 2.7 / 90 = 0.03 and -0.9 / 90 = -0.01, which gives 2000 *
    // 0.04 = 80 m.
    struct Case {
        const char* what;
        const char* alignment;  // CIVALIGN: start point, direction, start station, elements
        std::vector<Vertex> rising;
        std::vector<double> curveLengths;  // of the inner vertices, when known beforehand
        bool shrunk;
    } cases[] = {
        {"one crest, near the origin", "0,0\n0\n0\nL 500",
         {{"100.000", "50.000", ""}, {"190.000", "52.700", "2000.000"}, {"280.000", "51.800", ""}},
         {80.0}, false},
        {"a crest and a sag from end to end, at 32,500,000 / 5,600,000",
         "32500000,5600000\n33\n0\nL 500",
         {{"0.000", "100.000", ""}, {"200.000", "104.000", "3000.000"},
          {"400.000", "101.000", "5000.000"}, {"500.000", "103.000", ""}},
         {105.0, 175.0}, false},
        {"overlapping curves, at 3,445,000 / 5,541,000", "3445000,5541000\n90\n0\nL 500",
         {{"0.000", "100.000", ""}, {"200.000", "104.000", "3000.000"},
          {"300.000", "101.000", "5000.000"}, {"500.000", "103.000", ""}},
         {}, true},
        {"ends 0.4 mm outside an alignment from station 1000", "2500100,5600200\n0\n1000\nL 500",
         {{"999.9996", "200.000", ""}, {"1250.000", "205.000", "4000.000"},
          {"1500.0004", "202.000", ""}},
         {128.0}, false},
        {"two vertices", "0,0\n0\n0\nL 500", {{"0.000", "100.000", ""}, {"500.000", "110.000", ""}},
         {}, false},
        // An end moved onto the alignment keeps its tangent's grade, so the
        // curve beside it keeps the file's radius.
        {"last vertex 1 mm beyond the end, a crest", "0,0\n0\n0\nL 500",
         {{"0.000", "100.000", ""}, {"250.000", "105.000", "4000.000"}, {"500.001", "102.000", ""}},
         {}, false},
        {"first vertex 1 mm before the start, a flat crest, at 32,500,000 / 5,600,000",
         "32500000,5600000\n33\n1000\nL 500",
         {{"999.999", "200.000", ""}, {"1250.000", "200.125", "88896.000"}, {"1500.000", "200.000", ""}},
         {88.896}, false},
        {"both ends 1 mm outside, falling, a sag", "2500100,5600200\n0\n0\nL 500",
         {{"-0.001", "110.000", ""}, {"200.000", "104.000", "3000.000"}, {"500.001", "101.000", ""}},
         {}, false},
    };
    const auto dir = TestFolder();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string risingText, fallingText;
        for (size_t i = 0; i < c.rising.size(); ++i) {
            // Builds both files in one pass, r walking the vertices forwards and f backwards, so
            // they hold identical records in opposite order.
            const Vertex& r = c.rising[i];
            const Vertex& f = c.rising[c.rising.size() - 1 - i];
            risingText += Ka21Line(r.station, r.elevation, r.curve);
            fallingText += Ka21Line(f.station, f.elevation, f.curve);
        }
        const std::string tag = std::to_string(n++);
        const auto rising = WriteFile(dir / ("rising" + tag + ".021"), risingText);
        const auto falling = WriteFile(dir / ("falling" + tag + ".021"), fallingText);
        const auto risingOut = dir / ("rising" + tag + ".out.021");
        const auto fallingOut = dir / ("falling" + tag + ".out.021");
        std::filesystem::remove(risingOut);
        std::filesystem::remove(fallingOut);
        // Writes the import as script text: the command, the values for dialog 204, then a click
        // on control 1 to confirm. A point line has to follow only where the view does not exist
        // yet.
        auto import = [](const std::filesystem::path& file, const char* profile) {
            return "CIV_REB021IMPORT\n[dialog 204]\nset 201 " + file.string() +
                   "\nselect 211 Achse\nset 212 Ansicht\nset 213 " + profile + "\nclick 1\n";
        };
        auto exportTo = [](const std::filesystem::path& file, const char* profile) {
            return "CIV_REB021EXPORT\n[dialog 207]\nset 201 " + file.string() + "\nselect 212 " +
                   profile + "\nclick 1\n";
        };
        // The second import finds the view and asks for no point.
        const std::string script = "CIVALIGN\nAchse\n\n" + std::string(c.alignment) + "\n" +
                                   import(rising, "Steigend") + "0,0\n" + import(falling, "Fallend") +
                                   exportTo(risingOut, "Steigend") + exportTo(fallingOut, "Fallend");
        // The drawing lives in that separate run and is out of reach afterwards, so everything
        // below is judged from its output text and the two exported files.
        const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
        ASSERT_EQ(r.status, 0) << r.out;
        // "beyond" belongs to the note about a vertex left out, so this also proves that ends up
        // to 1 mm outside the alignment were moved and not dropped.
        for (const char* fault : {"Syntax error", "Error creating vertex", "could not be added", "beyond"})
            EXPECT_FALSE(vantor::test::has(r.out, fault)) << r.out;
        EXPECT_EQ(vantor::test::has(r.out, "Profile Steigend: vertical curve"), c.shrunk) << r.out;
        EXPECT_EQ(vantor::test::has(r.out, "Profile Fallend: vertical curve"), c.shrunk) << r.out;

        // Both written from their profiles, in the profiles' station order.
        EXPECT_EQ(ReadFileText(fallingOut), ReadFileText(risingOut));
        // Reading one export is enough, as the two files have just been compared as text. It is
        // held against the rising list because the export follows the profile's stations.
        reb::VertexArray back;
        const int count = static_cast<int>(c.rising.size());
        ASSERT_EQ(reb::ReadKA21(fallingOut.wstring().c_str(), back), count) << r.out;
        reb::VertexArray in;
        ASSERT_EQ(reb::ReadKA21(rising.wstring().c_str(), in), count);
        for (int i = 0; i < count; ++i) {
            // An end moved onto the alignment by up to a millimetre.
            EXPECT_NEAR(back[i]->station, std::stod(c.rising[i].station), 1.000001e-3) << i;
            // Moving an end by 1 mm along its tangent hardly changes its height: at a grade of
            // -0.012 it is 0.012 mm, which disappears in the written decimals, so the file's
            // elevation has to come back.
            EXPECT_NEAR(back[i]->elevation, std::stod(c.rising[i].elevation), 1e-9) << i;
            if (!c.shrunk) {
                // Exact equality is possible because the same parser reads both files, so equal
                // digits give equal numbers.
                EXPECT_EQ(back[i]->curve, in[i]->curve) << i << "\n" << ReadFileText(fallingOut);
            }
        }
        reb::DeleteRecords(in);
        // The two end vertices have a grade on one side only and therefore no curve length to
        // compute.
        for (int i = 1; i + 1 < count; ++i) {
            const reb::tvert &p = *back[i - 1], &v = *back[i], &q = *back[i + 1];
            const double length = v.curve * std::fabs((q.elevation - v.elevation) / (q.station - v.station) -
                                                      (v.elevation - p.elevation) / (v.station - p.station));
            if (!c.curveLengths.empty()) {
                // curveLengths starts with the first inner vertex, so vertex i has its length at i
                // - 1.
                EXPECT_NEAR(length, c.curveLengths[static_cast<size_t>(i - 1)], 1e-3) << i;
            }
        }
        reb::DeleteRecords(back);
    }
}

TEST(GradeLine, StationFaultsAndGradesFollowTheLinesDirection)
{
    // Returns a heap array that the caller's unique_ptr owns, filled with records allocated one by
    // one. Each vertex gets radius 1000, which keeps the expected tangents easy to work out.
    auto make = [](std::initializer_list<std::pair<double, double>> points) {
        auto* v = new reb::VertexArray;
        for (auto [s, z] : points) {
            auto* t = new reb::tvert;
            t->station = s;
            t->elevation = z;
            t->curve = 1000.0;
            v->Add(t);
        }
        return v;
    };
    std::unique_ptr<reb::VertexArray> rising(make({{0, 10}, {100, 12}, {200, 11}}));
    std::unique_ptr<reb::VertexArray> falling(make({{200, 11}, {100, 12}, {0, 10}}));
    std::unique_ptr<reb::VertexArray> equal(make({{0, 10}, {100, 12}, {100, 11}}));
    EXPECT_EQ(FirstStationFault(*rising), -1);
    EXPECT_EQ(FirstStationFault(*falling), -1);
    // The result is the index, counted from 0, of the first vertex that breaks the order, here the
    // second one at station 100; -1 means there is none.
    EXPECT_EQ(FirstStationFault(*equal), 2);
    // The array with equal stations is left out, as a run of length zero has no grade.
    ComputeGradeLine(*rising);
    ComputeGradeLine(*falling);
    EXPECT_DOUBLE_EQ((*rising)[1]->gradeIn, 0.02);
    EXPECT_DOUBLE_EQ((*rising)[1]->gradeOut, -0.01);
    // Half the curve length: 1000 * |-0.01 - 0.02| / 2 = 15. On a run of 100 that is the fraction
    // 0.15. Listing the points backwards turns the incoming run into the outgoing one, so the
    // fractions are compared crosswise while the tangent stays the same.
    EXPECT_DOUBLE_EQ((*rising)[1]->tangent, 15.0);
    EXPECT_DOUBLE_EQ((*falling)[1]->tangent, (*rising)[1]->tangent);
    EXPECT_DOUBLE_EQ((*rising)[1]->tangentInFraction, 0.15);
    EXPECT_DOUBLE_EQ((*falling)[1]->tangentOutFraction, 0.15);
    // The records are deleted here through borrowed pointers; the arrays themselves go when the
    // unique_ptrs leave scope, so this has to come first.
    for (auto* v : {rising.get(), falling.get(), equal.get()})
        reb::DeleteRecords(*v);
}

}  // namespace
}  // namespace civreb::test
