#include "widgets/RzLaunch.h"

#include "platform/os/Process.h"

#include <strings.h>
#include <thread>

namespace {

// The message a worker sends its launcher: WParam is the outcome's kind, LParam its code.
constexpr UINT WM_LAUNCH_ENDED = WM_USER + 1;

enum TOutcomeKind
{
    okFinished,
    okTimedOut,
    okError
};

// What one launch needs, copied from the launcher when it starts.
struct TLaunchRequest
{
    std::string action;
    std::string fileName;
    std::string parameters;
    std::string startDir;
    TShowMode showMode;
    int timeout;
};

TStartWindowState StartWindowStateOf(TShowMode mode)
{
    switch (mode) {
    case smMaximized:
        return TStartWindowState::Maximized;
    case smMinimized:
        return TStartWindowState::Minimized;
    case smHide:
        return TStartWindowState::Hidden;
    case smNormal:
        break;
    }
    return TStartWindowState::Normal;
}

struct TOutcome
{
    TOutcomeKind kind;
    // The exit code once finished, the error code on error.
    int code;
};

// Starts the request's file and waits for its process.
TOutcome RunAndWait(const TLaunchRequest& request)
{
    if (::strcasecmp(request.action.c_str(), "open") != 0) {
        return TOutcome{okError, SE_ERR_NOASSOC};
    }
    if (!IsExecutableFile(request.fileName)) {
        switch (OpenDocumentAndWait(request.fileName, request.timeout)) {
        case TDesktopOpen::Opened:
            // The desktop opened it in a program of its own choosing: there is no process here to
            // wait for.
            return TOutcome{okError, ERROR_INVALID_HANDLE};
        case TDesktopOpen::NothingOpened:
            return TOutcome{okError, SE_ERR_NOASSOC};
        case TDesktopOpen::NotHanded:
            break;
        }
        return TOutcome{okError, SE_ERR_FNF};
    }
    const auto process = TRunningProcess::Start(request.fileName, SplitCommandLine(request.parameters),
                                                request.startDir, StartWindowStateOf(request.showMode));
    if (!process) {
        return TOutcome{okError, SE_ERR_ACCESSDENIED};
    }
    switch (process->Wait(request.timeout)) {
    case TProcessWait::Ended:
        return TOutcome{okFinished, process->ExitCode()};
    case TProcessWait::TimedOut:
        return TOutcome{okTimedOut, 0};
    case TProcessWait::Failed:
        break;
    }
    return TOutcome{okError, ERROR_INVALID_HANDLE};
}

} // namespace

TRzLauncher::TRzLauncher(TComponent* AOwner) : TComponent(AOwner)
{
    window = AllocateHWnd([this](TMessage& message) {
        if (message.Msg == WM_LAUNCH_ENDED) {
            Report(message.WParam, message.LParam);
        }
    });
}

TRzLauncher::~TRzLauncher()
{
    DeallocateHWnd(window);
}

void TRzLauncher::Launch()
{
    TLaunchRequest request{action, fileName, parameters, startDir, showMode, timeout};
    if (waitUntilFinished) {
        const TOutcome outcome = RunAndWait(request);
        Report(outcome.kind, outcome.code);
        return;
    }
    // The worker keeps only the request and the window's handle, which names nothing once the
    // launcher is gone.
    std::thread([request = std::move(request), target = window] {
        const TOutcome outcome = RunAndWait(request);
        PostMessage(target, WM_LAUNCH_ENDED, static_cast<WPARAM>(outcome.kind),
                    static_cast<LPARAM>(outcome.code));
    }).detach();
}

void TRzLauncher::Report(WPARAM kind, LPARAM code)
{
    switch (static_cast<TOutcomeKind>(kind)) {
    case okFinished:
        exitCode = static_cast<int>(code);
        if (OnFinished)
            OnFinished(this);
        break;
    case okTimedOut:
        if (OnTimeout)
            OnTimeout(this);
        break;
    case okError:
        if (OnError)
            OnError(this, static_cast<unsigned>(code));
        break;
    }
}
