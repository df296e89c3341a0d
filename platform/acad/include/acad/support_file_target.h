// Where a support file that a command reads and writes back stands (kept
// apart from hostsession.h, which most of the system includes).
#pragma once

#include <filesystem>
#include <optional>

namespace vantor::host {

// The first place the name stands in the order findFile searches (the
// drawing's folder, then the support path), whatever stands there: a file,
// a link whatever it leads to, a folder, a FIFO, a device. The lookup stops
// there, where findFile passes over what is no file: a name the user put
// beside the drawing is never read past, and a file further along the path
// (the module folder's, every user's) is never written in its place. A
// writer replaces a link found here (AtALink::kReplaceLink) rather than
// writing through it.
std::optional<std::filesystem::path> findFileStanding(const std::filesystem::path& name);

}  // namespace vantor::host
