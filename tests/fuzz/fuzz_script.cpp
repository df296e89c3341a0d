// The script reader of the host program and the dialog driver's block
// parser: bytes decoded into lines as vantor reads a script file, each line
// fed to the dialog driver, and the lines run as a script with the host's
// commands that touch files or modules left out.
#include "acad/hostsession.h"
#include "script_text.h"
#include "win/ui/driver.h"

#include <cwctype>
#include <string>
#include <vector>

namespace {

bool touchesFilesOrModules(const std::wstring& line)
{
    std::wstring word;
    for (wchar_t c : line) {
        if (std::iswspace(c)) {
            if (!word.empty())
                break;
            continue;
        }
        word += static_cast<wchar_t>(std::towupper(c));
    }
    if (!word.empty() && word[0] == L'_')
        word.erase(0, 1);
    return word.starts_with(L"ARX") || word.starts_with(L"SAVE");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vantor::host::resetSession();
    vantor::host::newDrawing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using vantor::win::ui::DialogDriver;
    const std::vector<std::wstring> lines =
        vantor::host_program::scriptLines(std::string(reinterpret_cast<const char*>(data), size));
    DialogDriver& driver = DialogDriver::Instance();
    driver.Reset();
    int number = 0;
    for (const std::wstring& line : lines) {
        ++number;
        if (!DialogDriver::IsScriptLine(line))
            continue;
        try {
            driver.FeedLine(std::wstring_view(line), number);
        } catch (const vantor::win::ui::DialogScriptError&) {
            driver.Finish();
        }
    }
    driver.Reset();
    std::vector<std::wstring> safe;
    for (const std::wstring& line : lines)
        safe.push_back(touchesFilesOrModules(line) ? std::wstring() : line);
    vantor::host::runScript(safe);
    vantor::host::undo(1000);
    driver.Reset();
    return 0;
}
