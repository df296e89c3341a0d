/*
 * Converts station polygons and section lines to fixed-column records and back. For writing, an
 * emitter walks the context and passes each station's flat value list to WritePoints, which cuts
 * it into records of four pairs. For reading, a GroupReader collects consecutive records of one
 * name and station into a single list; a change of either, or the end of input, closes the group
 * and hands the list to its position or section line. kNoValue marks a blank pair in both
 * directions. An emitter keeps only a reference to the context, so the context must outlive it.
 */
#include "section_records.h"

#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "acad/acutads.h"
#include "reb/record_number.h"
#include "reb/repeated_station.h"
#include "volume_msg.h"

namespace {

using reb::kSameStation;
constexpr int kPairsPerRecord = 4;
constexpr int kValuesPerRecord = 2 * kPairsPerRecord;

// Fills the columns that GroupReader cuts apart again: type in 1-2, name in 3-9, station in 10-18,
// running number in 19-20. A width changed here has to change there too.
void WriteHeader(reb::RecordWriter& w, const wchar_t* type, const CString& name, double station,
                 int running)
{
    w.Literal(type);
    WriteRecordName(w, name, L"name");
    WriteMillimetres(w, station, 9, L"station", false);
    // Past 99 the number starts again at 0: readers do not use it, and a
    // dense station keeps all its points.
    std::wstring text = std::to_wstring(running % 100);
    // Keeps the number two columns wide: 7 goes out as " 7", and 107 comes down to 7 and goes out
    // the same way.
    if (text.size() < 2)
        text.insert(0, 1, L' ');
    w.Literal(text);
}

// Ten values give two records, values 0 to 7 under running number 1 and values 8 and 9 under 2. A
// count of 0 still writes one record with a header alone. The count may be less than the size of
// the list, but not more.
void WritePoints(reb::RecordWriter& w, const wchar_t* type, const CString& name, double station,
                 const std::vector<double>& values, size_t count)
{
    int running = 1;
    WriteHeader(w, type, name, station, running);
    for (size_t i = 0; i < count; ++i) {
        // One blank goes before each pair, in columns 21, 36, 51 and 66.
        if (i % 2 == 0)
            w.Literal(L" ");
        // Seven blanks keep the later fields in their columns and are what IsBlankPairField
        // recognises as a separator.
        if (values[i] == kNoValue)
            w.Literal(L"       ");
        else
            WriteMillimetres(w, values[i], 7, i % 2 == 0 ? L"offset" : L"elevation", false);
        // A new header is written only if values remain: a list of exactly eight ends with its
        // first record and leaves no empty second one.
        if ((i + 1) % kValuesPerRecord == 0 && i + 1 < count) {
            w.EndLine();
            WriteHeader(w, type, name, station, ++running);
        }
    }
    w.EndLine();
}


// Blank also when the line ends in it, whichever line end the file has.
bool IsBlankPairField(std::wstring_view field)
{
    return field.empty() || field == L"       " || field == L"\n" || field == L"\r" ||
           field == L"\r\n";
}

// Groups of consecutive records with the same name (code) and station.
class GroupReader {
public:
    // The stations already in the context go into known_, so a further read does not list them
    // again.
    GroupReader(VolumeLines& lines, VolumeContext& context, bool sectionLines)
        : lines_(lines), c_(context), sectionLines_(sectionLines),
          known_(context.stationList.begin(), context.stationList.end())
    {
    }

