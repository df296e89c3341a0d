/*
 * Feeds record readers with lines, either straight from a file or from a block already held in
 * memory, and lets them ask for the next line of one record type. A whole file is mapped or read
 * once and handed out as byte views, which point into that memory and end with its owner. A
 * damaged line stops the walk just as the end does, so a reader must look at the refusal to tell
 * the two apart.
 */
#include "volume_lines.h"

#include <array>
#include <cstring>

#include <sys/mman.h>
#include <sys/stat.h>

#include "win/stdio.h"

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

RebFileBytes::RebFileBytes(const wchar_t* path)
{
    std::FILE* file = path ? _wfopen(path, L"rb") : nullptr;
    if (!file)
        return;
    open_ = true;
    struct stat info {};
    // An empty file cannot be mapped, and what is no regular file has no dependable size; both go
    // to the reading loop below.
    if (::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        // Populated at once: the pages come from the page cache without a
        // fault each and without a copy.
        void* p = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ,
                         MAP_PRIVATE | MAP_POPULATE, ::fileno(file), 0);
        if (p != MAP_FAILED) {
            mapped_ = p;
            mappedSize_ = static_cast<size_t>(info.st_size);
            rest_ = std::string_view(static_cast<const char*>(p), mappedSize_);
        }
    }
    if (!mapped_) {
        char chunk[1 << 16];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            read_.append(chunk, got);
        // The view is taken only after the last append, because a growing string may move its
        // bytes.
        rest_ = read_;
    }
    // The mapping outlives the closed file, so only the destructor has to undo it.
    std::fclose(file);
}

RebFileBytes::~RebFileBytes()
{
    if (mapped_)
        ::munmap(mapped_, mappedSize_);
}

const wchar_t* DamagedLineRefusal(int type)
{
    // Static, so that the returned pointer stays valid after the call.
    static const std::wstring tooLong =
        L"a line of " + std::to_wstring(reb::kMaxFragmentBytes) + L" bytes or more, which no record is";
    return type == kZeroByteLine ? kZeroByteRefusal : type == kTooLongLine ? tooLong.c_str() : nullptr;
}

bool RebFileBytes::Next(std::string_view& line, bool& tooLong)
{
    if (rest_.empty())
        return false;
    size_t length = reb::RecordLineLength(rest_.data(), rest_.size(), true);
    line = rest_.substr(0, length);
    rest_.remove_prefix(length);
    const auto ended = [](std::string_view piece) { return piece.back() == '\n' || piece.back() == '\r'; };
    // A piece of full length that still ends in CR or LF is a whole line and not marked.
    tooLong = length >= reb::kMaxFragmentBytes && !ended(line);
    // Passes over the remaining pieces of an unended line, so that the next call starts at a true
    // line start and the caller's line count stays right.
    for (std::string_view piece = line; !ended(piece) && !rest_.empty();) {
        length = reb::RecordLineLength(rest_.data(), rest_.size(), true);
        piece = rest_.substr(0, length);
        rest_.remove_prefix(length);
    }
    return true;
}

bool FileLines::Next(std::wstring_view& line)
{
    if (!source_.Next(line))
        return false;
    if (!source_.Damage())
        return true;
    Refuse(source_.Damage());
    return false;
}

void BlockLines::Convert(std::string_view bytes, std::wstring_view& line)
{
    const auto& table = ByteToWide();
    wide_.resize(bytes.size());
    // The index goes through unsigned char, since bytes from 128 up may be negative as char and
    // would reach before the table.
    for (size_t i = 0; i < bytes.size(); ++i)
        wide_[i] = table[static_cast<unsigned char>(bytes[i])];
    line = wide_;
}

bool BlockLines::Next(std::wstring_view& line)
{
    if (next_ >= block_.Count())
        return false;
    if (const wchar_t* refusal = DamagedLineRefusal(block_.Type(next_))) {
        // Moved on before refusing, because Where() names the line at next_ - 1.
        ++next_;
        Refuse(refusal);
        return false;
    }
    Convert(block_.Line(next_++), line);
    return true;
}

