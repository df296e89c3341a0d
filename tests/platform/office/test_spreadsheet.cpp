// The spreadsheet application as the report writers drive it.
#include "automation.h"
#include "office/office_servers.h"
#include "test_output.h"

#include "win/codepage.h"
#include "win/system.h"

#include <cstdlib>
#include <filesystem>

using namespace vantor::test;

namespace {

// Tests pass each object they receive to hold, so references are released in one place even when
// an assertion ends a test early.
class Spreadsheet : public ::testing::Test {
protected:
    void SetUp() override { vantor::office::registerSpreadsheetApplication(); }
    void TearDown() override
    {
        // A failed call is held as null, hence the test before Release.
        for (IDispatch* o : held_)
            if (o)
                o->Release();
        // Counts only after the references above are gone; anything left is an object the server
        // failed to let go.
        EXPECT_EQ(vantor::office::liveSpreadsheetObjects(), 0);
        vantor::office::revokeSpreadsheetApplication();
        // The separators are changed by a test and would otherwise carry over into later ones.
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L".");
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, L",");
    }
    // Takes over the caller's reference without adding one; the returned pointer stays valid until
    // TearDown.
    IDispatch* hold(IDispatch* o)
    {
        held_.push_back(o);
        return o;
    }
    IDispatch* start()
    {
        CLSID clsid;
        EXPECT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), S_OK);
        IDispatch* app = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&app)),
                  S_OK);
        return hold(app);
    }
    // The first worksheet of a new workbook, as the writers reach it.
    IDispatch* firstSheet(IDispatch* app)
    {
        IDispatch* books = hold(get(app, L"Workbooks"));
        IDispatch* book = hold(call(books, L"Add", {omitted()}));
        IDispatch* sheets = hold(get(book, L"Sheets"));
        // Sheets are counted from 1, not 0.
        return hold(call(sheets, L"Item", {shortInt(1)}));
    }
    void setCell(IDispatch* sheet, const wchar_t* ref, const wchar_t* value, const wchar_t* format = nullptr)
    {
        // A range is named by two corners; giving the same cell twice selects just that cell.
        IDispatch* range = hold(call(sheet, L"Range", {text(ref), text(ref)}));
        if (format) {
            // A failed ASSERT leaves only this helper: the value is then not written, but the
            // calling test goes on.
            ASSERT_EQ(put(range, L"NumberFormatLocal", text(format)), S_OK);
        }
        ASSERT_EQ(put(range, L"Value", text(value)), S_OK);
    }

private:
    std::vector<IDispatch*> held_;
};

