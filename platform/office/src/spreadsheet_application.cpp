// "Excel.Application": the members the report writers call late bound:
// Workbooks.Add, Sheets.Item, Range, NumberFormatLocal, Value, SaveAs, Quit.
#include "late_bound.h"
#include "office/office_servers.h"
#include "spreadsheet_objects.h"
#include "workbook.h"
#include "xlsx_file.h"

#include "win/codepage.h"
#include "win/com.h"
#include "win/paths.h"

#include <filesystem>
#include <memory>

namespace vantor::office::detail {

long& liveObjects()
{
    static long count = 0;
    return count;
}

namespace {

constexpr CLSID kApplicationClass = vantor::win::Guid("{00024500-0000-0000-C000-000000000046}");
DWORD g_factoryCookie = 0;

// Reads an argument as text. A string is taken by its stored length, so nulls inside it survive,
// and a null one is empty. Other types go through VariantChangeType, which turns the number 5 into
// "5"; a value that cannot be converted also comes back empty, so callers cannot tell the two
// apart.
std::wstring textOf(const VARIANT& v)
{
    if (v.vt == VT_BSTR)
        return v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : std::wstring();
    VARIANT text;
    VariantInit(&text);
    std::wstring out;
    if (SUCCEEDED(VariantChangeType(&text, &v, 0, VT_BSTR)) && text.bstrVal)
        out.assign(text.bstrVal, SysStringLen(text.bstrVal));
    VariantClear(&text);
    return out;
}

// What every object of one running application shares; Quit disconnects
// them all.
struct Session {
    // Read by Object::invoke before a member runs; Quit sets it to false and nothing here sets it
    // back.
    bool running = true;
    // Off, SaveAs replaces an existing file without asking, as the caller
    // has asked already.
    bool alerts = true;
    // Holds the workbooks made by Add until Quit. The automation objects share ownership, so after
    // the list is cleared a book is freed once the last object on it is released.
    std::vector<std::shared_ptr<Workbook>> workbooks;
};
using SessionPtr = std::shared_ptr<Session>;

// Base of the automation objects below. The position of a name in members is the number run
// receives, so a class with several members must declare its enum in the same order as its list.
class Object : public LateBound {
public:
    Object(SessionPtr session, std::vector<std::wstring> members)
        : LateBound(std::move(members)), session_(std::move(session))
    {
    }

protected:
    HRESULT invoke(std::size_t member, Call& call) final
    {
        // One check here covers every member of every object, which is why invoke is final and the
        // subclasses fill in run instead. After Quit even the application object answers
        // kDisconnected, while reference counting still works.
        if (!session_->running)
            return kDisconnected;
        return run(member, call);
    }
    virtual HRESULT run(std::size_t member, Call& call) = 0;
    SessionPtr session_;
};

class Range final : public Object {
public:
    Range(SessionPtr session, std::shared_ptr<Workbook> book, std::size_t sheet, CellRange cells)
        : Object(std::move(session), {L"NumberFormatLocal", L"Value"}), book_(std::move(book)),
          sheet_(sheet), cells_(cells)
    {
    }

private:
    enum { NumberFormatLocal, Value };
    HRESULT run(std::size_t member, Call& call) override
    {
        // Both members can be written but not read: a get or a method call has no put value and
        // ends here.
        const VARIANT* value = call.putValue();
        if (!value)
            return DISP_E_MEMBERNOTFOUND;
        if (member == NumberFormatLocal) {
            // The text is turned into the file's form before the lookup, so equal formats share
            // one index. An empty format finds index 0, which setFormat treats as removing the
            // format.
            const std::uint32_t format = book_->formatIndex(filedNumberFormat(textOf(*value)));
            forEachCell([&](Sheet& sheet, int r, int c) { sheet.setFormat(r, c, format); });
            return S_OK;
        }
        Cell made;
        switch (value->vt) {
        case VT_EMPTY:
            break;
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8: {
            VARIANT number;
            VariantInit(&number);
            if (FAILED(VariantChangeType(&number, value, 0, VT_R8)))
                return DISP_E_TYPEMISMATCH;
            made.kind = Cell::Kind::Number;
            made.number = number.dblVal;
            break;
        }
        default:
            // Other types go by way of text and may still end as a number: the string "12.50" is
            // stored as 12.5, "12 pcs" as a text.
            made = cellFromText(textOf(*value));
        }
        forEachCell([&](Sheet& sheet, int r, int c) { sheet.setValue(r, c, made); });
        return S_OK;
    }
    // Visits row by row from left to right, so A1:B2 gives A1, B1, A2, B2. Cells of a fresh area
    // then arrive in the order that rowAt and cellAt handle by appending. The loops need first to
    // be no greater than last, which parseRange ensures.
    template <class F>
    void forEachCell(F f)
    {
        Sheet& sheet = book_->sheets[sheet_];
        for (int r = cells_.first.row; r <= cells_.last.row; ++r)
            for (int c = cells_.first.column; c <= cells_.last.column; ++c)
                f(sheet, r, c);
    }
    std::shared_ptr<Workbook> book_;
    std::size_t sheet_;
    CellRange cells_;
};

class Worksheet final : public Object {
public:
    Worksheet(SessionPtr session, std::shared_ptr<Workbook> book, std::size_t sheet)
        : Object(std::move(session), {L"Range", L"SaveAs"}), book_(std::move(book)), sheet_(sheet)
    {
    }

private:
    enum { RangeMember, SaveAs };
    HRESULT run(std::size_t member, Call& call) override
    {
        if (member == RangeMember) {
            if (!call.given(0))
                return DISP_E_PARAMNOTOPTIONAL;
            // Range("A1:C3") and Range("A1", "C3") give the same rectangle; an omitted second
            // argument is passed on as empty text, which tells parseRange to look for a colon.
            const auto cells =
                parseRange(textOf(call.arg(0)), call.given(1) ? textOf(call.arg(1)) : std::wstring());
            if (!cells)
                return call.raise(L"Method 'Range' of object '_Worksheet' failed");
            return returnObject(call, new Range(session_, book_, sheet_, *cells));
        }
        if (!call.given(0))
            return DISP_E_PARAMNOTOPTIONAL;
        // Reached for SaveAs. The whole workbook is written, though the call is made on one sheet.
        const std::wstring name = textOf(call.arg(0));
        const std::string path = vantor::win::NativePath(name);
        std::error_code ec;
        // Nothing is overwritten without being asked: with alerts on, the
        // application would ask, which no one can answer here.
        if (name.empty() || (session_->alerts && std::filesystem::exists(path, ec)))
            return call.raise(L"Cannot save as '" + name + L"': the file exists.");
        try {
            writeXlsx(path, *book_);
        } catch (const XlsxError& error) {
            return call.raise(L"Cannot access '" + name + L"': " + vantor::win::Utf8ToWide(error.what()) + L".");
        }
        return S_OK;
    }
    std::shared_ptr<Workbook> book_;
    std::size_t sheet_;
};

class Sheets final : public Object {
public:
    Sheets(SessionPtr session, std::shared_ptr<Workbook> book)
        : Object(std::move(session), {L"Item"}), book_(std::move(book))
    {
    }

private:
    HRESULT run(std::size_t, Call& call) override
    {
        if (!call.given(0))
            return DISP_E_PARAMNOTOPTIONAL;
        const VARIANT& index = call.arg(0);
        // A string is a sheet name and not a position, so Item("1") looks for a sheet called 1
        // while Item(1) takes the first.
        if (index.vt == VT_BSTR) {
            const std::wstring name = textOf(index);
            for (std::size_t i = 0; i < book_->sheets.size(); ++i)
                if (CString(name.c_str()).CompareNoCase(CString(book_->sheets[i].name.c_str())) == 0)
                    return returnObject(call, new Worksheet(session_, book_, i));
            return DISP_E_BADINDEX;
        }
        VARIANT number;
        VariantInit(&number);
        if (FAILED(VariantChangeType(&number, &index, 0, VT_I4)))
            return DISP_E_TYPEMISMATCH;
        // 1-based, as in the spreadsheet.
        if (number.lVal < 1 || static_cast<std::size_t>(number.lVal) > book_->sheets.size())
            return DISP_E_BADINDEX;
        // Item(1) becomes index 0; the check above keeps the subtraction from going below zero.
        return returnObject(call, new Worksheet(session_, book_, number.lVal - 1));
    }
    std::shared_ptr<Workbook> book_;
};

class WorkbookObject final : public Object {
public:
    WorkbookObject(SessionPtr session, std::shared_ptr<Workbook> book)
        : Object(std::move(session), {L"Sheets"}), book_(std::move(book))
    {
    }

private:
    HRESULT run(std::size_t, Call& call) override
    {
        return returnObject(call, new Sheets(session_, book_));
    }
    std::shared_ptr<Workbook> book_;
};

class Workbooks final : public Object {
public:
    explicit Workbooks(SessionPtr session) : Object(std::move(session), {L"Add"}) {}

private:
    HRESULT run(std::size_t, Call& call) override
    {
        // Templates are not modelled: a new workbook has one empty sheet.
        if (call.given(0))
            return call.raise(L"Method 'Add' of object 'Workbooks' failed");
        auto book = std::make_shared<Workbook>();
        book->sheets.push_back(Sheet{"Sheet1", {}});
        session_->workbooks.push_back(book);
        return returnObject(call, new WorkbookObject(session_, book));
    }
};

class Application final : public Object {
public:
    // The session is made here and passed down to each object reached from this one, so two
    // applications share neither workbooks, nor alerts, nor the effect of Quit.
    Application() : Object(std::make_shared<Session>(), {L"Workbooks", L"Quit", L"DisplayAlerts"}) {}

private:
    enum { WorkbooksMember, Quit, DisplayAlerts };
    HRESULT run(std::size_t member, Call& call) override
    {
        if (member == WorkbooksMember)
            return returnObject(call, new Workbooks(session_));
        if (member == DisplayAlerts) {
            if (const VARIANT* value = call.putValue()) {
                VARIANT on;
                VariantInit(&on);
                // Converting first accepts numbers as well as booleans: 0 turns alerts off, any
                // other number turns them on.
                if (FAILED(VariantChangeType(&on, value, 0, VT_BOOL)))
                    return DISP_E_TYPEMISMATCH;
                session_->alerts = on.boolVal != VARIANT_FALSE;
                return S_OK;
            }
            if (VARIANT* result = call.result()) {
                VariantInit(result);
                result->vt = VT_BOOL;
                result->boolVal = session_->alerts ? VARIANT_TRUE : VARIANT_FALSE;
            }
            return S_OK;
        }
        // Workbooks never saved are dropped, as when the user answers No.
        session_->workbooks.clear();
        // Reached for Quit, as the other two members have returned by now. From here on invoke
        // refuses calls on all objects of this session, including a second Quit.
        session_->running = false;
        return S_OK;
    }
};

} // namespace
} // namespace vantor::office::detail

