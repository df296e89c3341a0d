/*
 * Converts the control values and positions of a volume context to fixed-column records and back.
 * The writing side returns emitters that hold the context by reference and produce lines only when
 * run with a RecordWriter, so the context must outlive them. The reading side takes lines from a
 * file or from a block in memory, fills the context, passes refusals on to it and returns the
 * number of records read. Column numbers in the readers count from 1 and include both ends; they
 * must stay in step with the widths the emitters write.
 */
#include "control_records.h"

#include <cmath>
#include <string>

#include "reb/record_number.h"
#include "section_polygons.h"

namespace {

constexpr double kEntryEqual = 0.000001;

void Blanks(reb::RecordWriter& w, int n)
{
    w.Literal(std::wstring(static_cast<size_t>(n), L' '));
}

// Only 0 to 9 fit. Both 10 and -1 need two characters and are refused, and then no digit is
// written.
void WriteKwrw(reb::RecordWriter& w, int kwrw)
{
    const std::wstring text = std::to_wstring(kwrw);
    if (text.size() != 1) {
        CString reason;
        reason.Format(L"%d does not fit its one column", kwrw);
        w.Refuse(L"KWRW", reason);
        return;
    }
    w.Literal(text);
}

// Blanks are trimmed first, so a code stored as "5 " or " 5" lands in the same column.
void WriteCode(reb::RecordWriter& w, const CString& code, const wchar_t* fieldName)
{
    CString trimmed = code;
    trimmed.Trim(L' ');
    w.Token(std::wstring_view(trimmed.GetString(), trimmed.GetLength()), 2, reb::Align::Left,
            fieldName, true);
}

// The negated comparison makes a value that is not a number differ from everything, itself
// included, so such stations are never merged into one record.
bool SameEntries(const tProf& a, const tProf& b)
{
    for (int e = 0; e < 4; ++e) {
        if (a.entries[e].name1 != b.entries[e].name1 || a.entries[e].name2 != b.entries[e].name2 ||
            !(std::fabs(a.entries[e].value - b.entries[e].value) < kEntryEqual))
            return false;
    }
    return true;
}

// The name fills columns 3 to 9, from-station 10 to 18, to-station 22 to 30 and the start value 31
// to 40. Four groups of ten columns follow from 41: two codes of two columns each and a value of
// six, which ends the record at column 80.
void WriteDA68Record(reb::RecordWriter& w, const tPosition& p, double from, const tProf& t)
{
    static const wchar_t* const kCode1[] = {L"group 1 code 1", L"group 2 code 1",
                                             L"group 3 code 1", L"group 4 code 1"};
    static const wchar_t* const kCode2[] = {L"group 1 code 2", L"group 2 code 2",
                                             L"group 3 code 2", L"group 4 code 2"};
    static const wchar_t* const kValue[] = {L"group 1 value", L"group 2 value", L"group 3 value",
                                             L"group 4 value"};
    w.Literal(L"68");
    WriteRecordName(w, p.name, L"name");
    WriteMillimetres(w, from, 9, L"from-station", false);
    Blanks(w, 3);
    WriteMillimetres(w, t.station, 9, L"to-station", false);
    // The start value keeps its sign: a negative carry-in must read back negative.
    WriteMillimetres(w, p.startValue, 10, L"start value", false);
    for (int e = 0; e < 4; ++e) {
        WriteCode(w, t.entries[e].name1, kCode1[e]);
        WriteCode(w, t.entries[e].name2, kCode2[e]);
        WriteMillimetres(w, t.entries[e].value, 6, kValue[e], true);
    }
    w.EndLine();
}

// The second text of DA53: white space folded into single blanks, one blank
// after the last word.
CString FoldedText(std::wstring_view rest)
{
    // Every character up to the blank counts as white space, control characters too. "  a   b"
    // becomes "a b " and a text of blanks becomes empty.
    std::wstring text;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && rest[i] <= L' ')
            ++i;
        if (i == rest.size())
            break;
        while (i < rest.size() && rest[i] > L' ')
            text.push_back(rest[i++]);
        text.push_back(L' ');
    }
    return CString(text.c_str());
}

// One of the four code and value groups of a DA68 record, held until its stations are created.
struct Group {
    CString code1;
    CString code2;
    double value = 0.0;
};

