// Points, triangles and breaklines to and from TIN surfaces and point groups.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

#include "acad/db2dpolyline.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "civil/aecc_interfaces.h"
#include "drawing_helpers.h"
#include "model_space.h"
#include "point_identifiers.h"
#include "point_placement.h"
#include "reb/surface_records.h"
#include "reb_fixture.h"
#include "run_vantor.h"
#include "site_tree.h"
#include "surface_builder.h"
#include "surface_files.h"
#include "surface_readers.h"
#include "win/atlcom.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;

// The one entity a breakline is made of, as the automation takes it: an array
// variant of one object.
CComVariant OneEntity(IDispatch* object)
{
    // The array runs from index 0 with one element. SafeArrayPutElement adds its own reference to
    // a VT_DISPATCH element, so the caller's pointer stays the caller's to release.
    SAFEARRAY* objects = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
    LONG first = 0;
    SafeArrayPutElement(objects, &first, object);
    CComVariant entities;
    // Setting the type and the pointer by hand gives the array to the variant: its destructor
    // clears it, which destroys the array and releases the object in it. A SafeArrayDestroy here
    // as well would free it twice.
    entities.vt = VT_ARRAY | VT_DISPATCH;
    entities.parray = objects;
    return entities;
}

// Two horizons over six points; the second triangle of K1 is clockwise.
// Breaklines run along triangle edges.
const char* const kPoints =
    "45      1    1000000   2000000     10000\r\n"
    "45      2    1010000   2000000     11000\r\n"
    "45      3    1000000   2010000     12000\r\n"
    "45      4    1010000   2010000     13000\r\n"
    "45      5    1020000   2000000     14000\r\n"
    "45      6    1020000   2010000     15000\r\n";
// Columns up to 20 hold the record type, the horizon code and the triangle's number; the three
// corners follow, ten columns apiece. With its line end a record is 52 bytes, a length that
// RefusedFilesAreNamedAndNothingIsMade relies on when it cuts this text.
const char* const kTriangles =
    "58     K1          1         1         2         4\r\n"
    "58     K1          2         1         3         4\r\n"
    "58     K2          3         2         5         6\r\n"
    "58     K2          4         2         6         4\r\n";
// The two numbers at the end refer to points of kPoints, as the corners of the triangles do. 1 to
// 4 is the diagonal both K1 triangles share, 2 to 6 the one of K2.
const char* const kBreaklines =
    "49  1R K1  1       1         4\r\n"
    "49  1R K2  1       2         6\r\n";

// Metres, where the DA45 text holds thousandths: 1010000 in the file is 1010.0 here.
struct Xyz {
    double x, y, z;
};
// The points of kPoints once more, as expected values. Point n of the file stands at index n - 1,
// and both lists must be changed together.
const Xyz kXyz[] = {{1000, 2000, 10}, {1010, 2000, 11}, {1000, 2010, 12},
                    {1010, 2010, 13}, {1020, 2000, 14}, {1020, 2010, 15}};

// Twice the signed area in plan, heights left out; positive when a, b, c run counter-clockwise.
// Points 1, 2, 4 give 10 * 10 - 10 * 0 = 100, so an area of 50, while 1, 3, 4 give 0 * 10 - 10 *
// 10 = -100.
double Cross(const Xyz& a, const Xyz& b, const Xyz& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Half the length of the cross product of two edges. For points 1, 2, 4 the edges are (10, 0, 1)
// and (10, 10, 3), their product is (-10, -20, 100), and the area is about 51.23 against 50 in
// plan.
double Area3d(const Xyz& a, const Xyz& b, const Xyz& c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    return std::sqrt(std::pow(uy * vz - uz * vy, 2) + std::pow(uz * vx - ux * vz, 2) +
                     std::pow(ux * vy - uy * vx, 2)) / 2.0;
}

// A path as narrow text, ready to be pasted into a dialog script or a command line.
std::string Path(const std::filesystem::path& p) { return p.string(); }

// For comparing files whose records may stand in a different order. std::getline splits at \n, so
// the \r stays at the end of the lines, the same on both sides of a comparison.
std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The triangles of DA58 records by their corners' identifiers, each turned
// to begin at its least, whatever their numbers and order.
std::vector<std::array<std::string, 3>> TriangleSet(const std::string& text)
{
    std::vector<std::array<std::string, 3>> triangles;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Skips the 20 columns of type, code and number, so only the corners count. The minimum
        // keeps substr from throwing on a line shorter than that, which then gives three empty
        // corners.
        std::istringstream fields(line.substr(std::min<size_t>(line.size(), 20)));
        std::array<std::string, 3> t;
        fields >> t[0] >> t[1] >> t[2];
        // A rotation keeps the winding: 2 4 1 becomes 1 2 4, but 1 4 2 stays a different triangle.
        // The least is found by text, so "10" comes before "2"; that does no harm, since both
        // files compared are treated alike.
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        triangles.push_back(t);
    }
    // The order of the records is dropped here. Duplicates are kept, so a triangle written twice
    // still makes two files differ.
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

// Gives the tests an emptied folder with the three ground files in it, drives the import dialog by
// script and reads back what the drawing then holds. The helpers differ in what they expect:
// AddBreaklinesToK1 needs a connection made by ConnectCivil, while SurfaceNames makes its own and
// leaves none behind, so a test has to connect again after calling it.
class SurfaceExchange : public RebSession {
protected:
    // Four points of a 10 m square in surface K1; points 1 and 3 share a
    // height, so breaklines run along their edge.
    void ImportSquareK1()
    {
        // Overwrites the file SetUp wrote, under the same path, so da45_ still names it. The edge
        // from 1 to 3 lies level at 10 m, which lets a polyline with a single elevation run along
        // it.
        WriteFile(da45_,
                  "45      1    1000000   2000000     10000\r\n"
                  "45      2    1010000   2000000     11000\r\n"
                  "45      3    1000000   2010000     10000\r\n"
                  "45      4    1010000   2010000     13000\r\n");
        WriteFile(da58_,
                  "58     K1          1         1         2         4\r\n"
                  "58     K1          2         1         3         4\r\n");
        // No DA49 path is set, so K1 comes without breaklines and the tests count just those they
        // add themselves.
        Import("set 201 " + Path(da45_) + "\nset 213 " + Path(da58_) + "\nclick 1\n");
    }
    // Each entity as a standard breakline of K1, through the automation.
    void AddBreaklinesToK1(const std::vector<AcDbObjectId>& ids)
    {
        // Needs K1 in the drawing and an open connection, since CivilDatabase() is used at once.
        CComPtr<IAeccSurfaces> surfaces;
        CComPtr<IAeccSurface> k1;
        CComPtr<IAeccTinSurface> tin;
        CComPtr<IAeccSurfaceBreaklines> breaklines;
        CivilDatabase()->get_Surfaces(&surfaces);
        // An ASSERT inside a helper leaves the helper alone, not the test that called it; the test
        // goes on and meets the lack of breaklines in its own checks.
        ASSERT_TRUE(SUCCEEDED(surfaces->Item(CComVariant(L"K1"), &k1)));
        k1->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&tin));
        tin->get_Breaklines(&breaklines);
        for (AcDbObjectId id : ids) {
            // Declared inside the loop so that the pointers handed out by address start empty for
            // every entity and are released before the next one.
            CComPtr<IDispatch> object;
            CivilDatabase()->ObjectIdToObject(id.asOldId(), &object);
            CComVariant entities = OneEntity(object.p);
            CComPtr<IAeccSurfaceBreakline> added;
            ASSERT_TRUE(SUCCEEDED(breaklines->AddStandardBreakline(entities, CComBSTR(L"edge"), 0.1, &added)));
        }
    }
    void SetUp() override
    {
        // The session comes first; the files below need nothing from it, but the tests expect
        // both.
        RebSession::SetUp();
        dir_ = TestFolder();
        // Files of an earlier run would change results: a leftover tin.xml moves the next
        // temporary name on to tin_1.xml, and several tests check that a certain file does not
        // exist.
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            std::filesystem::remove_all(entry.path());
        // WriteFile hands back the path it wrote, which is kept for the scripts. The three base
        // names are alike, and "ground" shows up again in the names of the temporary files.
        da45_ = WriteFile(dir_ / "ground.d45", kPoints);
        da58_ = WriteFile(dir_ / "ground.d58", kTriangles);
        da49_ = WriteFile(dir_ / "ground.d49", kBreaklines);
    }
    void TearDown() override
    {
        // The connection is let go while the session still stands, and in the reverse order of
        // setting up.
        ReleaseCivil();
        RebSession::TearDown();
    }

    // Runs the import command with its dialog answered by the block, one instruction to a line.
    // Where a message box is expected, the block must end in "[message ok]" to answer it.
    void Import(const std::string& block)
    {
        // The script has to be queued before the command is called, since the dialog opens and
        // closes inside that call.
        DialogDriver::Instance().QueueScript("[dialog 211]\n" + block);
        kelua_civ_reb045import();
    }
    void ImportThreeFiles()
    {
        // Field 201 takes the DA45 path, 213 the DA58 path and 219 the DA49 path; click 1 confirms
        // the dialog.
        Import("set 201 " + Path(da45_) + "\nset 213 " + Path(da58_) + "\nset 219 " +
               Path(da49_) + "\nclick 1\n");
    }
    // Names of the surfaces in the order CollectSurfaces gives them, which the callers compare as
    // it is.
    std::vector<std::wstring> SurfaceNames()
    {
        std::vector<std::wstring> names;
        // Drops a connection the test may still hold, so that the list is read over a fresh one
        // and the call works whether or not the test was connected.
        ReleaseCivil();
        EXPECT_EQ(ConnectCivil(), 1);
        SurfaceArray surfaces;
        CollectSurfaces(surfaces);
        for (INT_PTR i = 0; i < surfaces.GetSize(); ++i)
            names.push_back(static_cast<const wchar_t*>(surfaces[i]->name));
        // The names were copied into std::wstring above, so the records they came from can go
        // before the list is returned.
        reb::DeleteRecords(surfaces);
        ReleaseCivil();
        return names;
    }
    // The messages shown since the driver was last reset, oldest first. Tests that run several
    // cases in a loop call Reset so that a case sees its own messages alone.
    std::vector<std::wstring> MessageTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& m : DialogDriver::Instance().Messages())
            texts.push_back(m.text);
        return texts;
    }

    // The folder and the three ground files in it. Some tests write other contents to da45_ and
    // da58_ and go on using the same paths.
    std::filesystem::path dir_, da45_, da58_, da49_;
};

