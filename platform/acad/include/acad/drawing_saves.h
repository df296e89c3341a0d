#pragma once
// The drawings that saves of this run have put on disk, for a signal handler
// to tell: a save whose file is in place counts, even when the signal comes
// before the save has returned.

#include <cstddef>

namespace vantor::host {

// Up to max paths (native bytes, absolute) of the drawings saved so far, each
// once, in order of their first save; the result is their number, which may
// exceed max. Safe in a signal handler: fixed storage, atomics and stat().
std::size_t drawingsSavedSoFar(const char* paths[], std::size_t max) noexcept;

}  // namespace vantor::host
