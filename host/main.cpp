// vantor [--open DRAWING.dxf] [--support DIR]... [--load MODULE]... [--save OUT.dxf] [--no-civil]
//        [--lenient] [--commands] [SCRIPT]
//
// Opens the drawing (else a new one), puts each DIR on the support path, loads
// the modules from the build's module folder, runs the script (the file, else
// standard input), saves, and prints the command-line transcript on standard
// output. Exit status 0 when the script ran to its end; 1 with a message on
// standard error when a line could not be taken, a dialog was not answered as
// the script meant, a command of the host refused its answers, a file could
// not be read or written or anything else failed; 2 for a wrong command line;
// 130 when interrupted.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "acad/rxdlinkr.h"
#include "civil/civil_layer.h"
#include "display/model_space_display.h"
#include "office/office_servers.h"
#include "progress_line.h"
#include "script_text.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace fs = std::filesystem;
namespace host = vantor::host;

namespace {

struct Options {
  fs::path open, save, script;
  std::vector<fs::path> support;
  std::vector<std::string> load;
  bool civil = true;
  bool listCommands = false;
  bool lenient = false;
};

const char* const kUsage =
    "usage: vantor [--open DRAWING.dxf] [--support DIR]... [--load MODULE]... [--save OUT.dxf] [--no-civil] "
    "[--lenient] [--commands] [SCRIPT]\n";

const char* const kHelp =
    "\n"
    "Runs a script of commands on a drawing, headless; the command-line transcript\n"
    "goes to standard output.\n"
    "\n"
    "  --open DRAWING.dxf  reads the drawing (ASCII DXF); without it a new drawing\n"
    "  --support DIR       puts a folder on the support path (repeatable); plug-ins\n"
    "                      find message files, settings and templates there, after\n"
    "                      the drawing's folder and before the modules' folder\n"
    "  --load MODULE       loads a plug-in from the module folder (repeatable)\n"
    "  --save OUT.dxf      writes the drawing as DXF when the script ran to its end\n"
    "  --no-civil          runs without the civil layer (civil objects stay proxies)\n"
    "  --lenient           a dialog the script does not answer, or answers with a\n"
    "                      block that does not fit, ends with Cancel, is reported on\n"
    "                      standard error and the script goes on (for exploring);\n"
    "                      by default the script ends there with status 1\n"
    "  --commands          lists the commands by group and module and ends\n"
    "  -h, --help          prints this help\n"
    "  SCRIPT              the script file (Windows-1252 or UTF-8); without it, or\n"
    "                      \"-\", standard input\n"
    "\n"
    "Exit status: 0 the script ran to its end (and --save wrote the drawing);\n"
    "1 something could not be done (standard error says what, as\n"
    "\"vantor: FILE:LINE: reason\" for a script line); 2 a wrong command line;\n"
    "130 interrupted (SIGINT, SIGTERM): nothing is saved.\n";

enum class Parsed { kRun, kHelp, kWrong };

Parsed parse(int argc, char** argv, Options& o, std::string& wrong) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](fs::path& into) {
      if (i + 1 >= argc) {
        wrong = "option " + a + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    if (a == "--open") {
      if (!value(o.open)) return Parsed::kWrong;
    } else if (a == "--save") {
      if (!value(o.save)) return Parsed::kWrong;
    } else if (a == "--support") {
      fs::path dir;
      if (!value(dir)) return Parsed::kWrong;
      o.support.push_back(dir);
    } else if (a == "--load") {
      fs::path module;
      if (!value(module)) return Parsed::kWrong;
      o.load.push_back(module.string());
    } else if (a == "--no-civil") {
      o.civil = false;
    } else if (a == "--commands") {
      o.listCommands = true;
    } else if (a == "--lenient") {
      o.lenient = true;
    } else if (a == "-h" || a == "--help") {
      return Parsed::kHelp;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      wrong = "unknown option " + a;
      return Parsed::kWrong;
    } else if (o.script.empty()) {
      o.script = a;
    } else {
      wrong = "a second script " + a + " (after " + o.script.string() + ")";
      return Parsed::kWrong;
    }
  }
  return Parsed::kRun;
}