// A point name of more digits than a number holds counts as no number: the
// fresh numbers after it start above the others, never past the largest
// number into negative ones.
TEST(PointIdentifiers, NamesBeyondAnyNumberGiveNoFreshNumberPastThem)
{
    // 9223372036854775807 is the largest signed 64-bit number, so adding one to it would overflow;
    // the next name has more digits than the type holds.
    reb::PointArray points;
    for (const wchar_t* name : {L"12", L"9223372036854775807", L"99999999999999999999", L"7abc"}) {
        auto* point = new reb::tpoint;
        point->name = name;
        points.Add(point);
    }
    // 12 is the largest name taken as a number, hence 12 + 1. The two long names must not raise
    // the start.
    EXPECT_EQ(FirstFreshNumber(points), 13);
    reb::DeleteRecords(points);
}

// Both files a surface is built from write a coordinate that rounds to
// zero without a sign.
TEST(SurfaceFiles, ACoordinateThatRoundsToZeroHasNoSign)
{
    // Outside the fixture no folder is prepared, so the test makes its own; create_directories
    // accepts one that exists already.
    const std::filesystem::path dir = vantor::test::outputDir() / "surface_files_zero";
    std::filesystem::create_directories(dir);
    Horizon horizon;
    // The files carry eight decimals. -0.000000004 rounds to zero and would print as -0.00000000,
    // whereas -0.000000006 rounds to -0.00000001 and has to keep its sign. The plain -0.0 values
    // cover a negative zero that needs no rounding.
    horizon.points = {{-0.0, -0.000000004, 100.0}, {10.0, 0.0, -0.0}, {0.0, 10.0, -0.000000006}};
    horizon.triangles = {{0, 1, 2}};
    // CString copies the characters, so the temporary strings may end with the statement.
    const CString points = (dir / "points.txt").wstring().c_str(), xml = (dir / "tin.xml").wstring().c_str();
    ASSERT_TRUE(WritePointFile(points, horizon));
    // Lines are numbered from 1 and give x, y and height in that order; the LandXML file below
    // turns x and y round.
    EXPECT_EQ(ReadFileText(dir / "points.txt"), "1 0.00000000 0.00000000 100.00000000\r\n"
                                                "2 10.00000000 0.00000000 0.00000000\r\n"
                                                "3 0.00000000 10.00000000 -0.00000001\r\n");
    int faces = 0;
    ASSERT_TRUE(WriteLandXmlFile(xml, L"Null", horizon, faces));
    const std::string text = ReadFileText(dir / "tin.xml");
    // LandXML takes the northing first, so point 2 at x = 10, y = 0 appears as 0 then 10.
    EXPECT_NE(text.find("<P id=\"1\">0.00000000 0.00000000 100.00000000</P>"), std::string::npos) << text;
    EXPECT_NE(text.find("<P id=\"2\">0.00000000 10.00000000 0.00000000</P>"), std::string::npos) << text;
}

TEST_F(SurfaceExchange, OneSurfacePerCodeReadsBackAsTheInputCounterClockwise)
{
    // The second import meets the names K1 and K2 in the drawing and has to give its surfaces
    // names of their own.
    ImportThreeFiles();
    ImportThreeFiles();
    EXPECT_EQ(SurfaceNames(), (std::vector<std::wstring>{L"K1", L"K2", L"K1-(1)", L"K2-(1)"}));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "ground.d58"));
    // The name is put together from DA45, the base name of the input, SURF and the surface's name,
    // which is why the second build of K2 leaves a file ending in K2-(1).
    EXPECT_TRUE(std::filesystem::exists(dir_ / "DA45groundSURFK1.xml"))
        << "the temporary file lies beside the triangles";
    EXPECT_TRUE(std::filesystem::exists(dir_ / "DA45groundSURFK2-(1).xml"));

    // Triangles here start at their least point and are listed in ascending order, the form the
    // values read back are brought into before they are compared.
    struct Case {
        const wchar_t* surface;
        std::vector<std::array<int, 3>> triangles;  // 1-based input points, counter-clockwise
        std::array<int, 2> breakline;
    };
    // K1's second triangle was given clockwise as 1 3 4 and is expected as 1 4 3. One surface of
    // the first import and one of the second are enough to cover both runs.
    const Case cases[] = {{L"K1", {{1, 2, 4}, {1, 4, 3}}, {1, 4}},
                          {L"K2-(1)", {{2, 5, 6}, {2, 6, 4}}, {2, 6}}};
    // SurfaceNames left no connection behind.
    ASSERT_EQ(ConnectCivil(), 1);
    for (const Case& c : cases) {
        // Narrows the name character by character, which is enough for the plain ASCII names used
        // here.
        SCOPED_TRACE(std::string(c.surface, c.surface + wcslen(c.surface)));
        reb::RebSurfaceData data;
        // -1 is no possible count, so the check for zero arcs also shows that the call set the
        // value.
        int arcs = -1;
        ASSERT_EQ(GetSurfaceTriangles(c.surface, &data, &arcs), 2);
        EXPECT_EQ(arcs, 0);
        // Turns a position in the points read back into the number of the input point, since the
        // reader orders points its own way. Coordinates are compared exactly: they are whole
        // metres, and a difference would mean the round trip changed them. 0 stands for a point
        // that was not in the input.
        auto index = [&](int p) {
            const reb::tpoint& q = *data.points[p];
            for (int k = 0; k < 6; ++k)
                if (q.x == kXyz[k].x && q.y == kXyz[k].y && q.z == kXyz[k].z)
                    return k + 1;
            return 0;
        };
        std::vector<std::array<int, 3>> read;
        double plan = 0, space = 0;
        for (INT_PTR t = 0; t < data.triangles.GetSize(); ++t) {
            const reb::ttriangle& tri = *data.triangles[t];
            std::array<int, 3> corners{index(tri.point1), index(tri.point2), index(tri.point3)};
            // Turns the triangle until its least corner leads, without changing its winding. The
            // loop ends even if two corners both came out as 0, because it stops at the first
            // corner equal to the minimum.
            while (corners[0] != std::min({corners[0], corners[1], corners[2]}))
                std::rotate(corners.begin(), corners.begin() + 1, corners.end());
            read.push_back(corners);
            // The reader gives code 0 to the triangles whatever the surface is called; the
            // horizon's name is not carried back.
            EXPECT_EQ(tri.code, L"0");
        }
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, c.triangles);
        // The areas expected are worked out from the input points, not from what was read. The
        // check on Cross guards the table above: a triangle listed clockwise there would take its
        // area off the sum. K1 comes to 50 + 50 = 100 in plan.
        for (const auto& t : c.triangles) {
            const Xyz &a = kXyz[t[0] - 1], &b = kXyz[t[1] - 1], &d = kXyz[t[2] - 1];
            EXPECT_GT(Cross(a, b, d), 0.0);
            plan += Cross(a, b, d) / 2.0;
            space += Area3d(a, b, d);
        }
        CComPtr<IAeccSurfaces> surfaces;
        CComPtr<IAeccSurface> surface;
        CComPtr<IAeccTinSurface> tin;
        CComPtr<IAeccTinSurfaceStatistics> statistics;
        ASSERT_TRUE(SUCCEEDED(CivilDatabase()->get_Surfaces(&surfaces)));
        ASSERT_TRUE(SUCCEEDED(surfaces->Item(CComVariant(c.surface), &surface)));
        // Item returns the general surface interface; the statistics and breaklines belong to the
        // TIN interface, which has to be asked for.
        surface->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&tin));
        ASSERT_TRUE(tin);
        ASSERT_TRUE(SUCCEEDED(tin->get_Statistics(&statistics)));
        double area2d = 0, area3d = 0;
        statistics->get_Area2D(&area2d);
        statistics->get_Area3D(&area3d);
        EXPECT_NEAR(area2d, plan, 1e-9);
        EXPECT_NEAR(area3d, space, 1e-9);
        // The line has to come back with its two ends in the order they were given, so 1 then 4
        // and not 4 then 1.
        ASSERT_EQ(data.breaklines.GetSize(), 1);
        ASSERT_EQ(data.breaklines[0]->points.GetSize(), 2);
        EXPECT_EQ(index(static_cast<int>(data.breaklines[0]->points[0])), c.breakline[0]);
        EXPECT_EQ(index(static_cast<int>(data.breaklines[0]->points[1])), c.breakline[1]);
        // The caller owns the records. data is declared inside the loop, so they are deleted
        // before it goes out of scope and the next surface starts with empty arrays.
        reb::DeleteRecords(data.points);
        reb::DeleteRecords(data.triangles);
        reb::DeleteRecords(data.breaklines);
    }
}

