#include "volume_lines.h"

#include <array>

#include "reb/record_line.h"
#include "win/codepage.h"

namespace {

const std::array<wchar_t, 256>& ByteToWide()
{
    static const std::array<wchar_t, 256> table = [] {
        std::array<wchar_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = vantor::win::AnsiCharToWide(static_cast<char>(b));
        return t;
    }();
    return table;
}

constexpr size_t kSignificantColumns = 35;

}  // namespace

void LineBlock::Append(std::wstring_view line)
{
    bool plain = true;
    for (wchar_t c : line)
        plain = plain && c < 0x80;
    if (plain) {
        for (wchar_t c : line)
            bytes_.push_back(static_cast<char>(c));
    } else {
        bytes_ += vantor::win::WideToAnsi(line);
    }
    ends_.push_back(bytes_.size());
}

void LineBlock::Clear()
{
    bytes_.clear();
    ends_.clear();
}

std::string_view LineBlock::Line(size_t i) const
{
    const size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
}

bool BlockLines::Next(std::wstring_view& line)
{
    if (next_ >= block_.Count())
        return false;
    const std::string_view bytes = block_.Line(next_++);
    const auto& table = ByteToWide();
    wide_.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        wide_[i] = table[static_cast<unsigned char>(bytes[i])];
    line = wide_;
    return true;
}

bool IsBlankRecordLine(std::wstring_view line, size_t significantColumns)
{
    const size_t n = line.size() < significantColumns ? line.size() : significantColumns;
    for (size_t i = 0; i < n; ++i)
        if (line[i] > L' ')
            return false;
    return true;
}

int RecordType(std::wstring_view line)
{
    return static_cast<int>(reb::LeadingInteger(line.substr(0, 2)));
}

bool NextRecordOfType(VolumeLines& lines, int type, std::wstring_view& line)
{
    while (lines.Next(line)) {
        if (IsBlankRecordLine(line, kSignificantColumns))
            continue;
        if (RecordType(line) == type)
            return true;
    }
    return false;
}
