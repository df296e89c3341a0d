// The host program with and without the civil layer, and its command that
// makes an alignment from a list of elements.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

const char* const kAlignmentScript = "CIVALIGN\n"
                                     "Achse 1\n"
                                     "Nord\n"
                                     "1000,2000\n"
                                     "90\n"
                                     "500\n"
                                     "L 100, S 0 -250 60, A -250 40, S -250 0 60, L 80\n";

TEST(HostCivil, ScriptCommandMakesAnAlignmentThatIsSavedAndLoadedAgain)
{
    const fs::path saved = outputDir() / "host_alignment.dxf";
    const Outcome made = runVantorWithScript("--save " + saved.string(), kAlignmentScript);
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has(made.out, "Alignment \"Achse 1\"")) << made.out;
    EXPECT_TRUE(has(made.out, "5 entities, stations 500.000 to 840.000")) << made.out;

    // Opened again, the alignment is there: the name is taken.
    const Outcome again = runVantorWithScript("--open " + saved.string(), std::string(kAlignmentScript) + "LIST\n");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has(again.out, "exists already")) << again.out;
    EXPECT_TRUE(has(again.out, "AeccDbAlignment")) << again.out;
}

TEST(HostCivil, BadElementListIsReportedAndNothingIsMade)
{
    const Outcome r = runVantorWithScript("", "CIVALIGN\nA\n\n0,0\n0\n0\nL 100 A 0 20\nLIST\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "radius")) << r.out;
    EXPECT_FALSE(has(r.out, "AeccDbAlignment")) << r.out;
}

// Without the layer its command is unknown and alignments of a drawing are
// kept as proxies: saved again, they are alignments for a host with the layer.
TEST(HostCivil, WithoutTheCivilLayerAlignmentsPassThroughUnchanged)
{
    const fs::path dir = outputDir();
    const fs::path made = dir / "host_proxy_in.dxf";
    const fs::path passed = dir / "host_proxy_out.dxf";
    ASSERT_EQ(runVantorWithScript("--save " + made.string(), kAlignmentScript).status, 0);
    const Outcome without = runVantorWithScript("--no-civil --open " + made.string() + " --save " + passed.string(), "LIST\n");
    ASSERT_EQ(without.status, 0) << without.out;
    EXPECT_TRUE(has(without.out, "AcDbProxyEntity")) << without.out;
    const Outcome with = runVantorWithScript("--open " + passed.string(), "LIST\n");
    EXPECT_TRUE(has(with.out, "AeccDbAlignment")) << with.out;

    const Outcome unknown = runVantorWithScript("--no-civil", "CIVALIGN\n");
    EXPECT_EQ(unknown.status, 1) << unknown.out;
    EXPECT_TRUE(has(unknown.out, "unknown command CIVALIGN")) << unknown.out;
}

} // namespace