    // Returns the number of records of the wanted type, including those passed over before the
    // first station was read.
    int Read()
    {
        if (!lines_.IsOpen())
            return 0;
        const int type = sectionLines_ ? 66 : 54;
        int count = 0;
        std::wstring_view line;
        while (NextRecordOfType(lines_, type, line)) {
            ++count;
            ReadName(line);
            const bool stationRead = ReadNumberField(lines_, line, 10, 18, station_);
            if (!started_ && stationRead)
                Start();
            if (!started_)
                continue;  // no station yet: these pairs have no group to go to
            // A group may start before any name was read. It takes the first name that turns up;
            // otherwise the comparison below would see a change of name and split the group.
            if (!groupNamed_ && named_) {
                groupName_ = name_;
                groupNamed_ = true;
            }
            const int running = RunningNumber(line);
            if (station_ != groupStation_ || name_ != groupName_) {
                // Close stores the values under the old group's name and station, and Start
                // overwrites both, so the order cannot be swapped.
                Close();
                Start();
            } else if (line == previous_) {
                RefuseRepeated(L"a record");
            } else if (running >= 0 && lastRunning_ >= 0 && groupStation_ != kNoValue &&
                       !reb::RunningNumberFollows(running, lastRunning_)) {
                // Two exports joined give a station's records twice, each
                // run numbered from 1.
                CString numbers;
                numbers.Format(L" (running number %d after %d)", running, lastRunning_);
                lines_.Refuse(reb::StationGivenTwice(groupStation_, groupName_) + numbers);
            }
            // Both are set after a possible Start, which resets them, so that a group's first
            // record is what its second one is compared with.
            lastRunning_ = running;
            previous_.assign(line);
            if (sectionLines_)
                ReadLinePairs(line);
            else
                ReadPolygonPairs(line);
        }
        // No change of name or station follows the last group, so it is stored here.
        if (started_)
            Close();
        return count;
    }

private:
    // The running number of a record within its station (columns 19-20),
    // -1 where it holds none.
    int RunningNumber(std::wstring_view line)
    {
        std::wstring_view word;
        if (!reb::ColumnWord(line, 19, 20, word))
            return -1;
        // Zero is a real running number, written for a station's hundredth record, which is why an
        // empty field needs its own result of -1.
        return IntegerFieldOrZero(lines_, line, 19, 20);
    }

    void ReadName(std::wstring_view line)
    {
        std::wstring_view word;
        RefuseCutShort(lines_, line, 3, 9);
        // A record with no name in its columns keeps the name of the record before it.
        if (!reb::ColumnWord(line, 3, 9, word))
            return;
        // Only the last two characters make up a section line's code: "0012" is read as "12".
        if (sectionLines_ && word.size() > 2)
            word = word.substr(word.size() - 2);
        if (word != std::wstring_view(name_.GetString(), name_.GetLength()))
            name_ = CString(word.data(), static_cast<int>(word.size()));
        named_ = true;
    }

    // Opens a group with the name and station of the current record. The group fields are set
    // first because CheckOrder and AddStation work from them.
    void Start()
    {
        started_ = true;
        groupName_ = name_;
        groupNamed_ = named_;
        groupStation_ = station_;
        CheckOrder();
        values_.clear();
        values_.reserve(lastSize_);
        // The single 0 is the list form of a station without points. It stays if nothing is
        // appended, and the first Append removes it.
        values_.push_back(0.0);
        initial_ = true;
        previous_.clear();
        lastRunning_ = -1;
        AddStation(groupStation_);
    }

    // A section given twice would count twice: refused, never summed.
    void RefuseRepeated(const wchar_t* what)
    {
        lines_.Refuse(CString(what) + L" of " + reb::StationGivenTwice(groupStation_, groupName_));
    }

    // The polygons of a station, each between blank pairs: one given twice
    // is a record repeated.
    void CheckPolygonsOnce()
    {
        // Polygons are the same only if all their values agree in the same order. The pairs (1,2),
        // blank, (1,2), blank give {1,2} twice, and the second insert fails.
        std::set<std::vector<double>> seen;
        std::vector<double> polygon;
        // Blank pairs in a row leave the polygon empty, and an empty one is not compared.
        const auto end = [&] {
            if (!polygon.empty() && !seen.insert(polygon).second)
                RefuseRepeated(L"a polygon");
            polygon.clear();
        };
        // Goes pair by pair and leaves out a single value at the end of an odd list.
        for (size_t i = 0; !initial_ && i + 1 < values_.size(); i += 2) {
            if (values_[i] == kNoValue) {
                end();
                continue;
            }
            polygon.insert(polygon.end(), {values_[i], values_[i + 1]});
        }
        // A list can end without a blank pair, so the last polygon is checked after the loop.
        end();
    }

    // Masses are summed between neighbouring stations in list order, so a
    // station that does not follow the one before of its name would count
    // a stretch twice or backwards.
    void CheckOrder()
    {
        if (groupStation_ == kNoValue)
            return;
        // The first station of a name is only entered. For a later one, last points to the station
        // entered before it.
        const auto [last, added] =
            lastStation_.try_emplace(std::wstring(groupName_.GetString()), groupStation_);
        if (added)
            return;
        // An equal station is refused as well: it means the name came back to a station whose
        // group was already closed.
        if (groupStation_ <= last->second) {
            CString reason;
            reason.Format(L"station %.3f of %s follows station %.3f; stations must increase",
                          groupStation_, groupName_.GetString(), last->second);
            lines_.Refuse(reason);
        }
        // Moves on even after a refusal, so the next station is compared with this one: after 120
        // and 110, a 115 is in order.
        last->second = groupStation_;
    }

