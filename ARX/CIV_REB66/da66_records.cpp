#include "da66_records.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "acad/acutads.h"
#include "checked_format.h"
#include "message_table.h"
#include "reb/record_line.h"
#include "reb/record_number.h"
#include "reb/record_reader.h"
#include "reb/replacing_file.h"
#include "wide_text.h"

namespace civreb66 {

namespace {

constexpr int kPairsPerLine = 4;
constexpr size_t kFlushChars = 1 << 16;
constexpr int kMessageOutOfOrder = 322;
constexpr const wchar_t* kOutOfOrderReference = L"DA66 continuation line out of order after line ";

// Columns the reader takes for each field.
constexpr int kCodeColumns = 5;      // 5-9
constexpr int kStationColumns = 9;   // 10-18
constexpr int kOffsetColumns = 7;
constexpr int kElevationColumns = 7;

// Builds the lines of a set; without an output it only checks that every
// value fits, so a refused file is known before anything is written.
class SectionLines {
public:
    SectionLines(std::FILE* file) : file_(file) {}

    bool Emit(const tsectionset& set)
    {
        for (INT_PTR i = 0; i < set.stationList.GetSize() && error_.IsEmpty(); ++i) {
            const tprof& station = *set.stationList[i];
            for (INT_PTR k = 0; k < station.sections.GetSize() && error_.IsEmpty(); ++k)
                Section(station, *station.sections[k]);
        }
        Flush();
        return error_.IsEmpty();
    }

    const CString& Error() const { return error_; }
    bool WriteFailed() const { return writeFailed_; }

private:
    void Section(const tprof& station, const tsurf& section)
    {
        if (section.pairs.empty())
            return;
        // A repeated offset is dropped only within one section: the first
        // pair of a section always stands.
        std::wstring lastOffset;
        bool haveLast = false;
        int running = 1;
        int inLine = kPairsPerLine;
        const std::wstring code = std::to_wstring(section.code);
        if (static_cast<int>(code.size()) > kCodeColumns)
            return Refuse(station, L"code", code);
        std::wstring stationText = FormatThousandths(station.station, 8);
        if (!std::isfinite(station.station) || static_cast<int>(stationText.size()) > kStationColumns)
            return Refuse(station, L"station", stationText);
        if (stationText.size() <= 8)
            stationText.insert(0, 1, L' ');
        for (size_t p = 0; p + 1 < section.pairs.size(); p += 2) {
            const double offset = section.pairs[p];
            const double elevation = section.pairs[p + 1];
            const std::wstring offsetText = FormatThousandths(offset, kOffsetColumns);
            const std::wstring elevationText = FormatThousandths(elevation, kElevationColumns);
            if (!std::isfinite(offset) || static_cast<int>(offsetText.size()) > kOffsetColumns)
                return Refuse(station, L"offset", offsetText);
            if (!std::isfinite(elevation) ||
                static_cast<int>(elevationText.size()) > kElevationColumns)
                return Refuse(station, L"elevation", elevationText);
            const bool repeated = haveLast && offsetText == lastOffset;
            lastOffset = offsetText;
            haveLast = true;
            if (repeated)
                continue;
            if (inLine == kPairsPerLine) {
                if (!firstLine_)
                    Put(L"\r\n");
                firstLine_ = false;
                Put(L"66");
                Put(std::wstring(7 - code.size(), L' '));
                Put(code);
                Put(stationText);
                const int number = running % 100;
                const wchar_t digits[] = {static_cast<wchar_t>(L'0' + number / 10),
                                          static_cast<wchar_t>(L'0' + number % 10), L' ', 0};
                Put(digits);
                ++running;
                inLine = 0;
            }
            // The elevation fills the seven columns the reader takes, so a
            // seven-character value cannot shift the pairs after it.
            Put(offsetText);
            Put(elevationText);
            Put(L" ");
            ++inLine;
        }
    }

    void Refuse(const tprof& station, const wchar_t* field, const std::wstring& text)
    {
        if (!error_.IsEmpty())
            return;
        error_.Format(L"DA66, sample line \"%s\" at station %.3f: the %s %s does not fit its columns",
                      station.name.GetString(), station.station, field, text.c_str());
    }

    void Put(std::wstring_view text)
    {
        if (!file_)
            return;
        buffer_.append(text);
        if (buffer_.size() >= kFlushChars)
            Flush();
    }

    void Flush()
    {
        if (!file_ || buffer_.empty())
            return;
        WriteWideText(file_, buffer_.c_str());
        if (std::ferror(file_))
            writeFailed_ = true;
        buffer_.clear();
    }

    std::FILE* file_;
    std::wstring buffer_;
    CString error_;
    bool firstLine_ = true;
    bool writeFailed_ = false;
};

// The group of lines being read: one code at one station.
class SectionReader {
public:
    explicit SectionReader(tsectionset& set) : set_(set) {}

