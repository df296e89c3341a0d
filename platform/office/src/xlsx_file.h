// Files a workbook as .xlsx (the spreadsheet's default format).
#pragma once

#include "workbook.h"

#include <stdexcept>
#include <string>

namespace vantor::office::detail {

struct XlsxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// path: a path of this machine. Throws XlsxError when the file cannot be
// written.
void writeXlsx(const std::string& path, const Workbook& workbook);

} // namespace vantor::office::detail
