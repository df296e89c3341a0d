/*
 * Checks how a surface is built from points by way of a text file written beside the drawing. The
 * fixture makes a private temporary folder and three points; a test names the drawing inside a
 * folder, opens a session and calls CreateSurfaceFromPoints. The results are read back three ways:
 * the bytes of the file, the surface and its point-file count through COM, and the German message
 * returned. The remaining tests call WritePointFile and PointFilePrefix directly, without a
 * session.
 */
#include "pipe_network_session.h"

#include "isybau_fixture.h"
#include "fault_injection.h"

#include "acad/hostsession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF line ends for an exact comparison; a file that cannot be opened
// gives an empty string.
std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SurfaceFromPoints : public IsybauDrawing {
protected:
    void SetUp() override
    {
        IsybauDrawing::SetUp();
        // The process id and the test name keep test programs running side by side out of each
        // other's folder.
        folder_ = fs::temp_directory_path() / ("isybau_surface_" + std::to_string(getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        points_.append(AcGePoint3d(1, 2, 3));
        points_.append(AcGePoint3d(10.5, 2, 4.25));
        points_.append(AcGePoint3d(5, 12.125, -1));
    }
    void TearDown() override
    {
        IsybauDrawing::TearDown();
        fs::remove_all(folder_);
    }
    // Only the document's path is set here; the folder need not exist, which the unwritable-file
    // test relies on.
    void saveDrawingIn(const fs::path& folder)
    {
        vantor::host::setDocumentFileName(acDocManager->curDocument(), folder / "kanal.dwg");
    }
    long surfaceCount(isybau::CivilSession& session)
    {
        long count = -1;
        session.surfaces->get_Count(&count);
        return count;
    }
    CComPtr<IAeccTinSurface> surface(isybau::CivilSession& session, long index)
    {
        CComPtr<IAeccSurface> item;
        session.surfaces->Item(CComVariant(index), &item);
        return CComQIPtr<IAeccTinSurface>(item).p;
    }
    long pointFileCount(IAeccTinSurface* tin)
    {
        // -1 stands for no TIN surface or a failed call, 0 for a surface without a source file.
        CComPtr<IAeccSurfacePointFiles> files;
        long count = -1;
        if (tin && SUCCEEDED(tin->get_PointFiles(&files)))
            files->get_Count(&count);
        return count;
    }
    fs::path folder_;
    AcGePoint3dArray points_;
};

TEST_F(SurfaceFromPoints, PointFileBesideTheDrawingIsTheSurfacesSource)
{
    saveDrawingIn(folder_);
    isybau::CivilSession session;
    ASSERT_TRUE(session.IsReady());
    EXPECT_EQ(session.CreateSurfaceFromPoints(L"Gel\u00e4nde", L"DGM", nullptr, &points_), L"");
    EXPECT_EQ(Bytes(folder_ / vantor::win::WideToPath(L"_Gel\u00e4nde.txt")),
              "1 1.000000 2.000000 3.000000\r\n"
              "2 10.500000 2.000000 4.250000\r\n"
              "3 5.000000 12.125000 -1.000000\r\n");
    ASSERT_EQ(surfaceCount(session), 1);
    CComPtr<IAeccTinSurface> tin = surface(session, 0);
    EXPECT_EQ(pointFileCount(tin), 1);
    double z = 0.0;
    // (5, 5) lies inside the triangle of the three points, so S_OK shows that the surface was
    // triangulated.
    EXPECT_EQ(tin->FindElevationAtXY(5, 5, &z), S_OK);
    CComBSTR layer;
    tin->get_Layer(&layer);
    EXPECT_STREQ(layer, L"DGM");
}

TEST_F(SurfaceFromPoints, NameTheHostChangesNamesTheFile)
{
    saveDrawingIn(folder_);
    isybau::CivilSession session;
    session.CreateSurfaceFromPoints(L"Schacht", nullptr, nullptr, &points_);
    AcGePoint3dArray two;
    two.append(AcGePoint3d(0, 0, 0));
    // The name is taken by now, so the surface becomes "Schacht (1)" and the file follows that
    // final name instead of overwriting the first one.
    session.CreateSurfaceFromPoints(L"Schacht", nullptr, nullptr, &two);
    EXPECT_EQ(surfaceCount(session), 2);
    EXPECT_EQ(Bytes(folder_ / "_Schacht (1).txt"), "1 0.000000 0.000000 0.000000\r\n");
    // Three lines of 30, 31 and 32 bytes with their CR LF: the first file is untouched.
    EXPECT_EQ(Bytes(folder_ / "_Schacht.txt").size(), 93u);
}

TEST_F(SurfaceFromPoints, EmptyArrayGivesAnEmptyFileAndSurface)
{
    saveDrawingIn(folder_);
    isybau::CivilSession session;
    AcGePoint3dArray none;
    // Having no points does not stop the work: the message reports the lack of triangles, yet the
    // empty file is written and attached.
    const CString said = session.CreateSurfaceFromPoints(L"Leer", nullptr, nullptr, &none);
    EXPECT_NE(std::wstring(said.GetString()).find(L"ohne Dreiecke: die 0 Schachtpunkte"), std::wstring::npos)
        << said.GetString();
    ASSERT_TRUE(fs::exists(folder_ / "_Leer.txt"));
    EXPECT_EQ(fs::file_size(folder_ / "_Leer.txt"), 0u);
    ASSERT_EQ(surfaceCount(session), 1);
    EXPECT_EQ(pointFileCount(surface(session, 0)), 1);
}

TEST_F(SurfaceFromPoints, UnsavedDrawingMakesNothing)
{
    // saveDrawingIn is not called, so there is no folder for the point file and no surface may be
    // left behind.
    isybau::CivilSession session;
    const CString said = session.CreateSurfaceFromPoints(L"Gel\u00e4nde", nullptr, nullptr, &points_);
    EXPECT_EQ(surfaceCount(session), 0);
    EXPECT_NE(std::wstring(said.GetString()).find(L"nicht gespeichert"), std::wstring::npos) << said.GetString();
}

TEST_F(SurfaceFromPoints, SeparatorsInTheNameStayInTheFolder)
{
    fs::create_directories(folder_ / "a");
    saveDrawingIn(folder_);
    isybau::CivilSession session;
    session.CreateSurfaceFromPoints(L"a/b\\c:d", nullptr, nullptr, &points_);
    // Slash, backslash and colon each turn into an underscore.
    EXPECT_TRUE(fs::exists(folder_ / "_a_b_c_d.txt"));
    EXPECT_TRUE(fs::is_empty(folder_ / "a"));
    EXPECT_EQ(pointFileCount(surface(session, 0)), 1);
}

TEST_F(SurfaceFromPoints, UnwritableFileAddsNoSourceAndSaysSo)
{
    // This folder is never created, so the file cannot be opened; the surface is still made, only
    // without a source.
    saveDrawingIn(folder_ / "gibt es nicht");
    isybau::CivilSession session;
    const CString said = session.CreateSurfaceFromPoints(L"Gel\u00e4nde", nullptr, nullptr, &points_);
    ASSERT_EQ(surfaceCount(session), 1);
    EXPECT_EQ(pointFileCount(surface(session, 0)), 0);
    EXPECT_NE(std::wstring(said.GetString()).find(L"kann nicht geschrieben werden"), std::wstring::npos)
        << said.GetString();
}

// A coordinate that rounds to zero is written "0.000000", never with a sign.
TEST_F(SurfaceFromPoints, ACoordinateThatRoundsToZeroHasNoSign)
{
    AcGePoint3dArray points;
    // Six decimals turn -0.0000004 into zero, which loses its sign, while -0.0000006 below rounds
    // to -0.000001 and keeps it.
    points.append(AcGePoint3d(-0.0000004, -0.0, 2600000.5));
    points.append(AcGePoint3d(1.0, -0.0000006, -1.25));
    const fs::path file = folder_ / "_zero.txt";
    EXPECT_EQ(isybau::WritePointFile(&points, file.wstring().c_str()), 2);
    EXPECT_EQ(Bytes(file), "1 0.000000 0.000000 2600000.500000\r\n"
                           "2 1.000000 -0.000001 -1.250000\r\n");
}

TEST(PointFile, PrefixAndNames)
{
    EXPECT_EQ(std::wstring(isybau::PointFilePrefix(L"C:\\")), L"C:\\_");
    EXPECT_EQ(std::wstring(isybau::PointFilePrefix(L"C:\\Projekte")), L"C:\\Projekte\\_");
    EXPECT_EQ(isybau::WritePointFile(nullptr, L"egal.txt"), 0);
}

// A point file cut short by a full disk is not written: the older file
// stays whole and nothing is left beside it.
TEST_F(SurfaceFromPoints, PointFileCutShortKeepsTheOlderFile)
{
    const fs::path path = folder_ / "_Gelaende.txt";
    std::ofstream(path, std::ios::binary) << "older points\r\n";
    AcGePoint3dArray many;
    for (int i = 0; i < 200; ++i)
        many.append(AcGePoint3d(2500100.0 + i, 5600200.0, 100.0));
    // The 200 lines take about 9 KB, so the limit of 1000 bytes breaks the write off partway and
    // the result is 0 points.
    EXPECT_EQ(vantor::test::runWithFileSizeLimit(1000,
                                                 [&] { return isybau::WritePointFile(&many, path.wstring().c_str()); }),
              0);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "older points\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    EXPECT_EQ(isybau::WritePointFile(&many, path.wstring().c_str()), 200);
}

}  // namespace
