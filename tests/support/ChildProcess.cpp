/*
 * Runs work in forked children and brings the outcome back through pipes, so that a crash, a hang
 * or an exit there leaves the calling process running. The parent reads its pipe until the writing
 * end closes, then reaps the child, and only then judges how it ended. EndingOfChild nests a
 * second child inside RunInChild and so inherits its time limit. The last two functions give facts
 * about processes: how many children this one has, and an id whose process has ended.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each wait ends as soon as the child writes or ends, so only a child that hangs uses them all up.
constexpr int MaxWaits = 6000;
// Silent waits add up to 6000 x 10 ms, about 60 seconds, before the child is killed.
constexpr int WaitMilliseconds = 10;

bool SendAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t sent = ::write(fd, text.data() + done, text.size() - done);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        done += std::size_t(sent);
    }
    return true;
}

} // namespace

// Gives the text only if the child closed its pipe and exited with 0; an exception in the work, a
// signal or the time limit gives nullopt.
std::optional<std::string> RunInChild(const std::function<std::string()>& work)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        // The child never returns into the test runner, and leaves through _exit so that it runs
        // none of the parent's exit handlers (the leak check among them).
        bool sent = false;
        try {
            sent = SendAll(ends[1], work());
        } catch (...) {
        }
        ::_exit(sent ? 0 : 1);
    }
    ::close(ends[1]);
    // Read returns 0 only once no process holds the writing end, hence the parent's own copy is
    // closed first.
    std::string text;
    bool ended = child < 0;
    for (int wait = 0; wait < MaxWaits && !ended; ++wait) {
        pollfd end{ends[0], POLLIN, 0};
        if (::poll(&end, 1, WaitMilliseconds) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, std::size_t(got));
        else if (got == 0 || errno != EINTR)
            ended = true;
    }
    ::close(ends[0]);
    if (child < 0)
        return std::nullopt;
    // Must come before waitpid, which would otherwise block on a hung child.
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

// The result reads like "exit 3 | " followed by the child's stderr, or "killed | " for an end by
// any signal. An empty until lets the child run to its own end.
std::optional<std::string> EndingOfChild(const std::function<void()>& work, const std::string& until)
{
    return RunInChild([&] {
        int output[2];
        if (::pipe(output) != 0)
            return std::string("no pipe");
        const pid_t child = ::fork();
        if (child == 0) {
            // Goes with the RunInChild child when that is killed for taking too long.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(output[1], STDERR_FILENO);
            ::close(output[0]);
            ::close(output[1]);
            work();
            ::_exit(0);
        }
        ::close(output[1]);
        std::string errors;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(output[0], buffer, sizeof buffer)) != 0) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            errors.append(buffer, std::size_t(got));
            // Searches all the text so far, since the awaited words may be split between two
            // reads.
            if (!until.empty() && errors.find(until) != std::string::npos)
                ::kill(child, SIGKILL);
        }
        ::close(output[0]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return std::string(WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "killed") +
               " | " + errors;
    });
}

// An ended child that nobody has waited for still counts, as it keeps its /proc entry.
int ChildrenOfThisProcess()
{
    int count = 0;
    DIR* proc = ::opendir("/proc");
    while (const dirent* entry = proc ? ::readdir(proc) : nullptr) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        // The last parenthesis is sought because a process name may contain one: "12 (a) b) S 7"
        // leaves " S 7".
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        // After the name in parentheses come the state and the parent's id.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == ::getpid())
            ++count;
    }
    if (proc)
        ::closedir(proc);
    return count;
}

// Once waitpid has reaped the child its id is free, so the system may later reuse it.
pid_t GoneProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return child;
}