    // The station list in order of first appearance; a sorted copy finds
    // a station within the tolerance without a walk over the whole list.
    void AddStation(double station)
    {
        // Finds the lowest known station that is not below the tolerance range. A station less
        // than kSameStation away counts as listed already.
        const auto near = known_.lower_bound(station - kSameStation);
        if (near != known_.end() && std::fabs(*near - station) < kSameStation)
            return;
        if (near != known_.begin() && std::fabs(*std::prev(near) - station) < kSameStation)
            return;
        // Both containers get the station, so the sorted copy keeps matching the list.
        known_.insert(station);
        c_.stationList.push_back(station);
    }

    void Append(double v)
    {
        if (initial_) {
            values_.clear();
            initial_ = false;
        }
        values_.push_back(v);
    }

    // Goes through all four pairs, since a blank one separates polygons and more points may follow
    // it. A record with two points and nothing after them therefore adds two separator pairs.
    void ReadPolygonPairs(std::wstring_view line)
    {
        for (int k = 0; k < kPairsPerRecord; ++k) {
            // Each pair takes 15 columns: the offset of pair 0 is in 22-28 and its elevation in
            // 29-35, those of pair 3 in 67-73 and 74-80.
            const std::wstring_view offset = reb::ColumnText(line, 22 + 15 * k, 28 + 15 * k);
            if (IsBlankPairField(offset)) {
                Append(kNoValue);
                Append(kNoValue);
                continue;
            }
            if (station_ == kNoValue)
                continue;
            double v = 0.0;
            if (ReadNumberField(lines_, line, 22 + 15 * k, 28 + 15 * k, v))
                Append(v);
            // A field without a number appends nothing. The lone 0 of a station without polygons
            // thus comes back as 0 and three blank pairs, seven values, which is the odd list
            // DA54Records shortens.
            if (ReadNumberField(lines_, line, 29 + 15 * k, 35 + 15 * k, v))
                Append(v);
        }
    }

    // A section line has no separators, so here the first blank pair ends the record.
    void ReadLinePairs(std::wstring_view line)
    {
        for (int k = 0; k < kPairsPerRecord; ++k) {
            const std::wstring_view offset = reb::ColumnText(line, 22 + 15 * k, 28 + 15 * k);
            if (IsBlankPairField(offset)) {
                if (offset == L"       ")
                    warnWithoutStation_ = true;
                return;
            }
            if (station_ == kNoValue) {
                if (warnWithoutStation_) {
                    acutPrintf(L"\n%s%d", GetMsg(322).GetString(), lines_.LineNumber() - 1);
                    // One message is enough until another field of seven blanks sets the flag
                    // again.
                    warnWithoutStation_ = false;
                }
                continue;
            }
            double v = 0.0;
            if (ReadNumberField(lines_, line, 22 + 15 * k, 28 + 15 * k, v))
                Append(v);
            if (ReadNumberField(lines_, line, 29 + 15 * k, 35 + 15 * k, v))
                Append(v);
        }
    }

    // Moves the collected values into a new station record and adds it to the owner of that name,
    // which is created if there is none yet. The context's arrays then hold the new objects;
    // nothing here frees them.
    void Close()
    {
        // Taken before the move below empties the list.
        lastSize_ = values_.size();
        if (sectionLines_) {
            auto* kz = new tProfKZ;
            kz->station = groupStation_;
            kz->points = std::move(values_);
            const int i = FindCodeIndex(groupName_, c_);
            tKZ* owner = i >= 0 ? c_.lines[i] : nullptr;
            if (!owner) {
                owner = new tKZ;
                owner->code = groupName_;
                c_.lines.Add(owner);
            }
            owner->lines.Add(kz);
        } else {
            // Has to run while values_ still holds the polygons.
            CheckPolygonsOnce();
            auto* t = new tProf;
            t->station = groupStation_;
            t->polygons = std::move(values_);
            const int i = FindPositionIndex(groupName_, c_);
            tPosition* owner = i >= 0 ? c_.positions[i] : nullptr;
            if (!owner) {
                owner = new tPosition;
                owner->name = groupName_;
                // A 21.033 run takes its thickness from DA51.
                owner->thickness = LayerThickness(c_, c_.positions.GetSize());
                // Added only after LayerThickness was given the array size, which until then is
                // the index this position will get.
                c_.positions.Add(owner);
            }
            owner->stations.Add(t);
        }
        // A moved-from vector has no specified content; clearing it gives a known state.
        values_.clear();
    }

