#include "platform/os/Process.h"

#include "platform/ui/Messages.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

bool IsExecutableFile(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

namespace {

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
// program does meanwhile; the thread ends with it. Without a thread to be had the entry stays
// until the program ends, which is better than failing whoever let the child go.
void ReapInBackground(pid_t child) noexcept
{
    try {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
    }
}

} // namespace

namespace {

// Starts the executable at path in folder (the current one when empty) and gives its process id, or
// -1 when it could not be started.
pid_t Spawn(const std::string& path, const std::vector<std::string>& arguments, const std::string& folder)
{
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
        return -1;
    }
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) {
        ::posix_spawnattr_destroy(&attributes);
        return -1;
    }
    if (!folder.empty()) {
        ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int failure = ::posix_spawn(&child, path.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    return failure == 0 ? child : -1;
}

} // namespace

bool StartProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    if (!IsExecutableFile(path)) {
        return false;
    }
    const pid_t child = Spawn(path, arguments, {});
    if (child < 0) {
        return false;
    }
    ReapInBackground(child);
    return true;
}

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> arguments;
    std::string argument;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
            argument += '"';
            inArgument = true;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) {
                arguments.push_back(argument);
            }
            argument.clear();
            inArgument = false;
        } else {
            argument += c;
            inArgument = true;
        }
    }
    if (inArgument) {
        arguments.push_back(argument);
    }
    return arguments;
}

std::unique_ptr<TRunningProcess> TRunningProcess::Start(const std::string& path,
                                                        const std::vector<std::string>& arguments,
                                                        const std::string& folder, TStartWindowState state)
{
    if (!IsExecutableFile(path)) {
        return nullptr;
    }
    const pid_t child = Spawn(path, arguments, folder);
    if (child < 0) {
        return nullptr;
    }
    const int watch = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    RequestStartWindowState(child, state);
    return std::unique_ptr<TRunningProcess>(new TRunningProcess(child, watch));
}

TRunningProcess::~TRunningProcess()
{
    if (watch >= 0) {
        ::close(watch);
    }
    if (!ended) {
        ReapInBackground(child);
    }
}

TProcessWait TRunningProcess::Wait(int timeoutMs)
{
    if (ended) {
        return TProcessWait::Ended;
    }
    if (watch < 0) {
        return TProcessWait::Failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int wait = timeoutMs;
        if (timeoutMs > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            wait = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        }
        pollfd ready{watch, POLLIN, 0};
        const int count = ::poll(&ready, 1, wait);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return TProcessWait::Failed;
        }
        if (count == 0) {
            return TProcessWait::TimedOut;
        }
        break;
    }
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (reaped != child) {
        return TProcessWait::Failed;
    }
    ended = true;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return TProcessWait::Ended;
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

namespace {

// Posted to the window that hears how an opener ended: WParam is 1 when it opened nothing.
constexpr UINT WM_OPENER_ENDED = WM_USER + 1;

// The desktop's opener started on the target; none when it is not on the PATH or cannot start.
std::unique_ptr<TRunningProcess> StartOpener(const std::string& target)
{
    const std::string opener = FindOnPath("xdg-open");
    return opener.empty() ? nullptr : TRunningProcess::Start(opener, {target}, {});
}

// xdg-open ends with 0 once the program it chose has the target; any other code says that it found
// none or that the program failed.
bool OpenedNothing(TRunningProcess& opener, int timeoutMs)
{
    return opener.Wait(timeoutMs) == TProcessWait::Ended && opener.ExitCode() != 0;
}

// Waits for the opener on a thread of its own, since it may take as long as the program it starts,
// and brings its end back to this thread as a message to a window of its own, which goes with it.
void WatchOpener(std::unique_ptr<TRunningProcess> opener, TDesktopOpenFailed onFailed)
{
    const auto window = std::make_shared<HWND>();
    *window = AllocateHWnd([window, onFailed = std::move(onFailed)](TMessage& message) {
        if (message.Msg != WM_OPENER_ENDED)
            return;
        // The handler runs from a copy of itself: its window may go first.
        DeallocateHWnd(*window);
        if (message.WParam != 0)
            onFailed();
    });
    try {
        std::thread([opener = std::move(opener), target = *window] {
            PostMessage(target, WM_OPENER_ENDED, WPARAM(OpenedNothing(*opener, -1)), 0);
        }).detach();
    } catch (const std::system_error&) {
        // The opener runs on unwatched; how it ends is not heard of.
        DeallocateHWnd(*window);
    }
}

bool Openable(const std::string& target)
{
    struct stat info
    {
    };
    const bool isFile = ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    return isFile || IsWebAddress(target);
}

bool OpenOnDesktop(const std::string& target, TDesktopOpenFailed onFailed)
{
    if (UrlOpenerHook())
        return UrlOpenerHook()(target);
    std::unique_ptr<TRunningProcess> opener = StartOpener(target);
    if (!opener)
        return false;
    if (onFailed)
        WatchOpener(std::move(opener), std::move(onFailed));
    return true;
}

} // namespace

bool OpenUrl(const std::string& url, TDesktopOpenFailed onFailed)
{
    return IsWebAddress(url) && OpenOnDesktop(url, std::move(onFailed));
}

bool OpenDocument(const std::string& target, TDesktopOpenFailed onFailed)
{
    return Openable(target) && OpenOnDesktop(target, std::move(onFailed));
}

TDesktopOpen OpenDocumentAndWait(const std::string& target, int timeoutMs)
{
    if (!Openable(target))
        return TDesktopOpen::NotHanded;
    if (UrlOpenerHook())
        return UrlOpenerHook()(target) ? TDesktopOpen::Opened : TDesktopOpen::NotHanded;
    const std::unique_ptr<TRunningProcess> opener = StartOpener(target);
    if (!opener)
        return TDesktopOpen::NotHanded;
    return OpenedNothing(*opener, timeoutMs) ? TDesktopOpen::NothingOpened : TDesktopOpen::Opened;
}

void SetUrlOpenerHook(TUrlOpenerHook hook)
{
    UrlOpenerHook() = std::move(hook);
}

namespace {
TOpenWithHook& OpenWithHook()
{
    static TOpenWithHook hook;
    return hook;
}
} // namespace

bool OfferOpenWith(const std::string& url)
{
    return OpenWithHook() && OpenWithHook()(url);
}

void SetOpenWithHook(TOpenWithHook hook)
{
    OpenWithHook() = std::move(hook);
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
