#pragma once

#include "platform/os/StartWindowState.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Starting programs outside this one (the system's volume control, the update tool, the browser).

// Starts the program at path with the arguments and returns at once, without waiting for it to end;
// it is reaped in the background when it does end. False when path is no executable file or it
// could not be started.
bool StartProgram(const std::string& path, const std::vector<std::string>& arguments);

// True for a regular file this user may execute.
bool IsExecutableFile(const std::string& path);

// A command line given as one string cut into its arguments as the system the program came from
// cuts it: blanks separate them, double quotes group blanks into one argument and are dropped, and
// a backslash before a double quote makes it a plain one.
std::vector<std::string> SplitCommandLine(const std::string& line);

// How waiting for a started process ended.
enum class TProcessWait
{
    Ended,
    TimedOut,
    Failed
};

// A program started as a process of its own, which can be waited for. A process still running
// when this object goes runs on, and is reaped in the background when it ends.
class TRunningProcess
{
public:
    // Starts the executable at path with the arguments in folder (the current one when empty);
    // none when it could not be started. The program's first windows are asked to take state, as
    // far as the desktop lets one program ask that of another's (RequestStartWindowState).
    static std::unique_ptr<TRunningProcess> Start(const std::string& path,
                                                  const std::vector<std::string>& arguments,
                                                  const std::string& folder,
                                                  TStartWindowState state = TStartWindowState::Normal);
    ~TRunningProcess();
    TRunningProcess(const TRunningProcess&) = delete;
    TRunningProcess& operator=(const TRunningProcess&) = delete;

    // Waits up to timeoutMs milliseconds (-1 without limit, 0 only looks) for the process to end.
    TProcessWait Wait(int timeoutMs);
    // The code the process ended with, 128 plus the signal's number when a signal ended it; valid
    // once Wait said Ended.
    int ExitCode() const { return exitCode; }

private:
    TRunningProcess(int child, int watch) : child(child), watch(watch) {}

    int child;
    // A descriptor that becomes readable when the process ends, so that a wait can have a limit.
    int watch;
    bool ended = false;
    int exitCode = 0;
};

// True when the address's scheme is http, https or mailto, in any letter case: what a browser or a
// mail program shows. The desktop would open anything else too, a local file or a program's own
// scheme, and addresses may come from the network.
bool IsWebAddress(const std::string& url);

// Told on the user-interface thread, from its message loop, that the desktop's opener took a
// target but ended without opening it: it found no program for it (no browser for an address).
using TDesktopOpenFailed = std::function<void()>;

// Opens the address in the desktop's web browser through xdg-open; false when it is no web address
// (IsWebAddress), or xdg-open is not on the PATH or could not be started. The opener is waited for
// on a thread of its own: when it ends in failure, onFailed is told (nothing is when that thread
// cannot be had).
bool OpenUrl(const std::string& url, TDesktopOpenFailed onFailed = {});

// Hands an existing file or a web address to the desktop, which opens it with the program the user
// chose for its kind. False when it is neither, or xdg-open is not on the PATH or could not be
// started; a later failure of the opener reaches onFailed as for OpenUrl.
bool OpenDocument(const std::string& target, TDesktopOpenFailed onFailed = {});

// How handing a file or an address to the desktop and waiting for its opener ended.
enum class TDesktopOpen
{
    // The opener took it and, within the wait, ended well or is still at work.
    Opened,
    // Neither an existing file nor a web address, or no opener could be started.
    NotHanded,
    // The opener ended without opening it: no program for it.
    NothingOpened
};

// As OpenDocument, but waits in the caller up to timeoutMs milliseconds (-1 without limit) for the
// opener to end: for a thread that may wait, never the user-interface thread.
TDesktopOpen OpenDocumentAndWait(const std::string& target, int timeoutMs);

// For tests: while set, OpenUrl and OpenDocument hand each web address or file to the hook and
// return its answer instead of starting the desktop's program, which then never fails later. An
// empty hook restores the desktop.
using TUrlOpenerHook = std::function<bool(const std::string& url)>;
void SetUrlOpenerHook(TUrlOpenerHook hook);

// Offers the user the desktop's chooser of the program that opens addresses like url, once the
// desktop found none for it; true when the chooser came up. Linux desktops give a program no such
// chooser to start, so here it never comes up and the caller tells the user instead; tests may put
// a chooser in its place.
bool OfferOpenWith(const std::string& url);
// For tests: while set, OfferOpenWith hands the address to the hook and returns its answer. An
// empty hook restores the desktop's.
using TOpenWithHook = std::function<bool(const std::string& url)>;
void SetOpenWithHook(TOpenWithHook hook);

// The desktop's volume controls this layer knows, in the order they are tried.
inline constexpr const char* VolumeControls[] = {"pavucontrol", "pavucontrol-qt", "xfce4-mixer", "kmix"};

// Starts the first of VolumeControls found on the PATH; false when none is there or it could not be
// started.
bool StartVolumeControl();