    VolumeLines& lines_;
    VolumeContext& c_;
    const bool sectionLines_;
    // name_ and station_ belong to the record just read, groupName_ and groupStation_ to the open
    // group. A difference between them ends the group.
    CString name_;
    bool named_ = false;
    double station_ = 0.0;
    bool started_ = false;
    CString groupName_;
    bool groupNamed_ = false;
    double groupStation_ = 0.0;
    std::vector<double> values_;
    std::wstring previous_;  // the group's last record
    int lastRunning_ = -1;   // running number of the group's last record, -1 without one
    // True while values_ holds nothing but the 0 put there by Start.
    bool initial_ = true;
    size_t lastSize_ = 0;  // stations of a run tend to hold as many values
    bool warnWithoutStation_ = false;
    // A multiset, because the list taken from the context may hold equal stations.
    std::multiset<double> known_;
    // Last station of each name, empty at the start of a read, so the order is checked within one
    // read.
    std::unordered_map<std::wstring, double> lastStation_;
};

}  // namespace

RecordEmitter DA54Records(const VolumeContext& c)
{
    return [&c](reb::RecordWriter& w) {
        for (INT_PTR i = 0; i < c.positions.GetSize(); ++i) {
            const tPosition& p = *c.positions[i];
            for (INT_PTR k = 0; k < p.stations.GetSize(); ++k) {
                const std::vector<double>& values = p.stations[k]->polygons;
                size_t count = values.size();
                // An odd list (a station without polygons read back from
                // DA54) loses its last three values, so it reads back the same.
                if (count % 2 == 1 && count > 2)
                    count -= 3;
                WritePoints(w, L"54", p.name, p.stations[k]->station, values, count);
            }
        }
    };
}

RecordEmitter DA66Records(const VolumeContext& c)
{
    return [&c](reb::RecordWriter& w) {
        for (INT_PTR i = 0; i < c.lines.GetSize(); ++i) {
            const tKZ& kz = *c.lines[i];
            // The reader takes the code from the last two of its seven
            // columns: a longer one would come back as another code.
            CString code = kz.code;
            // Trim changes the copy, so blanks around a code do not count towards its length and
            // kz.code itself is written as stored.
            if (code.Trim(L' ').GetLength() > 2) {
                CString reason;
                reason.Format(L"\"%s\" is longer than the 2 characters read back", code.GetString());
                w.Refuse(L"code", reason);
                // Ends the whole emission, not just this section line.
                return;
            }
            for (INT_PTR k = 0; k < kz.lines.GetSize(); ++k) {
                const std::vector<double>& values = kz.lines[k]->points;
                WritePoints(w, L"66", kz.code, kz.lines[k]->station, values, values.size());
            }
        }
    };
}

int WriteDA54(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              CString* error)
{
    // The emitter needs a reference, so a null context takes its own path, and error is left
    // untouched there.
    if (!context)
        return WriteNoContext(path, mode);
    return WriteVolumeRecords(path, mode, L"DA54", DA54Records(*context), error);
}

int WriteDA66(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              CString* error)
{
    if (!context)
        return WriteNoContext(path, mode);
    return WriteVolumeRecords(path, mode, L"DA66", DA66Records(*context), error);
}

int ReadDA54(VolumeLines& lines, VolumeContext& context)
{
    const int count = GroupReader(lines, context, false).Read();
    // Follows the read because refusals are gathered in lines along the way. The count is returned
    // even if there was one.
    NoteRefusal(lines, context);
    return count;
}

int ReadDA66(VolumeLines& lines, VolumeContext& context)
{
    const int count = GroupReader(lines, context, true).Read();
    NoteRefusal(lines, context);
    return count;
}

int ReadDA54(const wchar_t* path, VolumeContext& context)
{
    // A file that did not open makes Read return 0 and add nothing.
    FileLines lines(path);
    return ReadDA54(lines, context);
}

int ReadDA66(const wchar_t* path, VolumeContext& context)
{
    FileLines lines(path);
    return ReadDA66(lines, context);
}

int FindPositionIndex(const CString& name, const VolumeContext& context)
{
    // Compares case-sensitively, and the array must not hold null entries.
    for (INT_PTR i = 0; i < context.positions.GetSize(); ++i)
        if (context.positions[i]->name == name)
            return static_cast<int>(i);
    return -1;
}

int FindCodeIndex(const CString& code, const VolumeContext& context)
{
    for (INT_PTR i = 0; i < context.lines.GetSize(); ++i)
        if (context.lines[i]->code == code)
            return static_cast<int>(i);
    return -1;
}
