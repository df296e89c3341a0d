// The prism volumes from REB record files typed by hand.

#include <cmath>
#include <cstdint>
#include <sstream>

#include "acad/hostsession.h"
#include "prism_geometry.h"
#include "prism_reb_volumes.h"
#include "reb_fixture.h"
#include "site_tree.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;

std::string B(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Columns: DA45 number to 9, Y to 20, X to 30, Z to 40 (millimetres).
// DA58 code 8-9, number to 20, corners to 30, 40, 50 (60).
const char* const kDA45 =
    "45      1    1000000   2000000     10000\r\n"
    "45      2    1010000   2000000     11000\r\n"
    "45      3    1010000   2010000     12000\r\n"
    "45      4    1000000   2010000     13000\r\n"
    "45      5    1000000   2000000      8000\r\n"
    "45      6    1010000   2000000      8000\r\n"
    "45      7    1010000   2010000      8000\r\n"
    "45      8    1000000   2010000      8000\r\n";
// Horizon 1 as one four-point record, horizon 2 as two triangles.
const char* const kDA58 =
    "58      1          1         1         2         4         3\r\n"
    "58      2          3         5         6         8\r\n"
    "58      2          4         6         7         8\r\n";

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

class PrismReb : public RebSession {
protected:
    void SetUp() override
    {
        RebSession::SetUp();
        dir_ = TestFolder();
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            std::filesystem::remove_all(entry.path());
        da45_ = WriteFile(dir_ / "gel.d45", kDA45);
        da58_ = WriteFile(dir_ / "gel.d58", kDA58);
    }
    CString W(const std::filesystem::path& p) { return CString(p.wstring().c_str()); }
    std::string Run(RebPrismRequest& request)
    {
        request.reportPath = W(dir_ / "report.txt");
        EXPECT_TRUE(RunRebPrisms(request));
        return ReadFileText(dir_ / "report.txt");
    }
    std::vector<std::wstring> SurfaceNames()
    {
        EXPECT_EQ(ConnectCivil(), 1);
        SurfaceArray surfaces;
        CollectSurfaces(surfaces);
        std::vector<std::wstring> names;
        for (INT_PTR i = 0; i < surfaces.GetSize(); ++i)
            names.push_back(static_cast<const wchar_t*>(surfaces[i]->name));
        reb::DeleteRecords(surfaces);
        ReleaseCivil();
        return names;
    }
    std::filesystem::path dir_, da45_, da58_;
};

bool Has(const std::string& text, const std::string& line)
{
    return text.find(line) != std::string::npos;
}

TEST_F(PrismReb, FourFilesAndOneFileGiveTheSameReportAndOneSurfacePerHorizon)
{
    RebPrismRequest four;
    four.da45Path = W(da45_);
    four.da58Path = W(da58_);
    const std::string fromFour = Run(four);

    WriteFile(dir_ / "all.reb", std::string("00\r\n") + kDA45 + kDA58 + "99\r\n");
    RebPrismRequest one;
    one.rebPath = W(dir_ / "all.reb");
    const std::string fromOne = Run(one);
    EXPECT_EQ(fromOne, fromFour);
    EXPECT_EQ(SurfaceNames(), (std::vector<std::wstring>{L"1", L"2", L"1-(1)", L"2-(1)"}));

    // Without DA57 the reference height is the lowest point and nothing is checked.
    EXPECT_TRUE(Has(fromFour, "\r\n    8.000     0.000     0.000 \r\n\r\n\r\n"));
    // Without DA59: position 12A between the two horizons.
    EXPECT_TRUE(Has(fromFour, "\r\n12A       " + B(1) + "1 " + B(13) + B(1) + "2 " + B(13) + "\r\n"));
    // The four-point record is listed as one line with four points.
    EXPECT_TRUE(Has(fromFour, " 1 " + B(10) + "1 " + B(8) + "1 " + B(8) + "2 " + B(8) + "4 " + B(8) + "3 \r\n"));
    // M = 50 * 10/3 + 50 * 4 above the lower horizon at 8; the volume
    // surface agrees, so cut and fill are its own.
    EXPECT_TRUE(Has(fromFour, "     12A " + B(14) + "1 " + B(10) + B(14) + "2 " + B(10) + B(7) + "100.000 " +
                                  B(7) + "100.000 " + B(9) + "0.000 " + B(15) + B(7) + "366.667 " + B(9) +
                                  "0.000 " + B(7) + "366.667 \r\n\r\n"))
        << fromFour;
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty());
}

