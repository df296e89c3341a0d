// civ_deploy as a program updating a deployment, under the faults a user
// meets (a read-only folder, a full disk, a missing file) and interrupted at
// every step: afterwards the platform folders hold the old installer and
// icon or the new ones, whole, the ini holds the old keys or all new ones,
// and a failure is named as the user reads it.

#include <cstdlib>
#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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
std::wstring Host(const fs::path& p) { return vantor::win::HostPath(p.string()); }

bool ValidUtf8(const std::string& text)
{
    return vantor::win::WideToUtf8(vantor::win::Utf8ToWide(text)) == text;
}

enum class State { kOld, kNew, kMixed };

// How the deployment keeps its installers: in its own product folders, in
// a share its product folders link to, or with each setup.exe a link to
// one installer on a share.
enum class Layout { kFolders, kLinkedFolder, kLinkedInstaller };

class DeployProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Blanks and umlauts in every path, as in a user's folders; the
        // process's own, as another build may run the same test at once.
        root = fs::temp_directory_path() /
               ("civ deploy Prüfung " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                " " + std::to_string(::getpid()));
        fs::remove_all(root);
        program = root / "Programm Ä";
        deployment = root / "Netz Einrichtung Größe";
        share = root / "Freigabe Installationen";
        // Large enough that a full disk stops it part-way.
        newInstaller = "MZ new installer " + std::string(40000, 'n');
        Write(program / "setup.exe", newInstaller);
        Write(program / "C3D_Vantor.ico", "new icon");
        Write(deployment / "Civil3D2011.ini", kOldIni);
        for (const char* platform : {"x86", "x64"}) {
            const fs::path product = deployment / platform / "C3D_Vantor";
            const fs::path files = layout == Layout::kLinkedFolder ? share / platform : product;
            Write(files / "setup.exe", "MZ old installer");
            Write(files / "C3D_Vantor.ico", "old icon");
            if (layout == Layout::kLinkedFolder) {
                fs::create_directories(product.parent_path());
                fs::create_directory_symlink(files, product);
            }
            if (layout == Layout::kLinkedInstaller) {
                Write(share / "setup.exe", "MZ old installer");
                fs::remove(product / "setup.exe");
                fs::create_symlink(share / "setup.exe", product / "setup.exe");
            }
        }
        Write(deployment / "x86" / "C3D_Vantor" / "alt.txt", "left from an earlier version");
        shareBefore = Files(share);
    }
    void TearDown() override { fs::remove_all(root); }

    // Every file below folder with its bytes.
    static std::map<fs::path, std::string> Files(const fs::path& folder)
    {
        std::map<fs::path, std::string> files;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            files[it->path()] = it->is_regular_file() ? Read(it->path()) : "(folder)";
        return files;
    }

    // One run of the program: the ini typed, OK pressed. A run expected to
    // fail acknowledges the message and cancels the dialog. A run that waits
    // is ended after 30 s; what it prints is UTF-8.
    FaultOutcome Run(Fault fault, const fs::path& folder, bool failing, const std::vector<std::string>& environment)
    {
        return RunAnswers(std::string(failing ? "[message ok]\n" : "") + "[dialog 102]\nset 1001 \"" +
                              Ansi(deployment / "Civil3D2011.ini") + "\"\nclick 1\n" + (failing ? "cancel\n" : ""),
                          fault, folder, environment);
    }
    // One run of the program answering its dialogs as answers says.
    // The program file is named in the host's form unless given.
    FaultOutcome RunAnswers(const std::string& answers, Fault fault = Fault::kInThePath, fs::path folder = {},
                            const std::vector<std::string>& environment = {}, std::string programFile = {})
    {
        if (folder.empty())
            folder = root;
        const fs::path script = root / "answers.txt";
        Write(script, answers);
        if (programFile.empty())
            programFile = Ansi(program / "civ_deploy.exe");
        const FaultOutcome r = vantor::test::runUnderFault(fault, folder, [&] {
            for (const std::string& variable : environment)
                ::putenv(const_cast<char*>(variable.c_str()));
            ::alarm(30);
            ::execl(CIV_DEPLOY_PROGRAM, CIV_DEPLOY_PROGRAM, "--dialogs", script.c_str(), "--program",
                    programFile.c_str(), static_cast<char*>(nullptr));
            return 127;
        });
        EXPECT_TRUE(ValidUtf8(r.out)) << r.out;
        return r;
    }

    // The deployment as a whole: old (links as they were), new (the links
    // replaced by folders and files), or (never) a mix; no work file or
    // folder left beside a target (a file of an earlier version may be
    // gone), the share untouched.
    State Deployment() const
    {
        int old = 0, fresh = 0, other = 0;
        const auto count = [&](bool isOld, bool isNew) { isOld ? ++old : isNew ? ++fresh : ++other; };
        for (const char* platform : {"x86", "x64"}) {
            const fs::path product = deployment / platform / "C3D_Vantor";
            const bool folderLinked = fs::is_symlink(product);
            const bool installerLinked = fs::is_symlink(product / "setup.exe");
            const bool linksKept = layout == Layout::kLinkedFolder     ? folderLinked
                                   : layout == Layout::kLinkedInstaller ? installerLinked
                                                                        : true;
            const bool noLinks = !folderLinked && !installerLinked;
            const std::string installer = Read(product / "setup.exe"), icon = Read(product / "C3D_Vantor.ico");
            count(installer == "MZ old installer" && linksKept, installer == newInstaller && noLinks);
            count(icon == "old icon" && linksKept, icon == "new icon" && noLinks);
            for (const auto& entry : fs::directory_iterator(product))
                if (entry.path().filename() != "setup.exe" && entry.path().filename() != "C3D_Vantor.ico" &&
                    entry.path().filename() != "alt.txt")
                    ++other;
            for (const auto& entry : fs::directory_iterator(deployment / platform))
                other += entry.path().filename() != "C3D_Vantor";
        }
        const std::string ini = Read(deployment / "Civil3D2011.ini");
        count(ini == kOldIni, ini == kNewIni);
        for (const auto& entry : fs::directory_iterator(deployment))
            if (entry.is_regular_file() && entry.path().filename() != "Civil3D2011.ini")
                ++other;
        other += Files(share) != shareBefore;
        return other || (old && fresh) ? State::kMixed : old ? State::kOld : State::kNew;
    }

    // SIGTERM at each step of the update: while the folders are made ready,
    // while each file is copied (before and after it is complete), between
    // the writes of the keys, and at each rename that puts the update in
    // place. The run ends with exit 143 and says truly what the deployment
    // holds; a later run completes it.
    void InterruptAtEveryStep(const char* name)
    {
        int interrupted = 0, updated = 0;
        for (const char* call : {"VANTOR_TERM_REMOVE", "VANTOR_TERM_FSYNC", "VANTOR_TERM_RENAME"})
            for (const char* moment : {"before", "after"})
                for (int nth = 1;; ++nth) {
                    SetUp();
                    const std::string where = std::string(name) + ": " + call + "=" + std::to_string(nth) + " " + moment;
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
        EXPECT_GE(interrupted, 2 * (10 + 5)) << name;
        EXPECT_GT(updated, 0) << name;
    }

    Layout layout = Layout::kFolders;
    fs::path root, program, deployment, share;
    std::string newInstaller;
    std::map<fs::path, std::string> shareBefore;
};