// The same ground at survey coordinates gives surfaces of the same areas.
TEST_F(SurfaceExchange, SurveyCoordinatesGiveTheSameSurfaces)
{
    // Writes a length as thousandths, right-aligned in ten columns. 2500100.0 m becomes 2500100000
    // and fills the field; 10.0 m becomes 10000 after five blanks. A value of more than ten digits
    // would make the padding count wrap round, so the shifts below have to stay within that width.
    auto field = [](double metres) {
        const std::string digits = std::to_string(std::llround(metres * 1000.0));
        return std::string(10 - digits.size(), ' ') + digits;
    };
    std::string shifted;
    for (int k = 0; k < 6; ++k)
        shifted += "45      " + std::to_string(k + 1) + " " + field(kXyz[k].x + 2499100.0) +
                   field(kXyz[k].y + 5598200.0) + field(kXyz[k].z) + "\r\n";
    // Imported with the same triangles and breaklines as the first ground, so its surfaces take
    // the names ending in -(1).
    const auto far = WriteFile(dir_ / "far.d45", shifted);
    ImportThreeFiles();
    Import("set 201 " + Path(far) + "\nset 213 " + Path(da58_) + "\nset 219 " + Path(da49_) +
           "\nclick 1\n");
    ASSERT_EQ(SurfaceNames(), (std::vector<std::wstring>{L"K1", L"K2", L"K1-(1)", L"K2-(1)"}));
    ASSERT_EQ(ConnectCivil(), 1);
    // Returns the plan area and the area in space, or -1 for both when the surface or its
    // statistics cannot be had.
    auto areas = [](const wchar_t* name) {
        CComPtr<IAeccSurfaces> surfaces;
        CComPtr<IAeccSurface> surface;
        CComPtr<IAeccTinSurface> tin;
        CComPtr<IAeccTinSurfaceStatistics> statistics;
        CivilDatabase()->get_Surfaces(&surfaces);
        surfaces->Item(CComVariant(name), &surface);
        // Item leaves the pointer empty for an unknown name, and asking an empty pointer for an
        // interface would crash; the lambda then falls through to -1.
        if (surface)
            surface->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&tin));
        std::array<double, 2> result{-1.0, -1.0};
        if (tin && SUCCEEDED(tin->get_Statistics(&statistics))) {
            statistics->get_Area2D(&result[0]);
            statistics->get_Area3D(&result[1]);
        }
        return result;
    };
    for (const auto& [near, far] : {std::pair{L"K1", L"K1-(1)"}, std::pair{L"K2", L"K2-(1)"}}) {
        const auto a = areas(near);
        const auto b = areas(far);
        // Without this, two surfaces that were both not found would agree at -1 and pass.
        EXPECT_GT(a[0], 0.0);
        // Looser than the 1e-9 used near the origin: doubles around 5.6 million lie about 1e-9
        // apart, and over 10 m edges that grows to some 1e-8 in an area.
        EXPECT_NEAR(b[0], a[0], 1e-6) << "plan area";
        EXPECT_NEAR(b[1], a[1], 1e-6) << "area in space";
    }
}

TEST_F(SurfaceExchange, TemporaryFilesAreExactValidXmlAndNumberedOnRebuilds)
{
    // The builder is called directly here, with no command around it to open the connection.
    ASSERT_EQ(ConnectCivil(), 1);
    reb::RebSurfaceData data;
    // The points are read before the triangles, whose records refer to points by number.
    reb::ReadDA45(da45_.wstring().c_str(), data.points);
    reb::ReadDA58(da58_.wstring().c_str(), data);
    // The path without an extension; the builder adds .xml or .txt and, where that name is taken,
    // a number.
    const CString base = (dir_ / "tin").wstring().c_str();
    // The result is the number of triangles in the surface: K2 has two. The name holds a letter
    // outside ASCII and two characters that XML reserves, so encoding and escaping are both put to
    // the test.
    EXPECT_EQ(CreateSurfaceFromFile(L"\u00c4&<", L"Standard", L"K2", base, &data, nullptr, nullptr,
                                    nullptr, nullptr),
              2);
    // The same horizon and the same base under another name: tin.xml exists by now, so this build
    // has to write tin_1.xml.
    EXPECT_EQ(CreateSurfaceFromFile(L"zwei", L"Standard", L"K2", base, &data, nullptr, nullptr,
                                    nullptr, nullptr),
              2);
    EXPECT_EQ(CreateSurfaceFromFile(L"zwei", L"Standard", L"K2", base, &data, nullptr, nullptr,
                                    nullptr, nullptr),
              0)
        << "a surface of that name exists";
    // With no triangles left the same call builds from the points alone and writes tin.txt. It
    // returns 0 triangles although the surface is made, so the 0 has to be read together with the
    // list of names below, where "punkte" appears.
    reb::DeleteRecords(data.triangles);
    EXPECT_EQ(CreateSurfaceFromFile(L"punkte", L"Standard", L"K2", base, &data, nullptr, nullptr,
                                    nullptr, nullptr),
              0);
    EXPECT_EQ(SurfaceNames(), (std::vector<std::wstring>{L"\u00c4&<", L"zwei", L"punkte"}));
    // Connected again after SurfaceNames; the test leaves it to TearDown to release.
    ASSERT_EQ(ConnectCivil(), 1);

    const std::string xml = ReadFileText(dir_ / "tin.xml");
    // Date and time change from run to run. They are first checked for their form, then replaced
    // by STAMP so that the rest can be compared exactly.
    const std::regex stamp("date=\"\\d\\d\\.\\d\\d\\.\\d{4}\" time=\"\\d\\d:\\d\\d:\\d\\d\"");
    EXPECT_TRUE(std::regex_search(xml, stamp)) << xml;
    // \xC3\x84 are the UTF-8 bytes of the umlaut in the name. Only points used by K2 appear: 2, 4,
    // 5 and 6 of the file become ids 1 to 4, so triangle 2 5 6 is written as 1 3 4, and 2 6 4 as 1
    // 4 2.
    const std::string golden =
        "<?xml version=\"1.0\" ?>\r\n"
        "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.0\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.0 "
        "http://www.landxml.org/schema/LandXML-1.0/LandXML-1.0.xsd\" STAMP "
        "version=\"1.0\" language=\"English\" readOnly=\"false\">\r\n"
        " <Units><Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" "
        "temperatureUnit=\"celsius\" pressureUnit=\"milliBars\" angularUnit=\"decimal degrees\" "
        "directionUnit=\"decimal degrees\"/></Units>\r\n"
        " <Surfaces>\r\n"
        "  <Surface name=\"\xC3\x84&amp;&lt;\" desc=\"Description\">\r\n"
        "   <Definition surfType=\"TIN\">\r\n"
        "    <Pnts>\r\n"
        // The horizon's points in the order of the file, not of first use.
        "     <P id=\"1\">2000.00000000 1010.00000000 11.00000000</P>\r\n"
        "     <P id=\"2\">2010.00000000 1010.00000000 13.00000000</P>\r\n"
        "     <P id=\"3\">2000.00000000 1020.00000000 14.00000000</P>\r\n"
        "     <P id=\"4\">2010.00000000 1020.00000000 15.00000000</P>\r\n"
        "    </Pnts>\r\n"
        "    <Faces>\r\n"
        "     <F>1 3 4</F>\r\n"
        "     <F>1 4 2</F>\r\n"
        "    </Faces>\r\n"
        "   </Definition>\r\n"
        "  </Surface>\r\n"
        " </Surfaces>\r\n"
        "</LandXML>\r\n";
    EXPECT_EQ(std::regex_replace(xml, stamp, "STAMP"), golden);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "tin_1.xml")) << "the second build";
    // The name is refused before a temporary file is claimed. If the order were the other way
    // round, a tin_2.xml would be left here.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "tin_2.xml")) << "the refused build writes nothing";
    // Without triangles there is no horizon to pick points by, so all six are written, x first and
    // under the numbers of their places in the list.
    EXPECT_EQ(ReadFileText(dir_ / "tin.txt"),
              "1 1000.00000000 2000.00000000 10.00000000\r\n"
              "2 1010.00000000 2000.00000000 11.00000000\r\n"
              "3 1000.00000000 2010.00000000 12.00000000\r\n"
              "4 1010.00000000 2010.00000000 13.00000000\r\n"
              "5 1020.00000000 2000.00000000 14.00000000\r\n"
              "6 1020.00000000 2010.00000000 15.00000000\r\n");
    reb::DeleteRecords(data.points);

    // An independent parser reads the file: the name, and faces naming ids 1..n.
    const std::string check =
        "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E; "
        "ns='{http://www.landxml.org/schema/LandXML-1.0}'; r=E.parse(sys.argv[1]).getroot(); "
        "s=r.find(ns+'Surfaces/'+ns+'Surface'); "
        "ids=[p.get('id') for p in s.iter(ns+'P')]; "
        "faces=[i for f in s.iter(ns+'F') for i in f.text.split()]; "
        "print(s.get('name')=='\\u00c4&<', ids==[str(i+1) for i in range(len(ids))], "
        "set(faces)<=set(ids))\" " +
        Path(dir_ / "tin.xml");
    FILE* p = popen(check.c_str(), "r");
    ASSERT_TRUE(p);
    char line[256] = "";
    const bool read = fgets(line, sizeof line, p) != nullptr;
    // Closed before the result is checked, so that the process is waited for even when nothing
    // could be read.
    pclose(p);
    ASSERT_TRUE(read);
    // The three answers: the name decodes to the one given, the ids run from 1 without a gap, and
    // the faces name no id outside them.
    EXPECT_EQ(std::string(line), "True True True\n");
}

TEST_F(SurfaceExchange, ATemporaryNameIsClaimedSoTwoRunsNeverShareIt)
{
    // Two runs at once (the name is taken before either writes) get two files.
    const CString base = (dir_ / "claim").wstring().c_str();
    // The call creates the file as it picks the name. That is what makes the second call, with the
    // same arguments and nothing written in between, move on to claim_1.xml.
    const CString first = FreeTemporaryName(base, L"xml");
    const CString second = FreeTemporaryName(base, L"xml");
    EXPECT_EQ(std::wstring(first), (dir_ / "claim.xml").wstring());
    EXPECT_EQ(std::wstring(second), (dir_ / "claim_1.xml").wstring());
    // The file exists although no one has written a surface to it yet.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "claim.xml"));
}