// ---- Transcript and interruption

// The transcript goes straight to the original standard output, unbuffered,
// so that an interruption loses nothing already printed. Standard output
// itself goes to nothing, as it does for a plug-in inside the host: trace
// lines a plug-in writes there never reach the transcript.
int transcriptFd = STDOUT_FILENO;

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void divertStandardOutput() {
  std::fflush(stdout);
  std::cout.flush();
  const int kept = ::dup(STDOUT_FILENO);
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (kept < 0 || sink < 0) {
    if (kept >= 0) ::close(kept);
    if (sink >= 0) ::close(sink);
    return;
  }
  ::fcntl(kept, F_SETFD, FD_CLOEXEC);
  ::dup2(sink, STDOUT_FILENO);
  ::close(sink);
  transcriptFd = kept;
}

// What the signal handler says: the script's name, set before the script runs.
std::string interruptedScript;

void onInterrupt(int) {
  // Only async-signal-safe calls here.
  char line[24];
  size_t n = vantor::host::currentScriptLine(), at = sizeof line;
  do {
    line[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n && at > 0);
  const char* const head = "\nvantor: ";
  ::write(STDERR_FILENO, head, std::strlen(head));
  if (!interruptedScript.empty()) {
    ::write(STDERR_FILENO, interruptedScript.data(), interruptedScript.size());
    ::write(STDERR_FILENO, ":", 1);
    ::write(STDERR_FILENO, line + at, sizeof line - at);
    ::write(STDERR_FILENO, ": ", 2);
  }
  const char* const tail = "interrupted; nothing saved\n";
  ::write(STDERR_FILENO, tail, std::strlen(tail));
  ::_exit(130);
}

void catchInterrupts() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int fail(const std::wstring& message) {
  std::cerr << "vantor: " << vantor::win::WideToUtf8(message) << "\n";
  try {
    host::resetSession();
  } catch (...) {  // the message is out; the exit status stays 1
  }
  return 1;
}

std::wstring wide(const fs::path& path) { return vantor::win::PathToWide(path); }

bool readScript(const fs::path& file, std::string& bytes, std::wstring& error) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) {
    error = L"cannot read script " + wide(file) + L": it is a folder";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = L"cannot read script " + wide(file);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    error = L"cannot read script " + wide(file);
    return false;
  }
  return true;
}

// A support folder must be there to be searched: a typo would otherwise go
// unnoticed until a plug-in misses its files.
bool readableFolder(const fs::path& dir, std::wstring& error) {
  std::error_code ec;
  const std::wstring prefix = L"cannot read support folder " + wide(dir) + L": ";
  if (!fs::exists(dir, ec)) {
    error = prefix + L"no such folder";
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    error = prefix + L"not a folder";
    return false;
  }
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) {
    error = prefix + vantor::win::Utf8ToWide(std::strerror(errno));
    return false;
  }
  ::closedir(listing);
  return true;
}

// Whatever escapes is a failure to report, never an abort that loses the transcript.
int guarded(const std::function<int()>& work) {
  try {
    return work();
  } catch (const std::exception& e) {
    return fail(L"unexpected failure: " + vantor::win::Utf8ToWide(e.what()));
  } catch (...) {
    return fail(L"unexpected failure");
  }
}

int runInSession(const Options& o);

