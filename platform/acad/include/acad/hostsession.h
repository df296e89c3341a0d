#pragma once
// Control of the headless host: what a test or the vantor program sets up
// and reads back around the plug-ins (transcript, support path, alerts).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::host {

// Everything acutPrintf (and the host itself) wrote to the command line.
const std::wstring& transcript();
void clearTranscript();
// Also hands each printed piece to sink (the vantor program streams it);
// an empty function stops that.
void setTranscriptEcho(std::function<void(std::wstring_view)> sink);
// Appends text to the transcript as the host's own output.
void printToCommandLine(std::wstring_view text);

// Support path searched by acedFindFile after the drawing's folder.
void setSupportPath(std::vector<std::filesystem::path> folders);
void addSupportPath(const std::filesystem::path& folder);
const std::vector<std::filesystem::path>& supportPath();
// The search of acedFindFile.
std::optional<std::filesystem::path> findFile(const std::filesystem::path& name);

// Texts shown by acedAlert, oldest first.
const std::vector<std::wstring>& alerts();
void clearAlerts();

}  // namespace vantor::host
