#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/acedsysvar.h"
#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "acad/typed_number.h"
#include "acad/rxdlinkr.h"
#include "input_queue.h"
#include "internal.h"
#include "text_util.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/ui/driver.h"

namespace fs = std::filesystem;

namespace vantor::host {

namespace {

// A ";" outside double quotes starts a comment.
std::wstring withoutComment(const std::wstring& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == L'"') quoted = !quoted;
    if (line[i] == L';' && !quoted) return line.substr(0, i);
  }
  return line;
}

bool isCommentOnly(const std::wstring& line) {
  const std::wstring_view t = detail::trim(line);
  return !t.empty() && t[0] == L';';
}

void listEntity(const AcDbObjectId& id) {
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return;
  ent->list();
  ent->close();
}

// LIST: the given handles, or every entity of the drawing.
bool listCommand(const std::wstring& args, std::wstring& error) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) {
    error = L"no drawing is open";
    return false;
  }
  if (args.empty()) {
    for (AcDbObjectId space : {db->modelSpaceId(), db->paperSpaceId()}) {
      AcDbBlockTableRecord* block = nullptr;
      if (acdbOpenObject(block, space, AcDb::kForRead) != Acad::eOk) continue;
      const std::vector<AcDbObjectId> ids = block->entityIds();
      block->close();
      for (const auto& id : ids)
        if (id.isValid() && !id.isErased()) listEntity(id);
    }
    printToCommandLine(L"\n");
    return true;
  }
  size_t pos = 0;
  while (pos < args.size()) {
    const size_t end = std::min(args.find_first_of(L" \t", pos), args.size());
    const std::wstring word = args.substr(pos, end - pos);
    pos = std::min(args.find_first_not_of(L" \t", end), args.size());
    const AcDbObjectId id = word.size() > 1 && word[0] == L'#' ? detail::entityOfHandle(word.substr(1)) : AcDbObjectId();
    if (id.isNull()) {
      error = L"LIST: no entity " + word;
      return false;
    }
    listEntity(id);
  }
  printToCommandLine(L"\n");
  return true;
}

// SETVAR name value: an integer, a real (angles in radians) or a point x,y.
void setVarCommand(const std::wstring& args, std::wstring& error) {
  const size_t blank = args.find_first_of(L" \t");
  const std::wstring var = args.substr(0, blank);
  const std::wstring value = blank == args.npos ? L"" : std::wstring(detail::trim(args.substr(blank)));
  if (var.empty() || value.empty()) {
    error = L"SETVAR: no " + std::wstring(var.empty() ? L"variable" : L"value for " + var) +
            L" given (SETVAR NAME VALUE on one line)";
    return;
  }
  resbuf rb{};
  int rc = RTERROR;
  double xyz[3];
  const TypedNumber point = readTypedPoint(value, xyz);
  const TypedNumber n = readTypedNumber(value);
  if (point.state == TypedNumber::kRefused || n.state == TypedNumber::kRefused) {
    error = L"SETVAR: " + var + L" " + value + L": " + (n.state == TypedNumber::kRefused ? n.why : point.why);
    return;
  }
  if (point.taken()) {
    rb.restype = RTPOINT;
    for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = xyz[i];
    rc = acedSetVar(var.c_str(), &rb);
  } else if (n.taken()) {
    // Only a whole number in a short's range is one (converting any other is undefined).
    if (n.value >= std::numeric_limits<short>::min() && n.value <= std::numeric_limits<short>::max() &&
        n.value == std::trunc(n.value)) {
      rb.restype = RTSHORT;
      rb.resval.rint = static_cast<short>(n.value);
      rc = acedSetVar(var.c_str(), &rb);
    }
    if (rc != RTNORM) {
      rb.restype = RTREAL;
      rb.resval.rreal = n.value;
      rc = acedSetVar(var.c_str(), &rb);
    }
  }
  if (rc != RTNORM) error = L"SETVAR: cannot set " + var + L" to " + value;
  if (const std::wstring range = detail::sysVarRange(var.c_str()); rc != RTNORM && !range.empty())
    error += L": " + detail::upper(var) + L" takes " + range;
  if (rc != RTNORM && detail::upper(var) == L"UNDOCTL") error += L": it is read-only; UNDO Control sets it";
}

const wchar_t* const kHostCommands = L"ARXLOAD ARXUNLOAD COMMANDS LIST SAVE SAVEAS SETVAR UNDO";

// The host's commands that scripts run themselves (not registered ones).
bool isScriptCommand(const std::wstring& upperName) {
  const std::wstring_view all = kHostCommands;
  for (size_t at = all.find(upperName); at != all.npos; at = all.find(upperName, at + 1)) {
    const size_t end = at + upperName.size();
    if ((at == 0 || all[at - 1] == L' ') && (end == all.size() || all[end] == L' ')) return true;
  }
  return false;
}

std::wstring commandName(const CommandInfo& c) {
  return c.localName == c.globalName ? c.localName : c.localName + L" (_" + c.globalName + L")";
}

