/*
 * Shared fixture and file helpers that give each legend test a new drawing, a reset dialog driver
 * and an empty scratch folder. The scratch folder comes before the source folder on the support
 * path, so a definition placed there with Copy or WriteBytes is the one found first.
 */
#pragma once
// The legend plug-in in tests: a fresh drawing, a scratch folder first on
// the support path, files read and written as bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "acad/hostsession.h"
#include "legend_resources.h"
#include "test_output.h"
#include "win/ui.h"

namespace legend_test {

inline std::string ReadBytes(const std::filesystem::path& file)
{
    // Binary mode keeps CR LF pairs as they are, which the byte comparisons rely on.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    // Replaces the old content; the temporary stream closes at the end of the statement, so the
    // file is complete before a command reads it.
    std::ofstream(file, std::ios::binary) << bytes;
}

class LegendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::win::ui::ResetResources();
        vantor::win::ui::DialogDriver::Instance().Reset();
        AfxSetResourceHandle(LegendResourceHandle());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together, as in "Suite.Test", keep tests from sharing a folder.
        scratch = vantor::test::outputDir() / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        vantor::host::setSupportPath({scratch, VANTOR_TEST_DIR, VANTOR_SOURCE_DIR "/ARX/legend"});
    }
    void TearDown() override
    {
        vantor::win::ui::DialogDriver::Instance().Reset();
        vantor::host::resetSession();
        vantor::host::setSupportPath({VANTOR_TEST_DIR, VANTOR_SOURCE_DIR "/ARX/legend"});
    }
    // A fixture of the test folder copied into the scratch folder under name.
    std::filesystem::path Copy(const std::string& fixture, const std::string& name)
    {
        const auto to = scratch / name;
        std::filesystem::copy_file(std::filesystem::path(VANTOR_TEST_DIR) / fixture, to,
                                   std::filesystem::copy_options::overwrite_existing);
        return to;
    }
    // Joins the driver's problems one per line; comparing with "" makes a failure print them.
    static std::string Problems()
    {
        std::string all;
        for (const std::string& p : vantor::win::ui::DialogDriver::Instance().Problems())
            all += p + "\n";
        return all;
    }

    std::filesystem::path scratch;
};

}  // namespace legend_test