// The parameter first is the group's first column. For the second group, 51, code 1 is in 51 to
// 52, code 2 in 53 to 54 and the value in 55 to 60. Without withCode2 the two columns of code 2
// are not looked at and code2 stays empty.
Group ReadGroup(VolumeLines& lines, std::wstring_view line, int first, bool withCode2)
{
    Group g;
    std::wstring_view word;
    RefuseCutShort(lines, line, first, first + 1);
    if (reb::ColumnWord(line, first, first + 1, word))
        g.code1 = CString(word.data(), static_cast<int>(word.size()));
    if (withCode2)
        RefuseCutShort(lines, line, first + 2, first + 3);
    if (withCode2 && reb::ColumnWord(line, first + 2, first + 3, word))
        g.code2 = CString(word.data(), static_cast<int>(word.size()));
    g.value = NumberFieldOrZero(lines, line, first + 4, first + 9);
    return g;
}

// The columns DA51 and DA67 share: type, blanks, KWX, KWY, KWZ.
void ControlHead(reb::RecordWriter& w, const wchar_t* type, const VolumeContext& c)
{
    w.Literal(type);
    Blanks(w, 7);
    WriteMillimetres(w, c.kwx, 9, L"KWX", true);
    WriteMillimetres(w, c.kwy, 10, L"KWY", true);
    WriteMillimetres(w, c.kwz, 7, L"KWZ", true);
}

void ReadControlHead(VolumeLines& lines, std::wstring_view line, VolumeContext& c)
{
    // The field starts at column 3, so it takes in the seven blanks ControlHead writes before KWX.
    c.kwx = NumberFieldOrZero(lines, line, 3, 18);
    c.kwy = NumberFieldOrZero(lines, line, 19, 28);
    c.kwz = NumberFieldOrZero(lines, line, 29, 35);
}

}  // namespace

// KWF follows in columns 36 to 43, KOAY in 44 to 50 and KWRW in 51. Only code 33 adds the
// thickness, in 52 to 59; for other codes the value passed to record is not used.
RecordEmitter DA51Records(const VolumeContext& c, int procedureCode)
{
    return [&c, procedureCode](reb::RecordWriter& w) {
        auto record = [&](double thickness) {
            ControlHead(w, L"51", c);
            WriteMillimetres(w, c.kwf, 8, L"KWF", true);
            WriteMillimetres(w, c.koay, 7, L"KOAY", true);
            WriteKwrw(w, c.kwrw);
            if (procedureCode == 33)
                WriteMillimetres(w, thickness, 8, L"thickness", true);
            w.EndLine();
        };
        // Layers of different thickness each keep their own: one record per
        // position, in the order of the positions.
        if (procedureCode == 33 && c.positions.GetSize() > 0) {
            for (INT_PTR i = 0; i < c.positions.GetSize(); ++i)
                record(c.positions[i]->thickness);
        } else {
            // Code 33 without positions still gets one record, with the context's own thickness.
            record(c.thickness);
        }
    };
}

// The single blanks fill columns 43 and 51, and seven more fill 59 to 65, so that KWF ends at
// column 73. ReadDA67 reads each of these blanks as part of a neighbouring field; a changed width
// here has to be matched there.
RecordEmitter DA67Records(const VolumeContext& c)
{
    return [&c](reb::RecordWriter& w) {
        ControlHead(w, L"67", c);
        WriteMillimetres(w, c.koay, 7, L"KOAY", true);
        Blanks(w, 1);
        WriteMillimetres(w, c.koaz, 7, L"KOAZ", true);
        Blanks(w, 1);
        WriteMillimetres(w, c.koel, 7, L"KOEL", true);
        Blanks(w, 7);
        WriteMillimetres(w, c.kwf, 8, L"KWF", true);
        w.EndLine();
    };
}

// One record per position, in their order. The text starts at column 21 after two blanks, which
// FoldedText drops again on reading; it also leaves a blank at the end, so "Cut 1" reads back as
// "Cut 1 ".
RecordEmitter DA53Records(const VolumeContext& c)
{
    return [&c](reb::RecordWriter& w) {
        for (INT_PTR i = 0; i < c.positions.GetSize(); ++i) {
            const tPosition& p = *c.positions[i];
            w.Literal(L"53");
            WriteRecordName(w, p.name, L"name");
            // Signed, so that a negative carry-in reads back negative.
            WriteMillimetres(w, p.startValue, 9, L"start value", false);
            // A line break would split the record, and its rest would be read as a line of its
            // own.
            if (p.text.FindOneOf(L"\r\n") >= 0)
                w.Refuse(L"description", L"the text holds a line break");
            Blanks(w, 2);
            w.Literal(p.text.GetString());
            w.EndLine();
        }
    };
}

