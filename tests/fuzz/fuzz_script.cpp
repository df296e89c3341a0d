// Scripts as a user of vantor runs them, with the civil layer and every
// plug-in loaded: bytes decoded into lines as vantor reads a script file,
// each line fed to the dialog driver's block parser, then the lines run as a
// script on a new drawing. The mutator edits scripts as users mistype them:
// a number swapped for NaN, infinity, an overflow, 0 or a negative, a handle
// for one that does not exist, a line dropped or repeated. Lines that load
// modules, save or name a path are left out, so a run writes nothing outside
// its own folder.
#include "acad/hostsession.h"
#include "acad/rxdlinkr.h"
#include "civil/civil_layer.h"
#include "display/model_space_display.h"
#include "office/office_servers.h"
#include "script_text.h"
#include "win/ui/driver.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

bool leftOut(const std::wstring& line)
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
    return word.starts_with(L"ARX") || word.starts_with(L"SAVE") || word.starts_with(L"[FILE") ||
           line.find_first_of(L"/\\") != std::wstring::npos;
}

std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool numberChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E'; }

// Where the numbers of a line stand: [begin, end) pairs.
std::vector<std::pair<size_t, size_t>> numbersIn(const std::string& line)
{
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t i = 0; i < line.size();) {
        const bool starts = std::isdigit(static_cast<unsigned char>(line[i])) &&
                            (i == 0 || !std::isalnum(static_cast<unsigned char>(line[i - 1])));
        if (!starts) {
            ++i;
            continue;
        }
        size_t begin = i > 0 && line[i - 1] == '-' ? i - 1 : i, end = i;
        while (end < line.size() && (numberChar(line[end]) || ((line[end] == '-' || line[end] == '+') &&
                                                             (line[end - 1] == 'e' || line[end - 1] == 'E'))))
            ++end;
        found.emplace_back(begin, end);
        i = end;
    }
    return found;
}

// Where the handles of a line stand ("#1F").
std::vector<std::pair<size_t, size_t>> handlesIn(const std::string& line)
{
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#')
            continue;
        size_t end = i + 1;
        while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end])))
            ++end;
        if (end > i + 1)
            found.emplace_back(i, end);
    }
    return found;
}

const char* const kNumbers[] = {"nan", "inf", "-inf", "1e308", "-1e308", "1e-320", "0", "-1", "-250", "1e400"};
const char* const kHandles[] = {"#FFFF", "#0", "#1", "#FFFFFFFFFFFFFFFFF"};

bool swapOne(std::string& line, const std::vector<std::pair<size_t, size_t>>& at, const char* const* words,
             size_t count, std::minstd_rand& random)
{
    if (at.empty())
        return false;
    const auto [begin, end] = at[random() % at.size()];
    line.replace(begin, end - begin, words[random() % count]);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    namespace fs = std::filesystem;
    // What the dialogs write (reports, exports) goes into a folder of this run.
    const fs::path folder = fs::temp_directory_path() / ("vantor_fuzz_script_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    vantor::host::resetSession();
    vantor::host::setModulePath({fs::path(VANTOR_MODULE_DIR)});
    vantor::host::addSupportPath(fs::path(VANTOR_MODULE_DIR));
    // As vantor starts: the civil layer, the office programs, the display.
    vantor::civil::startCivilLayer();
    vantor::office::registerSpreadsheetApplication();
    vantor::office::registerXmlDocuments();
    vantor::display::startDisplay();
    std::string plugins = VANTOR_FUZZ_PLUGINS;
    for (size_t start = 0; start < plugins.size();) {
        const size_t end = std::min(plugins.find(',', start), plugins.size());
        const std::string name = plugins.substr(start, end - start);
        if (!acrxDynamicLinker->loadModule(std::wstring(name.begin(), name.end()).c_str(), true)) {
            std::fprintf(stderr, "fuzz_script: plug-in %s does not load\n", name.c_str());
            std::abort();
        }
        start = end + 1;
    }
    vantor::host::newDrawing();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    std::vector<std::string> lines = linesOf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (random() % 4 == 0 || lines.size() < 2)
        return LLVMFuzzerMutate(data, size, maxSize);
    const size_t at = random() % lines.size();
    bool changed = false;
    switch (random() % 4) {
    case 0:
        // The first line from at on that holds a number.
        for (size_t k = 0; k < lines.size() && !changed; ++k) {
            std::string& line = lines[(at + k) % lines.size()];
            changed = swapOne(line, numbersIn(line), kNumbers, std::size(kNumbers), random);
        }
        break;
    case 1:
        for (size_t k = 0; k < lines.size() && !changed; ++k) {
            std::string& line = lines[(at + k) % lines.size()];
            changed = swapOne(line, handlesIn(line), kHandles, std::size(kHandles), random);
        }
        break;
    case 2:
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        changed = true;
        break;
    default:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
        changed = true;
        break;
    }
    std::string text;
    for (size_t k = 0; k < lines.size(); ++k)
        text += (k ? "\n" : "") + lines[k];
    if (!changed || text.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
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
        safe.push_back(leftOut(line) ? std::wstring() : line);
    vantor::host::closeAllDocuments();
    vantor::host::newDrawing();
    vantor::host::runScript(safe);
    vantor::host::undo(1000);
    driver.Reset();
    return 0;
}
