#include "isy_type.h"

#include "block_from_drawing.h"

#include "drawing_helpers.h"
#include "model_space.h"
#include "reb/record_writer.h"
#include "reb/replacing_file.h"
#include "result_buffers.h"
#include "xdata_xrecord.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbdatabase.h"
#include "acad/dbblockref.h"
#include "acad/dbopen.h"
#include "acad/dbsolid.h"
#include "acad/dbsymtb.h"
#include "acad/resbuf.h"
#include "win/paths.h"
#include "win/text_file.h"
#include "win/text_lines.h"
#include "win/stdio.h"
#include "win/ui/dialog.h"
#include "win/files.h"

namespace isybau {

namespace {

// The longest line read; ISYBAU lines are 80 columns.
constexpr size_t kLongestLine = 1021;
constexpr const wchar_t* kHeaderApp = L"AB";

// The log is a text file with CR LF line ends.
void PutLogText(const wchar_t* text, FILE* file)
{
    CString lines(text);
    lines.Replace(L"\r\n", L"\n");
    lines.Replace(L"\n", L"\r\n");
    vantor::win::fputws(lines, file);
}

}  // namespace

void ErrorBox(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

CString LineMsg(int number)
{
    const CString text = GetMsg(number);
    return !text.IsEmpty() && text[0] == L'\n' ? text : L"\n" + text;
}

bool PutNumber(IsyBlock& record, int line, int first, int last, const wchar_t* format, double value,
               CString& unfit)
{
    if (record.SetFieldFormat(line, first, last, format, value) > 0)
        return true;
    if (unfit.IsEmpty())
        unfit = FormatMsg(1260, L"%.3f %d %d %d", value, line + 1, first + 1, last + 1);
    return false;
}

bool SameWritten(const wchar_t* format, double a, double b)
{
    return reb::FormattedNumber(format, a) == reb::FormattedNumber(format, b);
}

bool PutChangedNumber(IsyBlock& record, int line, int first, int last, const wchar_t* format, double value,
                      CString& unfit, bool filed)
{
    CString field;
    if (filed) {
        record.GetField(line, first, last, field);
        if (IsPlainNumber(field) && SameWritten(format, value, LeadingDouble(field)))
            return true;
    }
    return PutNumber(record, line, first, last, format, value, unfit);
}

void PutChangedText(IsyBlock& record, int line, int first, int last, const CString& text, bool filed)
{
    CString field, written = text.Left(last - first + 1);
    if (filed) {
        record.GetField(line, first, last, field);
        if (field.Trim(L' ') == written.Trim(L' '))
            return;
    }
    record.SetField(line, first, last, text);
}

int RecordMaterial(CString code, CString& note)
{
    note.Empty();
    const int index = MaterialIndex(code);
    if (index >= 0)
        return index;
    // A blank field names no material; it takes the default unsaid.
    if (!code.Trim(L' ').IsEmpty())
        note = FormatMsg(1207, L"%s %s", code.GetString(), kMaterialCodes[kDefaultMaterial]);
    return kDefaultMaterial;
}

CString ExportMaterial(IAeccPipe* pipe, const CString& stored, int profileKind, PipeCatalog& catalog,
                       bool filed)
{
    CComBSTR text;
    CString material;
    if (pipe && SUCCEEDED(pipe->get_Material(&text)) && text.m_str)
        material = text.m_str;
    material.MakeUpper();
    if (MaterialIndex(material) < 0) {
        CString id;
        PartIdOf(id, pipe);
        material = MaterialCodeForFamily(id);
    }
    CString code = stored;
    // A new record has no code of its own; a blank one of a file is kept
    // like an unknown one: the default's family stood in for it.
    if (code.Trim(L' ').IsEmpty() && !filed)
        return material;
    // The file's code stands while the pipe has the material the import's
    // family choice gave for it: one the tables lack (taken as the default)
    // or one of the tables without a family of its own (GFK drawn as PEHD).
    const int index = MaterialIndex(code);
    catalog.PipeFamilySlot(profileKind, index >= 0 ? index : kDefaultMaterial);
    const int taken = catalog.slotMaterial;
    return taken >= 0 && taken < kMaterialCount && material == kMaterialCodes[taken] ? code : material;
}

void IsyType::NoSessionBox()
{
    // The rejected-line text asks for a line number; without a session there
    // is none to give, so this case has a text of its own.
    ErrorBox(GetMsg(1509));
}

IsyType::IsyType(int formatType)
    : formatType(formatType),
      header(kFormatTypeNames[formatType >= 0 && formatType < kFormatTypeCount ? formatType : 0], -1)
{
    const wchar_t* name = kFormatTypeNames[formatType >= 0 && formatType < kFormatTypeCount ? formatType : 0];
    fileFilter.Format(L"ISYBAU Format Typ %s (*.%s)|*.%s||", name, name, name);
}

IsyType::~IsyType() = default;

int IsyType::CountPipes()
{
    long count = 0;
    if (!session.network || !session.pipes || FAILED(session.pipes->get_Count(&count)))
        return 0;
    return static_cast<int>(count);
}

int IsyType::CountStructures()
{
    long count = 0;
    if (!session.network || !session.structures || FAILED(session.structures->get_Count(&count)))
        return 0;
    return static_cast<int>(count);
}

int IsyType::ImportPipe(int) { return 1; }
int IsyType::ImportStructure(int) { return 1; }
int IsyType::ExportPipe(int) { return 1; }
int IsyType::ExportStructure(int) { return 1; }

bool IsyType::ReadText(const wchar_t* path, std::wstring& text)
{
    std::string bytes;
    const CString name(path ? path : L"");
    // A line too long or a zero byte stops the reading at its line, before
    // the bytes are widened: an endless line costs no more than its start.
    // The limit in bytes leaves room for a line of UTF-8 characters; the
    // characters are counted once the text is known.
    vantor::win::LineFault fault;
    errno = 0;
    const bool read = path && *path &&
                      vantor::win::ReadTextLines(vantor::win::NativePath(path).c_str(), bytes, 4 * kLongestLine, fault);
    if (!read) {
        const int error = path && *path && errno ? errno : ENOENT;
        WriteLog(FormatMsg(1517, L"%s %s", name.GetString(), CString(vantor::win::OpenErrorText(error).c_str()).GetString()));
        return false;
    }
    // A NUL never stands in a text file: the file is binary or UTF-16.
    const auto clamped = [](size_t value) { return static_cast<int>(std::min<size_t>(value, INT_MAX)); };
    if (fault.kind == vantor::win::LineFault::kZeroByte) {
        WriteLog(FormatMsg(1518, L"%s %d %d", name.GetString(), clamped(fault.line), clamped(fault.offset)));
        return false;
    }
    if (fault.kind == vantor::win::LineFault::kTooLong) {
        WriteLog(FormatMsg(1519, L"%s %d %d", name.GetString(), clamped(fault.line), static_cast<int>(kLongestLine)));
        return false;
    }
    // Read by characters: an editor that saved the file as UTF-8 shifts every
    // column after an umlaut when its bytes are taken one by one.
    text = vantor::win::TextFileToWide(bytes, &readAsUtf8);
    const size_t end = text.find(L'\x1A');
    if (end != std::wstring::npos)
        text.resize(end);
    if (readAsUtf8)
        WriteLog(GetMsg(1515));
    return true;
}

int IsyType::ReadFile(const wchar_t* path)
{
    for (IsyBlockArray* array : arrays)
        if (array)
            array->RemoveAll();
    readAsUtf8 = false;
    untakenLines_.clear();
    std::wstring text;
    if (!ReadText(path, text))
        return 0;
    int lines = 0;
    size_t at = 0;
    while (at < text.size()) {
        // CR LF, LF and CR all end a line. A line is looked at no further
        // than the longest one taken, so a file of one endless line costs
        // no more than its bytes.
        const size_t window = std::min(text.size(), at + kLongestLine + 1);
        size_t stop = at;
        while (stop < window && text[stop] != L'\r' && text[stop] != L'\n')
            ++stop;
        ++lines;
        if (stop - at > kLongestLine) {
            WriteLog(FormatMsg(1519, L"%s %d %d", path, lines, static_cast<int>(kLongestLine)));
            for (IsyBlockArray* array : arrays)
                if (array)
                    array->RemoveAll();
            return 0;
        }
        const size_t next =
            stop + (stop + 1 < text.size() && text[stop] == L'\r' && text[stop + 1] == L'\n' ? 2 : 1);
        const CString line(text.data() + at, static_cast<int>(stop - at));
        // A line shorter than its fields (trailing blanks stripped, or the
        // last line without its end) is whole unless it stops inside a
        // number, which is judged once its record is known.
        at = next;
        int result = 0;
        for (IsyBlockArray* array : arrays) {
            if (!array)
                continue;
            result = array->AddLine(line, lines);
            if (result != 0)
                break;
        }
        if (result == 0)
            NoteUntakenLine(line, lines);
        if (result < 0) {
            ErrorBox(FormatMsg(1510, L"Line %d was rejected.", lines));
            return 0;
        }
    }
    if (RecordCount() == 0) {
        WriteLog(FormatMsg(1520, L"%s %s", path, kFormatTypeNames[formatType >= 0 && formatType < kFormatTypeCount ? formatType : 0]));
        return 0;
    }
    return lines;
}

void IsyType::NoteUntakenLine(const CString& line, int number)
{
    // A blank line holds nothing that could be left out.
    if (CString(line).Trim(L" \t").IsEmpty())
        return;
    const wchar_t* typeName = kFormatTypeNames[formatType >= 0 && formatType < kFormatTypeCount ? formatType : 0];
    bool ownType = false;
    for (const IsyBlockArray* array : arrays)
        ownType = ownType || (array && array != &header && array->SameType(line));
    if (ownType)
        untakenLines_.emplace_back(number, FormatMsg(1531, L"%d %s", number, line.Mid(3, 1).GetString()));
    else
        untakenLines_.emplace_back(number, FormatMsg(1532, L"%d %s %s", number, line.Left(2).GetString(), typeName));
}

INT_PTR IsyType::RecordCount() const
{
    INT_PTR records = 0;
    for (const IsyBlockArray* array : arrays)
        if (array && array != &header)
            records += array->GetSize();
    return records;
}

int IsyType::WriteFile(const wchar_t* path)
{
    // Written beside the target and put in its place only when complete: a
    // full disk leaves the older file, never a cut one.
    reb::ReplacingFile file;
    if (!path || !file.Open(path, false)) {
        const CString text = FormatMsg(2502, L"%s cannot be written.", path ? path : L"") + L"\n" +
                             (path ? file.Reason().c_str() : L"no file name");
        ErrorBox(text);
        return 0;
    }
    int lines = 0;
    bool written = true;
    for (IsyBlockArray* array : arrays) {
        if (!array)
            continue;
        for (INT_PTR r = 0; r < array->GetSize() && written; ++r) {
            const IsyBlock* block = array->GetAt(r);
            for (INT_PTR k = 0; k < block->GetSize() && written; ++k) {
                written = vantor::win::fputws(block->GetAt(k), file.Stream()) >= 0 &&
                          vantor::win::fputws(L"\r\n", file.Stream()) >= 0;
                ++lines;
            }
        }
    }
    // A failed line leaves the stream's error set: Commit refuses and keeps the reason.
    if (!file.Commit() || !written) {
        const CString text = FormatMsg(2503, L"%s %s", path, file.Reason().c_str());
        acutPrintf(L"\n%s", text.GetString());
        ErrorBox(text);
        return 0;
    }
    return lines;
}

int IsyType::WriteExport(const wchar_t* path, int exported)
{
    if (exported < 1) {
        CloseLog(true);
        acutPrintf(L"%s", FormatMsg(2023, L"\n%s", path ? path : L"").GetString());
        return 0;
    }
    const int lines = WriteFile(path);
    CloseLog(lines < 1, false);
    if (lines < 1)
        return 0;
    acutPrintf(L"%s", LineMsg(exportIncomplete ? 2021 : logFailed_ ? 2022 : 2020).GetString());
    return lines;
}

int IsyType::DropBrokenRecords()
{
    // Said in file order once all are known, whatever array or rule found them.
    std::vector<std::pair<int, CString>> dropped = untakenLines_;
    brokenRecords = static_cast<int>(untakenLines_.size());
    // A key a second record repeats (shorter than its field, so the reader
    // took it) would be matched to the first one's object and skipped.
    for (IsyBlockArray* array : arrays) {
        if (!array || array->keyLength <= 0)
            continue;
        std::unordered_map<std::wstring, int> firstLine;
        for (INT_PTR r = 0; r < array->GetSize();) {
            const IsyBlock* record = array->GetAt(r);
            const CString key = record->TrimmedKey();
            const auto [seen, fresh] = firstLine.emplace(std::wstring(key.GetString()), record->SourceLine(0));
            if (key.IsEmpty() || fresh) {
                ++r;
                continue;
            }
            dropped.emplace_back(record->SourceLine(0),
                                 FormatMsg(1516, L"%d %s %d", record->SourceLine(0), key.GetString(), seen->second));
            delete record;
            array->RemoveAt(r);
            ++brokenRecords;
        }
        array->KeysChanged();
    }
    // A line that stops inside a number lacks the number's last digits,
    // which would read as another number, whichever line of the file it is.
    for (IsyBlockArray* array : arrays) {
        if (!array || array == &header)
            continue;
        for (INT_PTR r = array->GetSize() - 1; r >= 0; --r) {
            const IsyBlock* record = array->GetAt(r);
            const FieldRule* cut = nullptr;
            int k = 0;
            for (; k < record->GetSize() && !cut; ++k)
                cut = array->CutNumber(*record, k);
            if (!cut)
                continue;
            const int line = record->SourceLine(k - 1);
            dropped.emplace_back(line, FormatMsg(1530, L"%d %d %d", line, cut->first + 1, cut->last + 1));
            delete record;
            array->RemoveAt(r);
            ++brokenRecords;
        }
        array->KeysChanged();
    }
    for (IsyBlockArray* array : arrays) {
        if (!array || array->rules.empty())
            continue;
        for (INT_PTR r = array->GetSize() - 1; r >= 0; --r) {
            const IsyBlock* record = array->GetAt(r);
            for (const FieldRule& rule : array->rules) {
                CString field;
                record->GetField(rule.line, rule.first, rule.last, field);
                const bool blank = field.Trim(L' ').IsEmpty();
                const bool number = !blank && rule.number && IsPlainNumber(field);
                CString written;
                if (number && rule.format)
                    written = reb::FormattedNumber(rule.format, LeadingDouble(field));
                const bool fits = written.GetLength() <= rule.last - rule.first + 1;
                if (blank ? !rule.required : (!rule.number || number) && fits)
                    continue;
                // A line the record lacks is named by the record's first line.
                const int line = record->FileLine(rule.line);
                dropped.emplace_back(line, blank    ? FormatMsg(1514, L"%d %d %d", line, rule.first + 1, rule.last + 1)
                                           : !number ? FormatMsg(1513, L"%d %d %s", line, rule.first + 1,
                                                                 field.GetString())
                                                     : FormatMsg(1533, L"%d %d %s %d %d", line, rule.first + 1,
                                                                 field.GetString(), rule.first + 1, rule.last + 1));
                delete array->GetAt(r);
                array->RemoveAt(r);
                ++brokenRecords;
                break;
            }
        }
        array->KeysChanged();
    }
    std::stable_sort(dropped.begin(), dropped.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, text] : dropped)
        WriteLog(text);
    return brokenRecords;
}

int IsyType::DefaultHeader()
{
    header.RemoveAll();
    IsyBlock* block = header.GetAt(header.NewBlock(2));
    block->SetField(0, 2, 5, L"0196");
    block->SetField(1, 2, 3, L"  ");
    return 1;
}

int IsyType::ReadHeader()
{
    if (!session.network)
        return 0;
    LONG_PTR oldId = 0;
    if (FAILED(session.network->get_ObjectID(&oldId)))
        return 0;
    AcDbObjectId id;
    id.setFromOldId(oldId);
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk || !object)
        return 0;
    resbuf* chain = object->xData(kHeaderApp);
    object->close();
    CStringArray lines;
    for (resbuf* rb = chain ? chain->rbnext : nullptr; rb; rb = rb->rbnext)
        if (rb->restype == 1000 && rb->resval.rstring)
            lines.Add(CString(rb->resval.rstring));
    if (chain)
        acutRelRb(chain);
    // A network without a header (the laterals' in a group) leaves the one
    // read from another network of the same file.
    if (lines.GetSize() == 0)
        return 0;
    header.RemoveAll();
    header.GetAt(header.NewBlock(0))->Append(lines);
    return static_cast<int>(lines.GetSize());
}

