#pragma once
// Control of the headless host: what a test or the vantor program sets up
// and reads back around the plug-ins (transcript, support path, modules,
// documents, scripted input, recorded progress, undo, scripts).

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AcApDocument;
class AcDbDatabase;
struct HINSTANCE__;

namespace vantor::host {

// ---- Command line
// Everything acutPrintf (and the host itself) wrote to the command line.
// An answer echoed after its prompt ends its line, as the Enter that gave it.
const std::wstring& transcript();
void clearTranscript();
// Whether transcript() keeps what is printed (it does unless told not to);
// the vantor program only streams it, so a long run holds none of it.
void keepTranscript(bool keep);
// Also hands each printed piece to sink (the vantor program streams it);
// an empty function stops that.
void setTranscriptEcho(std::function<void(std::wstring_view)> sink);
// Appends text to the transcript as the host's own output.
void printToCommandLine(std::wstring_view text);
// Texts shown by acedAlert, oldest first.
const std::vector<std::wstring>& alerts();
void clearAlerts();

// ---- Files
// Support path searched by acedFindFile after the drawing's folder.
void setSupportPath(std::vector<std::filesystem::path> folders);
void addSupportPath(const std::filesystem::path& folder);
const std::vector<std::filesystem::path>& supportPath();
// The search of acedFindFile.
std::optional<std::filesystem::path> findFile(const std::filesystem::path& name);
// Also hands each bare file name that search finds in no folder to echo
// (vantor names the name and --support); an empty function stops that.
void setSupportMissEcho(std::function<void(const std::filesystem::path&)> echo);

// ---- Modules
// Folders where bare module names are looked up (the build's module folder).
void setModulePath(std::vector<std::filesystem::path> folders);
const std::vector<std::filesystem::path>& modulePath();
// File names of the loaded modules and host applications, in load order.
std::vector<std::wstring> loadedModules();
// An application of the host itself (no library): listed by acedArxLoaded,
// and loading a module of that name succeeds without a file.
void registerHostApplication(const std::wstring& name);
void unregisterHostApplication(std::wstring_view name);
// End of a session: every module is unloaded, newest first, locked or not.
void unloadAllModules();

// ---- Documents
// Takes the database into a new document and makes it current. fileName is
// the drawing's path (empty for a new drawing).
AcApDocument* addDocument(AcDbDatabase* database, std::filesystem::path fileName,
                          std::function<void(AcDbDatabase*)> deleter);
// A new drawing with the default tables, made current.
AcApDocument* newDrawing();
// Reads a DXF drawing into a new current document; null (and error) on failure.
AcApDocument* openDrawing(const std::filesystem::path& file, std::wstring* error = nullptr);
// Writes the drawing as DXF to file (empty: its own file name), which then
// becomes the document's file name.
bool saveDrawing(AcApDocument* doc, const std::filesystem::path& file = {}, std::wstring* error = nullptr);
void closeDocument(AcApDocument* doc);
void closeAllDocuments();
void setDocumentFileName(AcApDocument* doc, const std::filesystem::path& fileName);
// The framework's current resource module (AfxGetResourceHandle), which
// pushResourceHandle sets and popResourceHandle restores.
HINSTANCE__* currentResourceHandle();

// ---- Commands
enum class CommandOutcome { kDone, kUnknown, kThrew, kRefused, kOutOfMemory };
// Runs a registered command by name in the current document's context, as
// one undo step. Unknown names print the host's message.
CommandOutcome runCommand(std::wstring_view name);
// The running command cannot do what its answers ask: the host's own
// commands, and a plug-in's where a failure must end the script (a work file
// that finds no free name); plug-ins otherwise print and return. Prints the reason; the
// command then returns having made nothing (what it still asks cancels: the
// queued answers are dropped), runCommand answers kRefused and a script ends
// there, at the line of the latest answer taken.
void refuseCommand(std::wstring_view reason);
// Why the latest command was refused (empty when it was not).
const std::wstring& commandRefusal();

struct CommandInfo {
  std::wstring group, globalName, localName;
  std::wstring module;  // file name of the module that registered it; empty: the host
};
// Registered commands, oldest group first, each group's in registration order.
std::vector<CommandInfo> registeredCommands();
// Names of the registered LISP functions, in registration order.
std::vector<std::wstring> registeredLispFunctions();
// The listing of COMMANDS and "vantor --commands": the host's own commands,
// then one line per group with the module that registered it.
std::wstring commandListing();

// ---- Scripted input
// Answers for the prompts of acedGetXxx, acedEntSel, acedSSGet and jigs, one
// a line (see the vantor script syntax). A prompt with no line left answers
// as a cancel, so nothing waits.
void setInput(std::vector<std::wstring> lines);
void appendInput(const std::vector<std::wstring>& lines);
void pushInputFront(const std::wstring& line);
size_t pendingInput();
std::optional<std::wstring> takeInputLine();
// Answers that did not fit their prompt (the prompt answered RTCAN). The
// first drops what is still queued, lines and dialog answers alike: the
// run stops there, and what the command still asks cancels.
const std::vector<std::wstring>& inputErrors();
void clearInputErrors();

// ---- Undo
// Undoes the latest count command steps of the current drawing; returns how
// many there were.
int undo(int count = 1);
// Forgets every step; undo keeps every step again.
void clearUndo();
// What undo keeps, as the host's UNDO Control sets it: every command's step
// (kAll, at most the latest steps of each drawing when steps > 0), nothing
// (kNone: the steps kept so far go too), or the latest step (kOne).
enum class UndoControl { kAll, kNone, kOne };
void setUndoControl(UndoControl control, int steps = 0);
UndoControl undoControl();
int undoStepLimit();

// ---- LISP
struct LispResult {
  bool ok = false;
  std::wstring value;  // the returned value in LISP's printed form ("nil" when none)
  std::wstring error;
};
// Calls a registered LISP function with literal arguments, e.g.
// "(DtmDepth 12.5 3.0)": numbers, strings, nil, T, lists (two or three
// numbers make a point) and #1F for the entity with that handle.
LispResult evaluateLisp(std::wstring_view expression);

// ---- Status bar
// Recorded progress meter calls: "start LABEL MIN MAX", "pos N", "restore".
const std::vector<std::wstring>& progressEvents();
void clearProgressEvents();
// Also hands each call to sink (vantor shows it on a terminal); an empty
// function stops that.
void setProgressEcho(std::function<void(std::wstring_view)> sink);

// ---- Display
// Recorded display calls, oldest first: "regen", "redraw 1" or "redraw #2A 3",
// "queue graphics", "flush graphics", and "view ..." for acedSetCurrentView with
// the view's centre, height, width, direction, target, twist, lens length, view
// mode, clip distances and space.
const std::vector<std::wstring>& displayEvents();
void clearDisplayEvents();

// ---- Scripts
struct ScriptResult {
  bool ok = true;
  int line = 0;  // 1-based line that could not be taken
  std::wstring error;
};
struct ScriptOptions {
  // For exploring a dialog by hand: a dialog block that does not fit its
  // dialog, and a dialog, message box, file or colour dialog that no block
  // answers, are only reported on standard error (the dialog ends with
  // Cancel; a block line that fails ends its block) and the script goes on.
  // Otherwise the script ends there.
  bool lenientDialogs = false;
};
// Runs a vantor script: one input a line; in command context the first word
// is a command (the rest of the line is its first answer), later lines answer
// its prompts; "(name args...)" calls a LISP function; ";" starts a comment.
// Dialog answers (blocks of the dialog driver's script form: "[dialog 214]"
// with its lines, "[message yes]", ...) may stand before a command, right
// after it or after any of its answers: a block goes to the dialog driver as
// soon as the line before it has been taken, so it is queued before the
// dialogs that follow open.
// Commands of the host: ARXLOAD name, ARXUNLOAD name, UNDO [n], SAVE [file],
// SAVEAS file, LIST [#handle ...], COMMANDS. Stops at the first line that
// cannot be taken (unknown command, module that does not load, answer that
// does not fit, a refused command of the host, file that cannot be written);
// the result names the line of the answer that failed. A dialog block that
// does not fit its dialog (no such control, a disabled control, another
// dialog, a dialog its lines leave open, a block no dialog took by the
// end) and a dialog, message box, file or
// colour dialog that no block answers also end it (unless
// options.lenientDialogs), at the line of the block's command, else of the
// latest line taken; what is still asked then ends with Cancel. A "controls"
// line of a block prints the dialog's controls to the command line.
ScriptResult runScript(const std::vector<std::wstring>& lines, const ScriptOptions& options = {});
// The script line in hand (the latest taken; 0 before any). Safe to read in a
// signal handler.
size_t currentScriptLine() noexcept;

// ---- Session
// Unloads every module, closes every document, empties input, transcript and
// records; keeps the support and module paths.
void resetSession();

}  // namespace vantor::host