TEST_F(SurfaceExchange, ATemporaryFileThatCannotBeWrittenBuildsNothing)
{
    ASSERT_EQ(ConnectCivil(), 1);
    reb::RebSurfaceData data;
    reb::ReadDA45(da45_.wstring().c_str(), data.points);
    reb::ReadDA58(da58_.wstring().c_str(), data);
    // The error box opens inside the builder's call, so its answer must be waiting beforehand.
    DialogDriver::Instance().QueueMessage(IDOK);
    // The folder "missing" is not created, so opening the file fails and the system's reason ends
    // up in the message.
    const CString base = (dir_ / "missing" / "tin").wstring().c_str();
    EXPECT_EQ(CreateSurfaceFromFile(L"K1", L"Standard", L"K1", base, &data, nullptr, nullptr,
                                    nullptr, nullptr),
              0);
    // A failed build leaves the records with the caller, as a successful one does.
    reb::DeleteRecords(data.points);
    reb::DeleteRecords(data.triangles);
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{L"Error writing file: " + std::wstring(base) +
                                                         L".xml\nNo such file or directory"}));
    // The failure has to come before the surface is added; an empty one with that name would be
    // listed here.
    EXPECT_TRUE(SurfaceNames().empty());
}

TEST_F(SurfaceExchange, APointGroupIsMadeWhateverTheNumberOfPoints)
{
    ASSERT_EQ(ConnectCivil(), 1);
    reb::CompactPoints points;
    // Add returns the place for the coordinates, which is filled by assignment. The names are left
    // empty, so the points must be given names of their own.
    for (int i = 0; i < 1000; ++i)
        points.Add(L"") = {static_cast<double>(i), 2.0 * i, 0.0};
    EXPECT_EQ(CreatePointsAndGroup(L"Gruppe", L"Standard", L"Standard", points, L"P"), 1000);
    reb::PointArray members;
    // The count returned when making the points is not relied on; the members are read back from
    // the group as well.
    EXPECT_EQ(GetPointGroupPoints(L"Gruppe", members), 1000);
    ASSERT_EQ(members.GetSize(), 1000);
    // Index 999 is the thousandth point, and the numbering starts at 1.
    EXPECT_EQ(members[999]->name, L"1000") << "named after its position";
    reb::DeleteRecords(members);
}

TEST_F(SurfaceExchange, PointsPlacedFromTheImportsListKeepNumberCoordinatesAndSkips)
{
    ASSERT_EQ(ConnectCivil(), 1);
    // The names fall from N10 to N6 while the positions rise, so sorting by name anywhere on the
    // way would show. The fractions .25, .5 and .125 are exact in binary, which is why the
    // coordinates below can be compared without a tolerance.
    reb::CompactPoints points;
    for (int i = 0; i < 5; ++i)
        points.Add(L"N" + std::to_wstring(10 - i)) = {3445000.25 + i, 5539000.5 - 2.0 * i,
                                                       300.125 * i};
    // Shorter than the list of points on purpose: entries 0 to 2 are covered, and points past the
    // end of it count as not skipped. Of five points that leaves four.
    const std::vector<bool> skip{false, false, true};
    EXPECT_EQ(CreatePointsAndGroup(L"Aufnahme", L"Standard", L"Standard", points, L"P", &skip), 4);

    reb::PointArray made;
    ASSERT_EQ(GetPointGroupPoints(L"Aufnahme", made), 4);
    // Position of each point made in the original list; 2 is left out.
    const int from[4] = {0, 1, 3, 4};  // the skipped point is not made
    for (INT_PTR i = 0; i < 4; ++i) {
        const size_t p = static_cast<size_t>(from[i]);
        EXPECT_EQ(std::wstring(made[i]->name), points.Name(p)) << i;
        // The name serves as the description too.
        EXPECT_EQ(std::wstring(made[i]->description), points.Name(p)) << i;
        EXPECT_EQ(made[i]->x, points.Coordinates(p)[0]) << i;
        EXPECT_EQ(made[i]->y, points.Coordinates(p)[1]) << i;
        EXPECT_EQ(made[i]->z, points.Coordinates(p)[2]) << i;
    }
    reb::DeleteRecords(made);
}

// The exporter's own form: points numbered in order of first use, code 0.
const char* const kOwnPoints =
    "45      1    1000000   2000000     10000\r\n"
    "45      2    1010000   2000000     11000\r\n"
    "45      3    1010000   2010000     13000\r\n"
    "45      4    1000000   2010000     12000\r\n"
    "45      5    1020000   2000000     14000\r\n"
    "45      6    1020000   2010000     15000\r\n";
// The ground of kPoints and kTriangles in one horizon, with the numbers 3 and 4 exchanged. Read in
// order, the first triangle brings in 1, 2 and 3, the second 4 and the third 5 and 6, which is the
// order of first use the exporter numbers by.
const char* const kOwnTriangles =
    "58      0          1         1         2         3\r\n"
    "58      0          2         1         3         4\r\n"
    "58      0          3         2         5         6\r\n"
    "58      0          4         2         6         3\r\n";

TEST_F(SurfaceExchange, TheExportersOwnFormRoundTripsByteForByte)
{
    // The same records twice, as two files and as one combined file between 00 and 99, because the
    // import and the export each have both ways.
    const auto points = WriteFile(dir_ / "own.d45", kOwnPoints);
    const auto triangles = WriteFile(dir_ / "own.d58", kOwnTriangles);
    const auto combined =
        WriteFile(dir_ / "own.reb", std::string("00\r\n") + kOwnPoints + kOwnTriangles + "99\r\n");
    Import("set 201 " + Path(points) + "\nset 213 " + Path(triangles) + "\nclick 1\n");
    // Dialog 213 is the export of a surface: the paths go into the same fields as in the import,
    // and list 209 picks the surface by name.
    DialogDriver::Instance().QueueScript("[dialog 213]\nset 201 " + Path(dir_ / "out.d45") +
                                         "\nset 213 " + Path(dir_ / "out.d58") +
                                         "\nselect 209 0\nclick 1\n");
    ExportRebSurface();
    EXPECT_EQ(ReadFileText(dir_ / "out.d45"), kOwnPoints);
    EXPECT_EQ(ReadFileText(dir_ / "out.d58"), kOwnTriangles);

    // The code is 0 again, so this surface becomes 0-(1) and has to be picked by that name below.
    Import("set 235 " + Path(combined) + "\nclick 1\n");
    EXPECT_EQ(SurfaceNames(), (std::vector<std::wstring>{L"0", L"0-(1)"}));
    // Field 214 takes the path of a combined file, and no separate paths are given.
    DialogDriver::Instance().QueueScript("[dialog 213]\nset 214 " + Path(dir_ / "out.reb") +
                                         "\nselect 209 0-(1)\nclick 1\n");
    ExportRebSurface();
    EXPECT_EQ(ReadFileText(dir_ / "out.reb"), ReadFileText(combined));
    // Neither the imports nor the exports may stop for a question; an unexpected box would be
    // listed here.
    EXPECT_TRUE(MessageTexts().empty());
}

// A UTM easting with its zone prefix does not fit the ten columns of DA45:
// the export names the record and leaves the file it would have replaced.
TEST_F(SurfaceExchange, ACoordinateWiderThanItsColumnsIsRefusedNamingTheRecord)
{
    // The eastings fit the ten columns on the way in because they are written with a decimal point
    // and one decimal. As thousandths 32500100.0 would need the eleven digits 32500100000.
    const auto points = WriteFile(dir_ / "utm.d45",
                                  "45      1 32500100.0 5600200.0    10.000\r\n"
                                  "45      2 32500110.0 5600200.0    11.000\r\n"
                                  "45      4 32500110.0 5600210.0    13.000\r\n");
    const auto triangles = WriteFile(dir_ / "utm.d58", "58      0          1         1         2         4\r\n");
    Import("set 201 " + Path(points) + "\nset 213 " + Path(triangles) + "\nclick 1\n");
    ASSERT_EQ(SurfaceNames(), std::vector<std::wstring>{L"0"});
    // Once with separate files through field 201, once with a combined file through 214: both ways
    // of writing have to refuse.
    for (const char* control : {"201", "214"}) {
        DialogDriver::Instance().Reset();
        // Written anew in each pass, so that an untouched file can be told from a replaced one by
        // its text.
        const auto out = WriteFile(dir_ / "old.reb", "old\r\n");
        // In the first pass a path for the triangles is given as well. That file did not exist
        // before, and the refusal must not leave one behind.
        const std::string second = std::string(control) == "201" ? "\nset 213 " + Path(dir_ / "x.d58") : "";
        DialogDriver::Instance().QueueScript("[dialog 213]\nset " + std::string(control) + " " +
                                             Path(out) + second + "\nselect 209 0\nclick 1\n[message ok]\n[message ok]\n");
        ExportRebSurface();
        EXPECT_EQ(ReadFileText(out), "old\r\n") << control;
        ASSERT_FALSE(MessageTexts().empty()) << control;
        // Y in the message is the first coordinate column, the one that holds the easting. Only
        // the last message is looked at, so one shown before it does not matter.
        EXPECT_NE(MessageTexts().back().find(L"DA45 record 1, Y: 32500100.000 is wider than its 10 columns"),
                  std::wstring::npos)
            << control;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "x.d58")) << control;
    }
}