int IsyType::SaveHeader()
{
    if (!session.network || header.GetSize() < 1)
        return 0;
    LONG_PTR oldId = 0;
    if (FAILED(session.network->get_ObjectID(&oldId)))
        return 0;
    AcDbObjectId id;
    id.setFromOldId(oldId);
    const IsyBlock* block = header.GetAt(0);
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk || !object)
        return 0;
    resbuf* chain = nullptr;
    for (INT_PTR k = block->GetSize() - 1; k >= 0; --k)
        chain = NewStringRb(block->GetAt(k), chain);
    SetEntityXData(object, kHeaderApp, chain, true);
    object->close();
    return static_cast<int>(block->GetSize());
}

FILE* IsyType::OpenLog(const wchar_t* exchangeFile)
{
    CloseLog();
    logFailed_ = false;
    // Without a file name the log would be a bare ".log" wherever the host
    // happens to run; the messages then go to the command line only.
    if (!exchangeFile || !*exchangeFile)
        return nullptr;
    logPath_ = CString(exchangeFile) + L".log";
    logWritesAtOpen_ = logWrites_;
    // The log's name is derived, not given: a link standing there (it may
    // have come with the exchange file) is replaced, never written through.
    log = logFile_.Open(logPath_, false, reb::AtALink::kReplaceLink) ? logFile_.Stream() : nullptr;
    if (!log)
        logFailure_ = logFile_.Reason().c_str();
    if (log && (!catalog.pipeCatalogPath.IsEmpty() || !catalog.structureCatalogPath.IsEmpty())) {
        CString text;
        text.Format(L"%s\n%s\n%s", GetMsg(1101).GetString(), catalog.pipeCatalogPath.GetString(),
                    catalog.structureCatalogPath.GetString());
        PutLogText(text, log);
    }
    return log;
}

