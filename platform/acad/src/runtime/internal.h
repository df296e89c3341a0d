#pragma once
// Runtime pieces shared between the source files of the host runtime.

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

class AcApDocument;
class AcDbDatabase;

namespace vantor::host::detail {

// Folder of the current document's drawing file; empty when it has none.
std::filesystem::path currentDrawingFolder();

// The module whose entry point is running (null outside of module messages);
// things it registers are owned by it and go when it is unloaded.
const void* currentModule();
// File name of a loaded module (empty for null or one no longer loaded).
std::wstring moduleName(const void* module);
void removeCommandsOwnedBy(const void* module);
void removeLispFunctionsOwnedBy(const void* module);

// What a document's file was on disk when the drawing was read from it or
// last written to it: a save over it first checks that it is still that file.
struct FileStamp {
  bool known = false;
  bool fromSave = false;  // taken after a save, not after the reading
  unsigned long long device = 0, inode = 0;
  long long size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at path now (known false when there is none).
FileStamp fileStampOf(const std::filesystem::path& path);
// Kept with the document; a new file name forgets it.
void setDocumentFileStamp(AcApDocument* doc, const FileStamp& stamp);
FileStamp documentFileStamp(AcApDocument* doc);

// Open documents in opening order; runs fn with each made current in turn
// and the previous current document restored afterwards.
std::vector<AcApDocument*> openDocuments();
void forEachDocumentAsCurrent(const std::function<void(AcApDocument*)>& fn);
}  // namespace vantor::host::detail

#include "acad/rxdlinkr.h"

class AcEdCommandStack;

namespace vantor::host::detail {
// Sends a message to every loaded module, oldest first.
void broadcast(AcRx::AppMsgCode msg);
// Sends kInvkSubrMsg to the module that defined a LISP function.
AcRx::AppRetCode invokeSubr(const void* module);
// Runs when the current document changes (null: none left).
void currentDatabaseChanged(AcDbDatabase* database);
// The host's own editing commands (ERASE, MOVE), registered with the command stack.
void registerEditCommands(AcEdCommandStack& commands);
// The host's drawing commands (LINE, PLINE, CIRCLE, ARC, TEXT, LAYER).
void registerDrawCommands(AcEdCommandStack& commands);
// Marks whether a command of document context is running.
void setCommandContext(bool documentContext);
}  // namespace vantor::host::detail

namespace vantor::host::detail {
// Empties the pick-first set (commands without ACRX_CMD_USEPICKSET).
void clearPickfirst();
// Each command is one undo step: the changes between these two calls.
void beginUndoStep(const std::wstring& commandName);
void endUndoStep();
// The UNDO command of scripts: args is the rest of its line; nextLine gives
// the next script line where an option stands there.
void undoCommand(const std::wstring& args, const std::function<std::wstring()>& nextLine, std::wstring& error);
// Global names of the commands running now, outermost first, joined by "'"
// (the system variable CMDNAMES); empty when none runs.
std::wstring runningCommandNames();
// The values the system variable takes, as a user reads them ("0 to 8");
// empty for one without a range of its own.
std::wstring sysVarRange(const wchar_t* name);
}  // namespace vantor::host::detail

#include "acad/dbid.h"
#include "acad/resbuf.h"

namespace vantor::host::detail {
// The entity of a hexadecimal handle in the current drawing (false: none or erased).
bool entityNameFromHandle(std::wstring_view hex, ads_name out);
std::wstring handleOfId(AcDbObjectId id);
std::wstring handleOfEntityName(const ads_name name);
std::optional<double> parseNumber(std::wstring_view text);
std::optional<long long> parseInteger(std::wstring_view text);
}  // namespace vantor::host::detail

class AcDbObjectId;
namespace vantor::host::detail {
// The entity with that hexadecimal handle in the working database (null id
// when there is none, it is erased or it is no entity).
AcDbObjectId entityOfHandle(std::wstring_view hex);
}  // namespace vantor::host::detail

namespace vantor::host::detail {
// Undo recording follows the documents' databases.
void watchDatabase(AcDbDatabase* db);
void forgetDatabase(AcDbDatabase* db);
}  // namespace vantor::host::detail
