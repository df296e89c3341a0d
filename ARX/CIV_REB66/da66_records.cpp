#include "da66_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "acad/acutads.h"
#include "bounded_notes.h"
#include "checked_format.h"
#include "message_table.h"
#include "reb/record_line.h"
#include "reb/record_writer.h"
#include "win/stdio.h"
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

// "%.3f" of value without its point into out (at least 400 bytes), and
// without the sign of a value that rounds to zero, as in every REB record;
// the length, or -1 when the value is not finite.
int ThousandthsText(double value, char* out)
{
    if (!std::isfinite(value))
        return -1;
    char text[reb::kFixedChars];
    const size_t length = reb::FixedChars(value, 3, text);
    int n = 0;
    for (size_t i = 0; i < length; ++i)
        if (text[i] != '.')
            out[n++] = text[i];
    return n;
}

// Builds the lines of a set into the file. A value that does not fit its
// columns stops the writing with the reason; the caller then drops the file.
class SectionLines {
public:
    explicit SectionLines(std::FILE* file) : file_(file) { buffer_.reserve(kFlushChars + 256); }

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
        char code[400], stationText[400], offset[400], elevation[400];
        const int codeLength = std::snprintf(code, sizeof code, "%d", section.code);
        if (codeLength > kCodeColumns)
            return Refuse(station, L"code", code, codeLength);
        const int stationLength = ThousandthsText(station.station, stationText);
        if (stationLength < 0 || stationLength > kStationColumns)
            return Refuse(station, L"station", stationText, stationLength);
        // A repeated offset is dropped only within one section: the first
        // pair of a section always stands.
        char lastOffset[400];
        int lastLength = -1;
        int running = 1;
        int inLine = kPairsPerLine;
        for (size_t p = 0; p + 1 < section.pairs.size(); p += 2) {
            const int offsetLength = ThousandthsText(section.pairs[p], offset);
            if (offsetLength < 0 || offsetLength > kOffsetColumns)
                return Refuse(station, L"offset", offset, offsetLength);
            const int elevationLength = ThousandthsText(section.pairs[p + 1], elevation);
            if (elevationLength < 0 || elevationLength > kElevationColumns)
                return Refuse(station, L"elevation", elevation, elevationLength);
            const bool repeated = offsetLength == lastLength &&
                                  std::memcmp(offset, lastOffset, static_cast<size_t>(offsetLength)) == 0;
            std::memcpy(lastOffset, offset, static_cast<size_t>(offsetLength));
            lastLength = offsetLength;
            if (repeated)
                continue;
            if (inLine == kPairsPerLine) {
                if (!firstLine_)
                    buffer_.append(L"\r\n");
                firstLine_ = false;
                buffer_.append(L"66");
                Padded(code, codeLength, 7);
                // A blank and eight columns, or nine digits without the blank.
                Padded(stationText, stationLength, 9);
                const int number = running % 100;
                buffer_.push_back(static_cast<wchar_t>(L'0' + number / 10));
                buffer_.push_back(static_cast<wchar_t>(L'0' + number % 10));
                buffer_.push_back(L' ');
                ++running;
                inLine = 0;
            }
            Padded(offset, offsetLength, kOffsetColumns);
            // The elevation fills the seven columns the reader takes, so a
            // seven-character value cannot shift the pairs after it.
            Padded(elevation, elevationLength, kElevationColumns);
            buffer_.push_back(L' ');
            ++inLine;
            if (buffer_.size() >= kFlushChars)
                Flush();
        }
    }

    void Padded(const char* text, int length, int width)
    {
        if (length < width)
            buffer_.append(static_cast<size_t>(width - length), L' ');
        for (int i = 0; i < length; ++i)
            buffer_.push_back(static_cast<wchar_t>(text[i]));
    }

    void Refuse(const tprof& station, const wchar_t* field, const char* text, int length)
    {
        const std::wstring value = length < 0 ? std::wstring(L"(not a number)")
                                              : std::wstring(text, text + length);
        error_.Format(L"DA66, sample line \"%s\" at station %.3f: the %s %s does not fit its columns",
                      station.name.GetString(), station.station, field, value.c_str());
    }

    void Flush()
    {
        if (buffer_.empty())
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

// The group of lines being read: one code at one station. Its lines are
// gathered per section and read in the order of their running numbers; a
// number the section holds already begins a second section of the group.
class SectionReader {
public:
    explicit SectionReader(tsectionset& set) : set_(set) {}

    // The first field that is no number, as "line N: columns a-b hold ...";
    // empty when every field read was one.
    const CString& Refusal() const { return refusal_; }

    void Line(std::wstring_view line, int linesBefore)
    {
        lineNumber_ = linesBefore + 1;
        if (!Numbers(line))
            return;
        std::wstring_view word;
        if (reb::ColumnWord(line, 3, 9, word))
            code_ = static_cast<int>(reb::LeadingInteger(word));
        if (reb::ColumnWord(line, 10, 18, word))
            station_ = reb::MetresOrThousandths(word);
        const int run = reb::ColumnWord(line, 19, 20, word) ? static_cast<int>(reb::LeadingInteger(word)) : -1;
        if (!group_) {
            group_ = true;
            groupCode_ = code_;
            groupStation_ = station_;
        } else if (code_ != groupCode_ || station_ != groupStation_) {
            ReadSection();
            CompleteSection(station_ != groupStation_);
            groupCode_ = code_;
            groupStation_ = station_;
        } else if (run >= 0 && Holds(run)) {
            ReadSection();
            CompleteSection(false);
        }
        // Lines past the 99th of a section are numbered 00, 01, ... again.
        const int order = run < 0 ? -1 : (run == 0 ? 100 : run) + 100 * wraps_;
        if (run == 0)
            ++wraps_;
        pending_.push_back({std::wstring(line), lineNumber_, order});
    }

    void Finish()
    {
        if (group_) {
            ReadSection();
            CompleteSection(true);
        }
    }

private:
    struct PendingLine {
        std::wstring text;
        int number;  // in the file, from 1
        int order;   // running number, counted on past 99; -1 without one
    };

    bool Holds(int run) const
    {
        const int order = (run == 0 ? 100 : run) + 100 * wraps_;
        for (const PendingLine& p : pending_)
            if (p.order == order)
                return true;
        return false;
    }

    // A damaged digit would read as thousandths of what precedes it and put
    // a spike into the surface, and a blank inside a field would drop it and
    // leave the line at the station of the line before: every field holding
    // something must hold one number. The code takes columns 3-9 whole, so
    // a longer code is never read as its last five digits.
    bool Numbers(std::wstring_view line)
    {
        const int fields[][2] = {{3, 9},   {10, 18}, {19, 20}, {22, 28}, {29, 35}, {37, 43},
                                 {44, 50}, {52, 58}, {59, 65}, {67, 73}, {74, 80}};
        for (const auto& f : fields) {
            std::wstring_view word;
            const int words = reb::ColumnWords(line, f[0], f[1], word);
            const bool integer = f[0] == 3 || f[0] == 19;
            // A record that ends inside a field would lose the rest of its
            // digits ("-10" of "-10000"), or its last pair without a word.
            if (reb::ColumnCutShort(line, f[0], f[1])) {
                if (refusal_.IsEmpty()) {
                    CString text(reb::ColumnText(line, f[0], f[1]).data(),
                                 static_cast<int>(reb::ColumnText(line, f[0], f[1]).size()));
                    text.Trim();
                    refusal_.Format(L"line %d: columns %d-%d hold \"%s\", cut short by the end of the line",
                                    lineNumber_, f[0], f[1], text.GetString());
                }
                return false;
            }
            if (words == 0 ||
                (words == 1 && reb::IsNumberWord(word) && !(integer && word.find(L'.') != std::wstring_view::npos)))
                continue;
            if (refusal_.IsEmpty()) {
                CString text(reb::ColumnText(line, f[0], f[1]).data(),
                             static_cast<int>(reb::ColumnText(line, f[0], f[1]).size()));
                text.Trim();
                refusal_.Format(L"line %d: columns %d-%d hold \"%s\", which is not %s", lineNumber_, f[0], f[1],
                                text.GetString(), integer ? L"a whole number" : L"a number");
            }
            return false;
        }
        // The code meets the station only where the station fills its nine
        // columns; else a longer code runs on into the station's columns.
        std::wstring_view station;
        if (line.size() > 9 && line[8] > L' ' && line[9] > L' ' &&
            !(reb::ColumnWord(line, 10, 18, station) && station.size() == 9)) {
            if (refusal_.IsEmpty())
                refusal_.Format(L"line %d: the code in columns 3-9 runs on into the station's columns 10-18",
                                lineNumber_);
            return false;
        }
        return true;
    }

    // Reads the pending lines of the section in the order of their running
    // numbers (in file order where a line has none).
    void ReadSection()
    {
        if (!section_)
            section_ = std::make_unique<tsurf>();
        const bool numbered =
            std::all_of(pending_.begin(), pending_.end(), [](const PendingLine& p) { return p.order >= 0; });
        if (numbered)
            std::stable_sort(pending_.begin(), pending_.end(),
                             [](const PendingLine& a, const PendingLine& b) { return a.order < b.order; });
        shortLine_ = false;
        for (const PendingLine& p : pending_)
            Pairs(p.text, p.number);
        pending_.clear();
        wraps_ = 0;
    }

    void Pairs(std::wstring_view line, int number)
    {
        for (int p = 0; p < 4; ++p) {
            const int first = 22 + 15 * p;
            std::wstring_view offsetWord;
            const bool offsetPresent = reb::ColumnWord(line, first, first + 6, offsetWord);
            if (reb::CountTokens(reb::ColumnText(line, first, first + 6)) == 0) {
                shortLine_ = true;
                return;
            }
            if (shortLine_) {
                // Pairs after a line that ended short would land out of order.
                if (outOfOrder_.Wanted()) {
                    const CString text = GetMessageText(kMessageOutOfOrder);
                    acutPrintf(L"\n");
                    acutPrintf(CheckedFormat(text.GetString(), kOutOfOrderReference));
                    acutPrintf(L"%d", number - 1);
                }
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
        }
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
    std::vector<PendingLine> pending_;
    int wraps_ = 0;
    bool group_ = false;
    int code_ = 0;
    double station_ = 0.0;
    int groupCode_ = 0;
    double groupStation_ = 0.0;
    bool shortLine_ = false;
    int lineNumber_ = 0;
    CString refusal_;
    BoundedNotes outOfOrder_;
};

}  // namespace

std::wstring FormatThousandths(double value, int width)
{
    std::wstring digits = reb::ImpliedDecimalText(value, 3);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), L' ');
    return digits;
}