void IsyType::WriteLog(const wchar_t* text)
{
    ++logWrites_;
    acutPrintf(L"%s", text);
    if (log)
        PutLogText(text, log);
}

void IsyType::CloseLog(bool failed, bool fileWritten)
{
    // A run that failed leaves no log that holds nothing of it, and an
    // export's log goes with a file that was never written.
    const bool keep = !failed || (fileWritten && logWrites_ != logWritesAtOpen_);
    if (log && !keep)
        logFile_.Discard();
    else if (log && !logFile_.Commit())
        logFailure_ = logFile_.Reason().c_str();
    log = nullptr;
    if (logFailure_.IsEmpty())
        return;
    if (!keep) {
        logFailure_.Empty();
        return;
    }
    logFailed_ = true;
    CString text = FormatMsg(1102, L"%s %s", logPath_.GetString(), logFailure_.GetString());
    // An older log stays whole; it must not pass for this run's.
    const DWORD older = GetFileAttributes(logPath_);
    if (older != INVALID_FILE_ATTRIBUTES && !(older & FILE_ATTRIBUTE_DIRECTORY))
        text += FormatMsg(1103, L"%s", logPath_.GetString());
    acutPrintf(L"%s", text.GetString());
    logFailure_.Empty();
}

int IsyType::RecordLoop(int label, int count, int (IsyType::*one)(int), int* created)
{
    CString text = GetMsg(label);
    // The count never runs into a label the message file lacks.
    if (!text.IsEmpty() && text[text.GetLength() - 1] != L' ')
        text += L' ';
    acutPrintf(L"\n%s", text.GetString());
    acedSetStatusBarProgressMeter(text, 0, count);
    int counted = 0, made = 0;
    const int writes = logWrites_;
    for (int i = 0; i < count; ++i) {
        const int result = (this->*one)(i);
        if (result > 0)
            ++counted;
        if (result == 1)
            ++made;
        acedSetStatusBarProgressMeterPos(i);
    }
    acedRestoreStatusBar();
    // After the records' messages the count gets its label again.
    if (logWrites_ != writes)
        acutPrintf(L"\n%s", text.GetString());
    acutPrintf(L"%d/%d", created ? made : counted, count);
    if (created)
        *created += made;
    return counted;
}

