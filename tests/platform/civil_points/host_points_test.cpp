// The host's commands that make points and sample lines, through the host
// program: a script builds them, the drawing is saved and opened again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string out;
};

Outcome vantor(const std::string& args, const std::string& input)
{
    const fs::path dir = fs::path(VANTOR_BINARY_DIR) / "test_output" / "civil_points";
    fs::create_directories(dir);
    const fs::path in = dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".scr");
    std::ofstream(in, std::ios::binary) << input;
    const std::string cmd = std::string(VANTOR_BINARY_DIR) + "/bin/vantor " + args + " " + in.string() + " 2>&1";
    Outcome r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(HostPoints, ScriptCommandsMakePointsAndSampleLinesThatAreSavedAndLoadedAgain)
{
    const fs::path saved = fs::path(VANTOR_BINARY_DIR) / "test_output" / "civil_points" / "host_points.dxf";
    const std::string script = "CIVALIGN\nAchse\n\n0,0\n0\n0\nL 200\n"
                               "CIVSAMPLELINES\nAchse\nQuer\n20, 40 60.5\n10\n15\n"
                               "CIVPOINTS\n1,2,3\n4,5,6\n7,8,9\n\nAufnahme\n"
                               "CIVPOINTS\n10,11,12\n\n\n";
    const Outcome made = vantor("--save " + saved.string(), script);
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has(made.out, "Sample-line group \"Quer\"")) << made.out;
    EXPECT_TRUE(has(made.out, "3 sample lines")) << made.out;
    EXPECT_TRUE(has(made.out, "Points 1-3 added.")) << made.out;
    EXPECT_TRUE(has(made.out, "Points 4 added.")) << made.out;

    // Opened again: the numbers go on, the group name is taken.
    const Outcome again = vantor("--open " + saved.string(),
                                 "CIVPOINTS\n0,0,0\n\n\nCIVSAMPLELINES\nAchse\nQuer\n10\n5\n5\nLIST\n");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has(again.out, "Points 5 added.")) << again.out;
    EXPECT_TRUE(has(again.out, "could not be made")) << again.out;
    EXPECT_EQ(occurrences(again.out, "AeccDbSampleLine"), 3u) << again.out;
    EXPECT_EQ(occurrences(again.out, "AeccDbCogoPoint"), 5u) << again.out;
}

TEST(HostPoints, BadInputIsReportedAndNothingIsMade)
{
    const Outcome r = vantor("", "CIVALIGN\nAchse\n\n0,0\n0\n0\nL 100\n"
                                 "CIVSAMPLELINES\nNirgends\n"
                                 "CIVSAMPLELINES\nAchse\nQ\n10 x5\n"
                                 "CIVSAMPLELINES\nAchse\nQ\n10 150\n5\n5\nLIST\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "No alignment is named \"Nirgends\"")) << r.out;
    EXPECT_TRUE(has(r.out, "Not a station: \"x5\"")) << r.out;
    EXPECT_TRUE(has(r.out, "could not be made")) << r.out; // 150 lies beyond the end
    EXPECT_FALSE(has(r.out, "AeccDbSampleLine")) << r.out;
}

} // namespace