bool BlockLines::NextOfType(int type, size_t significant, bool stopAt99, std::wstring_view& line)
{
    // Only a "99" line has type 99, and only a line of the asked type is
    // looked at further: a run of 80 MB is not walked once more per reader.
    while (next_ < block_.Count()) {
        const int lineType = block_.Type(next_);
        // Checked before the type is compared, so a damaged line stops the reader even when it
        // looks for another type.
        if (const wchar_t* refusal = DamagedLineRefusal(lineType)) {
            ++next_;
            Refuse(refusal);
            return false;
        }
        if (lineType != type && !(stopAt99 && lineType == 99)) {
            ++next_;
            continue;
        }
        const std::string_view bytes = block_.Line(next_++);
        // A line with blank type columns has type 0 as well, so a search for type 0 needs this
        // test.
        if (IsBlankRecordLine(bytes, significant))
            continue;
        if (stopAt99 && bytes.size() >= 2 && bytes[0] == '9' && bytes[1] == '9')
            break;
        if (lineType != type)
            continue;
        Convert(bytes, line);
        return true;
    }
    return false;
}

void VolumeLines::Refuse(const CString& reason)
{
    // Later reasons are dropped: the first one names the place where reading went wrong.
    if (refusal_.IsEmpty())
        refusal_ = Where() + L": " + reason;
}

CString FileLines::Where() const
{
    CString where;
    where.Format(L"%s:%d", path_.GetString(), LineNumber());
    return where;
}

CString BlockLines::Where() const
{
    // Before the first line is taken there is no line to name, and the number is 0.
    CString where;
    where.Format(L"%s:%d", block_.Path().GetString(), next_ > 0 ? block_.FileLine(next_ - 1) : 0);
    return where;
}

bool VolumeLines::NextOfType(int type, size_t significant, bool stopAt99, std::wstring_view& line)
{
    // Next() also returns false on a damaged line, so a refusal ends this search too.
    while (Next(line)) {
        if (IsBlankRecordLine(line, significant))
            continue;
        if (stopAt99 && line.size() >= 2 && line[0] == L'9' && line[1] == L'9')
            return false;
        if (RecordType(line) == type)
            return true;
    }
    return false;
}

bool IsBlankRecordLine(std::wstring_view line, size_t significantColumns)
{
    const size_t n = line.size() < significantColumns ? line.size() : significantColumns;
    // Line ends and tabs lie below the blank and count as blank; an empty line is blank as well.
    for (size_t i = 0; i < n; ++i)
        if (line[i] > L' ')
            return false;
    return true;
}

bool IsBlankRecordLine(std::string_view bytes, size_t significantColumns)
{
    // Bytes up to the blank are the same characters in wide text.
    const size_t n = bytes.size() < significantColumns ? bytes.size() : significantColumns;
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(bytes[i]) > ' ')
            return false;
    return true;
}

int RecordType(std::string_view bytes)
{
    // The type's digits are ASCII.
    const size_t end = bytes.size() < 2 ? bytes.size() : 2;
    size_t i = 0;
    // Examples: "21" gives 21, " 3" gives 3, "-5" gives -5, and "A1" gives 0 as no digit follows.
    // Two columns keep the value within -9 to 99, which fits the signed char a block stores.
    while (i < end && static_cast<unsigned char>(bytes[i]) <= ' ' && bytes[i] != 0)
        ++i;
    bool negative = false;
    if (i < end && (bytes[i] == '+' || bytes[i] == '-'))
        negative = bytes[i++] == '-';
    int value = 0;
    for (; i < end && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        value = value * 10 + (bytes[i] - '0');
    return negative ? -value : value;
}

int RecordType(std::wstring_view line)
{
    return static_cast<int>(reb::LeadingInteger(line.substr(0, 2)));
}

bool NextRecordOfType(VolumeLines& lines, int type, std::wstring_view& line)
{
    // A "99" line does not stop this search; it is passed over like other types unless 99 is asked
    // for.
    return lines.NextOfType(type, kSignificantColumns, false, line);
}
