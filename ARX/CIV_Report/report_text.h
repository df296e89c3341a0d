#pragma once
// Pieces the three report writers share: number and date texts, the column
// shaping of the text files, markup-safe texts of the HTML files and the
// writing of a finished file.

#include <cstdio>
#include <string>
#include <string_view>

#include "reb/replacing_file.h"
#include "report_time.h"
#include "win/mfc.h"

namespace report {

// Message text by number as a wide string.
std::wstring Msg(int number);
std::wstring Wide(const CString& text);

// "%.Nf" in the C locale.
std::wstring Fixed(double value, int decimals);
void AppendFixed(std::wstring& out, double value, int decimals);

// "dd.mm.yyyy" and "hh:mm:ss" of the header.
std::wstring DateText(const ReportTime& time);
std::wstring TimeText(const ReportTime& time);

// (width - length) / 2 blanks, the text, the rest in blanks; a longer text
// is written whole.
void AppendCentred(std::wstring& out, std::wstring_view text, int width);
// Blanks before the text up to width; cut to width when cut is set, else a
// longer text is written whole.
void AppendRight(std::wstring& out, std::wstring_view text, int width, bool cut);
void AppendRun(std::wstring& out, wchar_t c, int count);

// The text as HTML character data: & < > " as entities, characters without
// a Windows-1252 byte as numeric character references.
std::wstring HtmlText(std::wstring_view text);
void AppendHtml(std::wstring& out, std::wstring_view text);

void AppendInteger(std::wstring& out, long long value);

// A report file being written beside its target, its text
// collected in Text() and handed on as Windows-1252 bytes in pieces, so a
// long report never sits in memory whole.
class ReportFile {
public:
    // reason, when given, gets the system's reason the file was not written.
    ReportFile(const CString& path, std::wstring* reason);
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    bool IsOpen() const { return file_.Stream() != nullptr; }
    std::wstring& Text() { return text_; }
    // Writes what was collected once enough has come together.
    void Spill()
    {
        if (text_.size() >= kPiece)
            WritePiece();
    }
    // Writes the rest and puts the file in the target's place; false, with
    // an older file left as it was, when anything could not be written. A
    // report never finished leaves nothing behind.
    bool Finish();

private:
    static constexpr std::size_t kPiece = 1 << 15;
    void WritePiece();
    bool Failed();
    reb::ReplacingFile file_;
    std::wstring* reason_;
    std::wstring text_;
};

// Cross slopes of -1000 mark rows no corridor reached.
inline bool NoCorridorData(double leftCrossSlope)
{
    return leftCrossSlope > -1000.000001 && leftCrossSlope < -999.999999;
}

// Message of a horizontal element kind; 0 for none.
int ElementTypeMessage(int horType);

}  // namespace report