// Each failure is named (the system's reason with it), the dialog stays open
// and the deployment is as it was: a linked product folder or installer
// stays the link it was, what it points to untouched.
TEST_F(DeployProgram, FailuresNameThemselvesAndLeaveTheOldDeployment)
{
    const auto copy = [&](const char* file, const char* platform) {
        return L"Kann Datei nicht kopieren: " + Host(program / file) + L" -> " +
               Host(deployment / platform / "C3D_Vantor" / file);
    };
    const std::wstring ini = Host(deployment / "Civil3D2011.ini");
    struct Case {
        const char* name;
        Layout layout;
        Fault fault;
        fs::path folder;  // below the deployment
        std::wstring message;
        const char* missing = nullptr;  // a file of the program's folder
    };
    const Case cases[] = {
        {"read-only product folder", Layout::kFolders, Fault::kReadOnlyFolder, "x64/C3D_Vantor",
         copy("setup.exe", "x64") + L" (Permission denied)"},
        {"read-only deployment folder", Layout::kFolders, Fault::kReadOnlyFolder, ".",
         L"Kann Datei nicht schreiben: " + ini + L" (Permission denied)"},
        {"full disk", Layout::kFolders, Fault::kFileSizeLimit, ".", copy("setup.exe", "x86") + L" (File too large)"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // The same faults where the product folder or the installer is a link,
    // and the icon missing from the program's folder.
    for (const Layout linked : {Layout::kLinkedFolder, Layout::kLinkedInstaller}) {
        all.push_back({"read-only platform folder", linked, Fault::kReadOnlyFolder,
                       linked == Layout::kLinkedFolder ? "x64" : "x64/C3D_Vantor",
                       linked == Layout::kLinkedFolder
                           ? L"Kann Ordner nicht anlegen: " + Host(deployment / "x64" / "C3D_Vantor") +
                                 L" (Permission denied)"
                           : copy("setup.exe", "x64") + L" (Permission denied)"});
        all.push_back({"read-only deployment folder", linked, Fault::kReadOnlyFolder, ".",
                       L"Kann Datei nicht schreiben: " + ini + L" (Permission denied)"});
        all.push_back({"full disk", linked, Fault::kFileSizeLimit, ".", copy("setup.exe", "x86") + L" (File too large)"});
        all.push_back({"no icon", linked, Fault::kInThePath, ".",
                       copy("C3D_Vantor.ico", "x86") + L" (No such file or directory)", "C3D_Vantor.ico"});
    }
    for (const Case& c : all) {
        const std::string name = c.name + std::string(c.layout == Layout::kFolders         ? ""
                                                      : c.layout == Layout::kLinkedFolder ? ", linked product folder"
                                                                                          : ", linked installer");
        layout = c.layout;
        SetUp();
        if (c.missing)
            fs::remove(program / c.missing);
        const FaultOutcome r = Run(c.fault, (deployment / c.folder).lexically_normal(), true, {});
        if (r.status == 125)
            GTEST_SKIP() << "no folder can be made read-only for this user";
        EXPECT_EQ(r.status, 1) << name << "\n" << r.out;
        EXPECT_NE(r.out.find(vantor::win::WideToUtf8(L"message: " + c.message + L"\n")), std::string::npos)
            << name << "\n" << r.out;
        EXPECT_EQ(Deployment(), State::kOld) << name;
    }
}

TEST_F(DeployProgram, InterruptedAtEveryStepLeavesTheOldOrTheNewDeployment)
{
    for (const auto& [linked, name] : {std::pair{Layout::kFolders, "product folders"},
                                       std::pair{Layout::kLinkedFolder, "linked product folders"},
                                       std::pair{Layout::kLinkedInstaller, "linked installers"}}) {
        layout = linked;
        InterruptAtEveryStep(name);
    }
}

// SIGKILL between the renames of the last step (the installer and icon of
// "x86", those of "x64", then the ini), as the README's limits tell it:
// every file whole, those renamed new and the rest old, hidden ".part"
// files beside them; the next run puts the whole new set in place and
// leaves none of them.
TEST_F(DeployProgram, KilledBetweenTheRenamesOfTheLastStepLeavesWholeFilesInTheirOrder)
{
    const char* const targets[] = {"x86/C3D_Vantor/setup.exe", "x86/C3D_Vantor/C3D_Vantor.ico",
                                   "x64/C3D_Vantor/setup.exe", "x64/C3D_Vantor/C3D_Vantor.ico"};
    const auto parts = [&] {
        int n = 0;
        for (const auto& [path, bytes] : Files(deployment))
            n += path.filename().string().ends_with(".part");
        return n;
    };
    for (size_t renamed = 1; renamed <= std::size(targets); ++renamed) {
        SetUp();
        const std::string where = std::string("killed after the rename onto ") + targets[renamed - 1];
        const FaultOutcome r = Run(Fault::kInThePath, root, false,
                                   {"LD_PRELOAD=" + std::string(VANTOR_INTERRUPT_AT_RENAME),
                                    "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0",
                                    std::string("VANTOR_TERM_TARGET=") + targets[renamed - 1], "VANTOR_TERM_AT=after",
                                    "VANTOR_TERM_SIGNAL=KILL"});
        ASSERT_EQ(r.status, -1) << where << "\n" << r.out;
        for (size_t i = 0; i < std::size(targets); ++i) {
            const bool installer = i % 2 == 0;
            const std::string bytes = Read(deployment / targets[i]);
            EXPECT_EQ(bytes, i < renamed ? (installer ? newInstaller : std::string("new icon"))
                                         : std::string(installer ? "MZ old installer" : "old icon"))
                << where << ": " << targets[i];
        }
        EXPECT_EQ(Read(deployment / "Civil3D2011.ini"), kOldIni) << where;
        EXPECT_GT(parts(), 0) << where;
        const FaultOutcome again = Run(Fault::kInThePath, root, false, {});
        EXPECT_EQ(again.status, 0) << where << "\n" << again.out;
        EXPECT_EQ(Deployment(), State::kNew) << where;
        EXPECT_EQ(parts(), 0) << where;
    }
}

// A run that meets the files another living run is staging in a product
// folder leaves them and stops, naming that run; the deployment stays as it
// was. What a run that is gone left there is removed as before.
TEST_F(DeployProgram, AnotherRunAtWorkIsNamedAndItsFilesLeftToIt)
{
    const pid_t other = ::fork();
    if (other == 0) {
        ::pause();
        ::_exit(0);
    }
    const fs::path staged =
        deployment / "x64" / "C3D_Vantor" / (".0123456789abcdef-" + std::to_string(other) + "-1.part");
    Write(staged, "the other run's installer, half written");
    const FaultOutcome r = Run(Fault::kInThePath, root, true, {});
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string said =
        "(another run of the set-up program (process " + std::to_string(other) + ") is updating this deployment)";
    EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
    EXPECT_EQ(Read(staged), "the other run's installer, half written");
    fs::remove(staged);
    EXPECT_EQ(Deployment(), State::kOld);
}

// What is no file (a FIFO at the ini, the installer or the icon) is refused
// by name at once, and a folder that cannot be emptied or made is named
// with the system's reason; nothing of the deployment changes.
TEST_F(DeployProgram, WhatCannotBeUsedIsNamedWithItsReason)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Fault fault;
        fs::path folder;
        std::wstring message;
    };
    const fs::path ini = deployment / "Civil3D2011.ini";
    const fs::path product = deployment / "x86" / "C3D_Vantor";
    const auto fifo = [](const fs::path& p) {
        return [p] {
            fs::remove(p);
            ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
        };
    };
    const Case cases[] = {
        {"FIFO at the ini", fifo(ini), Fault::kInThePath, root,
         L"Kann Datei nicht öffnen: " + Host(ini) + L" (not a regular file)"},
        {"a folder at the ini",
         [&] {
             fs::remove(ini);
             fs::create_directory(ini);
         },
         Fault::kInThePath, root, L"Kann Datei nicht öffnen: " + Host(ini) + L" (Is a directory)"},
        {"no platform folder", [&] { fs::remove_all(deployment / "x86"), fs::remove_all(deployment / "x64"); },
         Fault::kInThePath, root,
         L"Kann Ordner nicht finden: " + Host(deployment) + L"\\x86 oder " + Host(deployment) + L"\\x64"},
        {"FIFO at the installer", fifo(program / "setup.exe"), Fault::kInThePath, root,
         L"Kann Datei nicht öffnen: " + Host(program / "setup.exe") + L" (not a regular file)"},
        {"FIFO at the icon", fifo(program / "C3D_Vantor.ico"), Fault::kInThePath, root,
         L"Kann Datei nicht kopieren: " + Host(program / "C3D_Vantor.ico") + L" -> " +
             Host(product / "C3D_Vantor.ico") + L" (not a regular file)"},
        {"a file in a read-only folder", [&] { Write(product / "Alt" / "alt.txt", "old"); }, Fault::kReadOnlyFolder,
         product / "Alt", L"Kann nicht löschen: " + Host(product / "Alt" / "alt.txt") + L" (Permission denied)"},
        {"a read-only platform folder", [&] { fs::remove_all(deployment / "x64" / "C3D_Vantor"); },
         Fault::kReadOnlyFolder, deployment / "x64",
         L"Kann Ordner nicht anlegen: " + Host(deployment / "x64" / "C3D_Vantor") + L" (Permission denied)"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.prepare();
        const std::string iniBefore = fs::is_regular_file(ini) ? Read(ini) : "";
        const FaultOutcome r = Run(c.fault, c.folder, true, {});
        if (r.status == 125)
            GTEST_SKIP() << "no folder can be made read-only for this user";
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(vantor::win::WideToUtf8(L"message: " + c.message + L"\n")), std::string::npos)
            << c.name << "\n" << r.out;
        EXPECT_EQ(fs::is_regular_file(ini) ? Read(ini) : "", iniBefore) << c.name;
        if (fs::exists(product))
            EXPECT_EQ(Read(product / "setup.exe"), "MZ old installer") << c.name;
    }
}