void IsyType::EndImport()
{
    const bool lost = brokenRecords > 0 || importIncomplete;
    acutPrintf(L"%s", LineMsg(lost ? 1021 : importNotes_ > 0 ? 1024 : 1020).GetString());
}

int IsyType::Import()
{
    IsyBlockArray* structures = arrays.size() > 0 ? arrays[0] : nullptr;
    IsyBlockArray* pipes = arrays.size() > 1 ? arrays[1] : nullptr;
    if (!structures && !pipes)
        return 0;
    if (!session.IsReady()) {
        NoSessionBox();
        return 0;
    }
    importNotes_ = 0;
    ClearFamilies(catalog);
    FindFamiliesInPartsLists(catalog, session.partsLists);
    styles.CollectStyles(session.pipeStyles, session.structureStyles);
    if (!pipeStyleName.IsEmpty())
        session.SelectPipeStyle(pipeStyleName);
    if (!structureStyleName.IsEmpty())
        session.SelectStructureStyle(structureStyleName);
    if (!networkName.IsEmpty() && !session.SelectNetwork(networkName) && !session.CreateNetwork(networkName)) {
        ErrorBox(FormatMsg(1512, L"%s", networkName.GetString()));
        return 0;
    }
    SaveHeader();
    for (const CString* layer : {&layer1, &layer2, &layer3})
        if (!layer->IsEmpty())
            LayerExists(*layer, true);
    int pipeCount = 0, structureCount = 0;
    if (pipes)
        pipeCount = RecordLoop(CountLabel(1, false), static_cast<int>(pipes->GetSize()), &IsyType::ImportPipe);
    if (structures)
        structureCount =
            RecordLoop(CountLabel(0, false), static_cast<int>(structures->GetSize()), &IsyType::ImportStructure);
    importIncomplete = (pipes && pipeCount < pipes->GetSize()) || (structures && structureCount < structures->GetSize());
    EndImport();
    return pipeCount + structureCount;
}

