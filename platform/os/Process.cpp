#include "platform/os/Process.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

bool IsExecutableFile(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first executable file of that name in the folders of PATH, empty when there is none.
std::string FindOnPath(std::string_view name)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        // An empty entry is the current folder, which a program never searches for a tool.
        if (folder.empty()) {
            continue;
        }
        std::string candidate = std::string(folder) + "/" + std::string(name);
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

// Releases the child's process entry when it ends, so that no zombie is left whatever the
// program does meanwhile; the thread ends with it.
void ReapInBackground(pid_t child)
{
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

bool StartProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    if (!IsExecutableFile(path)) {
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The program starts with every signal unblocked and at its default, whatever this thread blocks
    // or handles: an outside program must not inherit the audio and timer threads' settings.
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0) {
        return false;
    }
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int failure = ::posix_spawn(&child, path.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (failure != 0) {
        return false;
    }
    ReapInBackground(child);
    return true;
}

namespace {
TUrlOpenerHook& UrlOpenerHook()
{
    static TUrlOpenerHook hook;
    return hook;
}
} // namespace

bool IsWebAddress(const std::string& url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool OpenUrl(const std::string& url)
{
    if (!IsWebAddress(url))
        return false;
    if (UrlOpenerHook())
        return UrlOpenerHook()(url);
    const std::string opener = FindOnPath("xdg-open");
    return !opener.empty() && StartProgram(opener, {url});
}

void SetUrlOpenerHook(TUrlOpenerHook hook)
{
    UrlOpenerHook() = std::move(hook);
}

bool StartVolumeControl()
{
    for (const char* name : VolumeControls) {
        const std::string program = FindOnPath(name);
        if (!program.empty()) {
            return StartProgram(program, {});
        }
    }
    return false;
}