// A scripted rollout tells an update done (status 0) from one the user
// cancelled or that had no ini to add to (status 1), the deployment as it was.
TEST_F(DeployProgram, OnlyADoneUpdateEndsWithStatusZero)
{
    struct Case {
        const char* name;
        std::string answers;
        int status;
        const char* message;  // "" when none
    };
    const Case cases[] = {
        {"cancelled", "[dialog 102]\ncancel\n", 1, ""},
        {"no ini chosen", "[message ok]\n[dialog 102]\nclick 1\ncancel\n", 1,
         "message: Eingabedatei wurde nicht ausgew\xC3\xA4hlt.\n"},
        {"done", "[dialog 102]\nset 1001 \"" + Ansi(deployment / "Civil3D2011.ini") + "\"\nclick 1\n", 0, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        const FaultOutcome r = RunAnswers(c.answers);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << "\n" << r.out;
        EXPECT_EQ(Deployment(), c.status == 0 ? State::kNew : State::kOld) << c.name;
    }
}

// The program file is named as the shell gives it (absolute, or from the
// working folder) or in the host's form; each finds the installer beside it.
TEST_F(DeployProgram, TakesTheProgramPathAsTheSystemGivesIt)
{
    const std::string answers =
        "[dialog 102]\nset 1001 \"" + Ansi(deployment / "Civil3D2011.ini") + "\"\nclick 1\n";
    const struct {
        const char* name;
        std::function<std::string()> path;
    } cases[] = {
        {"absolute", [&] { return (program / "civ_deploy.exe").string(); }},
        {"from the working folder", [&] { return fs::relative(program / "civ_deploy.exe").string(); }},
        {"host form", [&] { return Ansi(program / "civ_deploy.exe"); }},
    };
    for (const auto& c : cases) {
        SetUp();
        const FaultOutcome r = RunAnswers(answers, Fault::kInThePath, root, {}, c.path());
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out;
        EXPECT_EQ(Deployment(), State::kNew) << c.name;
    }
}

// The ini file is taken as the program file is, typed or chosen through
// Browse: a path as the shell gives it (absolute, or from the working
// folder) or one in the host's form.
TEST_F(DeployProgram, TakesTheIniPathAsTheSystemGivesIt)
{
    const fs::path ini = deployment / "Civil3D2011.ini";
    // The answers file is Windows-1252 text, as the user's keys are characters.
    const auto typed = [](const fs::path& p) { return vantor::win::WideToAnsi(vantor::win::PathToWide(p)); };
    const struct {
        const char* name;
        std::function<std::string()> answers;
    } cases[] = {
        {"typed, absolute", [&] { return "[dialog 102]\nset 1001 \"" + typed(ini) + "\"\nclick 1\n"; }},
        {"typed, from the working folder",
         [&] { return "[dialog 102]\nset 1001 \"" + typed(fs::relative(ini)) + "\"\nclick 1\n"; }},
        {"typed, host form", [&] { return "[dialog 102]\nset 1001 \"" + Ansi(ini) + "\"\nclick 1\n"; }},
        {"typed, host form without its drive",
         [&] { return "[dialog 102]\nset 1001 \"" + Ansi(ini).substr(2) + "\"\nclick 1\n"; }},
        {"through Browse", [&] { return "[file " + typed(ini) + "]\n[dialog 102]\nclick 1000\nclick 1\n"; }},
    };
    for (const auto& c : cases) {
        SetUp();
        const FaultOutcome r = RunAnswers(c.answers());
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out;
        EXPECT_EQ(Deployment(), State::kNew) << c.name;
    }
}

// --help prints the usage and ends at once, showing no dialog; a wrong
// command line is named with the usage (status 2); neither touches anything.
TEST_F(DeployProgram, HelpPrintsTheUsageWithoutTheDialog)
{
    const struct {
        std::vector<const char*> arguments;
        int status;
        const char* said;
    } cases[] = {
        {{"--help"}, 0, "usage: civ_deploy"},
        {{"-h"}, 0, "usage: civ_deploy"},
        {{"--dialogs", "x.txt", "--help"}, 0, "usage: civ_deploy"},
        {{"--program"}, 2, "civ_deploy: --program needs a value"},
        {{"--verbose"}, 2, "civ_deploy: unknown option --verbose"},
    };
    for (const auto& c : cases) {
        const FaultOutcome r = vantor::test::runUnderFault(Fault::kInThePath, root, [&] {
            std::vector<char*> argv{const_cast<char*>(CIV_DEPLOY_PROGRAM)};
            for (const char* a : c.arguments)
                argv.push_back(const_cast<char*>(a));
            argv.push_back(nullptr);
            ::alarm(30);
            ::execv(CIV_DEPLOY_PROGRAM, argv.data());
            return 127;
        });
        EXPECT_EQ(r.status, c.status) << c.arguments[0] << "\n" << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.arguments[0] << "\n" << r.out;
        EXPECT_EQ(Deployment(), State::kOld) << c.arguments[0];
    }
}

// An ini Notepad saved (UTF-8 with its byte-order mark) whose first line is
// a section: the keys go into the sections the file has, the mark and every
// other byte stay.
TEST_F(DeployProgram, AnIniWithAUtf8MarkKeepsItsSections)
{
    const std::string mark = "\xEF\xBB\xBF", head = "[C3D]\r\nNAME=Civil3D2011 Gr\xC3\xB6\xC3\x9F" "e\r\n";
    const auto rest = [](const std::string& ini) { return ini.substr(ini.find("\r\n\r\n[C3D_Vantor]")); };
    Write(deployment / "Civil3D2011.ini", mark + head + "POSTREQUISITE=alt" + rest(kOldIni));
    const FaultOutcome r = Run(Fault::kInThePath, root, false, {});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Read(deployment / "Civil3D2011.ini"), mark + head + "POSTREQUISITE=C3D_Vantor" + rest(kNewIni));
}

