#pragma once
// Numbered message texts of a plug-in, read from its message file on the
// support path. Format: a decimal number, then the text up to the end of the
// line, with C-style backslash escapes; other lines are skipped. Reading
// stops after 16384 texts or a million characters of them (named on the
// command line). A file that holds no text (empty, or in an encoding it is
// not read in) is named on the command line, and none of it is used.

#include <cstddef>
#include <string>
#include <unordered_set>

#include "win/mfc.h"

class SupportFileLines;

class CxMsg {
public:
    struct msgstr {
        int number;
        CString text;
    };

    // How a message file that cannot be opened is reported: a line on the
    // command line, or an error box (which also keeps no file name).
    enum class MissingFile { CommandLine, ErrorBox };

    explicit CxMsg(const wchar_t* fileName, MissingFile report = MissingFile::CommandLine);
    ~CxMsg();
    CxMsg(const CxMsg&) = delete;
    CxMsg& operator=(const CxMsg&) = delete;

    // The text of the first line with that number, else "*number*".
    CString Find(int number) const;

    // The name given to the constructor when the file could be opened (and
    // missing files go to the command line), else empty.
    const CString& FileName() const { return m_fileName; }

private:
    // The characters of the text kept; 0 for a line without a new number.
    size_t AddLine(const std::wstring& line, const CString& path, int lineNumber,
                   std::unordered_set<unsigned int>& numbers);
    void DropEntries();

    CString m_fileName;
    CTypedPtrArray<CPtrArray, msgstr*> m_entries;
};

// Why a message file read through lines is not used, for a note naming it:
// "the message file is empty", or "the message file holds no <kind> text
// (read as Windows-1252)".
std::wstring UnusedMessageFile(const SupportFileLines& lines, const wchar_t* kind);

// Replaces backslash escapes as the message file defines them: each pass
// replaces the first occurrence of the first escape (in table order) found
// anywhere in the text, until a pass finds none.
void ReplaceMessageEscapes(CString& text);
