#pragma once

#include <string>
#include <vector>

// While it lives, the permissions of files hold for this process as they hold for an ordinary
// user; root, as whom CI runs the tests, reads and writes any file whatever its permissions. As
// root, the effective user and group of every thread of the process become those of the user
// "nobody" until the object goes; as any other user nothing changes. The folders given, with
// everything in them, are handed to that user first, so that it works in them as their owner
// does (root keeps every right over them).
class TUnprivileged
{
public:
    explicit TUnprivileged(const std::vector<std::string>& ownFolders = {});
    ~TUnprivileged();
    TUnprivileged(const TUnprivileged&) = delete;
    TUnprivileged& operator=(const TUnprivileged&) = delete;

    // The user and group ids that the tests use for a user other than root: "nobody"'s.
    static constexpr unsigned OtherId = 65534;

private:
    bool dropped = false;
};