    void Line(std::wstring_view line, int linesBefore)
    {
        std::wstring_view word;
        if (reb::ColumnWord(line, 5, 9, word))
            code_ = static_cast<int>(reb::LeadingInteger(word));
        if (reb::ColumnWord(line, 10, 18, word))
            station_ = reb::MetresOrThousandths(word);
        if (!group_) {
            group_ = true;
            groupCode_ = code_;
            groupStation_ = station_;
        } else if (code_ != groupCode_ || station_ != groupStation_) {
            CompleteSection(station_ != groupStation_);
            groupCode_ = code_;
            groupStation_ = station_;
        }
        if (!section_)
            section_ = std::make_unique<tsurf>();
        for (int p = 0; p < 4; ++p) {
            const int first = 22 + 15 * p;
            std::wstring_view offsetWord;
            const bool offsetPresent = reb::ColumnWord(line, first, first + 6, offsetWord);
            if (reb::CountTokens(reb::ColumnText(line, first, first + 6)) == 0) {
                RememberShort();
                return;
            }
            if (shortLine_ && shortCode_ == code_ && shortStation_ == station_) {
                // Pairs after a line that ended short would land out of order.
                const CString text = GetMessageText(kMessageOutOfOrder);
                acutPrintf(L"\n");
                acutPrintf(CheckedFormat(text.GetString(), kOutOfOrderReference));
                acutPrintf(L"%d", linesBefore);
                RememberShort();
                return;
            }
            std::wstring_view elevationWord;
            // A pair cut short or holding stray words is not stored.
            if (!offsetPresent || !reb::ColumnWord(line, first + 7, first + 13, elevationWord))
                return;
            double offset = reb::MetresOrThousandths(offsetWord);
            tsurf& s = *section_;
            // Points closer than a millimetre would make a vertical face.
            if (!s.offsets.empty() && std::fabs(offset - s.offsets.back()) < 0.001)
                offset += 0.001;
            s.offsets.push_back(offset);
            s.elevations.push_back(reb::MetresOrThousandths(elevationWord));
            ++s.pointCount;
            shortLine_ = false;
        }
    }

    void Finish()
    {
        if (group_)
            CompleteSection(true);
    }

private:
    void RememberShort()
    {
        shortLine_ = true;
        shortCode_ = code_;
        shortStation_ = station_;
    }

    void CompleteSection(bool completeStation)
    {
        if (!section_)
            section_ = std::make_unique<tsurf>();
        section_->code = groupCode_;
        if (!stationEntry_)
            stationEntry_ = std::make_unique<tprof>();
        stationEntry_->sections.Add(section_.release());
        if (completeStation) {
            stationEntry_->station = groupStation_;
            set_.stationList.Add(stationEntry_.release());
        }
        const CString code(std::to_wstring(groupCode_).c_str());
        bool known = false;
        for (INT_PTR i = 0; i < set_.surfaceList.GetSize() && !known; ++i)
            known = set_.surfaceList[i] == code;
        if (!known)
            set_.surfaceList.Add(code);
    }

    tsectionset& set_;
    std::unique_ptr<tsurf> section_;
    std::unique_ptr<tprof> stationEntry_;
    bool group_ = false;
    int code_ = 0;
    double station_ = 0.0;
    int groupCode_ = 0;
    double groupStation_ = 0.0;
    bool shortLine_ = false;
    int shortCode_ = 0;
    double shortStation_ = 0.0;
};

}  // namespace

std::wstring FormatThousandths(double value, int width)
{
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::wstring digits;
    digits.reserve(static_cast<size_t>(width) + 4);
    for (const char* c = text; c != result.ptr; ++c)
        if (*c != '.')
            digits.push_back(static_cast<wchar_t>(*c));
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), L' ');
    return digits;
}

int writeReb66File(const wchar_t* path, tsectionset* set, CString* error)
{
    if (!set)
        return kReb66NoSet;
    {
        SectionLines check(nullptr);
        if (!check.Emit(*set)) {
            if (error)
                *error = check.Error();
            return kReb66Refused;
        }
    }
    reb::ReplacingFile file;
    if (!file.Open(path, false))
        return kReb66OpenFailed;
    SectionLines lines(file.Stream());
    lines.Emit(*set);
    if (lines.WriteFailed() || !file.Commit()) {
        if (error)
            *error = L"DA66: the file could not be written completely";
        return kReb66OpenFailed;
    }
    DeleteStations(*set);
    return kReb66Written;
}

int readReb66File(const wchar_t* path, tsectionset* set)
{
    reb::RecordLineSource lines(path);
    if (!set || !lines.IsOpen())
        return 0;
    SectionReader reader(*set);
    int count = 0;
    std::wstring_view line;
    while (lines.Next(line)) {
        if (line.empty())
            continue;
        const std::wstring_view head = line.substr(0, 35);
        bool significant = false;
        for (wchar_t c : head)
            significant = significant || c > L' ';
        if (!significant || reb::LeadingInteger(line.substr(0, 2)) != 66)
            continue;
        ++count;
        reader.Line(line, lines.LineNumber() - 1);
    }
    reader.Finish();
    return count;
}

}  // namespace civreb66
