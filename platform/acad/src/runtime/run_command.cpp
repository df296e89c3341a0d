/*
 * Runs a registered command by name and turns the way it ended into a CommandOutcome. The command
 * gets its document lock, command context and undo step before its function is called, and these
 * are wound back afterwards even when it throws. A command reports a refusal through
 * refuseCommand, whose text stays in shared state until the next runCommand clears it. The names
 * of running commands form a stack, so nested runs can be told apart.
 */
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/edcommand.h"
#include "acad/hostsession.h"
#include "input_queue.h"
#include "internal.h"
#include "text_util.h"
#include "win/codepage.h"

namespace vantor::host {

namespace {
std::wstring& refusal() {
  static std::wstring reason;
  return reason;
}
}  // namespace

void refuseCommand(std::wstring_view reason) {
  refusal() = reason.empty() ? L"the command was refused" : std::wstring(reason);
  printToCommandLine(L"\n" + refusal() + L"\n");
  // The script ends at this command: what it still asks is not answered from the script.
  detail::stopRun();
}

const std::wstring& commandRefusal() { return refusal(); }

namespace {
std::vector<std::wstring>& runningCommands() {
  static std::vector<std::wstring> names;
  return names;
}
}  // namespace

std::wstring detail::runningCommandNames() {
  std::wstring names;
  // Outermost first, joined by an apostrophe: B started from inside A gives "A'B".
  for (const std::wstring& name : runningCommands()) names += (names.empty() ? L"" : L"'") + name;
  return names;
}

CommandOutcome runCommand(std::wstring_view name) {
  // A reason left by the previous command would otherwise turn this one's success into kRefused.
  refusal().clear();
  const std::wstring cmdName(detail::trim(name));
  AcEdCommand* cmd = acedRegCmds->lookupCmd(cmdName.c_str());
  if (!cmd) {
    printToCommandLine(L"\nUnknown command \"" + detail::upper(cmdName) + L"\".  Press F1 for help.\n");
    return CommandOutcome::kUnknown;
  }
  // The command may remove itself (an unload from inside): keep what is needed.
  const AcRxFunctionPtr func = cmd->functionAddr();
  const Adesk::Int32 flags = cmd->commandFlags();
  const std::wstring global = cmd->globalName();

  AcApDocument* doc = acDocManager->curDocument();
  // Session commands, and runs with no document open, get no lock and no change of context.
  const bool documentContext = !(flags & ACRX_CMD_SESSION) && doc;
  // Only a command flagged for it may see the pickfirst selection; for others it is dropped before
  // they start.
  if (!(flags & ACRX_CMD_USEPICKSET)) detail::clearPickfirst();
  // Read before the context changes below, so the end of the run can restore what the caller had.
  const bool wasApplicationContext = acDocManager->isApplicationContext();
  if (documentContext) {
    acDocManager->lockDocument(doc, AcAp::kWrite, global.c_str(), cmdName.c_str(), true);
    detail::setCommandContext(true);
  }
  detail::beginUndoStep(global);
  CommandOutcome outcome = CommandOutcome::kDone;
  runningCommands().push_back(detail::upper(global));
  try {
    func();
  } catch (const std::bad_alloc&) {
    // Said as such: a batch that outgrows the machine needs a smaller run, not a bug report.
    printToCommandLine(L"\n; error: memory ran out in " + global + L"\n");
    outcome = CommandOutcome::kOutOfMemory;
  } catch (const std::exception& e) {
    printToCommandLine(L"\n; error: " + vantor::win::Utf8ToWide(e.what()) + L"\n");
    outcome = CommandOutcome::kThrew;
  } catch (...) {
    printToCommandLine(L"\n; error: unexpected exception in " + global + L"\n");
    outcome = CommandOutcome::kThrew;
  }
  // The handlers above swallow the exception, so this cleanup is reached after a throw as well,
  // and the name stack and undo step stay balanced.
  runningCommands().pop_back();
  detail::endUndoStep();
  // Only a normal return becomes kRefused; a command that refused and then threw keeps the outcome
  // of the exception.
  if (outcome == CommandOutcome::kDone && !refusal().empty()) outcome = CommandOutcome::kRefused;
  if (documentContext) {
    detail::setCommandContext(!wasApplicationContext);
    acDocManager->unlockDocument(doc);
  }
  return outcome;
}

}  // namespace vantor::host