// Neighbouring stations with equal entries share one record. Stations 0, 10, 20 and 30 with
// entries A, A, B, B give two: 0 to 10 with A, then 20 to 30 with B. Each record takes its entries
// from the last station of its run.
RecordEmitter DA68Records(const VolumeContext& c)
{
    return [&c](reb::RecordWriter& w) {
        for (INT_PTR i = 0; i < c.positions.GetSize(); ++i) {
            const tPosition& p = *c.positions[i];
            const INT_PTR n = p.stations.GetSize();
            if (n == 0)
                continue;  // nothing to carry, and no station to start from
            double from = p.stations[0]->station;
            for (INT_PTR k = 0; k + 1 < n; ++k) {
                if (SameEntries(*p.stations[k], *p.stations[k + 1]))
                    continue;
                WriteDA68Record(w, p, from, *p.stations[k]);
                from = p.stations[k + 1]->station;
            }
            // The last run has no following station to end it, so it is written here. With a
            // single station the loop does not run, and from and to are the same.
            WriteDA68Record(w, p, from, *p.stations[n - 1]);
        }
    };
}

// Without a context the call goes to WriteNoContext and error is left alone; the three writers
// below do the same. The emitter refers to the context only for the length of this call.
int WriteDA51(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              int procedureCode, CString* error)
{
    if (!context)
        return WriteNoContext(path, mode);
    return WriteVolumeRecords(path, mode, L"DA51", DA51Records(*context, procedureCode), error);
}

int WriteDA67(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              CString* error)
{
    if (!context)
        return WriteNoContext(path, mode);
    return WriteVolumeRecords(path, mode, L"DA67", DA67Records(*context), error);
}

int WriteDA53(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              CString* error)
{
    if (!context)
        return WriteNoContext(path, mode);
    return WriteVolumeRecords(path, mode, L"DA53", DA53Records(*context), error);
}

int WriteDA68(const wchar_t* path, const wchar_t* mode, const VolumeContext* context,
              CString* error)
{
    if (!context)
        return WriteNoContext(path, mode);
    return WriteVolumeRecords(path, mode, L"DA68", DA68Records(*context), error);
}

// A flag of 1 reads the thickness column; any other value sets the thickness to zero. Each record
// overwrites the control values, so the last one counts, while layerThicknesses keeps the
// thickness of every record in order.
int ReadDA51(VolumeLines& lines, VolumeContext& c, int flag)
{
    if (!lines.IsOpen())
        return 0;
    int count = 0;
    std::wstring_view line;
    while (NextRecordOfType(lines, 51, line)) {
        ReadControlHead(lines, line, c);
        c.kwf = NumberFieldOrZero(lines, line, 36, 43);
        c.koay = NumberFieldOrZero(lines, line, 44, 50);
        c.kwrw = IntegerFieldOrZero(lines, line, 51, 51);
        c.thickness = flag == 1 ? NumberFieldOrZero(lines, line, 52, 59) : 0.0;
        if (flag == 1)
            c.layerThicknesses.push_back(c.thickness);
        ++count;
    }
    if (count > 0 && flag == 1) {
        // DA54 carries no thickness: positions read before take theirs here.
        for (INT_PTR i = 0; i < c.positions.GetSize(); ++i)
            if (c.positions[i]->thickness == 0.0)
                c.positions[i]->thickness = LayerThickness(c, i);
    }
    NoteRefusal(lines, c);
    return count;
}

// Reads what DA67Records writes. Each record overwrites the values of the one before, so the last
// one counts.
int ReadDA67(VolumeLines& lines, VolumeContext& c)
{
    if (!lines.IsOpen())
        return 0;
    int count = 0;
    std::wstring_view line;
    while (NextRecordOfType(lines, 67, line)) {
        ReadControlHead(lines, line, c);
        c.koay = NumberFieldOrZero(lines, line, 36, 43);
        c.koaz = NumberFieldOrZero(lines, line, 44, 50);
        c.koel = NumberFieldOrZero(lines, line, 51, 58);
        c.kwf = NumberFieldOrZero(lines, line, 59, 73);
        ++count;
    }
    NoteRefusal(lines, c);
    return count;
}