TEST_F(SurfaceExchange, ExportMessages)
{
    ImportThreeFiles();
    // The connection stays open until the drawing points, the groups and the arc breakline are in
    // place, and is then released for the commands.
    ASSERT_EQ(ConnectCivil(), 1);
    // A point of the drawing without a name, numbered as another's name.
    CComPtr<IAeccPoints> points;
    CivilDatabase()->get_Points(&points);
    // The point at x = 0 stays without a name and has number 1; the one at x = 5 has number 2 and
    // is named 1. Exported by name, both would be written as 1, which is what the first warning is
    // about.
    for (double x : {0.0, 5.0}) {
        SAFEARRAY* xyz = SafeArrayCreateVector(VT_R8, 0, 3);
        for (LONG i = 0; i < 3; ++i) {
            double v = i == 0 ? x : 0.0;
            SafeArrayPutElement(xyz, &i, &v);
        }
        // The variant takes the array over and frees it at the end of the pass.
        CComVariant at;
        at.vt = VT_ARRAY | VT_R8;
        at.parray = xyz;
        CComPtr<IAeccPoint> point;
        points->Add(at, &point);
        if (x > 0)
            point->put_Name(CComBSTR(L"1"));
    }
    CComPtr<IAeccPointGroups> groups;
    CComPtr<IAeccPointGroup> group;
    CComPtr<IAeccPointGroupQueryBuilder> query;
    CivilDatabase()->get_PointGroups(&groups);
    groups->Add(CComBSTR(L"Alle"), &group);
    group->get_QueryBuilder(&query);
    // The group is filled by number, so it takes in both points, the nameless one too.
    query->put_IncludeNumbers(CComBSTR(L"1-2"));
    // Left without a query and therefore without points, for the message that nothing was found.
    CComPtr<IAeccPointGroup> empty;
    groups->Add(CComBSTR(L"Leer"), &empty);
    // An arc among the breaklines of K1.
    AcGePoint3dArray ends;
    ends.append(AcGePoint3d(1000, 2000, 0));
    ends.append(AcGePoint3d(1010, 2010, 0));
    AcGeDoubleArray bulges;
    // A bulge other than 0 makes the segment an arc. Its ends lie in plan on points 1 and 4 of the
    // surface.
    bulges.append(0.5);
    const AcDbObjectId arc = AddModelSpacePolyline(&ends, L"0", 256, &bulges);
    CComPtr<IDispatch> arcObject;
    CivilDatabase()->ObjectIdToObject(arc.asOldId(), &arcObject);
    CComPtr<IAeccSurfaces> surfaces;
    CComPtr<IAeccSurface> k1;
    CComPtr<IAeccTinSurface> tin;
    CComPtr<IAeccSurfaceBreaklines> breaklines;
    CComPtr<IAeccSurfaceBreakline> added;
    CivilDatabase()->get_Surfaces(&surfaces);
    surfaces->Item(CComVariant(L"K1"), &k1);
    k1->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&tin));
    tin->get_Breaklines(&breaklines);
    CComVariant entities = OneEntity(arcObject.p);
    ASSERT_TRUE(SUCCEEDED(breaklines->AddStandardBreakline(entities, CComBSTR(L"arc"), 0.1, &added)));
    // Let go by hand because ReleaseCivil follows while the test is still running; left to their
    // destructors these pointers would outlive the connection.
    added.Release();
    breaklines.Release();
    tin.Release();
    k1.Release();
    surfaces.Release();
    arcObject.Release();
    ReleaseCivil();

    const auto out = dir_ / "out.d45";
    // Dialog 212 is the export of points, with list 209 choosing the group. The trailing answer is
    // for the warning about names.
    DialogDriver::Instance().QueueScript("[dialog 212]\nset 201 " + Path(out) +
                                         "\nselect 209 Alle\nclick 1\n[message ok]\n");
    kelua_civ_reb045export();
    // Numbers 1 and 2 take the place of the names. A zero coordinate is written as 0000, and 5 m
    // as 5000.
    EXPECT_EQ(ReadFileText(out),
              "45      1       0000      0000      0000\r\n"
              "45      2       5000      0000      0000\r\n")
        << "numbers for every point after the warning";
    DialogDriver::Instance().QueueScript("[dialog 212]\nset 201 " + Path(dir_ / "none.d45") +
                                         "\nselect 209 Leer\nclick 1\n[message ok]\n");
    kelua_civ_reb045export();
    // K1 has a breakline: three files without a DA49 path ask nothing more;
    // with one it is written.
    DialogDriver::Instance().QueueScript(
        "[dialog 213]\nset 201 " + Path(dir_ / "k.d45") + "\nset 213 " + Path(dir_ / "k.d58") +
        "\nset 207 " + Path(dir_ / "k.d49") + "\nselect 209 K1\nclick 1\n[message ok]\n");
    // The warning about arcs does not stop the export: the DA49 file is written all the same, and
    // its first record is checked by its beginning.
    ExportRebSurface();
    EXPECT_EQ(ReadFileText(dir_ / "k.d49").rfind("49  1R  0  1 ", 0), 0u);
    // A surface without breaklines: none to export.
    Import("set 201 " + Path(da45_) + "\nset 213 " + Path(da58_) + "\nclick 1\n");
    // The import just above had no DA49 path, so its K2-(1) has triangles but no breaklines. The
    // path in field 207 then leads to a message and no file.
    DialogDriver::Instance().QueueScript(
        "[dialog 213]\nset 201 " + Path(dir_ / "n.d45") + "\nset 213 " + Path(dir_ / "n.d58") +
        "\nset 207 " + Path(dir_ / "n.d49") + "\nselect 209 K2-(1)\nclick 1\n[message ok]\n");
    ExportRebSurface();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "n.d49"));
    // The driver is not reset in this test, so the list covers all four exports in the order they
    // ran, and a box too many would show.
    const std::vector<std::wstring> expected = {
        L"Impossible to use point names because of a point without a name whose number is equal "
        L"to another point's name.",
        L"No entities found!",
        L"Breaklines made of arcs were found. The output file probably contains wrong results.",
        L"No breaklines to export."};
    EXPECT_EQ(MessageTexts(), expected);
}

// A breakline drawn as a polyline in its plane seen from below (normal -Z,
// as a mirror files it) is read where it lies in the world: its vertices are
// the surface's points, as those of its world twin are.
TEST_F(SurfaceExchange, AMirroredBreaklinePolylineIsReadAsItsWorldTwin)
{
    // Gives K1 without breaklines, so the three read back below are those added here.
    ImportSquareK1();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // The world twin, then the same line as a mirrored POLYLINE and LWPOLYLINE.
    std::vector<AcDbObjectId> ids;
    // Form 0 is the world twin, form 1 the mirrored POLYLINE and form 2 the mirrored LWPOLYLINE.
    for (int form = 0; form < 3; ++form) {
        // With the normal along -Z the plane's own X axis points along the world's -X, while Y
        // keeps its direction. A vertex stored at -1000, 2000 with elevation -10 therefore lies at
        // 1000, 2000, 10 in the world, which is point 1 of the square.
        const double sense = form == 0 ? 1.0 : -1.0;
        AcGePoint3dArray points;
        points.append(AcGePoint3d(sense * 1000, 2000, 0));
        points.append(AcGePoint3d(sense * 1000, 2010, 0));
        AcDbCurve* line = nullptr;
        if (form < 2) {
            auto* p = new AcDb2dPolyline(AcDb::k2dSimplePoly, points, sense * 10.0);
            p->setNormal(AcGeVector3d(0, 0, sense));
            line = p;
        } else {
            // An LWPOLYLINE stores plane coordinates and one elevation, so the sign goes into
            // both, and the normal is set last.
            auto* p = new AcDbPolyline();
            for (int i = 0; i < points.length(); ++i)
                p->addVertexAt(i, AcGePoint2d(points[i].x, points[i].y));
            p->setElevation(-10.0);
            p->setNormal(AcGeVector3d(0, 0, -1));
            line = p;
        }
        AcDbObjectId id;
        ASSERT_EQ(AppendToModelSpace(db, line, id), Acad::eOk);
        // The entity has to be closed before the automation can open it; from here on it is
        // referred to by its id.
        line->close();
        ids.push_back(id);
    }
    // AddBreaklinesToK1 works on the connected database, so this comes first.
    ASSERT_EQ(ConnectCivil(), 1);
    AddBreaklinesToK1(ids);

    reb::RebSurfaceData records;
    int arcs = -1;
    ASSERT_EQ(GetSurfaceTriangles(L"K1", &records, &arcs), 2);
    // The entity that was not recognised would lower this count. The records stand in the order
    // the lines were added, so i is the form of the loop above.
    ASSERT_EQ(records.breaklines.GetSize(), 3);
    for (INT_PTR i = 0; i < 3; ++i) {
        const reb::tbreakline& line = *records.breaklines[i];
        ASSERT_EQ(line.points.GetSize(), 2) << i;
        // A breakline holds positions in records.points, not point numbers.
        const reb::tpoint& a = *records.points[line.points[0]];
        const reb::tpoint& b = *records.points[line.points[1]];
        // Compared exactly: the ends have to be the surface's own points, not places worked out
        // close to them.
        EXPECT_EQ(a.x, 1000.0) << i;
        EXPECT_EQ(a.y, 2000.0) << i;
        EXPECT_EQ(b.x, 1000.0) << i;
        EXPECT_EQ(b.y, 2010.0) << i;
    }
    reb::DeleteRecords(records.points);
    reb::DeleteRecords(records.triangles);
    reb::DeleteRecords(records.breaklines);
    ReleaseCivil();
}

