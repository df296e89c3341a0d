/*
 * Checks the two readers that surfaces get their data from: readPointFile for lines of number,
 * easting, northing and elevation, and readLandXml for points, faces and breaklines. The tests
 * write small texts through TestFiles, read them back and compare the result; one LandXML fixture
 * is also carried on into a TinSurface. Input that cannot be used must throw SurfaceFileError with
 * a message that names the cause, mostly with the line. Flaws that can be passed over, such as a
 * repeated point id, end up in the surface's notes instead.
 */
#include "civil/surface_files.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vantor::civil {
namespace {

namespace fs = std::filesystem;

TEST(PointFile, ReadsNumberEastingNorthingElevation)
{
    const vantor::test::TestFiles files;
    // The text mixes what a reader must put up with: both kinds of line end, a blank line, tabs
    // and runs of blanks, a number that is not numeric, an exponent, a plus sign, extra columns,
    // and a last line without an end.
    const fs::path path = files.write("points.txt",
                                      "1 100.50000000 200.25000000 12.00000000\r\n"
                                      "\r\n"
                                      "P7\t-1e2   3 +4.5 extra columns\n"
                                      "3 1 2 3");
    // Two spellings of one format name must read the file alike.
    for (const wchar_t* format : {L"PENZ (space delimited)", L"PRHZ (Leerzeichentrennung)"}) {
        const std::vector<Point3> points = readPointFile(path, format);
        // The blank line gives no point, so three are left of four lines.
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(points[0].x, 100.5);
        EXPECT_EQ(points[0].y, 200.25);
        EXPECT_EQ(points[0].z, 12.0);
        EXPECT_EQ(points[1].x, -100.0);
        EXPECT_EQ(points[1].z, 4.5);
        EXPECT_EQ(points[2].z, 3.0);
    }
}

TEST(PointFile, BadInputIsReportedWithItsLine)
{
    const vantor::test::TestFiles files;
    const fs::path good = files.write("good.txt", "1 1 2 3\n");
    struct Case { fs::path path; const wchar_t* format; std::string message; };
    // Lines are counted from 1, so the short second line is reported as 2. The missing file is
    // looked for beside an existing one, so it is the name that fails and not the directory.
    const Case cases[] = {
        {files.write("short.txt", "1 1 2 3\n2 1 2\n"), L"PENZ (space delimited)", "short.txt:2: expected"},
        {files.write("comma.txt", "1 1,5 2 3\n"), L"PENZ (space delimited)", "comma.txt:1: expected"},
        {good, L"ENZ (comma delimited)", "unknown point file format"},
        {good.parent_path() / "missing.txt", L"PENZ (space delimited)", "missing.txt: cannot open"},
    };
    // The message is searched for as a part of the text, because the full one begins with a path
    // that differs from run to run. Reaching ADD_FAILURE means that nothing was thrown.
    for (const Case& c : cases) {
        try {
            readPointFile(c.path, c.format);
            ADD_FAILURE() << c.message;
        } catch (const SurfaceFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(LandXml, HandWrittenFileImportsPointsFacesBreaklinesAndName)
{
    const std::vector<LandXmlSurface> surfaces = readLandXml(VANTOR_TEST_DIR "/fixtures/hand.xml");
    ASSERT_EQ(surfaces.size(), 1u);
    const LandXmlSurface& s = surfaces[0];
    EXPECT_EQ(s.name, L"Gelände Süd");
    EXPECT_EQ(s.description, L"hand-written");
    // Five points, though the faces use just the first four; the fifth is kept all the same, and
    // the point count of the surface below includes it.
    ASSERT_EQ(s.mesh.vertices.size(), 5u);
    // Northing first in the file.
    EXPECT_EQ(s.mesh.vertices[1].x, 10.0);
    EXPECT_EQ(s.mesh.vertices[1].y, 0.0);
    EXPECT_EQ(s.mesh.vertices[3].x, 0.0);
    EXPECT_EQ(s.mesh.vertices[3].y, 10.0);
    EXPECT_EQ(s.mesh.vertices[3].z, 4.0);
    ASSERT_EQ(s.mesh.triangles.size(), 2u); // the invisible face is left out
    // Corners are indexes into vertices, counted from 0, and not the ids of the file.
    EXPECT_EQ(s.mesh.triangles[0], (tin::Triangle{0, 1, 2}));
    EXPECT_EQ(s.mesh.triangles[1], (tin::Triangle{0, 2, 3}));
    ASSERT_EQ(s.breaklines.size(), 1u);
    EXPECT_EQ(s.breaklines[0][1].x, 5.0);
    EXPECT_EQ(s.breaklines[0][1].y, 10.0);

    // The faces are the surface's triangles, not a new triangulation.
    const TinSurface surface = TinSurface::fromMesh(s.mesh);
    EXPECT_EQ(surface.statistics().triangleCount, 2u);
    EXPECT_EQ(surface.statistics().pointCount, 5u);
    EXPECT_NEAR(*surface.elevationAt(5, 5), 2.0, 1e-12); // on the face diagonal, not at the unused point
}

TEST(LandXml, BadFilesAreReported)
{
    const vantor::test::TestFiles files;
    struct Case { std::string text; std::string message; };
    // Points one level too deep, in a file the deepest elements of which are points.
    std::string deep = "<LandXML>";
    // The root and 254 elements make 255 levels; Pnts is the 256th and P the 257th, one past the
    // limit that the message names.
    for (int i = 0; i < 254; ++i)
        deep += "<a>";
    deep += "<Pnts><P id=\"1\">0 0 0</P></Pnts>";
    for (int i = 0; i < 254; ++i)
        deep += "</a>";
    deep += "</LandXML>";
    // A message that starts with ":2:" or ":3:" checks the line, which the line breaks in the text
    // decide. The zero byte is added as a string of length 1, since a literal would end there, and
    // the literal is split after \x01 because the digits that follow would be read as part of the
    // escape.
    const Case cases[] = {
        {"<LandXML><Surfaces><Surface name=\"S\"><Definition><Pnts><P id=\"1\">0 0 0</P></Pnts>"
         "<Faces>\n<F>1 1 7</F></Faces></Definition></Surface></Surfaces></LandXML>",
         ":2: a face names the missing point 7"},
        {"<LandXML><Surfaces>\n<Surface", ":2: not well-formed XML"},
        {"<Other/>", "not a LandXML file"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE LandXML [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n<LandXML>&e;</LandXML>",
         ":2: DTD is prohibited."},
        {"<LandXML><Surfaces><Surface><Definition><Pnts><P id=\"1\">north</P></Pnts></Definition></Surface></Surfaces></LandXML>",
         "a point needs northing and easting"},
        // Ended or mistyped within the points and faces, which are read apart from the rest.
        {"<LandXML><Surfaces><Surface><Definition><Pnts>\n<P id=\"1\">0 0 1</P>\n<P id=\"2\">0 10", ":3: not well-formed XML"},
        {"<LandXML><Surfaces><Surface><Definition><Pnts>\n<P id=\"1\">0 0 1</P>\n<P id=\"2\">0 10 2</Q>\n</Pnts>",
         ":3: not well-formed XML"},
        {"<LandXML><Surfaces><Surface><Definition><Pnts><P id=\"1\">0 0 1</P></Pnts>\n<Faces><F>1 1 1",
         ":2: not well-formed XML"},
        {deep, "Elements are nested deeper than 256 levels."},
        // Text outside the root and control characters, which the parser
        // would pass over or read up to, are refused at their line.
        {"<?xml version=\"1.0\"?>\nabc garbage\n<LandXML><Surfaces/></LandXML>\n",
         ":2: not well-formed XML: text before the root element"},
        {"<LandXML><Surfaces/></LandXML>\n<!-- c -->\ntrailing words\n",
         ":3: not well-formed XML: text after the root element"},
        {"<?xml version=\"1.0\"?>\n<LandXML>" + std::string(1, '\0') + "<Surfaces/></LandXML>\n",
         ":2: not well-formed XML: a control character (0x00)"},
        {"<LandXML><Surfaces><Surface name=\"S\"><Definition><Pnts>\n<P id=\"1\">0 0 1</P>\n<P id=\"2\">0 \x01"
         "10 2</P>\n</Pnts></Definition></Surface></Surfaces></LandXML>",
         ":3: not well-formed XML: a control character (0x01)"},
        {"<LandXML><Surfaces><Surface><Definition><Pnts><P id=\"1\">0 0 1</P></Pnts></Definition></Surface>"
         "<Pnts>\n<P id=\"1\" 0 0 1</P></Pnts></Surfaces></LandXML>",
         ":2: not well-formed XML"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A number in the name gives each case a file of its own.
        const fs::path path = files.write("bad" + std::to_string(n++) + ".xml", c.text);
        try {
            readLandXml(path);
            ADD_FAILURE() << c.message;
        } catch (const SurfaceFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Points and faces read alike however the file spells them: in a plain file
// they are read apart from the rest of it, in any other through its tree.
TEST(LandXml, PointsAndFacesReadAlikeHoweverSpelled)
{
    const vantor::test::TestFiles files;
    const std::string lines[] = {
        "<LandXML><Surfaces><Surface name=\"S\"><Definition>",
        "<Pnts>",
        "<P id=\"1\">0 0 1</P>",
        "<P id=\"2\">0 10 2</P>",
        "<P id=\"3\">10 10 3</P>",
        "<P id=\"1\">5 5 5</P>",
        "</Pnts><Faces>",
        "<F>1 2 3</F>",
        "<F i=\"1\">1 3 2</F>",
        "<F>1 1 2</F>",
        "</Faces></Definition></Surface></Surfaces></LandXML>",
    };
    // Each change replaces a piece of text wherever it occurs in the lines; everything else stays
    // as in the plain case, so one set of expectations serves all of them.
    struct Case {
        const char* what;
        const char* lineEnd;
        std::vector<std::pair<std::string, std::string>> changes;
    };
    const Case cases[] = {
        {"plain", "\n", {}},
        {"Windows line ends", "\r\n", {}},
        {"prefixed names", "\n", {{"<P ", "<lx:P "}, {"</P>", "</lx:P>"}, {"<F>", "<lx:F>"}, {"<F ", "<lx:F "}, {"</F>", "</lx:F>"}}},
        {"quotes and blanks", "\n", {{"<P id=\"2\">", "<P\tid = '2' >"}, {"</P>", "</P >"}}},
        {"declared UTF-8 after a byte-order mark", "\n",
         {{"<LandXML>", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><LandXML>"}}},
        {"declared Latin-1", "\n", {{"<LandXML>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><LandXML>"}}},
        {"a comment among the points", "\n", {{"<Pnts>", "<Pnts><!-- </Pnts> -->"}}},
        {"a reference in an id", "\n", {{"id=\"3\"", "id=\"&#51;\""}}},
        {"a point in CDATA", "\n", {{">0 10 2<", "><![CDATA[0 10 2]]><"}}},
        // Text split by CDATA, a comment or references is read whole.
        {"a point's text split by CDATA", "\n", {{">0 10 2<", ">0 <![CDATA[10]]> 2<"}}},
        {"a face's text split by a comment", "\n", {{"<F>1 2 3</F>", "<F>1 <!-- x -->2 3</F>"}}},
        {"references in a point's text", "\n", {{">0 10 2<", ">0&#32;1&#x30; 2<"}}},
        {"invisible spelled 01", "\n", {{"i=\"1\"", "i=\"01\""}}},
        {"another element among the faces", "\n", {{"<Faces>", "<Faces><Note/>"}}},
        {"an empty list elsewhere", "\n", {{"<Surfaces>", "<Pnts/><Faces></Faces><Surfaces>"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string text;
        // The line is copied because the changes alter it, and the next case needs the original.
        for (std::string line : lines) {
            for (const auto& [from, to] : c.changes)
                for (std::size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size()))
                    line.replace(at, from.size(), to);
            text += line + c.lineEnd;
        }
        const fs::path path = files.write("spelled" + std::to_string(n++) + ".xml", text);
        const std::vector<LandXmlSurface> read = readLandXml(path);
        ASSERT_EQ(read.size(), 1u) << c.what;
        const Mesh& mesh = read[0].mesh;
        // The second point with id 1 is dropped, which leaves three. Northing comes first, so "0
        // 10 2" has x = 10.
        ASSERT_EQ(mesh.vertices.size(), 3u) << c.what;
        EXPECT_EQ(mesh.vertices[1].x, 10.0) << c.what;
        EXPECT_EQ(mesh.vertices[2].z, 3.0) << c.what;
        // Of three faces one remains: the one marked invisible goes without a note, the one
        // without area with a note.
        EXPECT_EQ(mesh.triangles, (std::vector<tin::Triangle>{{0, 1, 2}})) << c.what;
        EXPECT_EQ(read[0].notes,
                  (std::vector<std::string>{
                      path.string() + ":6: point id 1 is given again; the first point of that id is kept",
                      path.string() + ":10: the face \"1 1 2\" has no area in plan; it is left out"}))
            << c.what;
    }
}

// Notes given once per line stop after the first 20 in the file, then say
// how many more there were: 100 repeated point ids and 5 faces of no area
// give the notes of the first 20 repeats and "85 more".
TEST(LandXml, NotesStopAfterTwentyAndSayHowManyMore)
{
    const vantor::test::TestFiles files;
    std::string text = "<LandXML><Surfaces><Surface name=\"S\"><Definition>\n<Pnts>\n"
                       "<P id=\"1\">0 0 1</P>\n<P id=\"2\">0 10 2</P>\n<P id=\"3\">10 10 3</P>\n";
    for (int i = 0; i < 100; ++i)
        text += "<P id=\"1\">5 5 5</P>\n";
    text += "</Pnts><Faces>\n<F>1 2 3</F>\n";
    for (int i = 0; i < 5; ++i)
        text += "<F>1 1 2</F>\n";
    text += "</Faces></Definition></Surface></Surfaces></LandXML>\n";
    const fs::path path = files.write("repeated.xml", text);
    const std::vector<LandXmlSurface> read = readLandXml(path);
    ASSERT_EQ(read.size(), 1u);
    std::vector<std::string> expected;
    for (int line = 6; line < 26; ++line)
        expected.push_back(path.string() + ":" + std::to_string(line) +
                           ": point id 1 is given again; the first point of that id is kept");
    // 100 repeats and 5 faces make 105 notes; less the 20 shown, 85 remain. The limit is shared by
    // both kinds, so no face is named here.
    expected.push_back("85 more such notes are not shown.");
    EXPECT_EQ(read[0].notes, expected);
    EXPECT_EQ(read[0].mesh.vertices.size(), 3u);
}

// Faces name points by the text of their ids: numbered files (1, 2, 3 ...)
// and files that leave that rule part way resolve alike; "01" is not "1";
// of two points with one id the first counts (the second is not kept).
TEST(LandXml, FacesNamePointsByTheTextOfTheirIds)
{
    const vantor::test::TestFiles files;
    // Four points have indexes 0 to 3, so 9 cannot be a real corner and can mark the cases that
    // must throw.
    struct Case {
        const char* what;
        const char* ids[4];
        const char* face;
        tin::Triangle corners; // {9, 9, 9}: refused
    };
    const Case cases[] = {
        {"numbered in order", {"1", "2", "3", "4"}, "1 3 4", {0, 2, 3}},
        {"numbering left at the third", {"1", "2", "x", "4"}, "x 2 4", {2, 1, 3}},
        {"numbering left at the last", {"1", "2", "3", "7"}, "7 1 3", {3, 0, 2}},
        {"leading zero is another id", {"1", "2", "3", "4"}, "01 2 3", {9, 9, 9}},
        {"past the last number", {"1", "2", "3", "4"}, "1 2 5", {9, 9, 9}},
        {"zero", {"1", "2", "3", "4"}, "0 1 2", {9, 9, 9}},
        {"the first of one id", {"1", "2", "1", "4"}, "1 2 4", {0, 1, 2}},
        {"the first of one named id", {"a", "b", "a", "d"}, "a b d", {0, 1, 2}},
        {"names, blanks around", {"a", "b", "c", "d"}, "\n d\tb  a ", {3, 1, 0}},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string text = "<LandXML><Surfaces><Surface name=\"S\"><Definition><Pnts>";
        // The points are the corners of a unit square, of which no three lie on a line. Whatever
        // three a face names, it has area and is not left out for lack of it.
        for (int i = 0; i < 4; ++i)
            text += "<P id=\"" + std::string(c.ids[i]) + "\">" + std::to_string(i % 2) + " " + std::to_string(i / 2) +
                    " 0</P>";
        text += "</Pnts><Faces><F>" + std::string(c.face) + "</F></Faces></Definition></Surface></Surfaces></LandXML>";
        const fs::path path = files.write("ids" + std::to_string(n++) + ".xml", text);
        // An id that matches no point must stop the import and not merely drop the face.
        if (c.corners[0] == 9) {
            EXPECT_THROW(readLandXml(path), SurfaceFileError) << c.what;
            continue;
        }
        const std::vector<LandXmlSurface> read = readLandXml(path);
        ASSERT_EQ(read.size(), 1u) << c.what;
        ASSERT_EQ(read[0].mesh.triangles.size(), 1u) << c.what;
        // Corners keep the order in which the face names them: "x 2 4" gives 2, 1, 3, neither
        // sorted nor turned round.
        EXPECT_EQ(read[0].mesh.triangles[0], c.corners) << c.what;
    }
}

} // namespace
} // namespace vantor::civil
