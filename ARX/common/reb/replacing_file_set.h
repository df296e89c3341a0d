#pragma once
// Files that belong together (a DA45 with its DA58 and DA49) replaced as
// one: each is written completely beside its target first, and only when
// every one stands do they take their targets' places. A failure on the way
// leaves every target as it was, so the files never come apart into a new
// one beside an old one.

#include <vector>

#include "win/cstring.h"

namespace reb {

class ReplacingFileSet {
public:
    ReplacingFileSet() = default;
    // Removes what was staged and not committed.
    ~ReplacingFileSet();
    ReplacingFileSet(const ReplacingFileSet&) = delete;
    ReplacingFileSet& operator=(const ReplacingFileSet&) = delete;

    // The path a writer writes the target's new content to (a fresh file).
    // A writer that writes nothing there leaves that target alone.
    CString Stage(const CString& target);
    // Puts every staged file in its target's place. False when one cannot
    // be (failed names its target, reason the system's reason): the targets
    // moved so far are put back, and the staged files removed.
    bool Commit(CString& failed, CString& reason);

private:
    struct Entry {
        CString target;
        CString staged;
        CString kept;   // the old target, aside until every new one stands
        bool moved = false;
        bool hadOld = false;
    };
    void RollBack();
    std::vector<Entry> entries_;
};

}  // namespace reb