// A bulged breakline turned into a slanted plane has no bulges to export: it
// is named as not in plan, where its level twin is exported with its arc.
TEST_F(SurfaceExchange, ABulgedBreaklineNotInPlanIsNamed)
{
    ImportSquareK1();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    auto* polyline = new AcDbPolyline();
    // The bulge belongs to the segment that starts at the vertex, so this makes one arc from point
    // 1 to point 3 of the square.
    polyline->addVertexAt(0, AcGePoint2d(1000, 2000), 0.5);
    polyline->addVertexAt(1, AcGePoint2d(1000, 2010));
    polyline->setElevation(10.0);
    AcDbObjectId id;
    ASSERT_EQ(AppendToModelSpace(db, polyline, id), Acad::eOk);
    // Closed here so that the cases below can open it for writing by its id.
    polyline->close();
    ASSERT_EQ(ConnectCivil(), 1);
    AddBreaklinesToK1({id});
    // Sixteen hexadecimal digits of a 64-bit handle and the terminating zero.
    ACHAR handle[17] = {};
    id.handle().getIntoAsciiBuffer(handle);
    struct Case {
        const char* what;
        AcGeVector3d normal;
        INT_PTR exported;
    };
    // Both cases edit the one polyline that K1 already has as a breakline. The second normal is a
    // unit vector, 0.6 squared and 0.8 squared adding to 1, tilted out of the vertical.
    const Case cases[] = {
        {"level", AcGeVector3d(0, 0, 1), 1},
        {"slanted", AcGeVector3d(0.6, 0, 0.8), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbPolyline* edit = nullptr;
        ASSERT_EQ(acdbOpenObject(edit, id, AcDb::kForWrite), Acad::eOk);
        edit->setNormal(c.normal);
        // The change has to be closed before the surface is read, which opens the polyline again.
        edit->close();
        // Emptied in each pass, so that a note of one case cannot be taken for a note of the
        // other.
        vantor::host::clearTranscript();
        reb::RebSurfaceData records;
        int arcs = -1;
        EXPECT_EQ(GetSurfaceTriangles(L"K1", &records, &arcs), 2);
        EXPECT_EQ(records.breaklines.GetSize(), c.exported);
        const std::wstring said = vantor::host::transcript();
        const std::wstring named = L"Breakline " + std::wstring(handle) + L" is not in plan";
        // Two-sided: the slanted line has to be named, and the level one must not be.
        EXPECT_EQ(said.find(named) != std::wstring::npos, c.exported == 0) << said;
        reb::DeleteRecords(records.points);
        reb::DeleteRecords(records.triangles);
        reb::DeleteRecords(records.breaklines);
    }
    ReleaseCivil();
}

TEST_F(SurfaceExchange, ADA45SyntaxErrorBuildsNothing)
{
    // In one combined file the dialog still lists the codes of the triangles
    // whose points were read before the error.
    const auto file = WriteFile(dir_ / "bad.reb", std::string("00\r\n") + kPoints +
                                                      "45      7    1x00000   2000000     10000\r\n" +
                                                      kTriangles + "99\r\n");
    // The answer for the message box comes after click 1, since the box opens once the dialog is
    // confirmed.
    Import("set 235 " + Path(file) + "\nclick 1\n[message ok]\n");
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{L"Syntax error in line 8 (file " +
                                                         file.wstring() + L")."}));
    EXPECT_TRUE(SurfaceNames().empty());
}

// Files the import cannot take are named with their reason, and nothing is
// made: no points, no point group, no surface.
TEST_F(SurfaceExchange, RefusedFilesAreNamedAndNothingIsMade)
{
    // The field triangles does two jobs: it holds the text of a DA58 file, or one of the words
    // "cut points", "cut breaklines" and "no breaklines" that pick a branch below. Left empty, it
    // means that combined is used.
    struct Case {
        const char* what;
        std::string combined;  // one combined file, else the three files above
        std::string triangles;
        std::wstring message;  // %F stands for the file named
    };
    // The third corner of the third triangle is missing.
    const std::string badTriangles =
        std::string(kTriangles).substr(0, 104) + "58     K2          3         2         5\r\n";
    const Case cases[] = {
        {"an empty combined file", "", "", L"Error opening file %F or no data in the file."},
        {"a combined file of line ends only", "\r\n\r\n\r\n", "",
         L"Error opening file %F or no data in the file."},
        {"a combined file of points only", std::string("00\r\n") + kPoints + "99\r\n", "",
         L"Error opening file %F or no data in the file."},
        {"a DA58 syntax error after the points were read", "", badTriangles,
         L"Syntax error in line 3 (file %F)."},
        {"a DA45 line cut short", "", "cut points", L"Syntax error in line 6 (file %F)."},
        {"a DA49 line cut short", "", "cut breaklines", L"Syntax error in line 2 (file %F)."},
        {"a DA49 file without breaklines", "", "no breaklines",
         L"Error opening file %F or no data in the file."},
    };
    for (const Case& c : cases) {
        DialogDriver::Instance().Reset();
        std::filesystem::path named;
        // Six bytes off the end take 5000 and the line end, so the height 15000 is left as a
        // single 1. That still reads as a number, and the line has to be refused for its length.
        if (c.triangles == "cut points") {
            // The last point's Z cut short by the file's end.
            named = WriteFile(dir_ / "cut.d45", std::string(kPoints).substr(0, std::string(kPoints).size() - 6));
            // Check 222 and the name in field 204 ask for a point group as well. That gives the
            // checks below something to find if points were made before the error was noticed.
            Import("set 201 " + Path(named) + "\nset 213 " + Path(da58_) +
                   "\ncheck 222 1\nset 204 Gruppe\nclick 1\n[message ok]\n");
        } else if (c.triangles == "cut breaklines") {
            // The second reference, 16, lost its last digit.
            named = WriteFile(dir_ / "cut.d49", "49  1R K1  1       1         4\r\n"
                                                "49  1R K2  1       2        1");
            Import("set 201 " + Path(da45_) + "\nset 213 " + Path(da58_) + "\nset 219 " + Path(named) +
                   "\ncheck 222 1\nset 204 Gruppe\nclick 1\n[message ok]\n");
        } else if (c.triangles == "no breaklines") {
            // A file with a beginning and an end but no records between them: well formed, yet
            // without data.
            named = WriteFile(dir_ / "none.d49", "00\r\n99\r\n");
            Import("set 201 " + Path(da45_) + "\nset 213 " + Path(da58_) + "\nset 219 " + Path(named) +
                   "\ncheck 222 1\nset 204 Gruppe\nclick 1\n[message ok]\n");
        } else if (!c.triangles.empty()) {
            named = WriteFile(dir_ / "bad.d58", c.triangles);
            Import("set 201 " + Path(da45_) + "\nset 213 " + Path(named) + "\nset 219 " +
                   Path(da49_) + "\ncheck 222 1\nset 204 Gruppe\nclick 1\n[message ok]\n");
        } else {
            // A combined file takes field 235 alone, and its path is the one the message has to
            // name.
            named = WriteFile(dir_ / "all.reb", c.combined);
            Import("set 235 " + Path(named) + "\nclick 1\n[message ok]\n");
        }
        std::wstring message = c.message;
        // The marker is two characters long; the path is put in at run time because the folder is
        // not known in the table.
        message.replace(message.find(L"%F"), 2, named.wstring());
        EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{message}) << c.what;
        // SurfaceNames ends without a connection, so the test connects again for the groups and
        // points.
        EXPECT_TRUE(SurfaceNames().empty()) << c.what;
        ASSERT_EQ(ConnectCivil(), 1);
        reb::PointGroupArray groups;
        CollectPointGroups(groups);
        EXPECT_EQ(groups.GetSize(), 0) << c.what;
        reb::DeleteRecords(groups);
        CComPtr<IAeccPoints> points;
        // Starts at -1, so a collection that could not be had does not pass for an empty one.
        long count = -1;
        if (SUCCEEDED(CivilDatabase()->get_Points(&points)) && points)
            points->get_Count(&count);
        EXPECT_EQ(count, 0) << c.what;
        ReleaseCivil();
    }
}

// A point number given again is named with both lines; the surfaces take
// the first, and only the first becomes a COGO point. Numbers are told apart
// by their text, as the references of triangles find them: 007 is not 7.
TEST_F(SurfaceExchange, ARepeatedPointNumberIsNamedAndMadeOnce)
{
    // Its height of 99 m marks the repeat: the points that should be made lie between 10 and 30 m,
    // and the check against 90 below tells the two apart.
    const std::string again = "45      4    1015000   2015000     99000\r\n";
    struct Case {
        const char* what;
        std::string added;  // lines after the six points
        std::vector<std::wstring> named;
        int members;
    } cases[] = {
        {"given twice", again, {L"Point 4 in line 7 of %s repeats the one in line 4"}, 6},
        {"given three times", again + again,
         {L"Point 4 in line 7 of %s repeats the one in line 4",
          L"Point 4 in line 8 of %s repeats the one in line 4"},
         6},
        {"as a type-30 record", "30                 2                                 1015000   2015000     99000\r\n",
         {L"Point 2 in line 7 of %s repeats the one in line 2"}, 6},
        {"as the second point of its line",
         "45      8    1015000   2015000     20000        8    1016000   2016000     98000\r\n",
         {L"Point 8 in line 7 of %s repeats the one in line 7"}, 7},
        {"007 beside 7", "45      7    1015000   2015000     20000\r\n45    007    1016000   2016000     30000\r\n",
         {}, 8},
    };
    // A new group name for every case, since all of them import into the same drawing and the
    // earlier groups stay there.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogDriver::Instance().Reset();
        const std::string group = "Gruppe" + std::to_string(n++);
        const auto file = WriteFile(dir_ / "again.d45", std::string(kPoints) + c.added);
        // Cleared just before the import, so the notes found afterwards belong to this file.
        vantor::host::clearTranscript();
        Import("set 201 " + Path(file) + "\nset 213 " + Path(da58_) + "\ncheck 222 1\nset 204 " + group +
               "\nclick 1\n");
        const std::wstring said = vantor::host::transcript();
        // Copied, because the marker in it is replaced by the path.
        for (std::wstring line : c.named) {
            line.replace(line.find(L"%s"), 2, file.wstring());
            EXPECT_NE(said.find(line), std::wstring::npos) << said;
        }
        // Counting the notes catches those that are one too many; the loop above finds those that
        // are lacking. The case of 007 beside 7 expects a count of 0.
        size_t repeats = 0;
        for (size_t at = said.find(L"repeats the one"); at != std::wstring::npos;
             at = said.find(L"repeats the one", at + 1))
            ++repeats;
        EXPECT_EQ(repeats, c.named.size()) << said;
        ASSERT_EQ(ConnectCivil(), 1);
        reb::PointArray members;
        // Six points from the start, with one more for the new number 8 and two more for 7 and
        // 007.
        EXPECT_EQ(GetPointGroupPoints(CString(group.c_str()), members), c.members);
        // The first of a number is the one made.
        for (INT_PTR i = 0; i < members.GetSize(); ++i)
            EXPECT_LT(members[i]->z, 90.0) << static_cast<const wchar_t*>(members[i]->name);
        reb::DeleteRecords(members);
        ReleaseCivil();
    }
    // Both horizons each time, built from the first points.
    EXPECT_EQ(SurfaceNames().size(), 2u * std::size(cases));
}

