/*
 * Brings a path into the host's form. One that starts with a drive or a backslash passes
 * unchanged; any other is made absolute from the working folder and then mapped. The wide overload
 * converts its text and leaves that work to the narrow one.
 */
#include "host_form_path.h"

#include <filesystem>

#include "win/codepage.h"
#include "win/paths.h"

namespace {

// A drive, or a root without one (the current drive's): the host reads it as it stands.
template <class Char>
bool InHostForm(const std::basic_string<Char>& path)
{
    // "C:" alone is enough, while "1:\x" is not a drive.
    const bool drive = path.size() >= 2 && path[1] == Char(':') &&
                       ((path[0] >= Char('A') && path[0] <= Char('Z')) || (path[0] >= Char('a') && path[0] <= Char('z')));
    return drive || (!path.empty() && path[0] == Char('\\'));
}

}  // namespace

std::string HostFormPath(const std::string& given)
{
    if (InHostForm(given) || given.empty())
        return given;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    // When no absolute path can be had, the path is mapped as given.
    return vantor::win::WideToAnsi(vantor::win::HostPath(ec ? given : absolute.string()));
}

std::string HostFormPath(const std::wstring& given)
{
    if (InHostForm(given))
        return vantor::win::WideToAnsi(given);
    return HostFormPath(vantor::win::WideToPath(given).string());
}