// ARXLOAD: loads the module and says what it brought.
void loadCommand(const std::wstring& module, std::wstring& error) {
  const std::vector<CommandInfo> commandsBefore = registeredCommands();
  const std::vector<std::wstring> functionsBefore = registeredLispFunctions();
  if (!acrxDynamicLinker->loadModule(module.c_str(), true)) {
    error = L"module " + module + L" does not load";
    return;
  }
  std::wstring commands, functions;
  for (const CommandInfo& c : registeredCommands()) {
    const bool old = std::any_of(commandsBefore.begin(), commandsBefore.end(), [&](const CommandInfo& b) {
      return b.group == c.group && b.globalName == c.globalName;
    });
    if (!old) commands += L" " + commandName(c);
  }
  for (const std::wstring& f : registeredLispFunctions())
    if (std::find(functionsBefore.begin(), functionsBefore.end(), f) == functionsBefore.end()) functions += L" " + f;
  printToCommandLine(L"\nLoaded " + module + L": commands" + (commands.empty() ? L" none" : commands) +
                     L"; LISP functions" + (functions.empty() ? L" none" : functions) + L"\n");
}

}  // namespace

// The host's own commands, then one line for each group and module that
// registered commands in it: modules share groups by name.
std::wstring commandListing() {
  std::wstring out = L"Commands by group and module:\n  (host): " + std::wstring(kHostCommands) + L"\n";
  const std::vector<CommandInfo> all = registeredCommands();
  std::vector<bool> listed(all.size(), false);
  for (size_t i = 0; i < all.size(); ++i) {
    if (listed[i]) continue;
    out += L"  " + all[i].group + L" (" + (all[i].module.empty() ? L"host" : all[i].module) + L"):";
    for (size_t j = i; j < all.size(); ++j) {
      if (listed[j] || all[j].group != all[i].group || all[j].module != all[i].module) continue;
      listed[j] = true;
      out += L" " + commandName(all[j]);
    }
    out += L"\n";
  }
  return out;
}

namespace {

// The dialog driver reports to the script while it runs: a dialog it could
// not answer as the script meant is the script's fault, found at its line.
class DialogWatch {
 public:
  explicit DialogWatch(bool strict) {
    using vantor::win::ui::DialogDriver;
    DialogDriver& driver = DialogDriver::Instance();
    driver.SetListingOutput([](std::wstring_view text) { printToCommandLine(text); });
    if (!strict) return;
    driver.SetProblemSink([this, &driver](const std::string& what, int line) {
      if (fault_) return;  // the first is the cause of what follows
      fault_ = true;
      // A block refused when it was read (a line after a pick) comes first:
      // the dialog it was to answer finds none, which is no fault of its own.
      afterInputError_ = !inputErrors().empty();
      what_ = vantor::win::Utf8ToWide(what);
      // A dialog no block answers lacks its answer after the latest line
      // used, be it an answer taken or a block's line that ran.
      line_ = line > 0 ? static_cast<size_t>(line)
                       : std::max(detail::lastTakenLine(), static_cast<size_t>(std::max(driver.LastLineUsed(), 0)));
      // Nothing after the fault is run: what the command still asks cancels.
      detail::stopRun();
    });
  }
  ~DialogWatch() {
    using vantor::win::ui::DialogDriver;
    DialogDriver::Instance().SetProblemSink({});
    DialogDriver::Instance().SetListingOutput({});
  }
  DialogWatch(const DialogWatch&) = delete;
  DialogWatch& operator=(const DialogWatch&) = delete;

  bool fault() const { return fault_; }
  bool afterInputError() const { return afterInputError_; }
  size_t line() const { return line_; }
  const std::wstring& what() const { return what_; }