// While paths are typed the dialog reads each file quietly; the import takes
// what it read and only then says which references matched no point, once.
// A file swapped for another of the same size and time is therefore not read
// again, while one whose time moved on is: the swapped files name existing
// points, so the message shows which was imported.
TEST_F(SurfaceExchange, TheImportTakesTheFilesAsTheDialogReadThemAndSaysWhatTheyHeld)
{
    // As kTriangles, except that the second triangle refers to a point 9 that does not exist.
    const std::string triangles =
        "58     K1          1         1         2         4\r\n"
        "58     K1          2         9         3         4\r\n"
        "58     K2          3         2         5         6\r\n"
        "58     K2          4         2         6         4\r\n";
    const std::string breaklines = "49  1R K1  1       1         4\r\n"
                                   "49  1R K2  1       2         9\r\n";
    // A file of another size would be read again whatever its time, and the test would no longer
    // show anything about the time. Each replacement has to match byte for byte in length.
    ASSERT_EQ(triangles.size(), std::string(kTriangles).size());
    ASSERT_EQ(breaklines.size(), std::string(kBreaklines).size());
    const std::wstring triangleNote = L"Dreieck 2 hat eine unbekannte Punktreferenz 9";
    // More misses than the dialog keeps (the first triangle lists a horizon):
    // the import reads the file again, and the file it finds misses once.
    const std::size_t kept = reb::ReaderNotes().limit;
    // Builds kept + 2 triangles of equal length, those from number at onwards referring to the
    // given point. ("9", 2) makes kept + 1 misses, one more than are kept; ("8", kept + 2) makes
    // one, in the last triangle.
    auto manyTriangles = [&](const char* missed, std::size_t at) {
        std::string text;
        char line[64];
        for (std::size_t n = 1; n <= kept + 2; ++n) {
            std::snprintf(line, sizeof line, "58     K1%11zu%10s%10s%10s\r\n", n,
                          n >= at ? missed : "1", "3", "4");
            text += line;
        }
        return text;
    };
    const std::string combined =
        "00\r\n" + std::string(kPoints) + triangles + breaklines + "99\r\n";
    struct Case {
        const char* what;
        std::string file;   // the file swapped
        std::string fixed;  // what it is swapped for
        std::vector<int> fields;  // the dialog's path fields it is typed into
        std::vector<std::wstring> notes;  // none: read again, whatever the time
    };
    const Case cases[] = {
        {"triangles", triangles, kTriangles, {213}, {triangleNote}},
        {"breaklines only", breaklines, kBreaklines, {219},
         {L"Bruchkante (Zeile 2) hat eine unbekannte Punktreferenz 9"}},
        {"one combined file", combined,
         "00\r\n" + std::string(kPoints) + kTriangles + kBreaklines + "99\r\n", {235},
         {L"Bruchkante (Zeile 13) hat eine unbekannte Punktreferenz 9", triangleNote}},
        {"more misses than are kept", manyTriangles("9", 2), manyTriangles("8", kept + 2), {213},
         {}},
    };
    for (const Case& c : cases) {
        for (const bool timeMoves : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (timeMoves ? ", time moved on" : ", same time"));
            DialogDriver::Instance().Reset();
            const auto file = WriteFile(dir_ / "swapped.reb", c.file);
            // Plays the user by code instead of a script, because the file has to be swapped while
            // the dialog is open: after the path was typed and before it is confirmed.
            DialogDriver::Instance().QueueDialog(211, [&](vantor::win::ui::DialogUser& user) {
                // A combined file brings its own points. For the others the DA45 path is set
                // first, so that their references have points to be matched with.
                if (c.fields.front() != 235)
                    user.Set(201, da45_.wstring());
                // Typed a character at a time: every prefix is a refresh.
                const std::wstring path = file.wstring();
                for (const int field : c.fields)
                    for (std::size_t n = 1; n <= path.size(); ++n)
                        user.Set(field, path.substr(0, n));
                // Taken before the file is overwritten, which would move it on. Putting it back
                // makes the swap invisible by time; adding two seconds makes it visible.
                const auto written = std::filesystem::last_write_time(file);
                WriteFile(file, c.fixed);
                std::filesystem::last_write_time(
                    file, timeMoves ? written + std::chrono::seconds(2) : written);
                user.Ok();
            });
            vantor::host::clearTranscript();
            kelua_civ_reb045import();
            // The misses are notes in the transcript and must not hold the user up with a box.
            EXPECT_TRUE(MessageTexts().empty());
            const std::wstring transcript = vantor::host::transcript();
            std::vector<std::wstring> notes;
            // Cuts out the whole line round every hit. If the hit is in the first line, rfind
            // returns npos, and adding 1 to that gives 0, the start of the text.
            for (std::size_t at = transcript.find(L"unbekannte"); at != std::wstring::npos;
                 at = transcript.find(L"unbekannte", at + 1)) {
                const std::size_t begin = transcript.rfind(L'\n', at) + 1;
                notes.push_back(transcript.substr(begin, transcript.find(L'\n', at) - begin));
            }
            // Here the file is read again even with its time unchanged, so both passes must report
            // the one miss of the swapped file: the last triangle, and point 8 instead of 9.
            if (c.notes.empty())
                EXPECT_EQ(notes, std::vector<std::wstring>{L"Dreieck " +
                                                           std::to_wstring(kept + 2) +
                                                           L" hat eine unbekannte Punktreferenz 8"});
            else
                EXPECT_EQ(notes, timeMoves ? std::vector<std::wstring>{} : c.notes) << transcript;
        }
    }
}

// The export reads its records straight from the surface's triangles: the
// files equal those of the records GetSurfaceTriangles reads, with names of
// the definition's point group (one clashing with a number), a breakline, in
// both name modes, near the origin and on the national grid.
TEST_F(SurfaceExchange, TheExportFromTheSurfaceWritesWhatItsRecordsWrite)
{
    // The second place runs in the same drawing as the first, hence the suffix in its surface name
    // and the range 4-6 for the numbers of its three drawing points.
    struct Place {
        const char* what;
        double dx, dy;
        const wchar_t* surfaceName;  // each import adds its own
        const wchar_t* numbers;      // of the drawing points made for it
    };
    const Place places[] = {{"origin", 0.0, 0.0, L"K1", L"1-3"},
                            {"grid", 2'499'000.0, 5'598'000.0, L"K1-(1)", L"4-6"}};
    for (const Place& place : places) {
        std::string points;
        for (int i = 0; i < 6; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "45%7d %10lld%10lld%10lld\r\n", i + 1,
                          std::llround((kXyz[i].x + place.dx) * 1000), std::llround((kXyz[i].y + place.dy) * 1000),
                          std::llround(kXyz[i].z * 1000));
            points += line;
        }
        // Replaces the ground file, so ImportThreeFiles takes the shifted points with the usual
        // triangles and breaklines.
        WriteFile(da45_, points);
        ImportThreeFiles();
        ASSERT_EQ(ConnectCivil(), 1);
        // Drawing points on three surface points: named, named as another's number, unnamed.
        CComPtr<IAeccPoints> drawingPoints;
        CivilDatabase()->get_Points(&drawingPoints);
        // The first value is an index into kXyz: 1 is point 2, named P7; 3 is point 4, named 4; 0
        // is point 1, without a name.
        const std::pair<int, const wchar_t*> named[] = {{1, L"P7"}, {3, L"4"}, {0, nullptr}};
        for (const auto& [k, name] : named) {
            SAFEARRAY* xyz = SafeArrayCreateVector(VT_R8, 0, 3);
            const double v[] = {kXyz[k].x + place.dx, kXyz[k].y + place.dy, kXyz[k].z};
            // The function takes a pointer to non-const data but copies the value out of it, so
            // the constant array is not changed.
            for (LONG i = 0; i < 3; ++i)
                SafeArrayPutElement(xyz, &i, const_cast<double*>(&v[i]));
            CComVariant at;
            at.vt = VT_ARRAY | VT_R8;
            at.parray = xyz;
            CComPtr<IAeccPoint> point;
            ASSERT_TRUE(SUCCEEDED(drawingPoints->Add(at, &point)));
            if (name)
                point->put_Name(CComBSTR(name));
        }
        CComPtr<IAeccPointGroups> groups;
        CComPtr<IAeccPointGroup> group;
        CComPtr<IAeccPointGroupQueryBuilder> query;
        CivilDatabase()->get_PointGroups(&groups);
        // The range of numbers doubles as the group's name, which makes it a different one for
        // each place.
        groups->Add(CComBSTR(place.numbers), &group);
        group->get_QueryBuilder(&query);
        query->put_IncludeNumbers(CComBSTR(place.numbers));
        CComPtr<IAeccSurfaces> surfaces;
        CComPtr<IAeccSurface> k1;
        CComPtr<IAeccTinSurface> tin;
        CComPtr<IAeccSurfacePointGroups> surfaceGroups;
        CivilDatabase()->get_Surfaces(&surfaces);
        ASSERT_TRUE(SUCCEEDED(surfaces->Item(CComVariant(place.surfaceName), &k1)));
        k1->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&tin));
        tin->get_PointGroups(&surfaceGroups);
        // The group has to belong to the surface's definition, since that is where the names of
        // its points are looked up.
        ASSERT_TRUE(SUCCEEDED(surfaceGroups->Add(group)));

        for (int nameMode : {kUseNames, kUseNumbers}) {
            const std::string tag = std::string(place.what) + (nameMode == kUseNames ? " names" : " numbers");
            reb::RebSurfaceData records;
            int recordArcs = -1;
            ASSERT_EQ(GetSurfaceTriangles(place.surfaceName, &records, &recordArcs), 2) << tag;
            // Names are given up for numbers when the points' names conflict. The mode settled
            // here is used for both ways, and the export must come to the same verdict by itself:
            // its NamesConflict has to be true exactly when recordMode moved away from nameMode.
            int recordMode = nameMode;
            if (recordMode == kUseNames && NamesConflict(records.points))
                recordMode = kUseNumbers;
            AssignSurfaceIdentifiers(records.points, recordMode);
            const auto a = [&](const char* ext) { return (dir_ / ("records" + std::string(ext))).wstring(); };
            EXPECT_GT(reb::WriteDA45(a(".d45").c_str(), &records.points, 0), 0) << tag;
            EXPECT_GT(reb::WriteDA58(a(".d58").c_str(), &records, 0), 0) << tag;
            EXPECT_GT(reb::WriteDA49(a(".d49").c_str(), &records, 0), 0) << tag;
            // What is compared later lies in the three files, so the records can go before the
            // surface is read the second way.
            reb::DeleteRecords(records.points);
            reb::DeleteRecords(records.triangles);
            reb::DeleteRecords(records.breaklines);

            // Reads the surface itself and takes the place of the record arrays in the same three
            // writers.
            SurfaceForExport surface;
            int arcs = -1;
            ASSERT_TRUE(surface.Read(place.surfaceName, &arcs)) << tag;
            EXPECT_EQ(arcs, recordArcs) << tag;
            EXPECT_EQ(surface.NamesConflict(), recordMode != nameMode) << tag;
            // Has to come before writing, since points, triangles and breaklines refer to each
            // other by these identifiers.
            surface.AssignIdentifiers(recordMode);
            const auto b = [&](const char* ext) { return (dir_ / ("streamed" + std::string(ext))).wstring(); };
            EXPECT_GT(reb::WriteDA45(b(".d45").c_str(), surface, 0), 0) << tag;
            EXPECT_GT(reb::WriteDA58(b(".d58").c_str(), surface, 0), 0) << tag;
            EXPECT_GT(reb::WriteDA49(b(".d49").c_str(), surface, 0), 0) << tag;
            // The same points under the same identifiers, the same triangles
            // and breaklines; the export numbers in the surface's own order,
            // the record reader as the triangles first use the points.
            EXPECT_EQ(SortedLines(ReadFileText(b(".d45"))), SortedLines(ReadFileText(a(".d45")))) << tag;
            // Compared as a set of corners, because the records may carry other numbers and begin
            // at another corner.
            EXPECT_EQ(TriangleSet(ReadFileText(b(".d58"))), TriangleSet(ReadFileText(a(".d58")))) << tag;
            // The breaklines are compared byte for byte: neither their order nor the way they run
            // may differ.
            EXPECT_EQ(ReadFileText(b(".d49")), ReadFileText(a(".d49"))) << tag;
            // Makes sure that the two modes really differ: P7 has to appear with names and must
            // not with numbers.
            EXPECT_EQ(ReadFileText(b(".d45")).find("P7") != std::string::npos, nameMode == kUseNames)
                << tag << "\n" << ReadFileText(b(".d45"));
        }
        // Released ahead of ReleaseCivil, as the next place imports and connects once more.
        surfaceGroups.Release();
        tin.Release();
        k1.Release();
        surfaces.Release();
        query.Release();
        group.Release();
        groups.Release();
        drawingPoints.Release();
        ReleaseCivil();
    }
}