int IsyType::Export()
{
    if (!session.IsReady()) {
        NoSessionBox();
        return 0;
    }
    if (!session.SelectNetwork(networkName)) {
        ErrorBox(FormatMsg(2501, L"%s", networkName.GetString()));
        return 0;
    }
    if (ReadHeader() == 0 && header.GetSize() == 0)
        DefaultHeader();
    ClearFamilies(catalog);
    FindFamiliesInPartsLists(catalog, session.partsLists);
    const int n = CountStructures();
    int structureCount = n;
    if (n >= 1 && arrays.size() > 0 && arrays[0])
        structureCount = RecordLoop(CountLabel(0, true), n, &IsyType::ExportStructure);
    const int m = CountPipes();
    int pipeCount = m;
    if (m >= 1 && arrays.size() > 1 && arrays[1])
        pipeCount = RecordLoop(CountLabel(1, true), m, &IsyType::ExportPipe);
    // The export's end is told once the file is written (WriteExport).
    if (structureCount != n || pipeCount != m)
        exportIncomplete = true;
    return structureCount + pipeCount;
}

double IsyType::ModelTextHeight()
{
    return session.DrawingScale() * textHeight / 1000.0;
}

int IsyType::DrawCornerMarker(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c)
{
    const double size = ModelTextHeight();
    const auto unit = [](double dx, double dy) {
        double length = std::hypot(dx, dy);
        if (length == 0.0)
            length = 1.0;
        return AcGePoint3d(dx / length, dy / length, 0.0);
    };
    const AcGePoint3d u = unit(b.x - a.x, b.y - a.y), v = unit(c.x - b.x, c.y - b.y);
    AcDbSolid* solid = new AcDbSolid(b, AcGePoint3d(b.x - u.x * size, b.y - u.y * size, b.z),
                                     AcGePoint3d(b.x + v.x * size, b.y + v.y * size, b.z));
    if (!layer3.IsEmpty())
        solid->setLayer(layer3);
    AcDbObjectId id;
    if (AppendToModelSpace(id, solid, true).isNull())
        delete solid;
    return 1;
}

