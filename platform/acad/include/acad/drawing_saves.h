#pragma once
// The drawing a save of this run is writing, for a signal handler to tell:
// a save whose file is in place counts, even when the signal comes before
// the save has returned. Saves that returned are listed with every other
// file the run put in place (win::FilesReplacedSoFar).

namespace vantor::host {

// The absolute path (native bytes) of the save under way when its new file
// already stands in place of the old one, else null. Safe in a signal
// handler: fixed storage, atomics and stat().
const char* drawingSaveInPlace() noexcept;

}  // namespace vantor::host
