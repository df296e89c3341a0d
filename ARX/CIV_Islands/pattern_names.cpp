#include "pattern_names.h"

#include <cstdio>
#include <string>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "islands_msg.h"
#include "support_file_lines.h"
#include "win/ui.h"

namespace {

// Far longer than any pattern's name and description.
constexpr size_t kLongestHeader = 4096;

}  // namespace

int LoadHatchPatternNames(CStringArray& names)
{
    ACHAR path[1024] = {};
    if (acedFindFile(L"Acad.pat", path, sizeof path / sizeof path[0]) != RTNORM)
        return 0;
    FILE* file = _wfopen(path, L"rb");
    if (file == nullptr) {
        AfxMessageBox(GetIslandMsg(45094), MB_OK);
        return -1;
    }
    bool added = false;
    SupportFileLines lines(file);
    std::wstring line;
    bool ended = false;
    for (bool lineStart = true; lines.Next(line, kLongestHeader, ended); lineStart = ended) {
        if (!lineStart || line.empty() || line[0] != L'*')
            continue;
        // A header without a comma names the pattern up to the line end.
        const size_t comma = line.find(L',');
        const std::wstring name = line.substr(1, comma == std::wstring::npos ? std::wstring::npos : comma - 1);
        if (name.empty())
            continue;
        names.Add(CString(name.c_str()));
        added = true;
    }
    std::fclose(file);
    // A file in another encoding (EBCDIC, UTF-16 without its mark) names no
    // pattern as read: said, rather than the list cut to its default unseen.
    if (!added)
        acutPrintf(L"\n%ls: %ls; ANSI31 alone is offered.\n", path,
                   lines.Empty() ? L"the pattern file is empty"
                                 : (std::wstring(L"no line names a pattern (read as ") +
                                    vantor::win::TextEncodingName(lines.Encoding()) + L")").c_str());
    return added ? 1 : 0;
}