// A DA59 line: name (columns 3-9), then the upper and the lower boundary
// (code in two columns, value in eight, millimetres).
std::string Position(const std::string& name, const std::string& upperCode, const std::string& upper,
                     const std::string& lowerCode, const std::string& lower)
{
    auto right = [](const std::string& s, size_t w) { return std::string(w - s.size(), ' ') + s; };
    return "59" + name + std::string(38 - name.size(), ' ') + right(upperCode, 2) + right(upper, 8) +
           right(lowerCode, 2) + right(lower, 8);
}

TEST_F(PrismReb, PositionsOfTheFourCasesAndTheControlChecks)
{
    // KOBH 5, KWYX 0 (no plan checks), KWZ 0.5.
    WriteFile(dir_ / "gel.d57", "57" + B(8) + B(6) + "5000" + B(9) + "0" + B(7) + "500\r\n");
    WriteFile(dir_ / "gel.d59", Lines({Position("A", "1", "500", "2", "-500"),
                                       Position("B", "1", "", "", "9000"),
                                       Position("C", "", "12000", "2", ""),
                                       Position("D", "", "12000", "", "9000"),
                                       Position("E", "1", "1000", "1", "250")}));
    RebPrismRequest q;
    q.da45Path = W(da45_);
    q.da58Path = W(da58_);
    q.da57Path = W(dir_ / "gel.d57");
    q.da59Path = W(dir_ / "gel.d59");
    const std::string text = Run(q);

    // From KOBH 5: horizon 1 has A 100, T 102.938, V 50 * 19/3 + 50 * 7;
    // horizon 2 A 100, V 300. Every volume surface agrees with M, so fill
    // and cut are the surface's own.
    const std::string end = "\r\n\r\n";
    struct Expect {
        const char* what;
        std::string line;
    };
    const Expect expected[] = {
        {"A: (V1 + A1 dZ1) - (V2 + A2 dZ2)",
         "\r\n      A. " + B(14) + "1 " + B(4) + "0.500 " + B(14) + "2 " + B(3) + "-0.500 " + B(7) + "100.000 " +
             B(7) + "100.000 " + B(9) + "0.000 " + B(15) + B(7) + "466.667 " + B(9) + "0.000 " + B(7) +
             "466.667 " + end},
        {"B: horizon down to a plane", "\r\n      B. " + B(14) + "1 " + B(10) + B(16) + B(4) + "9.000 " + B(7) +
                                           "100.000 " + B(30) + B(7) + "102.938 " + B(7) + "266.667 " + B(9) +
                                           "0.000 " + B(7) + "266.667 " + end},
        {"C: plane over a horizon", "\r\n      C. " + B(16) + B(3) + "12.000 " + B(14) + "2 " + B(10) + B(15) +
                                        B(7) + "100.000 " + B(15) + B(7) + "100.000 " + B(7) + "400.000 " + B(9) +
                                        "0.000 " + B(7) + "400.000 " + end},
        {"D: two heights", "\r\n      D. " + B(16) + B(3) + "12.000 " + B(16) + B(4) + "9.000 " + B(60) + B(9) +
                               "FEHLER" + B(30) + end},
        {"E: one horizon with two offsets gives A (dZu - dZl)",
         "\r\n      E. " + B(14) + "1 " + B(4) + "1.000 " + B(14) + "1 " + B(4) + "0.250 " + B(7) + "100.000 " +
             B(7) + "100.000 " + B(9) + "0.000 " + B(15) + B(8) + "75.000 " + B(9) + "0.000 " + B(8) + "75.000 " +
             end},
        {"a Z entry with three differences",
         "\r\nKZ=1, LFD. NR.= 1, DREIECK 1, 2, 4 KWZ UEBERSCHRITTEN (Z):\r\n" + B(10) +
             "DZ12= 1.000   DZ13= 3.000   DZ23= 2.000   \r\n\r\n"},
        {"position lines: a horizon's zero offset blank, a plane's zero height written",
         "\r\nB.         1" + B(13) + B(3) + B(8) + "9.000 \r\n"},
        {"mean heights less KOBH", "\r\n1" + B(15) + B(5) + "1 " + B(9) + "1" + B(9) + "2" + B(9) + "4" + B(7) +
                                       "6.333 "},
    };
    for (const Expect& e : expected)
        EXPECT_TRUE(Has(text, e.line)) << e.what << "\n" << text;
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty()) << "the horizons agree in plan";
}