// The file checked by openpyxl (Spreadsheet.OpensInOpenpyxl).
TEST_F(Spreadsheet, ReportSheetIsWritten)
{
    // The environment variable lets an outside check choose where the workbook goes; unset, it
    // lands in the test output folder.
    const char* target = std::getenv("VANTOR_XLSX_OUT");
    const std::string path = target ? target : outputPath("report_local.xlsx");
    // SaveAs refuses to replace an existing file here, so one left by an earlier run has to go.
    // Removing a missing file is no error.
    std::filesystem::remove(path);
    IDispatch* app = start();
    IDispatch* sheet = firstSheet(app);
    setCell(sheet, L"A1", std::wstring(55, L'*').c_str());
    setCell(sheet, L"A4", L"* Datei  : C:\\Daten\\Bericht 100%.xlsx");
    // NumberFormatLocal is written in the user's own notation. With the comma as decimal sign,
    // 0,000 means three decimals; for B11, set after the switch back, the same text has the comma
    // as thousands separator.
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L",");
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, L".");
    setCell(sheet, L"B10", L"12.345", L"0,000");
    setCell(sheet, L"C10", L"---", L"0,000");
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L".");
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, L",");
    setCell(sheet, L"B11", L"-0.500", L"0,000");
    // Column E gathers texts that may or may not read as numbers: a plain decimal, a station with
    // a plus inside, a decimal comma, an exponent, a percentage and a leading sign. Only the
    // success of the calls is asserted here; the cell contents show in the saved file.
    setCell(sheet, L"E1", L"1060.5");
    setCell(sheet, L"E2", L"0+060.50");
    setCell(sheet, L"E3", L"12,5");
    setCell(sheet, L"E4", L"1e3");
    setCell(sheet, L"E5", L"2.5%");
    setCell(sheet, L"E6", L"+7");
    setCell(sheet, L"E7", L"gone");
    // Empty text written over a filled cell: the earlier value must not survive.
    setCell(sheet, L"E7", L"");
    setCell(sheet, L"F2", L"Straße");
    // One reference with a colon and no second corner covers four cells, G1, H1, G2 and H2, which
    // a single put fills. The ampersand must be escaped in the sheet's XML.
    IDispatch* block = hold(call(sheet, L"Range", {text(L"G1:H2"), omitted()}));
    ASSERT_EQ(put(block, L"Value", text(L"&")), S_OK);
    // Written out of order, and texts replaced far more than they hold: the
    // sheet is filed in row and column order with the latest values.
    setCell(sheet, L"D20", L"row 20");
    setCell(sheet, L"D15", L"row 15");
    setCell(sheet, L"C2", L"before E2");
    // Each text has 101 to 103 characters, about 20,000 in all, for a cell that ends up holding
    // 4.25.
    for (int i = 0; i < 200; ++i)
        setCell(sheet, L"F3", (std::wstring(100, L'x') + std::to_wstring(i)).c_str());
    setCell(sheet, L"F4", std::wstring(300, L'y').c_str());
    setCell(sheet, L"F3", L"4.25");
    setCell(sheet, L"F5", L"replaced");
    setCell(sheet, L"F5", L"kept");

    const std::wstring hostPath(path.begin(), path.end());
    ASSERT_EQ(invoke(sheet, L"SaveAs", DISPATCH_METHOD, {text(hostPath.c_str()), omitted(), omitted()}).hr, S_OK);
    ASSERT_EQ(invoke(app, L"Quit", DISPATCH_METHOD, {}).hr, S_OK);
    EXPECT_TRUE(std::filesystem::exists(path));
    // No partial file may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST_F(Spreadsheet, WorkbookNeverSavedWritesNothing)
{
    const std::string before = outputPath("");
    // Counts the entries of the output folder, so a stray file is noticed whatever its name.
    const auto count = [&] {
        return std::distance(std::filesystem::directory_iterator(before), std::filesystem::directory_iterator());
    };
    const auto files = count();
    IDispatch* app = start();
    setCell(firstSheet(app), L"A1", L"1");
    ASSERT_EQ(invoke(app, L"Quit", DISPATCH_METHOD, {}).hr, S_OK);
    EXPECT_EQ(count(), files);
}

TEST_F(Spreadsheet, NotInstalledCannotBeStarted)
{
    // TearDown revokes once more, so revoking has to bear being repeated.
    vantor::office::revokeSpreadsheetApplication();
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), CO_E_CLASSSTRING);
    COleDispatchDriver driver;
    EXPECT_FALSE(driver.CreateDispatch(L"Excel.Application"));
}

