// vantor [--open DRAWING.dxf] [--support DIR]... [--load MODULE]... [--save OUT.dxf] [--no-civil]
//        [--lenient] [--commands] [SCRIPT]
//
// Puts each DIR on the support path, loads the modules from the build's module
// folder, opens the drawing (else a new one), runs the script (the file, else
// standard input), saves, and prints the command-line transcript on standard
// output. Exit status 0 when the script ran to its end; 1 with a message on
// standard error when a line could not be taken, a dialog was not answered as
// the script meant, a command of the host refused its answers, a file could
// not be read or written or anything else failed; 2 for a wrong command line;
// 130 when interrupted.

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <new>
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
#include "options.h"
#include "progress_line.h"
#include "script_text.h"
#include "transcript_output.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/shown_text.h"

namespace fs = std::filesystem;
namespace host = vantor::host;
using vantor::host_program::Options;

namespace {

int fail(const std::wstring& message) {
  std::cerr << "vantor: " << vantor::win::DisplayUtf8(message) << "\n";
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
    error = L"cannot read script " + wide(file) + L": " + vantor::win::Utf8ToWide(std::strerror(errno));
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    error = L"cannot read script " + wide(file) + L": " + vantor::win::Utf8ToWide(std::strerror(errno));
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
  } catch (const std::bad_alloc&) {
    // Outside any command (loading, opening the drawing): said as such all the same.
    return fail(L"memory ran out");
  } catch (const std::exception& e) {
    return fail(L"unexpected failure: " + vantor::win::Utf8ToWide(e.what()));
  } catch (...) {
    return fail(L"unexpected failure");
  }
}

int runInSession(const Options& o);

int run(const Options& o) {
  vantor::host_program::divertStandardOutput();
  vantor::host_program::catchInterrupts();
  // Drawn only for a person watching: a log or a pipe gets no progress line.
  const bool progressShown = isatty(STDERR_FILENO);
  const bool sharedTerminal = progressShown && isatty(vantor::host_program::transcriptFd());
  vantor::host_program::ProgressLine progress(std::cerr);
  if (progressShown) host::setProgressEcho([progress](std::wstring_view e) mutable { progress.event(e); });
  // Streamed as it comes and kept nowhere: a long run holds none of it.
  host::keepTranscript(false);
  host::setTranscriptEcho([progress, sharedTerminal](std::wstring_view text) mutable {
    const std::string bytes = vantor::win::DisplayUtf8(text);
    if (sharedTerminal) progress.clear();
    vantor::host_program::writeTranscript(bytes);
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
    std::cerr << "vantor: " << vantor::win::DisplayUtf8(wide(name))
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
  // Loaded first, as the host loads its applications at start-up: the drawing's
  // objects of their classes are read as such.
  for (const auto& name : o.load) {
    const std::wstring module = vantor::win::Utf8ToWide(name);
    if (!acrxDynamicLinker->loadModule(module.c_str(), true)) return fail(L"module " + module + L" does not load");
  }
  if (!o.open.empty()) {
    if (!host::openDrawing(o.open, &error)) return fail(error);
  } else {
    host::newDrawing();
  }
  if (o.listCommands) {
    vantor::host_program::writeTranscript(vantor::win::DisplayUtf8(host::commandListing()));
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
  vantor::host_program::setInterruptedScript(vantor::win::DisplayUtf8(where));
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
  using vantor::host_program::Parsed;
  switch (vantor::host_program::parse(argc, argv, o, wrong)) {
    case Parsed::kHelp: std::cout << vantor::host_program::kUsage << vantor::host_program::kHelp; return 0;
    case Parsed::kWrong: std::cerr << "vantor: " << wrong << "\n" << vantor::host_program::kUsage; return 2;
    case Parsed::kRun: break;
  }
  return guarded([&] { return run(o); });
}
