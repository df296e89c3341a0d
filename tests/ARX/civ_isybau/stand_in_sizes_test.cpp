// A sewer register whose pipes and laterals have sizes the catalog lacks,
// imported, saved, opened again and exported unchanged through vantor as a
// user runs it: every size comes back as the file gave it, near the origin
// and at Gauss-Krueger coordinates.

#include "isy_type.h"

#include "isybau_files.h"
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace isybau_test;

namespace {

// Profile, height and width of each pipe: circles of catalog sizes and of
// sizes between them, an egg and a rectangle no family holds.
const char* const kPipeSizes[][3] = {{"0", " 300", " 300"}, {"0", " 200", " 200"}, {"0", " 250", " 250"},
                                     {"0", " 350", " 350"}, {"1", " 900", " 600"}, {"3", " 500", " 800"},
                                     {"0", "   0", " 150"}};
// Diameter and material of each lateral: of PVC-U and concrete, of a
// catalog size and of none.
const char* const kLaterals[][2] = {{" 130", "PVCU"}, {" 160", "PVCU"}, {" 125", "B"}, {" 225", "PVCU"}};

std::vector<std::string> KFile(double x0, double y0)
{
    std::vector<std::string> k = {"K 0196    Musterstadt", "K   Kanal Nord"};
    const int n = static_cast<int>(std::size(kPipeSizes));
    for (int s = 0; s <= n; ++s) {
        const std::string name = "S" + std::to_string(s + 1);
        k.push_back(Record({{0, "KS 1"}, {4, name}, {24, Fixed("%11.3f", x0 + 30.0 * s)},
                            {35, Fixed("%11.3f", y0 + 5.0 * (s % 2))}, {46, "9"},
                            {48, Fixed("%8.3f", 104.5 - 0.2 * s)}, {56, "9"}}));
        k.push_back(Record({{0, "KS 2"}, {4, name}, {39, "R"}, {40, " 1.00"}, {45, " 0.00"},
                            {55, Fixed("%8.3f", 101.5 - 0.3 * s)}}));
        k.push_back(Record({{0, "KS 3"}, {4, name}, {47, "9"}}));
    }
    for (int p = 0; p < n; ++p) {
        const std::string name = "H" + std::to_string(p + 1);
        k.push_back(Record({{0, "KH 1"}, {4, name}, {24, "S" + std::to_string(p + 1)},
                            {34, "S" + std::to_string(p + 2)}, {44, Fixed("%8.3f", 101.5 - 0.3 * p)},
                            {52, Fixed("%8.3f", 101.2 - 0.3 * p)}, {60, "99"}, {63, kPipeSizes[p][0]},
                            {64, kPipeSizes[p][1]}, {68, kPipeSizes[p][2]}}));
        k.push_back(Record({{0, "KH 2"}, {4, name}, {14, "1KM"}, {20, "B"}}));
        k.push_back(Record({{0, "KH 3"}, {4, name}}));
    }
    return k;
}

std::vector<std::string> LkFile(double x0, double y0)
{
    std::vector<std::string> lk;
    for (size_t l = 0; l < std::size(kLaterals); ++l) {
        const std::string name = "HA0" + std::to_string(l + 1) + "AB01";
        lk.push_back(Record({{0, "AP 1"}, {4, name}, {39, Fixed("%11.3f", x0 + 30.0 * l + 10.0)},
                             {51, Fixed("%11.3f", y0 + 15.0)}, {63, " 104.600"}}));
        lk.push_back(Record({{0, "AP 2"}, {4, name}, {18, "AB"}}));
        lk.push_back(Record({{0, "AL 1"}, {4, name}, {18, name}, {32, "S" + std::to_string(l + 2)},
                             {46, " 102.600"}, {54, Fixed("%8.3f", 101.4 - 0.3 * l)}, {62, kLaterals[l][0]},
                             {74, kLaterals[l][1]}}));
        lk.push_back(Record({{0, "AL 2"}, {4, name}}));
    }
    return lk;
}

// The lines of a file that begin so, by their key.
std::vector<std::string> LinesOf(const std::string& text, const std::string& begins)
{
    std::vector<std::string> found;
    for (const std::string& line : Lines(text))
        if (line.rfind(begins, 0) == 0)
            found.push_back(Padded(line));
    return found;
}

TEST(IsybauStandInSizes, SizesTheCatalogLacksComeBackAsTheFileGaveThem)
{
    const std::string support = SupportOption();
    for (const auto& [x0, y0] : {std::pair<double, double>{1000.0, 2000.0}, {3445000.0, 5541000.0}}) {
        SCOPED_TRACE(Fixed("at %.0f", x0));
        const fs::path dir = RunFolder("isybau_sizes", {});
        const std::string d = dir.string();
        const std::vector<std::string> k = KFile(x0, y0), lk = LkFile(x0, y0);
        std::ofstream(dir / "net.K", std::ios::binary) << JoinCrLf(k);
        std::ofstream(dir / "net.LK", std::ios::binary) << JoinCrLf(lk);
        const fs::path drawing = dir / "net.dxf";
        const auto imported = vantor::test::runVantorWithScript(
            "--load civ_isybau" + support + " --save " + drawing.string(),
            "civ_isybau_importk\n[file " + d + "/net.K]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\n"
            "set 206 \"Kanal (RW)\"\nclick 1\n"
            "civ_isybau_importlk\n[file " + d + "/net.LK]\n[dialog 202]\nclick 202\nset 208 Anschluss\n"
            "click 1\n",
            dir);
        ASSERT_EQ(imported.status, 0) << imported.out;
        // The import drew stand-ins, and said so, for pipes and laterals.
        const std::string kLog = ReadBytes(dir / "net.K.log"), lkLog = ReadBytes(dir / "net.LK.log");
        EXPECT_NE(kLog.find("Ersatz f\xfcr"), std::string::npos) << kLog;
        EXPECT_NE(lkLog.find("Ersatz f\xfcr"), std::string::npos) << lkLog;

        const auto exported = vantor::test::runVantorWithScript(
            "--open " + drawing.string() + " --load civ_isybau" + support,
            "civ_isybau_exportk\n[dialog 200]\nselect 204 \"Kanal (MW)\"\nset 201 " + d + "/out.K\nclick 1\n"
            "civ_isybau_exportlk\n[dialog 200]\nselect 204 Anschluss\nset 201 " + d + "/out.LK\nclick 1\n",
            dir);
        ASSERT_EQ(exported.status, 0) << exported.out;
        EXPECT_NE(exported.out.find("Export ohne Fehler beendet."), std::string::npos) << exported.out;

        // Profile, height and width of every pipe; the lateral's diameter;
        // and the inverts beside them.
        const std::vector<std::string> pipesIn = LinesOf(JoinCrLf(k), "KH 1"),
                                       pipesOut = LinesOf(ReadBytes(dir / "out.K"), "KH 1");
        ASSERT_EQ(pipesOut.size(), pipesIn.size()) << ReadBytes(dir / "out.K");
        for (size_t p = 0; p < pipesIn.size(); ++p) {
            EXPECT_EQ(pipesOut[p].substr(4, 10), pipesIn[p].substr(4, 10));
            EXPECT_EQ(pipesOut[p].substr(63, 9), pipesIn[p].substr(63, 9)) << pipesIn[p] << "\n" << pipesOut[p];
            EXPECT_EQ(pipesOut[p].substr(44, 16), pipesIn[p].substr(44, 16)) << pipesOut[p];
        }
        const std::vector<std::string> lateralsIn = LinesOf(JoinCrLf(lk), "AL 1"),
                                       lateralsOut = LinesOf(ReadBytes(dir / "out.LK"), "AL 1");
        ASSERT_EQ(lateralsOut.size(), lateralsIn.size()) << ReadBytes(dir / "out.LK");
        for (size_t l = 0; l < lateralsIn.size(); ++l) {
            EXPECT_EQ(lateralsOut[l].substr(4, 14), lateralsIn[l].substr(4, 14));
            EXPECT_EQ(lateralsOut[l].substr(62, 4), lateralsIn[l].substr(62, 4)) << lateralsOut[l];
            EXPECT_EQ(lateralsOut[l].substr(46, 16), lateralsIn[l].substr(46, 16)) << lateralsOut[l];
        }
        if (!HasFailure())
            fs::remove_all(dir);
    }
}

}  // namespace
