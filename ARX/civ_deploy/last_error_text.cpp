/*
 * Translates the last file error into the errno of the same meaning and returns its text; a code
 * without a counterpart here gives its number, such as "error 32".
 */
#include "last_error_text.h"

#include <cerrno>
#include <system_error>

#include "win/codepage.h"
#include "win/error.h"

std::wstring LastErrorText()
{
    // Read first, before another call can change it.
    const DWORD error = GetLastError();
    int code = 0;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: code = ENOENT; break;
    case ERROR_ACCESS_DENIED: code = EACCES; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: code = EEXIST; break;
    case ERROR_DIR_NOT_EMPTY: code = ENOTEMPTY; break;
    default: return L"error " + std::to_wstring(error);
    }
    return vantor::win::Utf8ToWide(std::generic_category().message(code));
}