int writeReb66File(const wchar_t* path, tsectionset* set, CString* error)
{
    if (!set)
        return kReb66NoSet;
    // Written beside the target and put in its place only when complete, so
    // a refused or failed write leaves the old file as it was.
    reb::ReplacingFile file;
    if (!file.Open(path, false)) {
        if (error)
            *error = file.Reason().c_str();
        return kReb66OpenFailed;
    }
    SectionLines lines(file.Stream());
    if (!lines.Emit(*set)) {
        if (error)
            *error = lines.Error();
        return kReb66Refused;
    }
    // A failed line leaves the stream's error set: Commit refuses and keeps the reason.
    if (!file.Commit() || lines.WriteFailed()) {
        if (error)
            *error = file.Reason().c_str();
        return kReb66OpenFailed;
    }
    DeleteStations(*set);
    return kReb66Written;
}

int readReb66File(const wchar_t* path, tsectionset* set, CString* error)
{
    reb::RecordLineSource lines(path);
    if (!set)
        return 0;
    if (!lines.IsOpen()) {
        if (error)
            error->Format(L"Error opening file %s (%s)", path,
                          CString(vantor::win::OpenErrorText(lines.OpenError()).c_str()).GetString());
        return 0;
    }
    tsectionset read;
    SectionReader reader(read);
    int count = 0;
    std::wstring_view line;
    while (lines.Next(line)) {
        if (const wchar_t* damage = lines.Damage()) {
            if (error)
                error->Format(L"%s, line %d: %s", path, lines.LineNumber(), damage);
            DeleteStations(read);
            return kReb66Refused;
        }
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
    if (!reader.Refusal().IsEmpty()) {
        if (error)
            error->Format(L"%s, %s", path, reader.Refusal().GetString());
        DeleteStations(read);
        return kReb66Refused;
    }
    for (INT_PTR i = 0; i < read.stationList.GetSize(); ++i)
        set->stationList.Add(read.stationList[i]);
    read.stationList.RemoveAll();
    for (INT_PTR i = 0; i < read.surfaceList.GetSize(); ++i)
        set->surfaceList.Add(read.surfaceList[i]);
    return count;
}

}  // namespace civreb66
