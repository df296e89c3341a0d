#include "pattern_names.h"

#include <cstdio>
#include <string>

#include "acad/acedads.h"
#include "islands_msg.h"
#include "win/codepage.h"
#include "win/ui.h"

namespace {

// One line without its line end, however long; false at the end of the file.
bool ReadLine(FILE* file, std::string& line)
{
    line.clear();
    int c = 0;
    while ((c = std::fgetc(file)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return c != EOF || !line.empty();
}

CString Wide(const std::string& text)
{
    if (text.empty())
        return CString();
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<size_t>(size), L'\0');
    const int written = MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), size);
    wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return CString(wide.c_str());
}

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
    std::string line;
    while (ReadLine(file, line)) {
        if (line.empty() || line[0] != '*')
            continue;
        // A header without a comma names the pattern up to the line end.
        const size_t comma = line.find(',');
        const std::string name = line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1);
        if (name.empty())
            continue;
        names.Add(Wide(name));
        added = true;
    }
    std::fclose(file);
    return added ? 1 : 0;
}
