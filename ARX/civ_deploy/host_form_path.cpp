#include "host_form_path.h"

#include <filesystem>

#include "win/codepage.h"
#include "win/paths.h"

namespace {

template <class Char>
bool HasDrive(const std::basic_string<Char>& path)
{
    return path.size() >= 2 && path[1] == Char(':') &&
           ((path[0] >= Char('A') && path[0] <= Char('Z')) || (path[0] >= Char('a') && path[0] <= Char('z')));
}

}  // namespace

std::string HostFormPath(const std::string& given)
{
    if (HasDrive(given) || given.empty())
        return given;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    return vantor::win::WideToAnsi(vantor::win::HostPath(ec ? given : absolute.string()));
}

std::string HostFormPath(const std::wstring& given)
{
    if (HasDrive(given))
        return vantor::win::WideToAnsi(given);
    return HostFormPath(vantor::win::WideToPath(given).string());
}
