#include "platform/ui/FileCtrl.h"

namespace {

// Drops the first folder of folders (a folder path ending in "/", or empty), or the "..." that
// stands for the ones dropped before together with the folder after it, and puts "..." in their
// place; a leading "/" stays while something follows it. The last folder goes without a "..." left
// behind.
std::string CutFirstFolder(std::string folders)
{
    const bool root = folders.starts_with('/');
    if (root)
        folders.erase(0, 1);
    if (folders.starts_with(".../"))
        folders.erase(0, 4);
    const std::size_t slash = folders.find('/');
    folders = slash == std::string::npos ? std::string() : ".../" + folders.substr(slash + 1);
    return root && !folders.empty() ? "/" + folders : folders;
}

} // namespace

std::string MinimizeName(const std::string& path, const TCanvas& canvas, int maxWidth)
{
    const std::size_t slash = path.rfind('/');
    std::string folders = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = path.substr(folders.size());
    std::string result = path;
    while (!folders.empty() && canvas.TextWidth(result) > maxWidth) {
        // Once every folder is dropped, the root goes too.
        folders = folders == "/.../" ? ".../" : CutFirstFolder(folders);
        result = folders + name;
    }
    return result;
}
