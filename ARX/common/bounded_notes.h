#pragma once
// Notes said once per line of a file: the first few on the command line,
// then only how many more there were, so a file of millions of such lines
// does not bury the command line.

#include <cstddef>
#include <string>

#include "acad/acutads.h"

class BoundedNotes {
public:
    static constexpr std::size_t kShown = 20;

    BoundedNotes() = default;
    BoundedNotes(const BoundedNotes&) = delete;
    BoundedNotes& operator=(const BoundedNotes&) = delete;
    ~BoundedNotes() { Finish(); }

    // Whether the next note is to be said; each call counts one note.
    bool Wanted() { return ++count_ <= kShown; }
    // Says how many notes were passed over, once.
    void Finish()
    {
        if (count_ > kShown)
            acutPrintf(L"\n%s more such notes are not shown.\n", std::to_wstring(count_ - kShown).c_str());
        count_ = 0;
    }

private:
    std::size_t count_ = 0;
};