// An ini whose lines end in a lone CR (old Mac editors), in LF, or in a mix:
// each of them ends a line, as the host's profile functions take it, so the
// key goes into the user's own [C3D] section; every other byte stays, and
// the lines added take the file's line end.
TEST_F(DeployProgram, AnIniKeepsItsLineEndsAndGetsTheKeyInItsOwnSection)
{
    const auto with = [](std::string text, const std::string& end) {
        for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += end.size())
            text.replace(at, 2, end);
        return text;
    };
    const std::string userSection = "; Einrichtung\r\n[C3D]\r\nNAME=Civil3D2011\r\n";
    const std::string oldOwn = "\r\n[C3D_Vantor]\r\nPRODUCT_NAME=C3D_Vantor\r\nLOG=C:\\alt.log\r\n"
                               "EXE_PATH=alt\\setup.exe\r\nACTION=REPAIR\r\n";
    const std::string newOwn = "\r\n[C3D_Vantor]\r\nPRODUCT_NAME=C3D_Vantor\r\nLOG=%tmp%\\C3D_Vantor Install.log\r\n"
                               "EXE_PATH=C3D_Vantor\\setup.exe\r\nACTION=INSTALL\r\n";
    for (const std::string end : {"\r", "\n"}) {
        SCOPED_TRACE(end == "\r" ? "CR" : "LF");
        Write(deployment / "Civil3D2011.ini", with(userSection + oldOwn, end));
        const FaultOutcome r = Run(Fault::kInThePath, root, false, {});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(Read(deployment / "Civil3D2011.ini"),
                  with(userSection + "POSTREQUISITE=C3D_Vantor\r\n" + newOwn, end));
    }
    // Mixed: each line keeps its own end; the new key takes the first one's.
    Write(deployment / "Civil3D2011.ini", "; Einrichtung\r[C3D]\nNAME=Civil3D2011\r\n\r[C3D_Vantor]\rPRODUCT_NAME=C3D_Vantor");
    const FaultOutcome r = Run(Fault::kInThePath, root, false, {});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Read(deployment / "Civil3D2011.ini"),
              "; Einrichtung\r[C3D]\nNAME=Civil3D2011\r\nPOSTREQUISITE=C3D_Vantor\r\r[C3D_Vantor]\r"
              "PRODUCT_NAME=C3D_Vantor\rLOG=%tmp%\\C3D_Vantor Install.log\rEXE_PATH=C3D_Vantor\\setup.exe\r"
              "ACTION=INSTALL\r");
}

}  // namespace
