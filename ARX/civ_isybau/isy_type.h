#pragma once
// One ISYBAU file type: its record arrays, the file reader and writer, the
// header record kept on the network, the log, and the import and export
// loops that the concrete types (K, LK, H) fill in per object.

#include "isy_block.h"
#include "pipe_catalog.h"
#include "pipe_network_session.h"

#include "checked_format.h"
#include "isybau_messages.h"
#include "reb/replacing_file.h"

#include "acad/gepnt3d.h"
#include "win/mfc.h"

#include <cstdio>
#include <string>
#include <vector>

namespace isybau {

// The message's text when it asks for the same arguments as reference, else
// reference, formatted.
template <class... Args>
CString FormatMsg(int number, const wchar_t* reference, const Args&... args)
{
    const CString format = GetMsg(number);
    CString text;
    text.Format(CheckedFormat(format, reference), args...);
    return text;
}

// Writes a number into its field; one that is not finite or does not fit is
// not written, and the first such value is described in unfit.
bool PutNumber(IsyBlock& record, int line, int first, int last, const wchar_t* format, double value,
               CString& unfit);

// Both values are written as the same text in that format.
bool SameWritten(const wchar_t* format, double a, double b);

// The same for a field of a line the export writes over (filed: a stored
// record's line, not one the export made): a field that reads, as the
// import reads it, to the value as written in that format keeps its text,
// so a file with other decimals or blanks comes back as it was. A blank
// field reads as no value.
bool PutChangedNumber(IsyBlock& record, int line, int first, int last, const wchar_t* format, double value,
                      CString& unfit, bool filed);
// A name or code into its field, which keeps its text where it holds the
// same between blanks (filed lines only).
void PutChangedText(IsyBlock& record, int line, int first, int last, const CString& text, bool filed);

// The material index of a record's code: a code the table does not hold is
// read as the default material, and a code that was there is named in note.
int RecordMaterial(CString code, CString& note);
// The material code an export writes for a pipe: its own, else its
// family's. The file's code (stored) goes back as it stood while the pipe
// still has the material the import drew for it: also a code the tables lack
// or one whose family the catalog lacks, and a field the file left blank
// (filed: stored is a file's field, not a new record's).
CString ExportMaterial(IAeccPipe* pipe, const CString& stored, int profileKind, PipeCatalog& catalog,
                       bool filed);

// The longest pipe the length columns of a K record ("%7.2f") and of an LK
// record ("%5.2f") hold.
inline constexpr double kLongestPipe = 9999.99;
inline constexpr double kLongestLateral = 99.99;

// A plan length the export writes as a length: not 0.00, and within its columns.
inline bool FitsPipeLength(double length, double longest)
{
    return length >= 0.005 && length < longest + 0.005;
}

inline constexpr const wchar_t* kPartsListName = L"_ISYBAU Komponentenliste";
inline constexpr const wchar_t* kTemplateName = L"_civ_isybau.dwt";

class IsyType {
public:
    explicit IsyType(int formatType);
    virtual ~IsyType();
    IsyType(const IsyType&) = delete;
    IsyType& operator=(const IsyType&) = delete;

    virtual int Import();
    virtual int Export();
    virtual int CountPipes();
    virtual int CountStructures();
    virtual int ImportPipe(int index);
    virtual int ImportStructure(int index);
    virtual int ExportPipe(int index);
    virtual int ExportStructure(int index);
    // Checks the records all exports collected as one file before it is
    // written; the number of records left out.
    virtual int FinishExport() { return 0; }

    // Lines read; 0 when the file cannot be read, is no text, holds a line
    // longer than any record or a rejected line, each said with its reason
    // (a rejected line in a box). Windows-1252, or UTF-8 when the file is
    // that (said in the log).
    int ReadFile(const wchar_t* path);
    // The records the last read gave this type (header lines not counted).
    INT_PTR RecordCount() const;
    // Lines written; 0 when nothing could be written.
    // Replaces the file only when every line was written; else the old file
    // stays, and a box and the command line name the file and the reason.
    int WriteFile(const wchar_t* path);
    // Ends an export of exported objects: writes the file when there are
    // any, else says that no file was written; says the export ended
    // without errors only once the file is there, nothing was left out and
    // the log was written.
    int WriteExport(const wchar_t* path, int exported);
    int DefaultHeader();
    int ReadHeader();
    int SaveHeader();

