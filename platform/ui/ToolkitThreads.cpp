#include "platform/ui/ToolkitThreads.h"

#include "platform/ui/Toolkit.h"

#include <QDBusConnection>
#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

namespace {

// The toolkit tells of a thread it could not make only by this warning, so the warnings are
// watched while the threads are made.
constexpr std::string_view CreationError = "QThread::start: Thread creation error";

std::atomic<int> creationErrors{0};
QtMessageHandler previousHandler = nullptr;

void CountCreationErrors(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.toStdString().starts_with(CreationError))
        ++creationErrors;
    if (previousHandler)
        previousHandler(type, context, message);
}

// How many of the threads that work starts the system could not make.
int ThreadsNotMade(const std::function<void()>& work)
{
    creationErrors = 0;
    previousHandler = qInstallMessageHandler(CountCreationErrors);
    work();
    qInstallMessageHandler(previousHandler);
    return creationErrors;
}

// The toolkit cuts a fill taller than about a hundred rows into parts of sixty-odd rows and wakes a
// pool thread for each: on a tall scroll bar or panel, repainted at every undo, the wakes cost more
// than the fill. Two threads wake seldom and still share a whole page's fill.
constexpr int MostPaintThreads = 2;

// A connection name nothing ever connects under.
constexpr const char* NoConnection = "fretscript-no-connection";

} // namespace

bool PrepareSessionBusThread()
{
    if (!WindowsAreSeen())
        return true;
    // Of the toolkit's calls to the bus, forgetting a connection it does not hold is the one that makes
    // the bus's thread and does not wait for it.
    return ThreadsNotMade([] { QDBusConnection::disconnectFromBus(QString::fromLatin1(NoConnection)); }) == 0;
}

int PaintThreadCount()
{
    return QThreadPool::globalInstance()->maxThreadCount();
}

int PreparePaintThreads()
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    // Threads left idle would otherwise end after a while, to be made again at the next paint.
    pool.setExpiryTimeout(-1);
    pool.setMaxThreadCount(std::min(pool.maxThreadCount(), MostPaintThreads));
    const int count = pool.maxThreadCount();
    // Each task holds its thread until every task has one, so that each is given a thread of its
    // own. A task whose thread was never made never runs: what it shares outlives this call.
    struct Gates
    {
        QSemaphore arrived;
        QSemaphore leave;
    };
    const auto gates = std::make_shared<Gates>();
    const int made = count - ThreadsNotMade([&pool, &gates, count] {
                         for (int i = 0; i < count; ++i)
                             pool.start([gates] {
                                 gates->arrived.release();
                                 gates->leave.acquire();
                             });
                     });
    // Only the threads that were made are waited for: each of them runs its task.
    gates->arrived.acquire(made);
    gates->leave.release(count);
    return made;
}

void EndWithoutTeardown(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}
