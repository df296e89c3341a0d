// Where a file found on the support path is written back (kept apart from
// hostsession.h, which most of the system includes).
#pragma once

#include <filesystem>
#include <optional>

namespace vantor::host {

// The first place the name stands in the order findFile searches (the
// drawing's folder, then the support path), a link counted whatever it leads
// to; findFile itself passes over a link that leads to no file, naming it on
// the command line once a run. A writer replaces a link found here
// (AtALink::kReplaceLink) rather than writing through it or to a file further
// along the path.
std::optional<std::filesystem::path> findFileToWrite(const std::filesystem::path& name);

}  // namespace vantor::host
