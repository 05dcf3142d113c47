#include "tests/support/Unprivileged.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

void HandOver(const std::filesystem::path& path)
{
    EXPECT_EQ(::lchown(path.c_str(), TUnprivileged::OtherId, TUnprivileged::OtherId), 0) << path;
}

} // namespace

TUnprivileged::TUnprivileged(const std::vector<std::string>& ownFolders)
{
    if (::geteuid() != 0)
        return;
    for (const std::string& folder : ownFolders) {
        HandOver(folder);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            HandOver(entry.path());
    }
    // The group first: once the user is nobody, it may no longer change its group. The saved ids
    // stay root's, which lets the destructor take root's back.
    if (::setegid(OtherId) != 0) {
        ADD_FAILURE() << "the process cannot take the group of nobody";
        return;
    }
    if (::seteuid(OtherId) != 0) {
        ::setegid(0);
        ADD_FAILURE() << "the process cannot become the user nobody";
        return;
    }
    dropped = true;
}

TUnprivileged::~TUnprivileged()
{
    if (dropped) {
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
    }
}
