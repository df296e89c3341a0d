// The only source that sees libxlsxwriter.
#include "xlsx_file.h"

#include <xlsxwriter.h>

#include "win/codepage.h"
#include "win/replacing_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace vantor::office::detail {

namespace {

// The workbook is built in the replacing file's temporary file and put in
// place once complete, so that a failure leaves no half-written workbook
// behind; the temporary file goes with the replacing file.
struct WorkbookHandle {
    lxw_workbook* book;
    ~WorkbookHandle()
    {
        if (book)
            workbook_close(book);
    }
};

} // namespace

void writeXlsx(const std::string& path, const Workbook& workbook)
{
    // The target goes through the system's replacing file, so a refusal (a
    // read-only disk, a full one) carries the system's reason.
    vantor::win::ReplacingFile target;
    if (!target.OpenNative(path, false))
        throw XlsxError(vantor::win::WideToUtf8(target.Reason()));
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    WorkbookHandle handle{workbook_new_opt(target.TemporaryPath().c_str(), &options)};
    if (!handle.book)
        throw XlsxError("cannot make the workbook");
    std::map<std::string, lxw_format*> formats;
    auto formatOf = [&](const std::string& code) -> lxw_format* {
        if (code.empty())
            return nullptr;
        auto found = formats.find(code);
        if (found != formats.end())
            return found->second;
        lxw_format* format = workbook_add_format(handle.book);
        format_set_num_format(format, code.c_str());
        formats.emplace(code, format);
        return format;
    };
    for (const Sheet& sheet : workbook.sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(handle.book, sheet.name.c_str());
        if (!ws)
            throw XlsxError("cannot add the sheet " + sheet.name);
        for (const auto& [at, cell] : sheet.cells) {
            const lxw_row_t row = static_cast<lxw_row_t>(at.first);
            const lxw_col_t col = static_cast<lxw_col_t>(at.second);
            lxw_format* format = formatOf(cell.format);
            lxw_error error = LXW_NO_ERROR;
            switch (cell.kind) {
            case Cell::Kind::Number:
                error = worksheet_write_number(ws, row, col, cell.number, format);
                break;
            case Cell::Kind::Text:
                error = worksheet_write_string(ws, row, col, cell.text.c_str(), format);
                break;
            case Cell::Kind::Blank:
                if (format)
                    error = worksheet_write_blank(ws, row, col, format);
                break;
            }
            if (error != LXW_NO_ERROR)
                throw XlsxError(lxw_strerror(error));
        }
    }
    lxw_workbook* book = handle.book;
    handle.book = nullptr;
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int error = errno;
    if (closed != LXW_NO_ERROR)
        throw XlsxError(error ? std::strerror(error) : lxw_strerror(closed));
    if (!target.Commit())
        throw XlsxError(vantor::win::WideToUtf8(target.Reason()));
}

} // namespace vantor::office::detail
