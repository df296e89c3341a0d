#pragma once
// Scratch files for the record tests: written and read as raw bytes.

#include <filesystem>
#include <string>
#include <vector>

namespace reb_test {

// A fresh folder below the system's temp folder, removed at destruction.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The wide path of a file in the folder.
    std::wstring Path(const std::wstring& name) const;

private:
    std::filesystem::path folder_;
};

void WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
// The lines joined with CR LF after each.
std::string CrLf(const std::vector<std::string>& lines);
// text padded with blanks (or cut) to exactly width characters.
std::string Pad(const std::string& text, size_t width);
// A fixture of this folder.
std::wstring FixturePath(const std::string& name);
std::string FixtureBytes(const std::string& name);

}  // namespace reb_test

namespace reb_test {

// text with blanks in front up to width characters.
inline std::string Right(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace reb_test
