#include "report_text.h"

#include <charconv>
#include <cstdio>

#include "reb/record_writer.h"
#include "report_msg.h"
#include "wide_text.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/stdio.h"

#include <filesystem>

namespace report {

std::wstring Wide(const CString& text)
{
    return std::wstring(static_cast<const wchar_t*>(text), static_cast<std::size_t>(text.GetLength()));
}

std::wstring Msg(int number)
{
    return Wide(GetMsg(kReportContext, number));
}

void AppendFixed(std::wstring& out, double value, int decimals)
{
    // A value that rounds to zero is shown without a sign, as in every listing.
    char buffer[reb::kFixedChars];
    const size_t length = reb::FixedChars(value, decimals, buffer);
    if (length == 0) {
        out += L"?";
        return;
    }
    out.append(buffer, buffer + length);
}

std::wstring Fixed(double value, int decimals)
{
    std::wstring out;
    AppendFixed(out, value, decimals);
    return out;
}

std::wstring DateText(const ReportTime& time)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%02d.%02d.%04d", time.day, time.month, time.year);
    return buffer;
}

std::wstring TimeText(const ReportTime& time)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%02d:%02d:%02d", time.hour, time.minute, time.second);
    return buffer;
}

void AppendRun(std::wstring& out, wchar_t c, int count)
{
    if (count > 0)
        out.append(static_cast<std::size_t>(count), c);
}

void AppendCentred(std::wstring& out, std::wstring_view text, int width)
{
    const int length = static_cast<int>(text.size());
    const int lead = (width - length) / 2;
    AppendRun(out, L' ', lead);
    out += text;
    AppendRun(out, L' ', width - (lead > 0 ? lead : 0) - length);
}

void AppendRight(std::wstring& out, std::wstring_view text, int width, bool cut)
{
    if (cut && static_cast<int>(text.size()) > width)
        text = text.substr(0, static_cast<std::size_t>(width));
    AppendRun(out, L' ', width - static_cast<int>(text.size()));
    out += text;
}

namespace {

bool HasAnsiByte(wchar_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    bool lossy = false;
    vantor::win::WideToAnsi(std::wstring_view(&c, 1), &lossy);
    return !lossy;
}

}  // namespace

void AppendHtml(std::wstring& out, std::wstring_view text)
{
    for (const wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'"':
            out += L"&quot;";
            break;
        default:
            if (HasAnsiByte(c)) {
                out += c;
            } else {
                out += L"&#";
                out += std::to_wstring(static_cast<unsigned long>(c));
                out += L';';
            }
        }
    }
}

std::wstring HtmlText(std::wstring_view text)
{
    std::wstring out;
    AppendHtml(out, text);
    return out;
}

void AppendInteger(std::wstring& out, long long value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

ReportFile::ReportFile(const CString& path, std::wstring* reason) : reason_(reason)
{
    if (!file_.Open(path, false))
        Failed();
    text_.reserve(kPiece + 4096);
}

bool ReportFile::Failed()
{
    if (reason_)
        *reason_ = file_.Reason();
    return false;
}

void ReportFile::WritePiece()
{
    if (file_.Stream() != nullptr && !text_.empty())
        WriteWideText(file_.Stream(), text_.c_str());
    text_.clear();
}

bool ReportFile::Finish()
{
    if (file_.Stream() == nullptr)
        return false;
    WritePiece();
    // The stream's error state, checked there, covers every piece.
    return file_.Commit() || Failed();
}

int ElementTypeMessage(int horType)
{
    switch (horType) {
    case 0:
        return 326;
    case 1:
        return 327;
    case 2:
    case 3:
        return 328;
    default:
        return 0;
    }
}

}  // namespace report