TEST_F(PrismReb, AHorizonDownToAPlaneAgreesWithExactFractions)
{
    // Millimetre heights; M = sum of A * (mean - Z) with A = 50 m² each.
    WriteFile(dir_ / "gel.d59", Lines({Position("B", "1", "", "", "9137")}));
    RebPrismRequest q;
    q.da45Path = W(da45_);
    q.da58Path = W(da58_);
    q.da59Path = W(dir_ / "gel.d59");
    const std::string text = Run(q);
    // 3 * 50 * (mean - Z) in mm: triangle (10,11,13) and (11,13,12).
    const std::int64_t threeMassMm = 50 * ((10000 + 11000 + 13000 - 3 * 9137) + (11000 + 13000 + 12000 - 3 * 9137));
    const double exact = static_cast<double>(threeMassMm) / 3000.0;
    ASSERT_EQ(q.masses.size(), 1u);
    EXPECT_NEAR(q.masses[0], exact, 1e-9 * exact);
    EXPECT_NE(text.find("252.967 "), std::string::npos);
}

// A position bounded by a horizon that has no triangles is named instead of
// reporting its 0.000 without a word.
TEST_F(PrismReb, APositionOverAHorizonWithoutTrianglesIsNamed)
{
    WriteFile(dir_ / "gel.d59", Lines({Position("A", "1", "", "2", ""), Position("F", "1", "", "7", "")}));
    RebPrismRequest q;
    q.da45Path = W(da45_);
    q.da58Path = W(da58_);
    q.da59Path = W(dir_ / "gel.d59");
    vantor::host::clearTranscript();
    Run(q);
    const std::wstring said = vantor::host::transcript();
    EXPECT_NE(said.find(L"Position F. (" + (dir_ / "gel.d59").wstring() + L") names horizon 7, which has no triangles"),
              std::wstring::npos)
        << said;
    EXPECT_EQ(said.find(L"Position A."), std::wstring::npos) << said;
}

TEST_F(PrismReb, ReadingErrorsNameTheFileAndAnUnopenableReportIsShown)
{
    WriteFile(dir_ / "bad.d45", "45      1    10x0000   2000000     10000\r\n");
    RebPrismRequest q;
    q.da45Path = W(dir_ / "bad.d45");
    q.da58Path = W(da58_);
    q.reportPath = W(dir_ / "report.txt");
    EXPECT_FALSE(RunRebPrisms(q));
    q.da45Path = W(dir_ / "missing.d45");
    EXPECT_FALSE(RunRebPrisms(q));
    q.da45Path = W(da45_);
    q.reportPath = W(dir_ / "no" / "such" / "report.txt");
    EXPECT_FALSE(RunRebPrisms(q));
    const auto& m = DialogDriver::Instance().Messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text, L"Syntax error in line 1 (file " + (dir_ / "bad.d45").wstring() + L").");
    EXPECT_EQ(m[1].text, L"Error opening file " + (dir_ / "missing.d45").wstring() + L" or no data in the file.");
    EXPECT_EQ(m[2].text, std::wstring(GetMessageText(157)) + (dir_ / "no" / "such" / "report.txt").wstring() +
                             L"\nNo such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "report.txt"));
}

// Horizon 2 holds only the half of horizon 1's ground beside the diagonal
// 2-4: their prism tables measure different ground, so the mass is the
// volume surface's over the half both hold (horizon 1's plane through 2, 3
// and 4 lies 4 m above it on average), and the line after the result says so.
TEST_F(PrismReb, HorizonsOfDifferentGroundGiveTheMassOverTheGroundBothHold)
{
    WriteFile(dir_ / "half.d58", "58      1          1         1         2         4         3\r\n"
                                 "58      2          4         6         7         8\r\n");
    RebPrismRequest q;
    q.da45Path = W(da45_);
    q.da58Path = W(dir_ / "half.d58");
    const std::string text = Run(q);
    ASSERT_EQ(q.masses.size(), 1u);
    EXPECT_NEAR(q.masses[0], 50.0 * 4.0, 1e-6);
    EXPECT_TRUE(Has(text, B(7) + "200.000 " + B(9) + "0.000 " + B(7) + "200.000 \r\n" + B(9) +
                              "MASSE, DAMM UND EINSCHNITT UEBER DIE GRUNDFLAECHE, DIE BEIDE HORIZONTE HALTEN: 50.000 "
                              "(IHRE GRUNDFLAECHEN SIND VERSCHIEDEN)\r\n\r\n"))
        << text;
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty()) << "the figures are valid";
}

}  // namespace
}  // namespace civreb::test
