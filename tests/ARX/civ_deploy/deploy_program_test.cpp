// civ_deploy as a program updating a deployment, under the faults a user
// meets (a read-only folder, a full disk, a missing file) and interrupted at
// every step: afterwards the platform folders hold the old installer and
// icon or the new ones, whole, the ini holds the old keys or all new ones,
// and a failure is named as the user reads it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "deploy_files.h"
#include "fault_injection.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace {

using vantor::test::Fault;
using vantor::test::FaultOutcome;

constexpr const char* kOldIni =
    "; Einrichtung\r\n[C3D]\r\nNAME=Civil3D2011\r\nPOSTREQUISITE=C3D_Vantor\r\n\r\n"
    "[C3D_Vantor]\r\nPRODUCT_NAME=C3D_Vantor\r\nLOG=C:\\alt.log\r\nEXE_PATH=alt\\setup.exe\r\nACTION=REPAIR\r\n";
constexpr const char* kNewIni =
    "; Einrichtung\r\n[C3D]\r\nNAME=Civil3D2011\r\nPOSTREQUISITE=C3D_Vantor\r\n\r\n"
    "[C3D_Vantor]\r\nPRODUCT_NAME=C3D_Vantor\r\nLOG=%tmp%\\C3D_Vantor Install.log\r\n"
    "EXE_PATH=C3D_Vantor\\setup.exe\r\nACTION=INSTALL\r\n";

// The host path as the program reads it: Windows-1252.
std::string Ansi(const fs::path& p) { return vantor::win::WideToAnsi(vantor::win::HostPath(p.string())); }

enum class State { kOld, kNew, kMixed };

class DeployProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Blanks and umlauts in every path, as in a user's folders.
        root = fs::temp_directory_path() /
               ("civ deploy Prüfung " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        program = root / "Programm Ä";
        deployment = root / "Netz Einrichtung Größe";
        // Large enough that a full disk stops it part-way.
        newInstaller = "MZ new installer " + std::string(40000, 'n');
        Write(program / "setup.exe", newInstaller);
        Write(program / "C3D_Vantor.ico", "new icon");
        Write(deployment / "Civil3D2011.ini", kOldIni);
        for (const char* platform : {"x86", "x64"}) {
            Write(deployment / platform / "C3D_Vantor" / "setup.exe", "MZ old installer");
            Write(deployment / platform / "C3D_Vantor" / "C3D_Vantor.ico", "old icon");
        }
    }
    void TearDown() override { fs::remove_all(root); }

    // One run of the program: the ini typed, OK pressed. A run expected to
    // fail acknowledges the message and cancels the dialog.
    FaultOutcome Run(Fault fault, const fs::path& folder, bool failing, const std::vector<std::string>& environment)
    {
        const fs::path script = root / "answers.txt";
        Write(script, std::string(failing ? "[message ok]\n" : "") + "[dialog 102]\nset 1001 \"" +
                          Ansi(deployment / "Civil3D2011.ini") + "\"\nclick 1\n" + (failing ? "cancel\n" : ""));
        const std::string programFile = Ansi(program / "civ_deploy.exe");
        return vantor::test::runUnderFault(fault, folder, [&] {
            for (const std::string& variable : environment)
                ::putenv(const_cast<char*>(variable.c_str()));
            ::execl(CIV_DEPLOY_PROGRAM, CIV_DEPLOY_PROGRAM, "--dialogs", script.c_str(), "--program",
                    programFile.c_str(), static_cast<char*>(nullptr));
            return 127;
        });
    }

    // The deployment as a whole: old, new, or (never) a mix; no work file
    // left beside a target (a file of an earlier version may be gone).
    State Deployment() const
    {
        int old = 0, fresh = 0, other = 0;
        const auto count = [&](bool isOld, bool isNew) { isOld ? ++old : isNew ? ++fresh : ++other; };
        for (const char* platform : {"x86", "x64"}) {
            const fs::path product = deployment / platform / "C3D_Vantor";
            const std::string installer = Read(product / "setup.exe"), icon = Read(product / "C3D_Vantor.ico");
            count(installer == "MZ old installer", installer == newInstaller);
            count(icon == "old icon", icon == "new icon");
            for (const auto& entry : fs::directory_iterator(product))
                if (entry.path().filename() != "setup.exe" && entry.path().filename() != "C3D_Vantor.ico" &&
                    entry.path().filename() != "alt.txt")
                    ++other;
        }
        const std::string ini = Read(deployment / "Civil3D2011.ini");
        count(ini == kOldIni, ini == kNewIni);
        for (const auto& entry : fs::directory_iterator(deployment))
            if (entry.is_regular_file() && entry.path().filename() != "Civil3D2011.ini")
                ++other;
        return other || (old && fresh) ? State::kMixed : old ? State::kOld : State::kNew;
    }

    fs::path root, program, deployment;
    std::string newInstaller;
};