namespace vantor::office {

// A second call changes nothing while the cookie is set; revoking sets it to zero, after which the
// class can be registered again.
void registerSpreadsheetApplication()
{
    if (detail::g_factoryCookie)
        return;
    // Runs for each object asked for, so each creation starts its own application and session.
    IClassFactory* factory = vantor::win::MakeClassFactory([](REFIID iid, void** object) {
        IDispatch* app = new detail::Application();
        const HRESULT hr = app->QueryInterface(iid, object);
        // The new object starts with one reference and QueryInterface adds the caller's. Dropping
        // the first leaves the caller as sole owner, or destroys the object when the interface is
        // refused.
        app->Release();
        return hr;
    });
    CoRegisterClassObject(detail::kApplicationClass, factory, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                          REGCLS_MULTIPLEUSE, &detail::g_factoryCookie);
    factory->Release();
    vantor::win::RegisterProgID(L"Excel.Application", detail::kApplicationClass);
}

void revokeSpreadsheetApplication()
{
    if (!detail::g_factoryCookie)
        return;
    CoRevokeClassObject(detail::g_factoryCookie);
    detail::g_factoryCookie = 0;
    vantor::win::UnregisterProgID(L"Excel.Application");
}

long liveSpreadsheetObjects()
{
    return detail::liveObjects();
}

} // namespace vantor::office