    // The log is written beside "<file>.log" and put in its place when closed.
    // A log that cannot be written (a read-only folder, a folder of that
    // name, a full disk) is reported with its path and reason when closed;
    // an older log there stays whole and is said not to be this run's.
    // A failed run keeps its log only when the log says something of it;
    // a failed export (fileWritten false) keeps none: its file is not there.
    FILE* OpenLog(const wchar_t* exchangeFile);
    void WriteLog(const wchar_t* text);
    void CloseLog(bool failed = false, bool fileWritten = true);
    // The log of the last run could not be written.
    bool LogFailed() const { return logFailed_; }

    // A filled triangle at b with its legs towards a and c, on the third layer.
    int DrawCornerMarker(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c);
    // The text height in drawing units: textHeight is a plotted height in
    // millimetres and the drawing scale the n of 1:n, so that labels keep
    // their plotted size whatever scale the drawing is set to.
    double ModelTextHeight();

    int HasPartsList();
    void InsertTemplate();
    // Loads the catalog, opens the log, reads the file and imports it.
    int RunIsybauImport(const wchar_t* path);

    int formatType;
    CString fileFilter;
    CString networkName;
    CString pipeStyleName;
    CString structureStyleName;
    CString layer1;
    CString layer2;
    CString layer3;
    double textHeight = 1.0;  // plotted millimetres
    double widthFactor = 0.75;
    IsyBlockArray header;
    // This type's arrays in file order; entries may be null, none owned.
    std::vector<IsyBlockArray*> arrays;
    CivilSession session;
    PipeCatalog catalog;
    StyleTable styles;
    FILE* log = nullptr;
    // Records the last read file held that the import leaves out because a
    // field it reads is broken; each is logged with its line and column.
    int brokenRecords = 0;
    // The last file read was UTF-8, not Windows-1252.
    bool readAsUtf8 = false;
    // An export loop of this object left something out.
    bool exportIncomplete = false;
    // An import loop left out a record it was given.
    bool importIncomplete = false;

    // Removes and logs the records whose fields break their array's rules.
    int DropBrokenRecords();

protected:
    // The loop of one kind of record: counts results above 0; with created,
    // prints and adds the results of 1 (made, not skipped) instead. The
    // count stands after its label on a line of its own.
    int RecordLoop(int label, int count, int (IsyType::*one)(int), int* created = nullptr);
    // The import's closing line: not all taken when a record was dropped or
    // left out; all taken, some other than their records say, when an
    // object was noted.
    void EndImport();
    // Shown when there is no civil session to import into or export from.
    static void NoSessionBox();

    // Objects of this import made with a substitute, a default or a value
    // other than their record's (each noted in the log): the import took
    // them all the same.
    int importNotes_ = 0;
    // The message number of the count of arrays[array] (0 or 1) on import
    // or export, naming the records as what they are: structures, pipes.
    virtual int CountLabel(int array, bool exporting) const
    {
        return exporting ? (array == 0 ? 2012 : 2011) : (array == 0 ? 1012 : 1011);
    }

private:
    // The file's text, or false with the reason said.
    bool ReadText(const wchar_t* path, std::wstring& text);
    // Keeps the reason a line of the file was taken by no record.
    void NoteUntakenLine(const CString& line, int number);

    reb::ReplacingFile logFile_;
    bool logFailed_ = false;
    // Lines of the last file no record took, with why (file line, text).
    std::vector<std::pair<int, CString>> untakenLines_;
    int logWrites_ = 0;
    int logWritesAtOpen_ = 0;
    CString logPath_;
    CString logFailure_;  // why the log of this run cannot be written
};

// Shown when a whole import or export stops.
void ErrorBox(const CString& text);
// Message number's text beginning a line of its own.
CString LineMsg(int number);

}  // namespace isybau