// The references tried include XFE1 and A1048577, each one step past the sheet's limits: the last
// column is XFD and the last row 1048576.
TEST_F(Spreadsheet, RefusedCallsRaiseErrors)
{
    IDispatch* app = start();
    IDispatch* sheet = firstSheet(app);
    // Not cells of the sheet.
    for (const wchar_t* ref : {L"", L"A0", L"1A", L"XFE1", L"A1048577", L"A1B"})
        EXPECT_EQ(invoke(sheet, L"Range", DISPATCH_METHOD, {text(ref), omitted()}).hr, DISP_E_EXCEPTION) << ref;
    // A new workbook has a single sheet, so index 2 is already out of range. Add is called here
    // without arguments, where firstSheet passes an omitted one.
    IDispatch* sheets = hold(get(hold(call(hold(get(app, L"Workbooks")), L"Add", {})), L"Sheets"));
    EXPECT_EQ(invoke(sheets, L"Item", DISPATCH_METHOD, {shortInt(2)}).hr, DISP_E_BADINDEX);
    EXPECT_EQ(invoke(app, L"NoSuchMember", DISPATCH_METHOD, {}).hr, DISP_E_UNKNOWNNAME);

    // An existing file is not replaced; a missing folder gives no file.
    const std::string existing = outputPath("existing.xlsx");
    { std::FILE* f = std::fopen(existing.c_str(), "w"); std::fputs("keep", f); std::fclose(f); }
    const std::string missing = outputPath("no_such_folder/x.xlsx");
    for (const std::string& path : {existing, missing}) {
        const std::wstring wide(path.begin(), path.end());
        const Outcome out = invoke(sheet, L"SaveAs", DISPATCH_METHOD, {text(wide.c_str())});
        EXPECT_EQ(out.hr, DISP_E_EXCEPTION) << path;
        EXPECT_FALSE(out.error.empty());
    }
    // Still the four bytes of "keep", so the refused save did not even truncate the file.
    EXPECT_EQ(std::filesystem::file_size(existing), 4u);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(missing).parent_path()));

    // After Quit every object is cut off from the application.
    ASSERT_EQ(invoke(app, L"Quit", DISPATCH_METHOD, {}).hr, S_OK);
    // The test still holds its reference, so the pointer is valid and the call answers
    // RPC_E_DISCONNECTED. The cast brings the literal to the signed 32-bit type of hr.
    EXPECT_EQ(invoke(sheet, L"Range", DISPATCH_METHOD, {text(L"A1")}).hr, static_cast<HRESULT>(0x80010108L));
}

// With alerts off (the caller has asked the user), SaveAs replaces an
// existing file as every writer of the system does: a link stays a link to
// the file written; with alerts on it refuses, as no one can answer.
TEST_F(Spreadsheet, WithAlertsOffSaveAsReplacesAnExistingFile)
{
    // With link set, replaced.xlsx is a symbolic link and the old content sits in linked.xlsx.
    const struct {
        const char* name;
        bool alerts;
        bool link;
    } cases[] = {{"alerts on", true, false}, {"alerts off", false, false}, {"alerts off, a link", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file(outputPath("replaced.xlsx")), linked(outputPath("linked.xlsx"));
        // Each case starts without the files of the one before. Removing a link deletes the link
        // itself, not its target.
        std::filesystem::remove(file);
        std::filesystem::remove(linked);
        { std::FILE* f = std::fopen((c.link ? linked : file).c_str(), "w"); std::fputs("keep", f); std::fclose(f); }
        // The target is a bare file name, resolved against the link's own folder, where both files
        // lie.
        if (c.link)
            std::filesystem::create_symlink(linked.filename(), file);
        IDispatch* app = start();
        VARIANT alerts;
        VariantInit(&alerts);
        alerts.vt = VT_BOOL;
        alerts.boolVal = c.alerts ? VARIANT_TRUE : VARIANT_FALSE;
        ASSERT_EQ(put(app, L"DisplayAlerts", alerts), S_OK);
        IDispatch* sheet = firstSheet(app);
        setCell(sheet, L"A1", L"new");
        const std::string path = file.string();
        const std::wstring wide(path.begin(), path.end());
        const Outcome out = invoke(sheet, L"SaveAs", DISPATCH_METHOD, {text(wide.c_str())});
        // The file whose bytes count: behind a link that is the target, not the link.
        const std::filesystem::path written = c.link ? linked : file;
        if (c.alerts) {
            EXPECT_EQ(out.hr, DISP_E_EXCEPTION);
            EXPECT_EQ(std::filesystem::file_size(written), 4u);
        } else {
            EXPECT_EQ(out.hr, S_OK) << vantor::win::WideToUtf8(out.error);
            // More than the four bytes of "keep" shows that a workbook took its place.
            EXPECT_GT(std::filesystem::file_size(written), 4u);
            // Holds both ways: the link is not swapped for a plain file, and a plain file does not
            // become a link.
            EXPECT_EQ(std::filesystem::is_symlink(file), c.link);
        }
        // Each case starts its own application, so it is quit here; the held references wait for
        // TearDown.
        ASSERT_EQ(invoke(app, L"Quit", DISPATCH_METHOD, {}).hr, S_OK);
    }
}

} // namespace
