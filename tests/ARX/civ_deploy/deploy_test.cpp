// civ_deploy on a temporary deployment: the product folder in each platform
// folder, the five keys after the copies, and every failed step reported.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "civ_deploy.h"
#include "deploy_files.h"
#include "delete_folder_tree.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/ui/driver.h"

namespace fs = std::filesystem;

namespace {

using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

// The narrow form is what InitInstance and the ini edit are given, while the expected messages use
// WideHost; both start from the same HostPath text, so the two spellings agree.
std::string Host(const fs::path& p) { return vantor::win::WideToAnsi(vantor::win::HostPath(p.string())); }
std::wstring WideHost(const fs::path& p) { return vantor::win::HostPath(p.string()); }

class Deploy : public ::testing::Test {
protected:
    // FailedStepsAreReportedAndWriteNoKeys calls this again for every case, so it has to work on a
    // tree the previous case has damaged as well as on none at all.
    void SetUp() override
    {
        // The process's own, as another build may run the same test at once.
        root = fs::temp_directory_path() /
               ("civ_deploy_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // Within one test the name and the process id stay the same, so a repeated SetUp lands on
        // the same folder; without this, what the case before removed or added would carry over.
        fs::remove_all(root);
        Write(root / "program" / "setup.exe", "MZ installer");
        Write(root / "program" / "C3D_Vantor.ico", "icon");
        Write(root / "deploy" / "Civil3D2011.ini", "[C3D]\r\nNAME=Civil3D2011\r\n");
        fs::create_directories(root / "deploy" / "x86");
        fs::create_directories(root / "deploy" / "x64");
        DialogDriver::Instance().Reset();
    }
    void TearDown() override
    {
        DialogDriver::Instance().Reset();
        fs::remove_all(root);
    }

    // One program run: the ini path typed, OK pressed; a message box is
    // acknowledged and the dialog then cancelled.
    void Run(const std::string& ini)
    {
        // The answer is queued first because InitInstance runs the dialog to its end before it
        // returns.
        DialogDriver::Instance().QueueDialog(102, [ini](DialogUser& user) {
            user.Set(1001, vantor::win::AnsiToWide(ini));
            user.Click(1);
            // After a successful run OK has already closed the dialog with IDOK. After a failed
            // step it is still open and the cancel ends it, so the recorded result tells the two
            // outcomes apart.
            if (user.IsOpen())
                user.Cancel();
        });
        // Queued for successful runs too, where no box appears; tests that expect success
        // therefore check that Messages() is empty.
        DialogDriver::Instance().QueueMessage(IDOK);
        Cciv_deployApp().InitInstance(Host(root / "program" / "civ_deploy.exe").c_str());
    }
    std::wstring LastMessage() const
    {
        // back() on an empty list is undefined, so a run without a box yields an empty text and
        // the comparison fails in the ordinary way.
        const auto& messages = DialogDriver::Instance().Messages();
        return messages.empty() ? std::wstring() : messages.back().text;
    }
    std::string Ini() const { return Host(root / "deploy" / "Civil3D2011.ini"); }

    fs::path root;
};

// POSTREQUISITE joins the existing section, the other four keys form a new one. EXE_PATH starts at
// the product folder, a relative path that is the same under x86 and x64, so one entry fits both.
constexpr const char* kKeys =
    "[C3D]\r\nNAME=Civil3D2011\r\nPOSTREQUISITE=C3D_Vantor\r\n\r\n"
    "[C3D_Vantor]\r\nPRODUCT_NAME=C3D_Vantor\r\nLOG=%tmp%\\C3D_Vantor Install.log\r\n"
    "EXE_PATH=C3D_Vantor\\setup.exe\r\nACTION=INSTALL\r\n";

TEST_F(Deploy, CopiesIntoEachPlatformFolderThenWritesTheKeys)
{
    // The second run starts from an ini that already holds the keys and must leave the same text,
    // with no section or key doubled.
    for (int run = 0; run < 2; ++run) {
        // The stale file shows that the product folder is replaced and not merged into; it is put
        // back before the second run because the first has removed it.
        Write(root / "deploy" / "x64" / "C3D_Vantor" / "old.txt", "left from before");
        Run(Ini());
        EXPECT_TRUE(DialogDriver::Instance().Messages().empty()) << "run " << run;
        for (const char* platform : {"x86", "x64"}) {
            const fs::path product = root / "deploy" / platform / "C3D_Vantor";
            EXPECT_EQ(Read(product / "setup.exe"), "MZ installer") << platform;
            EXPECT_EQ(Read(product / "C3D_Vantor.ico"), "icon") << platform;
            EXPECT_FALSE(fs::exists(product / "old.txt")) << platform;
        }
        EXPECT_EQ(Read(root / "deploy" / "Civil3D2011.ini"), kKeys) << "run " << run;
    }
    ASSERT_FALSE(DialogDriver::Instance().Dialogs().empty());
    EXPECT_EQ(DialogDriver::Instance().Dialogs().back().result, IDOK);
}

TEST_F(Deploy, FailedStepsAreReportedAndWriteNoKeys)
{
    struct Case {
        const char* name;
        // Breaks one thing in the fresh tree; ini then gives the path to type into the dialog.
        std::function<void(const fs::path&)> prepare;
        std::function<std::string(const fs::path&)> ini;
        std::wstring message;  // as the user reads it
    };
    // One reading serves all cases, since each SetUp writes the same ini text again.
    const std::string iniBefore = Read(root / "deploy" / "Civil3D2011.ini");
    const auto ini = [this](const fs::path&) { return Ini(); };
    const Case cases[] = {
        {"empty edit", [](const fs::path&) {}, [](const fs::path&) { return std::string(); },
         L"Eingabedatei wurde nicht ausgewählt."},
        {"missing installer", [](const fs::path& r) { fs::remove(r / "program" / "setup.exe"); }, ini,
         L"Kann Datei nicht öffnen: " + WideHost(root / "program" / "setup.exe")},
        {"missing ini", [](const fs::path&) {}, [](const fs::path& r) { return Host(r / "deploy" / "none.ini"); },
         L"Kann Datei nicht öffnen: " + WideHost(root / "deploy" / "none.ini")},
        {"no platform folder",
         [](const fs::path& r) {
             // Both folders have to go to get this message: with one of them left the run
             // succeeds, as OnlyTheExistingPlatformFolderGetsTheProduct shows.
             fs::remove_all(r / "deploy" / "x86");
             fs::remove_all(r / "deploy" / "x64");
         },
         ini,
         L"Kann Ordner nicht finden: " + WideHost(root / "deploy") + L"\\x86 oder " + WideHost(root / "deploy") +
             L"\\x64"},
        {"failed copy", [](const fs::path& r) { fs::remove(r / "program" / "C3D_Vantor.ico"); }, ini,
         L"Kann Datei nicht kopieren: " + WideHost(root / "program" / "C3D_Vantor.ico") + L" -> " +
             WideHost(root / "deploy" / "x86" / "C3D_Vantor" / "C3D_Vantor.ico") + L" (No such file or directory)"},
    };
    for (const Case& c : cases) {
        // Repairs the tree and clears the recorded boxes, so LastMessage belongs to this case. The
        // root does not change, so the paths already built into the expected messages still hold.
        SetUp();
        c.prepare(root);
        Run(c.ini(root));
        EXPECT_EQ(LastMessage(), c.message) << c.name;
        EXPECT_EQ(DialogDriver::Instance().Messages().back().type, static_cast<UINT>(MB_OK | MB_ICONERROR)) << c.name;
        EXPECT_EQ(Read(root / "deploy" / "Civil3D2011.ini"), iniBefore) << c.name;
        // For the failed copy this means that an installer without its icon must not stay behind
        // in x86, the folder named in the message.
        EXPECT_FALSE(fs::exists(root / "deploy" / "x86" / "C3D_Vantor" / "setup.exe")) << c.name;
        EXPECT_EQ(DialogDriver::Instance().Dialogs().back().result, IDCANCEL) << c.name;
    }
}

TEST_F(Deploy, OnlyTheExistingPlatformFolderGetsTheProduct)
{
    fs::remove_all(root / "deploy" / "x86");
    Run(Ini());
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty());
    EXPECT_TRUE(fs::exists(root / "deploy" / "x64" / "C3D_Vantor" / "setup.exe"));
    EXPECT_FALSE(fs::exists(root / "deploy" / "x86"));
    EXPECT_EQ(Read(root / "deploy" / "Civil3D2011.ini"), kKeys);
}

TEST_F(Deploy, SymbolicLinksAreRemovedNotEntered)
{
    Write(root / "outside" / "keep.txt", "not part of the deployment");
    const fs::path product = root / "deploy" / "x86" / "C3D_Vantor";
    // The folder has to exist before the run, as the links are planted inside it.
    fs::create_directories(product);
    fs::create_directory_symlink(root / "outside", product / "linked");
    fs::create_symlink(root / "outside" / "keep.txt", product / "file_link");
    Run(Ini());
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty());
    // symlink_status looks at the link itself. A plain exists follows it, and would report a
    // dangling link as gone while it is still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(product / "linked")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(product / "file_link")));
    EXPECT_EQ(Read(root / "outside" / "keep.txt"), "not part of the deployment");

