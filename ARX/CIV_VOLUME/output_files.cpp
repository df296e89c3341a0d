/*
 * Emits records twice, first into writers without a file to find refusals and later into the real
 * stream, and carries a set of files through opening, writing and replacing. WriteOutputFiles does
 * not check records itself, so CheckRecordParts has to be called before it. Its three steps are
 * separate loops, because each must succeed for the whole set before the next begins.
 */
#include "output_files.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "reb/replacing_file.h"
#include "wide_text.h"

bool CheckRecordParts(const std::vector<RecordPart>& parts, CString& error)
{
    for (const RecordPart& part : parts) {
        reb::RecordWriter check(part.name, nullptr);
        part.emit(check);
        if (check.Refused()) {
            error = check.Error();
            return false;
        }
    }
    return true;
}

bool WriteRecordParts(std::FILE* file, const std::vector<RecordPart>& parts)
{
    for (const RecordPart& part : parts) {
        reb::RecordWriter writer(part.name, file);
        part.emit(writer);
        if (!writer.Flush() || writer.Refused())
            return false;
    }
    return true;
}

bool WriteMark(std::FILE* file, const wchar_t* mark)
{
    WriteWideText(file, (std::wstring(mark) + L"\r\n").c_str());
    return !std::ferror(file);
}

bool WriteOutputFiles(const std::vector<OutputFile>& files, CString& error)
{
    std::vector<std::unique_ptr<reb::ReplacingFile>> open;
    for (const OutputFile& f : files) {
        open.push_back(std::make_unique<reb::ReplacingFile>());
        if (!open.back()->Open(f.path, false)) {
            error = f.path + L": the file cannot be written: " + open.back()->Reason().c_str();
            return false;
        }
    }
    // Every byte on disk before the first target is replaced: a full disk
    // leaves the old set of files, not a mix of old and new.
    for (size_t i = 0; i < files.size(); ++i) {
        std::FILE* stream = open[i]->Stream();
        // The order matters: fflush hands the C library's buffer to the system, and only then can
        // fsync force those bytes onto the disk.
        if (!files[i].write(stream) || std::fflush(stream) != 0 || std::ferror(stream) ||
            ::fsync(::fileno(stream)) != 0) {
            // A write function can fail without setting errno; EIO then keeps the message from
            // reporting success as the reason.
            error = files[i].path + L": the file could not be written completely: " +
                    CString(std::strerror(errno ? errno : EIO));
            return false;
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!open[i]->Commit()) {
            error = files[i].path + L": the file could not be put in place: " + open[i]->Reason().c_str();
            return false;
        }
    }
    return true;
}