TEST(RebScriptSurfaces, ImportFromAVantorScriptBuildsOneSurfacePerCode)
{
    // Runs in a process of its own and without the fixture, so the input is written here.
    const auto dir = TestFolder();
    const auto points = WriteFile(dir / "s.d45", kPoints);
    const auto triangles = WriteFile(dir / "s.d58", kTriangles);
    const std::string block = "[dialog 211]\nset 201 " + points.string() + "\nset 213 " +
                              triangles.string() + "\nclick 1\n";
    // Each command is followed by the block that answers its dialog, and the command runs twice
    // for the names with a suffix. LIST prints the entities, where the surface names are looked
    // for.
    const std::string script = "CIV_REB045IMPORT\n" + block + "CIV_REB045IMPORT\n" + block + "LIST\n";
    const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* name : {"K1", "K2", "K1-(1)", "K2-(1)"})
        EXPECT_TRUE(vantor::test::has(r.out, name)) << name << "\n" << r.out;
}

// A surveyed surface as another program lists it: a grid of 33 by 33 points
// at Gauss-Krueger coordinates, numbered in an order of their own, its
// triangles in no order and turned every way, a breakline along a row.
std::string ShuffledGridSurface()
{
    // 33 by 33 gives 1089 points and 32 * 32 * 2 = 2048 triangles.
    constexpr int kSide = 33;
    // A small generator with a fixed start, so that the shuffled file is the same on every run and
    // every platform. Its arithmetic is unsigned, where overflow is defined to wrap.
    unsigned state = 12345;
    const auto next = [&state](unsigned bound) {
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps; the shift drops eight of
        // them before the remainder is taken.
        return (state >> 8) % bound;
    };
    // order[n] is the grid place, j * 33 + i, of the point written as number n + 1.
    std::vector<int> order(kSide * kSide);
    for (int k = 0; k < kSide * kSide; ++k)
        order[static_cast<size_t>(k)] = k;
    // Shuffles from the end, swapping each element with one at or before it, so no place is lost
    // or doubled.
    for (size_t k = order.size() - 1; k > 0; --k)
        std::swap(order[k], order[next(static_cast<unsigned>(k + 1))]);
    // The reverse of order: from a grid place to the number the point was given. The triangles
    // need it, as they are built from the grid.
    std::vector<int> numberOf(order.size());
    std::string text = "00\r\n";
    char line[96];
    for (size_t n = 0; n < order.size(); ++n) {
        // Place 40, for example, is column 7 of row 1.
        const int i = order[n] % kSide, j = order[n] / kSide;
        numberOf[static_cast<size_t>(order[n])] = static_cast<int>(n + 1);
        // Thousandths again: neighbours lie 10 m apart, and the remainder by 997 scatters the
        // heights between 100.000 and 100.996 m so that the surface is not flat.
        std::snprintf(line, sizeof line, "45%7d %10lld%10lld%10lld\r\n", static_cast<int>(n + 1),
                      3445000000LL + 10000LL * i, 5541000000LL + 10000LL * j, 100000LL + (i * 7919 + j * 104729) % 997);
        text += line;
    }
    std::vector<std::array<int, 3>> triangles;
    const auto at = [&](int i, int j) { return numberOf[static_cast<size_t>(j * kSide + i)]; };
    for (int j = 0; j + 1 < kSide; ++j)
        for (int i = 0; i + 1 < kSide; ++i) {
            // Both triangles of a cell share the diagonal from its lower left to its upper right
            // corner and run counter-clockwise.
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    for (size_t k = triangles.size() - 1; k > 0; --k)
        std::swap(triangles[k], triangles[next(static_cast<unsigned>(k + 1))]);
    for (size_t k = 0; k < triangles.size(); ++k) {
        std::array<int, 3> t = triangles[k];
        // Turned but not mirrored, so the winding stays while any of the three corners may come
        // first.
        std::rotate(t.begin(), t.begin() + next(3), t.end());
        std::snprintf(line, sizeof line, "58%7s%11d%10d%10d%10d\r\n", "0", static_cast<int>(k + 1), t[0], t[1], t[2]);
        text += line;
    }
    // Five points of row 16, each next to the last, so the line runs along four triangle edges.
    std::snprintf(line, sizeof line, "49  1R  0  1%8d%10d%10d%10d%10d\r\n", at(0, 16), at(1, 16), at(2, 16), at(3, 16),
                  at(4, 16));
    return text + line + "99\r\n";
}

// Exported, imported from its own export and exported again, a surface
// gives the same file every time: its points keep the order of the file
// they came from (so the first export numbers them as that file did), its
// triangles stand in the order of their points; across a save and reopen.
TEST(RebScriptSurfaces, ASurfaceImportedFromItsOwnExportExportsTheSameFile)
{
    const auto dir = TestFolder();
    // Results of an earlier run would pass for this one's if an export wrote nothing.
    for (const char* name : {"first.reb", "second.reb", "third.reb", "saved.dxf"})
        std::filesystem::remove(dir / name);
    const auto given = WriteFile(dir / "given.reb", ShuffledGridSurface());
    const auto import = [&](const std::string& file) {
        return "CIV_REB045IMPORT\n[dialog 211]\nset 235 " + (dir / file).string() + "\nclick 1\n";
    };
    const auto exportAs = [&](const char* surface, const std::string& file) {
        return "CIV_REB058EXPORT\n[dialog 213]\nset 214 " + (dir / file).string() + "\nselect 209 " + surface +
               "\nclick 1\n";
    };
    const std::string saved = (dir / "saved.dxf").string();
    // The first run imports the given file as surface 0, exports it, imports that export as 0-(1)
    // and saves the drawing.
    auto r = vantor::test::runVantorWithScript(
        "--load CIV_REB --save " + saved, import("given.reb") + exportAs("0", "first.reb") + import("first.reb"), dir);
    ASSERT_EQ(r.status, 0) << r.out;
    // A second process starts from the saved drawing. The import of second.reb finds both 0 and
    // 0-(1) taken and names its surface 0-(1)-(1), which is the one exported last.
    r = vantor::test::runVantorWithScript("--open " + saved + " --load CIV_REB",
                                          exportAs("0-(1)", "second.reb") + import("second.reb") +
                                              exportAs("0-(1)-(1)", "third.reb"),
                                          dir);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string first = ReadFileText(dir / "first.reb");
    // Without this check, three exports that wrote nothing would count as equal.
    ASSERT_FALSE(first.empty()) << r.out;
    EXPECT_EQ(ReadFileText(dir / "second.reb"), first);
    EXPECT_EQ(ReadFileText(dir / "third.reb"), first);
    // The points as the given file numbered them.
    const std::string text = ReadFileText(given);
    // Everything before the first DA58 record, so the 00 line and the points. The triangles are
    // left out because the given file has them shuffled, while the export puts them in order.
    const auto points = [](const std::string& file) { return file.substr(0, file.find("\r\n58")); };
    EXPECT_EQ(points(first), points(text));
}

}  // namespace
}  // namespace civreb::test