    // A dangling link beside an earlier installer: the link goes, the
    // installer is replaced.
    Write(product / "setup.exe", "MZ older installer");
    fs::create_symlink(root / "gone" / "setup.exe", product / "dangling");
    fs::create_directory_symlink(root / "gone", product / "dangling_folder");
    Run(Ini());
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty()) << vantor::win::WideToUtf8(LastMessage());
    EXPECT_FALSE(fs::exists(fs::symlink_status(product / "dangling")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(product / "dangling_folder")));
    EXPECT_EQ(Read(product / "setup.exe"), "MZ installer");

    // The product folder itself a link, to a folder or to nothing: the
    // link goes, its target stays.
    for (const char* target : {"outside", "nowhere"}) {
        const fs::path linked = root / "deploy" / "x64" / "C3D_Vantor";
        // remove_all takes away a link without touching its target; here it clears the real folder
        // left by the run before, as the link cannot be created over an existing path.
        fs::remove_all(linked);
        fs::create_directory_symlink(root / target, linked);
        Run(Ini());
        EXPECT_TRUE(DialogDriver::Instance().Messages().empty()) << vantor::win::WideToUtf8(LastMessage());
        EXPECT_EQ(Read(root / "outside" / "keep.txt"), "not part of the deployment");
        // Needed beside the next check: a copy made through the link into "outside" would also let
        // setup.exe be read at this path.
        EXPECT_FALSE(fs::is_symlink(linked)) << target;
        EXPECT_EQ(Read(linked / "setup.exe"), "MZ installer") << target;
    }
}

TEST_F(Deploy, DialogTextsAndBrowse)
{
    DialogDriver::Instance().QueueDialog(102, [](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"Extension zur Netzwerk-Einrichtung hinzufügen");
        EXPECT_EQ(user.Text(2), L"Abbrechen");
        EXPECT_EQ(user.Text(1004), L"");
        user.Click(1000);
        EXPECT_EQ(user.Text(1001), L"C:\\deploy\\Civil3D2011.ini");
        user.Cancel();
    });
    // Queued after the dialog's answer yet in time, because that answer runs inside InitInstance
    // below.
    DialogDriver::Instance().QueueFile(L"C:\\deploy\\Civil3D2011.ini");
    Cciv_deployApp().InitInstance(Host(root / "program" / "civ_deploy.exe").c_str());
    const auto& files = DialogDriver::Instance().FileDialogs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filter, L"ini Dateien (*.ini)|*.ini|Alle Dateien (*.*)|*.*||");
    EXPECT_EQ(files[0].defaultExtension, L"ini");
    EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
}

}  // namespace