// Positions must already be in the context. A record whose name matches none changes nothing but
// is still counted; when several positions share the name, all of them get its text and start
// value.
int ReadDA53(VolumeLines& lines, VolumeContext& c)
{
    if (!lines.IsOpen())
        return 0;
    int count = 0;
    CString name;
    std::wstring_view line;
    while (NextRecordOfType(lines, 53, line)) {
        RefuseCutShort(lines, line, 3, 9);
        ReadNameField(line, name);
        const double start = NumberFieldOrZero(lines, line, 10, 18);
        // Guards substr, which throws when its start lies beyond the end of the line. The text
        // begins at column 19.
        const CString text = line.size() > 18 ? FoldedText(line.substr(18)) : CString();
        for (INT_PTR i = 0; i < c.positions.GetSize(); ++i) {
            tPosition& p = *c.positions[i];
            if (p.name == name) {
                p.text = text;
                p.startValue = start;
            }
        }
        ++count;
    }
    NoteRefusal(lines, c);
    return count;
}

// Builds one position from each run of consecutive records with the same name. A name that comes
// back after another one opens a new position. The context's station list must be filled before
// the call, because it supplies the stations between the ends of a record.
int ReadDA68(VolumeLines& lines, VolumeContext& c)
{
    if (!lines.IsOpen())
        return 0;
    int count = 0;
    CString name;
    CString runName;
    double from = 0.0;
    double to = 0.0;
    double runStart = 0.0;
    // Allocated ahead for the first run. Each position passes to c.positions in close; if no
    // record is found it is deleted at the end.
    tPosition* p = new tPosition;
    // Captures by reference, so it acts on whichever position is current. The polygons are
    // computed here because only now are all stations of the run known.
    auto close = [&] {
        p->name = runName;
        p->startValue = runStart;
        ComputePositionPolygons(*p, c);
        c.positions.Add(p);
    };
    std::wstring_view line;
    while (NextRecordOfType(lines, 68, line)) {
        RefuseCutShort(lines, line, 3, 9);
        ReadNameField(line, name);
        if (count == 0)
            runName = name;
        ReadNumberField(lines, line, 10, 18, from);
        ReadNumberField(lines, line, 22, 30, to);
        const int modeA = IntegerFieldOrZero(lines, line, 19, 20);
        const int modeB = IntegerFieldOrZero(lines, line, 21, 21);
        double start = 0.0;
        const bool startRead = ReadNumberField(lines, line, 31, 40, start);
        Group groups[4];
        for (int g = 0; g < 4; ++g)
            groups[g] = ReadGroup(lines, line, 41 + 10 * g, g < 2);
        // The finished run is closed before runName and runStart change, since close still needs
        // the old values. The fields of the new record are already read but not yet stored.
        if (name != runName) {
            close();
            p = new tPosition;
            runName = name;
            runStart = 0.0;
        }
        // A record without a start value leaves the one read earlier in the run; of several, the
        // last one read counts.
        if (startRead)
            runStart = start;
        // Gives the station the entries and modes of the current record.
        auto add = [&](double station) {
            auto* t = new tProf;
            t->station = station;
            t->modeA = modeA;
            t->modeB = modeB;
            for (int g = 0; g < 4; ++g) {
                t->entries[g].name1 = groups[g].code1;
                t->entries[g].name2 = groups[g].code2;
                t->entries[g].value = groups[g].value;
            }
            p->stations.Add(t);
        };
        // With a station list of 0, 10, 20, 30 and 40, a record from 10 to 30 adds 10, 20 and 30.
        // The strict comparisons keep the ends from being added twice. Inner stations follow the
        // order of the list. Records 0 to 10 and 10 to 20 add station 10 twice, with the entries
        // of each. When to is not beyond from, only from is added.
        add(from);
        if (to > from) {
            for (double s : c.stationList)
                if (from < s && s < to)
                    add(s);
            add(to);
        }
        ++count;
    }
    // No change of name follows the last run, so it is closed here.
    if (count > 0)
        close();
    else
        delete p;
    NoteRefusal(lines, c);
    return count;
}

// The path forms run the same readers over a whole file. When it cannot be opened they return 0
// and leave the context as it was.
int ReadDA51(const wchar_t* path, VolumeContext& context, int flag)
{
    FileLines lines(path);
    return ReadDA51(lines, context, flag);
}

int ReadDA67(const wchar_t* path, VolumeContext& context)
{
    FileLines lines(path);
    return ReadDA67(lines, context);
}

// Call this after the positions have been read, or the texts and start values find nowhere to go.
int ReadDA53(const wchar_t* path, VolumeContext& context)
{
    FileLines lines(path);
    return ReadDA53(lines, context);
}

// Adds to the positions the context already holds and does not clear them.
int ReadDA68(const wchar_t* path, VolumeContext& context)
{
    FileLines lines(path);
    return ReadDA68(lines, context);
}
