#pragma once
// A product folder that is a link (to an office's share of installers, say)
// is never emptied nor entered: the new installer and icon go into a fresh
// folder beside it, which takes the link's place in the commit, when the
// rest of the update does. Until then the link and what it points to stay as
// they were; afterwards the link is gone and its target untouched.

#include <string>

class LinkedProductFolder {
public:
    LinkedProductFolder() = default;
    // Removes the fresh folder when it never took the link's place.
    ~LinkedProductFolder();
    LinkedProductFolder(const LinkedProductFolder&) = delete;
    LinkedProductFolder& operator=(const LinkedProductFolder&) = delete;

    // Makes the fresh folder beside product (a host path of a link). False
    // with the system's reason.
    bool Begin(const std::string& product, std::wstring& reason);
    // The fresh folder, host path: the copies go in there.
    const std::string& Fresh() const { return freshHost_; }
    // The fresh folder in the link's place, the link kept aside. Call with
    // SIGINT and SIGTERM held, as the rest of the commit. False with the
    // reason, nothing changed.
    bool TakePlace(std::wstring& reason);
    // After TakePlace, where the commit failed: the link back in its place.
    void PutBack();
    // After TakePlace, the commit done: the link itself goes.
    void Finish();

private:
    std::string product_, fresh_, aside_, freshHost_;
    int slot_ = -1;         // its entry for the signal handler
    bool swapped_ = false;  // fresh folder and link exchanged (one rename)
    bool moved_ = false;    // link moved aside, fresh folder renamed in (two)
};

// Removes the fresh folders not yet in place and what they hold. Safe in a
// signal handler: an interrupted run leaves the links as they were and no
// folder of its own behind.
void RemoveFreshProductFolders() noexcept;