 private:
  bool fault_ = false;
  bool afterInputError_ = false;
  size_t line_ = 0;
  std::wstring what_;
};

class Runner {
 public:
  ScriptResult run(const std::vector<std::wstring>& script, const ScriptOptions& options) {
    const DialogWatch dialogs(!options.lenientDialogs);
    // A NUL would cut an answer where C text ends, so the rest of it is lost
    // unseen: the script is refused at its line before anything runs.
    for (size_t i = 0; i < script.size(); ++i)
      if (const size_t at = script[i].find(L'\0'); at != std::wstring::npos)
        return fail(i + 1, L"a NUL byte (0x00) at column " + std::to_wstring(at + 1) + L": no answer holds one");
    std::vector<std::wstring> lines;
    std::vector<size_t> numbers;
    for (size_t i = 0; i < script.size(); ++i) {
      if (isCommentOnly(script[i])) continue;  // no answer, not even Enter
      lines.push_back(withoutComment(script[i]));
      numbers.push_back(i + 1);
    }
    detail::setNumberedInput(std::move(lines), std::move(numbers));
    for (;;) {
      clearInputErrors();
      const auto line = takeInputLine();
      if (!inputErrors().empty()) return fail(detail::firstErrorLine(), inputErrors().front());  // a bad dialog block
      if (!line) break;
      const std::wstring text(detail::trim(*line));
      if (text.empty()) continue;
      std::wstring error;
      if (!step(text, error) && error.empty()) error = L"the line could not be taken";
      // An answer that did not fit is the cause of what followed (a dialog
      // that opens again after a refused pick, say): name its line.
      if (!inputErrors().empty() &&
          (!dialogs.fault() || dialogs.afterInputError() || detail::firstErrorLine() <= dialogs.line()))
        return fail(detail::firstErrorLine(), L"answer not taken: " + inputErrors().front());
      if (dialogs.fault()) return fail(dialogs.line(), dialogs.what());
      if (!error.empty()) return fail(detail::lastTakenLine(), error);
    }
    // A block no dialog took was meant for one that never opened: the end of
    // a strict run, a note of a lenient one.
    if (const auto unused = vantor::win::ui::DialogDriver::Instance().FirstPending()) {
      const size_t at = unused->line > 0 ? static_cast<size_t>(unused->line) : detail::lastTakenLine();
      const std::wstring what =
          L"the answer " + vantor::win::Utf8ToWide(unused->block) + L" was never used: no such dialog opened";
      if (!options.lenientDialogs) return fail(at, what);
      std::fprintf(stderr, "dialog driver: line %zu: %s\n", at, vantor::win::WideToUtf8(what).c_str());
    }
    return ScriptResult{true, 0, {}};
  }

 private:
  static ScriptResult fail(size_t line, const std::wstring& error) {
    setInput({});
    return ScriptResult{false, static_cast<int>(line), error};
  }

  // A required argument: the rest of the line, else the next line.
  std::wstring argument(const std::wstring& rest) {
    if (!rest.empty()) return rest;
    auto line = takeInputLine();
    return line ? std::wstring(detail::trim(*line)) : std::wstring();
  }

  bool step(const std::wstring& text, std::wstring& error) {
    if (text[0] == L'(') {
      // The line first: what the call prints is its own, not the line before's.
      printToCommandLine(L"\nCommand: ");
      detail::echoAnswer(text);
      const LispResult r = evaluateLisp(text);
      printToCommandLine(L"\n" + (r.ok ? r.value : L"; error: " + r.error) + L"\n");
      if (!r.ok) error = r.error;
      return r.ok;
    }
    const size_t blank = text.find_first_of(L" \t");
    const std::wstring word = text.substr(0, blank);
    const std::wstring rest = blank == text.npos ? L"" : std::wstring(detail::trim(text.substr(blank)));
    const std::wstring name = detail::upper(word);
    // A registered command's first answer on its line shows at its prompt, once.
    printToCommandLine(L"\nCommand: ");
    detail::echoAnswer(isScriptCommand(name) ? text : word);
    AcApDocument* doc = acDocManager->curDocument();
    if (name == L"ARXLOAD") {
      const std::wstring module = argument(rest);
      // A step of its own: what the module follows up at its load (a base changed while it was
      // away) goes back with UNDO, before the edit it followed.
      detail::beginUndoStep(L"ARXLOAD");
      if (module.empty()) error = L"ARXLOAD needs a module name";
      else loadCommand(module, error);
      detail::endUndoStep();
    } else if (name == L"ARXUNLOAD") {
      const std::wstring module = argument(rest);
      if (!acrxDynamicLinker->unloadModule(module.c_str())) error = L"module " + module + L" does not unload";
    } else if (name == L"UNDO") {
      detail::undoCommand(rest, [this] { return argument(L""); }, error);
    } else if (name == L"SAVE" || name == L"SAVEAS") {
      const std::wstring file = name == L"SAVEAS" ? argument(rest) : rest;
      if (name == L"SAVEAS" && file.empty()) error = L"SAVEAS needs a file name";
      else if (saveDrawing(doc, vantor::win::WideToPath(file), &error))
        printToCommandLine(L"\nSaved " + std::wstring(doc->fileName()) + L"\n");
    } else if (name == L"LIST") {
      listCommand(rest, error);
    } else if (name == L"COMMANDS") {
      printToCommandLine(L"\n" + commandListing());
    } else if (name == L"SETVAR") {
      // A step of its own, as every command: UNDO takes the value back.
      detail::beginUndoStep(L"SETVAR");
      setVarCommand(argument(rest), error);
      detail::endUndoStep();
    } else {
      if (!rest.empty()) pushInputFront(rest);
      switch (runCommand(word)) {
        case CommandOutcome::kDone: break;
        case CommandOutcome::kUnknown: error = L"unknown command " + word; break;
        case CommandOutcome::kThrew: error = L"command " + word + L" failed with an exception"; break;
        case CommandOutcome::kRefused: error = commandRefusal(); break;
        case CommandOutcome::kOutOfMemory: error = L"command " + word + L" stopped: memory ran out"; break;
      }
    }
    return error.empty();
  }
};

}  // namespace

ScriptResult runScript(const std::vector<std::wstring>& lines, const ScriptOptions& options) {
  return Runner().run(lines, options);
}

}  // namespace vantor::host
