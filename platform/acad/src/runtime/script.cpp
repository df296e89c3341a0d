#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "acad/rxdlinkr.h"
#include "input_queue.h"
#include "internal.h"
#include "text_util.h"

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

std::wstring hexHandle(const AcDbObjectId& id) {
  ACHAR buf[17];
  id.handle().getIntoAsciiBuffer(buf, 17);
  return buf;
}

void listEntity(const AcDbObjectId& id) {
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return;
  ACHAR* layer = ent->layer();
  printToCommandLine(L"\n  Handle = " + hexHandle(id) + L"  Class = " + ent->isA()->name() + L"  Layer = " +
                     (layer ? layer : L""));
  acutDelString(layer);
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

class Runner {
 public:
  ScriptResult run(const std::vector<std::wstring>& script) {
    std::vector<std::wstring> lines;
    for (size_t i = 0; i < script.size(); ++i) {
      if (isCommentOnly(script[i])) continue;  // no answer, not even Enter
      lines.push_back(withoutComment(script[i]));
      numbers_.push_back(i + 1);
    }
    total_ = lines.size();
    setInput(std::move(lines));
    for (;;) {
      clearInputErrors();
      const auto line = next();
      if (!inputErrors().empty()) return fail(lineNo_, inputErrors().front());  // a bad dialog block
      if (!line) break;
      const std::wstring text(detail::trim(*line));
      if (text.empty()) continue;
      const size_t at = lineNo_;
      std::wstring error;
      if (!step(text, error) && error.empty()) error = L"the line could not be taken";
      if (error.empty() && !inputErrors().empty()) error = L"answer not taken: " + inputErrors().front();
      if (!error.empty()) return fail(at, error);
    }
    return ScriptResult{true, 0, {}};
  }

 private:
  static ScriptResult fail(size_t line, const std::wstring& error) {
    setInput({});
    return ScriptResult{false, static_cast<int>(line), error};
  }

  std::optional<std::wstring> next() {
    const size_t index = total_ - pendingInput();
    lineNo_ = index < numbers_.size() ? numbers_[index] : numbers_.empty() ? 0 : numbers_.back() + 1;
    return takeInputLine();
  }

  // A required argument: the rest of the line, else the next line.
  std::wstring argument(const std::wstring& rest) {
    if (!rest.empty()) return rest;
    auto line = next();
    return line ? std::wstring(detail::trim(*line)) : std::wstring();
  }

  bool step(const std::wstring& text, std::wstring& error) {
    if (text[0] == L'(') {
      const LispResult r = evaluateLisp(text);
      printToCommandLine(L"\nCommand: " + text + L"\n" + (r.ok ? r.value : L"; error: " + r.error) + L"\n");
      if (!r.ok) error = r.error;
      return r.ok;
    }
    const size_t blank = text.find_first_of(L" \t");
    const std::wstring word = text.substr(0, blank);
    const std::wstring rest = blank == text.npos ? L"" : std::wstring(detail::trim(text.substr(blank)));
    const std::wstring name = detail::upper(word);
    printToCommandLine(L"\nCommand: " + text);
    AcApDocument* doc = acDocManager->curDocument();
    if (name == L"ARXLOAD") {
      const std::wstring module = argument(rest);
      if (!acrxDynamicLinker->loadModule(module.c_str(), true)) error = L"module " + module + L" does not load";
    } else if (name == L"ARXUNLOAD") {
      const std::wstring module = argument(rest);
      if (!acrxDynamicLinker->unloadModule(module.c_str())) error = L"module " + module + L" does not unload";
    } else if (name == L"UNDO") {
      const auto n = rest.empty() ? std::optional<long long>(1) : detail::parseInteger(rest);
      if (!n || *n < 1) error = L"UNDO takes a positive number: " + rest;
      else undo(static_cast<int>(*n));
    } else if (name == L"SAVE" || name == L"SAVEAS") {
      const std::wstring file = name == L"SAVEAS" ? argument(rest) : rest;
      if (name == L"SAVEAS" && file.empty()) error = L"SAVEAS needs a file name";
      else saveDrawing(doc, fs::path(file), &error);
    } else if (name == L"LIST") {
      listCommand(rest, error);
    } else {
      if (!rest.empty()) pushInputFront(rest);
      switch (runCommand(word)) {
        case CommandOutcome::kDone: break;
        case CommandOutcome::kUnknown: error = L"unknown command " + word; break;
        case CommandOutcome::kThrew: error = L"command " + word + L" failed with an exception"; break;
      }
    }
    return error.empty();
  }

  size_t total_ = 0;
  size_t lineNo_ = 0;
  std::vector<size_t> numbers_;  // script line of each queued line
};

}  // namespace

ScriptResult runScript(const std::vector<std::wstring>& lines) { return Runner().run(lines); }

}  // namespace vantor::host
