// vantor [--open DRAWING.dxf] [--support DIR]... [--load MODULE]... [--save OUT.dxf] [--no-civil]
//        [--commands] [SCRIPT]
//
// Puts each DIR on the support path, loads the modules from the build's module
// folder, opens the drawing (else a new one), runs the script (the file, else
// standard input), saves, and prints the command-line transcript on standard
// output. Exit status 0 when the script ran to its end; 1 with a message on
// standard error when a line could not be taken, a command of the host refused
// its answers, a file could not be read or written or anything else failed;
// 2 for a wrong command line.

#include <unistd.h>

#include <cstdio>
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
};

const char* const kUsage =
    "usage: vantor [--open DRAWING.dxf] [--support DIR]... [--load MODULE]... [--save OUT.dxf] [--no-civil] "
    "[--commands] [SCRIPT]\n";

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](fs::path& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--open") {
      if (!value(o.open)) return false;
    } else if (a == "--save") {
      if (!value(o.save)) return false;
    } else if (a == "--support") {
      fs::path dir;
      if (!value(dir)) return false;
      o.support.push_back(dir);
    } else if (a == "--load") {
      if (i + 1 >= argc) return false;
      o.load.push_back(argv[++i]);
    } else if (a == "--no-civil") {
      o.civil = false;
    } else if (a == "--commands") {
      o.listCommands = true;
    } else if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      std::exit(0);
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return false;
    } else if (o.script.empty()) {
      o.script = a;
    } else {
      return false;
    }
  }
  return true;
}

int fail(const std::wstring& message) {
  std::cout.flush();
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
  host::setTranscriptEcho([](std::wstring_view text) { std::cout << vantor::win::WideToUtf8(text); });
  // Drawn only for a person watching: a log or a pipe gets no progress line.
  if (isatty(STDERR_FILENO)) host::setProgressEcho(vantor::host_program::progressLine(std::cerr));
  host::setModulePath({fs::path(VANTOR_MODULE_DIR)});
  for (const auto& dir : o.support) {
    std::error_code ec;
    host::addSupportPath(fs::absolute(dir, ec));
  }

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
    std::cout << vantor::win::WideToUtf8(host::commandListing());
    host::resetSession();
    return 0;
  }

  std::string bytes;
  if (!o.script.empty() && o.script != "-") {
    if (!readScript(o.script, bytes, error)) return fail(error);
  } else {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), {});
  }
  const host::ScriptResult r = host::runScript(vantor::host_program::scriptLines(bytes));
  if (!r.ok) {
    const std::wstring where = o.script.empty() || o.script == "-" ? L"<stdin>" : wide(o.script);
    return fail(where + L":" + std::to_wstring(r.line) + L": " + r.error);
  }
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
  if (!parse(argc, argv, o)) {
    std::cerr << kUsage;
    return 2;
  }
  return guarded([&] { return run(o); });
}
