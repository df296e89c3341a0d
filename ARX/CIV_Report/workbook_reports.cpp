// The three reports as workbooks, through the spreadsheet application's
// automation: the first sheet of a new workbook filled cell by cell, saved
// under the report path. The first failing call ends the writer: the
// application is quit and every object released; a workbook saved stays.

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "report_helpers.h"
#include "report_msg.h"
#include "report_text.h"
#include "report_writers.h"
#include "win/com.h"
#include "win/files.h"
#include "win/system.h"
#include "win/ui.h"

using namespace report;

namespace {

// What the application said, when it said anything.
struct AutomationFailed {
    std::wstring description;
};

// One counted late-bound object.
class Object {
public:
    Object() = default;
    // Takes over the caller's reference without counting it again; the destructor gives it back.
    explicit Object(IDispatch* taken) : p_(taken) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // The source is left null, so that the reference is released once, by the new owner.
    Object(Object&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Object& operator=(Object&& other) noexcept
    {
        // The former object goes to the other side and is released when that one is destroyed.
        std::swap(p_, other.p_);
        return *this;
    }
    ~Object()
    {
        if (p_ != nullptr)
            p_->Release();
    }
    IDispatch* get() const { return p_; }

    // Calls a member with up to two arguments in order (they are cleared);
    // throws on failure.
    VARIANT Call(const wchar_t* name, WORD flags, std::initializer_list<VARIANT> args) const
    {
        // Invoke expects the arguments last first, so they are copied and turned round. The copies
        // take over any string the arguments hold: they are cleared below, and the caller must not
        // clear its own.
        VARIANT reversed[2];
        UINT count = 0;
        for (const VARIANT& v : args)
            if (count < 2)
                reversed[count++] = v;
        std::reverse(reversed, reversed + count);
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        HRESULT hr = p_->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
        std::wstring said;
        VARIANT result;
        VariantInit(&result);
        if (SUCCEEDED(hr)) {
            DISPID put = DISPID_PROPERTYPUT;
            DISPPARAMS params{reversed, nullptr, count, 0};
            // Automation wants the new value of a property passed as a named argument with the id
            // DISPID_PROPERTYPUT.
            if (flags == DISPATCH_PROPERTYPUT) {
                params.rgdispidNamedArgs = &put;
                params.cNamedArgs = 1;
            }
            EXCEPINFO info{};
            hr = p_->Invoke(id, GUID_NULL, 0, flags, &params, &result, &info, nullptr);
            // The strings in the exception record belong to the caller of Invoke, so the
            // description is copied before all three are freed. Freeing a null string does
            // nothing.
            if (info.bstrDescription != nullptr)
                said = info.bstrDescription;
            SysFreeString(info.bstrDescription);
            SysFreeString(info.bstrSource);
            SysFreeString(info.bstrHelpFile);
        }
        // Reached also when the name lookup failed, so the arguments are freed on that path as
        // well.
        for (UINT k = 0; k < count; ++k)
            VariantClear(&reversed[k]);
        if (FAILED(hr)) {
            VariantClear(&result);
            // Memory running out is no answer of the application: said as such.
            if (hr == E_OUTOFMEMORY)
                throw std::bad_alloc();
            throw AutomationFailed{said};
        }
        // The result now belongs to the caller, who has to clear it or pass its object on.
        return result;
    }

    Object Get(const wchar_t* name, std::initializer_list<VARIANT> args = {}) const
    {
        // Both flags are given, so that the same method serves properties such as Sheets and
        // methods such as Add.
        VARIANT result = Call(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
        // An answer that is no object counts as a failure with an empty description, since the
        // application reported no error.
        if (result.vt != VT_DISPATCH || result.pdispVal == nullptr) {
            VariantClear(&result);
            throw AutomationFailed();
        }
        // The reference in the result moves into the Object, which is why the result is not
        // cleared here.
        return Object(result.pdispVal);
    }

    void Put(const wchar_t* name, VARIANT value) const
    {
        // Call clears the value, so a string made by Text for this argument needs no further care.
        VARIANT result = Call(name, DISPATCH_PROPERTYPUT, {value});
        VariantClear(&result);
    }

private:
    IDispatch* p_ = nullptr;
};

// The string is allocated here and freed by whoever clears the VARIANT, which in this file is
// Call.
VARIANT Text(const std::wstring& text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return v;
}

VARIANT Omitted()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    // An error value with this code is how automation marks an optional argument that was left
    // out.
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// Three decimals in the notation of the user's locale, as the sheet's local
// number format reads it.
std::wstring LocalThreeDecimals()
{
    wchar_t separator[8] = {};
    // When the separator cannot be read or is empty, the point is used. A comma as separator gives
    // the format 0,000.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 0 || separator[0] == L'\0')
        return L"0.000";
    return std::wstring(L"0") + separator + L"000";
}

// Addresses cells by column letter and row number, both as the sheet shows them, with rows counted
// from 1. The number format is built once with the sheet and reused for each cell.
class Sheet {
public:
    explicit Sheet(Object sheet) : sheet_(std::move(sheet)), numberFormat_(LocalThreeDecimals()) {}

    void SetText(wchar_t column, int row, const std::wstring& text) const
    {
        Cell(column, row).Put(L"Value", Text(text));
    }

    // A number cell: the value rounded as "%.3f" shows it, with three decimals.
    void SetNumber(wchar_t column, int row, double value) const
    {
        const Object cell = Cell(column, row);
        // The format goes in before the value, so the cell already has it when the number arrives.
        cell.Put(L"NumberFormatLocal", Text(numberFormat_));
        cell.Put(L"Value", Number(value));
    }

    // The three-decimal format for a block of number cells at once, before
    // their values (SetFormattedNumber) are set.
    void FormatNumbers(wchar_t firstColumn, int firstRow, wchar_t lastColumn, int lastRow) const
    {
        wchar_t first[16];
        wchar_t last[16];
        std::swprintf(first, 16, L"%lc%d", static_cast<wint_t>(firstColumn), firstRow);
        std::swprintf(last, 16, L"%lc%d", static_cast<wint_t>(lastColumn), lastRow);
        // One call formats the whole block, where SetNumber spends an extra call on every cell.
        sheet_.Get(L"Range", {Text(first), Text(last)}).Put(L"NumberFormatLocal", Text(numberFormat_));
    }

    void SetFormattedNumber(wchar_t column, int row, double value) const
    {
        // Leaves the format alone, so FormatNumbers must have covered this cell before.
        Cell(column, row).Put(L"Value", Number(value));
    }

    // A text in a number-formatted cell.
    void SetFormattedText(wchar_t column, int row, const std::wstring& text) const
    {
        const Object cell = Cell(column, row);
        cell.Put(L"NumberFormatLocal", Text(numberFormat_));
        cell.Put(L"Value", Text(text));
    }

    const Object& object() const { return sheet_; }

private:
    static VARIANT Number(double value)
    {
        VARIANT number;
        VariantInit(&number);
        number.vt = VT_R8;
        // Rounds by way of the text, so the cell holds the rounded value itself and not just a
        // rounded display: 12.34567 is stored as 12.346.
        number.dblVal = std::strtod(Narrow(value).c_str(), nullptr);
        return number;
    }

    static std::string Narrow(double value)
    {
        const std::wstring text = Fixed(value, 3);
        return std::string(text.begin(), text.end());
    }

    Object Cell(wchar_t column, int row) const
    {
        // One column letter, a row number of at most 11 characters and the closing zero fit into
        // 16. Columns beyond Z cannot be named this way.
        wchar_t reference[16];
        std::swprintf(reference, 16, L"%lc%d", static_cast<wint_t>(column), row);
        // The range is given by two corners; the same cell twice makes it a single cell.
        return sheet_.Get(L"Range", {Text(reference), Text(reference)});
    }

    Object sheet_;
    std::wstring numberFormat_;
};

// Fills rows 1 to 7 of column A. The writers begin at row 10, which leaves two empty rows after
// the header.
void WriteHeader(const Sheet& sheet, int title, const CString& path)
{
    const ReportTime time = ReadReportTime();
    sheet.SetText(L'A', 1, std::wstring(55, L'*'));
    sheet.SetText(L'A', 2, L"* " + Msg(title));
    sheet.SetText(L'A', 3, L"* " + Msg(2));
    sheet.SetText(L'A', 4, L"* " + Msg(118) + L"  : " + Wide(path));
    sheet.SetText(L'A', 5, L"* " + Msg(119) + L"  : " + DateText(time));
    sheet.SetText(L'A', 6, L"* " + Msg(120) + L"   : " + TimeText(time));
    sheet.SetText(L'A', 7, std::wstring(55, L'*'));
}

// Starts the application, hands the first sheet of a new workbook to fill,
// saves under path and quits. false when any step up to the save failed;
// then the older file, if any, stays as it was and the application is gone.
template <class Fill>
bool WriteWorkbook(const CString& path, int title, std::wstring* reason, Fill fill)
{
    // COM must already be initialised on this thread. When the application does not start, the
    // user sees a message box and reason is left as it was.
    CLSID clsid;
    IDispatch* started = nullptr;
    if (FAILED(CLSIDFromProgID(L"Excel.Application", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&started))) ||
        started == nullptr) {
        AfxMessageBox(L"Couldn't start Excel and get Application object.", MB_OK);
        return false;
    }
    // Declared outside the try block, so that it is still there for the Quit in the handler. The
    // workbook and sheet objects inside the block are released before the handler runs.
    const Object application(started);
    bool written = false;
    try {
        // The command has asked before an existing file is replaced; the
        // application is not to ask again.
        VARIANT off;
        VariantInit(&off);
        off.vt = VT_BOOL;
        off.boolVal = VARIANT_FALSE;
        application.Put(L"DisplayAlerts", off);
        const Object books = application.Get(L"Workbooks");
        // The left-out argument is the template, so a default workbook is made.
        const Object book = books.Get(L"Add", {Omitted()});
        const Object sheets = book.Get(L"Sheets");
        VARIANT first;
        VariantInit(&first);
        // The index is passed as a number; automation collections count from 1, so this is the
        // first sheet.
        first.vt = VT_I2;
        first.iVal = 1;
        const Sheet sheet(sheets.Get(L"Item", {first}));
        WriteHeader(sheet, title, path);
        // A failing cell call inside fill throws out of it and skips the save, so no half-filled
        // workbook is stored.
        fill(sheet);
        VARIANT result = sheet.object().Call(L"SaveAs", DISPATCH_METHOD, {Text(Wide(path))});
        VariantClear(&result);
        // Saved whole: the older file is gone, so nothing later undoes the save.
        written = true;
        // If just this call fails, the handler tries Quit once more, and the result is still true
        // because the workbook has been saved.
        result = application.Call(L"Quit", DISPATCH_METHOD, {});
        VariantClear(&result);
    } catch (const AutomationFailed& failed) {
        if (reason)
            *reason = failed.description;
        try {
            // The application was started by this function, so it has to be ended here too. The
            // inner try keeps a second failure from leaving the function as an exception.
            VARIANT result = application.Call(L"Quit", DISPATCH_METHOD, {});
            VariantClear(&result);
        } catch (const AutomationFailed&) {
            // Already gone: releasing the objects is all that is left.
        }
    }
    return written;
}

}  // namespace

bool WriteGlsExcel(const CString& path, const GlsData& data, std::wstring* reason)
{
    return WriteWorkbook(path, 301, reason, [&](const Sheet& sheet) {
        // A group heading stands in the first column of its group: E for E and F, G for G and H,
        // up to O for O and P. R and T carry a heading of their own.
        const std::pair<wchar_t, int> groups[] = {{L'E', 303}, {L'G', 304}, {L'I', 316}, {L'K', 305},
                                                  {L'M', 306}, {L'O', 307}, {L'R', 308}, {L'T', 309}};
        for (const auto& [column, message] : groups)
            sheet.SetText(column, 10, Msg(message));
        const int headings[20] = {310, 311, 312, 313, 343, 344, 314, 315, 318, 319,
                                  318, 319, 318, 319, 318, 319, 320, 321, 322, 323};
        for (int c = 0; c < 20; ++c)
            sheet.SetText(static_cast<wchar_t>(L'A' + c), 11, Msg(headings[c]));
        const std::wstring noCorridor = Msg(346);
        for (INT_PTR i = 0; i < data.rows.GetSize(); ++i) {
            const tglsRow& row = *data.rows.GetAt(i);
            // Row 10 holds the groups and row 11 the column headings, so index 0 lands in row 12
            // and index 1 in row 13.
            const int r = 12 + static_cast<int>(i);
            // Even indices are points, odd ones the stretch between two points, as in the text
            // table. Cells that do not apply are simply not written.
            if (i % 2 == 0) {
                sheet.SetText(L'A', r, Wide(row.label));
                sheet.SetText(L'B', r, Wide(FormatStation(row.station)));
            } else {
                sheet.SetNumber(L'C', r, row.distance);
            }
            sheet.SetText(L'D', r, Wide(row.notes));
            if (i % 2 == 0) {
                // Values within 0.000001 of -1 mark missing curve values, so -1.0000005 leaves E
                // and F empty.
                if (!(row.curveX > -1.000001 && row.curveX < -0.999999)) {
                    sheet.SetNumber(L'E', r, row.curveX);
                    sheet.SetNumber(L'F', r, row.curveY);
                }
                if (row.onProfile) {
                    sheet.SetNumber(L'G', r, row.gradeLineElevation);
                    sheet.SetNumber(L'H', r, row.profileElevation);
                }
                const double values[] = {row.leftCrossSlope,    row.rightCrossSlope,   row.leftWidth,
                                         row.rightWidth,        row.leftEdgeRise,      row.rightEdgeRise,
                                         row.leftEdgeElevation, row.rightEdgeElevation};
                const bool noData = NoCorridorData(row.leftCrossSlope);
                for (int k = 0; k < 8; ++k) {
                    const wchar_t column = static_cast<wchar_t>(L'I' + k);
                    if (noData)
                        sheet.SetFormattedText(column, r, noCorridor);
                    else
                        sheet.SetNumber(column, r, values[k]);
                }
            }
            const int type = row.horType;
            // A message number of 0 means the type has no name, and the cell stays empty.
            if (const int message = ElementTypeMessage(type); message != 0)
                sheet.SetText(L'Q', r, Msg(message));
            // Type -1 writes nothing in R to T, type 0 just its length in S, and other types all
            // three.
            if (type != -1 && type != 0)
                sheet.SetNumber(L'R', r, row.horParameter);
            if (type != -1)
                sheet.SetNumber(L'S', r, row.horLength);
            if (type != -1 && type != 0)
                sheet.SetNumber(L'T', r, row.horAngle);
        }
    });
}

bool WriteQueExcel(const CString& path, const SectionList& sections, std::wstring* reason)
{
    return WriteWorkbook(path, 101, reason, [&](const Sheet& sheet) {
        // Runs on through all sections. One that starts in row 10 with three left and three right
        // points has its name in row 10, its points in rows 11 to 15 and the ampersand in 16; the
        // next starts in 17.
        int r = 10;
        const INT_PTR count = sections.GetSize();
        for (INT_PTR n = 0; n < count; ++n) {
            const tsl& line = *sections.GetAt(n);
            sheet.SetText(L'A', r, Wide(line.name));
            sheet.SetText(L'B', r, Wide(FormatStation(line.station)));
            ++r;
            const int left = line.leftPoints.length();
            for (int k = 0; k < left; ++k, ++r) {
                sheet.SetNumber(L'B', r, line.leftOffsets[k].x);
                sheet.SetNumber(L'C', r, line.leftPoints[k].z);
            }
            // With left points present, the first right point repeats their centre point and is
            // left out.
            for (int k = left > 0 ? 1 : 0; k < line.rightPoints.length(); ++k, ++r) {
                sheet.SetNumber(L'B', r, line.rightOffsets[k].x);
                sheet.SetNumber(L'C', r, line.rightPoints[k].z);
            }
            if (n + 1 < count)
                sheet.SetText(L'A', r, L"&");
            ++r;
        }
    });
}

bool WritePointsExcel(const CString& path, const PointList& points, std::wstring* reason)
{
    return WriteWorkbook(path, 201, reason, [&](const Sheet& sheet) {
        for (int c = 0; c < 10; ++c)
            sheet.SetText(static_cast<wchar_t>(L'A' + c), 10, Msg(210 + c));
        // Every row has the same number columns: their format is set per block.
        const int lastRow = 10 + static_cast<int>(points.GetSize());
        // Without points the last row would be 10, above the first data row 11, and the block
        // would reach into the headings.
        if (points.GetSize() > 0) {
            // For 100 points the blocks run from row 11 to row 110. In J the cells of points off
            // the alignment are formatted too but stay empty.
            sheet.FormatNumbers(L'B', 11, L'D', lastRow);
            sheet.FormatNumbers(L'J', 11, L'J', lastRow);
        }
        for (INT_PTR i = 0; i < points.GetSize(); ++i) {
            const tpoint& p = *points.GetAt(i);
            const int r = 11 + static_cast<int>(i);
            sheet.SetText(L'A', r, std::to_wstring(p.number));
            sheet.SetFormattedNumber(L'B', r, p.x);
            sheet.SetFormattedNumber(L'C', r, p.y);
            sheet.SetFormattedNumber(L'D', r, p.elevation);
            sheet.SetText(L'E', r, Wide(p.name));
            sheet.SetText(L'F', r, Wide(p.rawDescription));
            sheet.SetText(L'G', r, Wide(p.fullDescription));
            sheet.SetText(L'H', r, Wide(p.alignmentName));
            // A point off the alignment gets the notice in the station column and no offset.
            if (p.onAlignment) {
                sheet.SetText(L'I', r, Wide(FormatStation(p.station)));
                sheet.SetFormattedNumber(L'J', r, p.offset);
            } else {
                sheet.SetText(L'I', r, Msg(ReportMsg::kOffAlignment));
            }
        }
    });
}
