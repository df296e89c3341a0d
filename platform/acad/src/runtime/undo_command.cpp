// The host's UNDO command of scripts: "UNDO [n]" undoes the latest n
// commands; "UNDO Control All|None|One" or "UNDO Control n" sets what undo
// keeps, so that a long batch run need not hold every command's changes.
#include <string>

#include "acad/hostsession.h"
#include "input_queue.h"
#include "internal.h"
#include "text_util.h"

namespace vantor::host::detail {

namespace {

// The step limit is looked at only under kAll, where 0 stands for no limit.
std::wstring keptSteps() {
  switch (undoControl()) {
    case UndoControl::kNone: return L"no steps (UNDO is off)";
    case UndoControl::kOne: return L"the latest step";
    case UndoControl::kAll: break;
  }
  const int limit = undoStepLimit();
  return limit == 0 ? L"every step" : L"the latest " + std::to_wstring(limit) + L" steps";
}

// Keywords are tried first, so steps is filled only when none matched. Anything else, or a count
// outside 1 to 32767, sets error and leaves the undo settings as they were.
void controlOption(const std::wstring& option, std::wstring& error) {
  const InitGet choices = parseKeywords(0, L"All None One _ All None One");
  const auto choice = matchKeyword(choices, option);
  const auto steps = choice ? std::nullopt : parseInteger(option);
  if (!choice && (!steps || *steps < 1 || *steps > 32767)) {
    error = L"UNDO Control takes All, None, One or a number of steps from 1 to 32767: " + option;
    return;
  }
  // A count is stored as kAll with a limit, so "5" is reported as "the latest 5 steps".
  if (steps) setUndoControl(UndoControl::kAll, static_cast<int>(*steps));
  else if (*choice == L"None") setUndoControl(UndoControl::kNone);
  else if (*choice == L"One") setUndoControl(UndoControl::kOne);
  else setUndoControl(UndoControl::kAll);
  printToCommandLine(L"\nUndo keeps " + keptSteps() + L"\n");
}

}  // namespace

// The first word chooses between setting the control and undoing. When Control stands alone, its
// option is taken from nextLine.
void undoCommand(const std::wstring& args, const std::function<std::wstring()>& nextLine, std::wstring& error) {
  const size_t blank = args.find_first_of(L" \t");
  const std::wstring first = args.substr(0, blank);
  if (matchKeyword(parseKeywords(0, L"Control _ Control"), first)) {
    const std::wstring option = blank == args.npos ? nextLine() : std::wstring(trim(args.substr(blank)));
    controlOption(option, error);
    return;
  }
  // Empty arguments mean one step; zero and negative counts are refused.
  const auto n = args.empty() ? std::optional<long long>(1) : parseInteger(args);
  if (!n || *n < 1) {
    error = L"UNDO takes a positive number or Control: " + args;
    return;
  }
  // Tested after the Control branch has returned, so Control can still turn undo on again.
  if (undoControl() == UndoControl::kNone) {
    error = L"UNDO: undo is off (UNDO Control None); UNDO Control All turns it on";
    return;
  }
  // Capped before narrowing so the count fits an int: 5000000000 becomes 1073741824. undo() stops
  // by itself when the drawing has no more steps.
  undo(static_cast<int>(std::min<long long>(*n, 1 << 30)));
}

}  // namespace vantor::host::detail