// Each failure is named (the system's reason with it), the dialog stays open
// and the deployment is as it was.
TEST_F(DeployProgram, FailuresNameThemselvesAndLeaveTheOldDeployment)
{
    const std::wstring from = vantor::win::HostPath((program / "setup.exe").string());
    const auto to = [&](const char* platform) {
        return vantor::win::HostPath((deployment / platform / "C3D_Vantor" / "setup.exe").string());
    };
    const std::wstring ini = vantor::win::HostPath((deployment / "Civil3D2011.ini").string());
    struct Case {
        const char* name;
        Fault fault;
        fs::path folder;
        std::wstring message;
    };
    const Case cases[] = {
        {"read-only platform folder", Fault::kReadOnlyFolder, deployment / "x64" / "C3D_Vantor",
         L"Kann Datei nicht kopieren: " + from + L" -> " + to("x64") + L" (Permission denied)"},
        {"read-only deployment folder", Fault::kReadOnlyFolder, deployment,
         L"Kann Datei nicht schreiben: " + ini + L" (Permission denied)"},
        {"full disk", Fault::kFileSizeLimit, deployment,
         L"Kann Datei nicht kopieren: " + from + L" -> " + to("x86") + L" (File too large)"},
    };
    for (const Case& c : cases) {
        const FaultOutcome r = Run(c.fault, c.folder, true, {});
        if (r.status == 125)
            GTEST_SKIP() << "no folder can be made read-only for this user";
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(vantor::win::WideToAnsi(L"message: " + c.message + L"\n")), std::string::npos)
            << c.name << "\n" << r.out;
        EXPECT_EQ(Deployment(), State::kOld) << c.name;
    }
}

// SIGTERM at each step of the update: while the folders are made ready,
// while each file is copied (before and after it is complete), between the
// writes of the keys, and at each rename that puts the update in place. The
// run ends with exit 143 and says what the deployment holds; a later run
// completes it.
TEST_F(DeployProgram, InterruptedAtEveryStepLeavesTheOldOrTheNewDeployment)
{
    int interrupted = 0, updated = 0;
    for (const char* call : {"VANTOR_TERM_REMOVE", "VANTOR_TERM_FSYNC", "VANTOR_TERM_RENAME"})
        for (const char* moment : {"before", "after"})
            for (int nth = 1;; ++nth) {
                SetUp();
                Write(deployment / "x86" / "C3D_Vantor" / "alt.txt", "left from an earlier version");
                const std::string where = std::string(call) + "=" + std::to_string(nth) + " " + moment;
                const FaultOutcome r = Run(Fault::kInThePath, root, false,
                                           {"LD_PRELOAD=" + std::string(VANTOR_INTERRUPT_AT_RENAME),
                                            "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0",
                                            std::string(call) + "=" + std::to_string(nth),
                                            std::string("VANTOR_TERM_AT=") + moment});
                const State state = Deployment();
                ASSERT_NE(state, State::kMixed) << where << "\n" << r.out;
                if (r.status == 0) {
                    EXPECT_EQ(state, State::kNew) << where << "\n" << r.out;
                    EXPECT_FALSE(fs::exists(deployment / "x86" / "C3D_Vantor" / "alt.txt")) << where;
                    break;
                }
                ASSERT_EQ(r.status, 143) << where << "\n" << r.out;
                ++interrupted;
                updated += state == State::kNew;
                EXPECT_NE(r.out.find(state == State::kNew
                                         ? "civ_deploy: interrupted; the deployment holds the new installer and keys\n"
                                         : "civ_deploy: interrupted; the deployment is as it was\n"),
                          std::string::npos)
                    << where << "\n" << r.out;
                // The next run completes what the interrupted one began.
                const FaultOutcome again = Run(Fault::kInThePath, root, false, {});
                EXPECT_EQ(again.status, 0) << where << "\n" << again.out;
                EXPECT_EQ(Deployment(), State::kNew) << where;
                ASSERT_LT(nth, 40) << where;
            }
    // Copies (4 files and the ini) and key writes (5) before the renames.
    EXPECT_GE(interrupted, 2 * (1 + 10 + 5));
    EXPECT_GT(updated, 0);
}

}  // namespace
