// civ_deploy as a program: headless, its dialogs are answered by a dialog
// script (the driver's syntax), read from the file given with --dialogs.
//
//   civ_deploy --dialogs answers.txt [--program /folder/civ_deploy.exe]
//
// --program names the program file (its folder holds setup.exe and
// C3D_Vantor.ico) as the system gives paths, or in the host's form
// ("C:\\folder\\civ_deploy.exe"); by default the running program's.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "civ_deploy.h"
#include "host_form_path.h"
#include "linked_product_folder.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/replacing_file.h"
#include "win/ui/driver.h"

#include <unistd.h>

namespace {

// An interruption takes what was staged along and says what the deployment
// holds: the update takes its place in one step, held against SIGINT and
// SIGTERM, so it is either all there or not at all.
void OnInterrupt(int signal)
{
    vantor::win::RemoveOpenTemporaryFiles();
    RemoveFreshProductFolders();
    const char* const text = vantor::win::FilesReplacedSoFar(nullptr, 0) > 0
                                 ? "civ_deploy: interrupted; the deployment holds the new installer and keys\n"
                                 : "civ_deploy: interrupted; the deployment is as it was\n";
    ::write(STDERR_FILENO, text, std::strlen(text));
    ::_exit(128 + signal);
}

void CatchInterrupts()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

constexpr const char* kUsage =
    "usage: civ_deploy [--dialogs ANSWERS] [--program PROGRAM] [--help]\n"
    "  --dialogs ANSWERS  the dialog script that answers the program's dialogs\n"
    "  --program PROGRAM  the program file whose folder holds setup.exe and C3D_Vantor.ico\n"
    "                     (a path of this machine, or the host's form C:\\folder\\civ_deploy.exe);\n"
    "                     by default the running program\n"
    "  --help             prints this and ends\n";

}  // namespace

int main(int argc, char** argv)
{
    CatchInterrupts();
    std::string dialogs, program;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (option != "--dialogs" && option != "--program") {
            std::cerr << "civ_deploy: unknown option " << option << "\n" << kUsage;
            return 2;
        }
        if (i + 1 == argc || argv[i + 1][0] == '\0') {
            std::cerr << "civ_deploy: " << option << " needs a value\n" << kUsage;
            return 2;
        }
        (option == "--dialogs" ? dialogs : program) = argv[++i];
    }
    auto& driver = vantor::win::ui::DialogDriver::Instance();
    if (!dialogs.empty()) {
        std::ifstream in(dialogs, std::ios::binary);
        if (!in) {
            std::cerr << "civ_deploy: cannot read " << dialogs << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            driver.QueueScript(text.str());
        } catch (const vantor::win::ui::DialogScriptError& e) {
            std::cerr << "civ_deploy: " << e.what() << "\n";
            return 2;
        }
    }
    program = HostFormPath(program.empty() ? std::string(argv[0]) : program);
    Cciv_deployApp app;
    app.InitInstance(program.c_str());
    for (const auto& message : driver.Messages())
        std::cout << "message: " << vantor::win::WideToUtf8(message.text) << "\n";
    for (const std::string& problem : driver.Problems())
        std::cerr << "civ_deploy: " << problem << "\n";
    // A scripted rollout tells a refused or cancelled update by its status.
    return driver.AllAnswered() && app.Updated() ? 0 : 1;
}
