#pragma once
// A civil session with the REB plug-in loaded through its entry point and a
// working folder per test.

#include <filesystem>
#include <fstream>
#include <string>

#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil_connection.h"
#include "civil_session.h"
#include "message_table.h"
#include "reb_app.h"
#include "test_output.h"
#include "win/modules.h"
#include "win/ui/driver.h"
#include "win/ui/resources.h"

#include <gtest/gtest.h>

namespace civreb::test {

inline int g_appKey = 0;

// Loads the plug-in with the resource library searched in folder (none when
// the folder lacks it).
inline void LoadPlugin(const std::string& libraryFolder)
{
    vantor::win::ui::ResetResources();
    vantor::win::SetLibrarySearchPath({libraryFolder});
    acrxEntryPoint(AcRx::kInitAppMsg, &g_appKey);
}

inline void UnloadPlugin() { acrxEntryPoint(AcRx::kUnloadAppMsg, &g_appKey); }

// The shipped resource library stands beside the test program.
inline std::string ShippedLibraryFolder()
{
    return std::string(VANTOR_BINARY_DIR) + "/bin";
}

inline std::filesystem::path TestFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = vantor::test::outputDir() / (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::filesystem::path WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A vantor script's export of one alignment under a code, through dialogs
// 205 and 236.
inline std::string ExportCommand(const char* command, const std::filesystem::path& file,
                                 const std::string& alignment, const char* code)
{
    return std::string(command) + "\n[dialog 205]\nset 201 " + file.string() + "\nselect 224 " + alignment +
           "\nclick 220\nclick 1\n[dialog 236]\nset 213 " + code + "\nclick 1\n";
}

class RebSession : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        CivilSessionTest::SetUp();
        vantor::win::ui::DialogDriver::Instance().Reset();
        LoadPlugin(ShippedLibraryFolder());
    }
    void TearDown() override
    {
        UnloadPlugin();
        vantor::win::ui::DialogDriver::Instance().Reset();
        CivilSessionTest::TearDown();
    }

    // The alignment export (kind 0 KA40, 1 DA50) of one alignment, its
    // dialog answered.
    static void ExportAlignment(int kind, const std::filesystem::path& file, const std::wstring& alignment)
    {
        vantor::win::ui::DialogDriver::Instance().QueueDialog(205, [=](vantor::win::ui::DialogUser& user) {
            user.Set(201, file.wstring());
            user.Select(224, alignment);
            user.Ok();
        });
        if (kind == 0)
            kelua_civ_reb040export();
        else
            kelua_civ_reb050export();
    }

    // The alignment import of a file's single axis under name, in draw mode
    // 0 (PI) or 1 (floating entities), without a site.
    static void ImportAlignment(int kind, const std::filesystem::path& file, const std::wstring& name, int mode)
    {
        vantor::win::ui::DialogDriver::Instance().QueueDialog(200, [=](vantor::win::ui::DialogUser& user) {
            vantor::win::ui::DialogDriver::Instance().QueueFile(file.wstring());
            user.Click(200);
            user.Select(209, L"*None*");
            user.Set(207, name);
            user.Select(215, mode == 0 ? L"PI" : L"Floating entities");
            user.Ok();
        });
        if (kind == 0)
            kelua_civ_reb040import();
        else
            kelua_civ_reb050import();
    }

    // An alignment of one straight from (1000, 2000) eastwards, stations 0 to length.
    AcDbObjectId AddStraightAlignment(const std::wstring& name, double length,
                                      AcDbObjectId site = AcDbObjectId())
    {
        vantor::civil::NewAlignment spec;
        spec.name = name;
        spec.site = site;
        AcDbObjectId id;
        EXPECT_EQ(vantor::civil::addAlignmentFromElements(
                      acdbHostApplicationServices()->workingDatabase(), spec, {1000.0, 2000.0}, 0.0,
                      {vantor::civil::lineSpec(length)}, id),
                  Acad::eOk);
        return id;
    }
};

}  // namespace civreb::test
