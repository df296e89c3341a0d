// The only source that sees libxlsxwriter.
#include "xlsx_file.h"

#include <xlsxwriter.h>

#include "win/codepage.h"
#include "win/replacing_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace vantor::office::detail {

namespace {

// The workbook is built in the replacing file's temporary file and put in
// place once complete, so that a failure leaves no half-written workbook
// behind; the temporary file goes with the replacing file. A workbook given
// up is freed without being written.
struct WorkbookHandle {
    lxw_workbook* book;
    ~WorkbookHandle()
    {
        if (book)
            lxw_workbook_free(book);
    }
};

// What a failed call of the library means: memory running out is said as
// such (the command ends as any that runs out of memory), anything else by
// the library's own words.
void check(lxw_error error)
{
    if (error == LXW_NO_ERROR)
        return;
    if (error == LXW_ERROR_MEMORY_MALLOC_FAILED)
        throw std::bad_alloc();
    throw XlsxError(lxw_strerror(error));
}

template <class T>
T* made(T* object)
{
    if (!object)
        throw std::bad_alloc();
    return object;
}

} // namespace

void writeXlsx(const std::string& path, const Workbook& workbook)
{
    // The target goes through the system's replacing file, so a refusal (a
    // read-only disk, a full one) carries the system's reason.
    vantor::win::ReplacingFile target;
    if (!target.OpenNative(path, false))
        throw XlsxError(vantor::win::WideToUtf8(target.Reason()));
    // Row by row: each row goes to a temporary file once the next begins, so
    // the library holds one row, whatever the size of the sheet. Texts are
    // then kept in their cells, not in a shared table.
    std::error_code ec;
    std::string temporary = std::filesystem::temp_directory_path(ec).string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = temporary.empty() ? nullptr : temporary.data();
    WorkbookHandle handle{made(workbook_new_opt(target.TemporaryPath().c_str(), &options))};
    std::vector<lxw_format*> formats(workbook.formats.size(), nullptr);
    auto formatOf = [&](std::uint32_t index) -> lxw_format* {
        if (index == 0 || index >= formats.size())
            return nullptr;
        if (!formats[index]) {
            formats[index] = made(workbook_add_format(handle.book));
            format_set_num_format(formats[index], workbook.formats[index].c_str());
        }
        return formats[index];
    };
    for (const Sheet& sheet : workbook.sheets) {
        // The sheets' names are the application's own, so only memory can refuse one.
        lxw_worksheet* ws = made(workbook_add_worksheet(handle.book, sheet.name.c_str()));
        std::string text;
        for (const auto& [r, row] : sheet.rows) {
            const lxw_row_t at = static_cast<lxw_row_t>(r);
            for (const StoredCell& cell : row.cells) {
                const lxw_col_t col = cell.column;
                lxw_format* format = formatOf(cell.format);
                switch (cell.kind) {
                case Cell::Kind::Number:
                    check(worksheet_write_number(ws, at, col, cell.number, format));
                    break;
                case Cell::Kind::Text:
                    text.assign(row.textOf(cell));
                    check(worksheet_write_string(ws, at, col, text.c_str(), format));
                    break;
                case Cell::Kind::Blank:
                    if (format)
                        check(worksheet_write_blank(ws, at, col, format));
                    break;
                }
            }
        }
    }
    lxw_workbook* book = handle.book;
    handle.book = nullptr;
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int error = errno;
    if (closed == LXW_ERROR_MEMORY_MALLOC_FAILED)
        throw std::bad_alloc();
    if (closed != LXW_NO_ERROR)
        throw XlsxError(error ? std::strerror(error) : lxw_strerror(closed));
    if (!target.Commit())
        throw XlsxError(vantor::win::WideToUtf8(target.Reason()));
}

} // namespace vantor::office::detail
