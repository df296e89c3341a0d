#pragma once
// The files a run writes, all or none: every record is checked before any
// file is opened, each file is written beside its target, and the targets
// are replaced only once every one of them was written completely.

#include <cstdio>
#include <functional>
#include <vector>

#include "volume_fields.h"
#include "win/cstring.h"

struct RecordPart {
    const wchar_t* name;  // "DA54", as refusals name the records
    RecordEmitter emit;
};

// False with the record, field and reason into error when a record of the
// parts would be refused.
bool CheckRecordParts(const std::vector<RecordPart>& parts, CString& error);
// The parts' records into an open file; false when the file refused a write.
bool WriteRecordParts(std::FILE* file, const std::vector<RecordPart>& parts);
// A bare mark record ("00", "99") and its line end.
bool WriteMark(std::FILE* file, const wchar_t* mark);

struct OutputFile {
    CString path;
    std::function<bool(std::FILE*)> write;  // false when the file refused a write
};

// Writes every file or none. False with the path and the reason into error:
// a target that cannot be replaced (a folder, no write access, a missing
// folder) leaves every target untouched, and so does a write that fails
// before the last byte is on disk.
bool WriteOutputFiles(const std::vector<OutputFile>& files, CString& error);