int run(const Options& o) {
  divertStandardOutput();
  catchInterrupts();
  // Drawn only for a person watching: a log or a pipe gets no progress line.
  const bool progressShown = isatty(STDERR_FILENO);
  const bool sharedTerminal = progressShown && isatty(transcriptFd);
  vantor::host_program::ProgressLine progress(std::cerr);
  if (progressShown) host::setProgressEcho([progress](std::wstring_view e) mutable { progress.event(e); });
  host::setTranscriptEcho([progress, sharedTerminal](std::wstring_view text) mutable {
    const std::string bytes = vantor::win::WideToUtf8(text);
    if (sharedTerminal) progress.clear();
    writeAll(transcriptFd, bytes);
    if (sharedTerminal) progress.transcriptWrote(bytes);
  });
  host::setModulePath({fs::path(VANTOR_MODULE_DIR)});
  for (const auto& dir : o.support) {
    std::wstring error;
    if (!readableFolder(dir, error)) return fail(error);
    std::error_code ec;
    host::addSupportPath(fs::absolute(dir, ec));
  }
  // The plug-ins' own files lie beside them, as in an installed product's folder.
  host::addSupportPath(fs::path(VANTOR_MODULE_DIR));
  // A plug-in that misses its message file or template says so in its own
  // words; where to put the file is the host's to say, once a name.
  host::setSupportMissEcho([missed = std::vector<fs::path>()](const fs::path& name) mutable {
    if (std::find(missed.begin(), missed.end(), name) != missed.end()) return;
    missed.push_back(name);
    std::cerr << "vantor: " << name.string()
              << " was not found on the support path (the drawing's folder, the --support folders, the module "
                 "folder); --support DIR adds a folder\n";
  });

  // Started before the drawing opens, so that its civil objects load as such;
  // stopped on every way out, which gives back its automation registrations.
  struct CivilLayer {
    explicit CivilLayer(bool on) {
      if (on) vantor::civil::startCivilLayer();
    }
    ~CivilLayer() { vantor::civil::stopCivilLayer(); }
  } civil(o.civil);
  // The office programs a workstation of the host has installed.
  vantor::office::registerSpreadsheetApplication();
  vantor::office::registerXmlDocuments();
  struct Display {
    Display() { vantor::display::startDisplay(); }
    ~Display() { vantor::display::stopDisplay(); }
  } display;
  // Caught while the civil layer still runs, so the session ends in the usual order.
  return guarded([&] { return runInSession(o); });
}

int runInSession(const Options& o) {
  std::wstring error;
  if (!o.open.empty()) {
    if (!host::openDrawing(o.open, &error)) return fail(error);
  } else {
    host::newDrawing();
  }
  for (const auto& name : o.load) {
    const std::wstring module = vantor::win::Utf8ToWide(name);
    if (!acrxDynamicLinker->loadModule(module.c_str(), true)) return fail(L"module " + module + L" does not load");
  }
  if (o.listCommands) {
    writeAll(transcriptFd, vantor::win::WideToUtf8(host::commandListing()));
    host::resetSession();
    return 0;
  }

  std::string bytes;
  if (!o.script.empty() && o.script != "-") {
    if (!readScript(o.script, bytes, error)) return fail(error);
  } else {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), {});
  }
  const std::wstring where = o.script.empty() || o.script == "-" ? L"<stdin>" : wide(o.script);
  interruptedScript = vantor::win::WideToUtf8(where);
  host::ScriptOptions options;
  options.lenientDialogs = o.lenient;
  const host::ScriptResult r = host::runScript(vantor::host_program::scriptLines(bytes), options);
  if (!r.ok) return fail(where + L":" + std::to_wstring(r.line) + L": " + r.error);
  if (!o.save.empty()) {
    if (!host::saveDrawing(acDocManager->curDocument(), o.save, &error)) return fail(error);
    host::printToCommandLine(L"\nSaved " + wide(fs::absolute(o.save)) + L"\n");
  }
  host::printToCommandLine(L"\n");
  host::resetSession();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string wrong;
  switch (parse(argc, argv, o, wrong)) {
    case Parsed::kHelp: std::cout << kUsage << kHelp; return 0;
    case Parsed::kWrong: std::cerr << "vantor: " << wrong << "\n" << kUsage; return 2;
    case Parsed::kRun: break;
  }
  return guarded([&] { return run(o); });
}