int IsyType::HasPartsList()
{
    return session.SelectPartsList(kPartsListName) ? 1 : 0;
}

void IsyType::InsertTemplate()
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    ACHAR path[1024] = {};
    if (!db || acedFindFile(kTemplateName, path, sizeof path / sizeof path[0]) != RTNORM)
        return;
    AcDbDatabase side(false, true);
    if (!ReadSupportDrawing(path, side))
        return;
    AcDbObjectId block;
    if (db->insert(block, kTemplateName, &side, true) != Acad::eOk)
        return;
    AcDbBlockReference* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
    AcDbObjectId id;
    if (AppendToModelSpace(id, reference, true).isNull())
        delete reference;
}

int IsyType::RunIsybauImport(const wchar_t* path)
{
    LoadFamilies(catalog, session.partsLists);
    // A log beside a name that is no file would stand for a file never read.
    const DWORD attributes = path ? GetFileAttributes(path) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ReadFile(path);
    OpenLog(path);
    if (!HasPartsList())
        WriteLog(FormatMsg(1023, L"%s", kTemplateName));
    int result = 0;
    const bool read = ReadFile(path) >= 1;
    if (read) {
        DropBrokenRecords();
        result = Import();
    }
    CloseLog(!read);
    return result;
}

}  // namespace isybau
