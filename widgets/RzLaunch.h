#pragma once

#include "platform/ui/Classes.h"
#include "platform/ui/Messages.h"

#include <functional>
#include <string>

// The codes OnError reports, those of the system the component came from: the shell's for a start
// that failed, the system's for a wait that failed.
constexpr unsigned SE_ERR_FNF = 2;
constexpr unsigned SE_ERR_ACCESSDENIED = 5;
constexpr unsigned SE_ERR_NOASSOC = 31;
constexpr unsigned ERROR_INVALID_HANDLE = 6;

using TRzLaunchErrorEvent = std::function<void(TObject* Sender, unsigned ErrorCode)>;

// The window state a launched program is asked to start in.
enum TShowMode
{
    smNormal,
    smMaximized,
    smMinimized,
    smHide
};

// Opens a file or starts a program, then waits for the started process to end and says how the
// wait ended. A program runs as a process of its own; any other file or a web address goes to the
// desktop, which leaves no process to wait for, so that the wait fails; a desktop that finds no
// program for it fails with SE_ERR_NOASSOC. Within the time-out the launch waits for the desktop's
// answer, as it would for a program.
//
// Each launch works on its own copy of the properties, and its worker reaches the launcher only
// through messages to the launcher's window: the events fire on the user-interface thread, a later
// launch may overlap an earlier one, and a launcher freed while its worker waits hears nothing more
// (the program it started runs on).
class TRzLauncher : public TComponent
{
public:
    explicit TRzLauncher(TComponent* AOwner);
    ~TRzLauncher() override;

    // The desktop knows one verb only: any other fails with SE_ERR_NOASSOC.
    const std::string& Action() const { return action; }
    void SetAction(const std::string& value) { action = value; }
    const std::string& FileName() const { return fileName; }
    void SetFileName(const std::string& value) { fileName = value; }
    // One command line, cut into arguments by SplitCommandLine.
    const std::string& Parameters() const { return parameters; }
    void SetParameters(const std::string& value) { parameters = value; }
    const std::string& StartDir() const { return startDir; }
    void SetStartDir(const std::string& value) { startDir = value; }
    // Asked of the desktop's window manager for the program's first windows, once they appear; a
    // program may ignore it (see RequestStartWindowState), and a file the desktop opens in a
    // program of its own choosing opens as that program decides.
    TShowMode ShowMode() const { return showMode; }
    void SetShowMode(TShowMode value) { showMode = value; }
    // Milliseconds to wait for the process; -1 waits without limit.
    int Timeout() const { return timeout; }
    void SetTimeout(int value) { timeout = value; }
    // Wait in the caller instead of on a worker thread.
    bool WaitUntilFinished() const { return waitUntilFinished; }
    void SetWaitUntilFinished(bool value) { waitUntilFinished = value; }

    // The code the last process to finish ended with.
    int ExitCode() const { return exitCode; }

    // Starts FileName; with WaitUntilFinished returns once the wait has ended and its event has
    // fired, otherwise returns at once and the event fires later, from the message loop.
    virtual void Launch();

    // The process ended within the time-out.
    TNotifyEvent OnFinished;
    // The time-out elapsed first.
    TNotifyEvent OnTimeout;
    // The start or the wait failed, with the code of SE_ERR_... or ERROR_... above.
    TRzLaunchErrorEvent OnError;

private:
    // Fires the event of how a launch ended; kind and code as a worker sends them.
    void Report(WPARAM kind, LPARAM code);

    std::string action = "Open";
    std::string fileName;
    std::string parameters;
    std::string startDir;
    TShowMode showMode = smNormal;
    int timeout = -1;
    bool waitUntilFinished = false;
    int exitCode = 0;
    // Where the workers send their outcomes; released with the launcher, so that a late outcome
    // is dropped.
    HWND window = 0;
};
