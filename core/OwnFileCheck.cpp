#include "OwnFileCheck.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/jet/IntegrityCheck.h"
#include "platform/jet/Session.h"

namespace OwnFileCheck {

namespace {

enum class State { Running, Sound, Damaged, Stopped };

struct Check {
    std::mutex mutex;
    std::condition_variable ended;
    QString path;
    State state = State::Stopped;
    // Counts the checks started, so that the news of one replaced since is dropped.
    unsigned generation = 0;
    sqlite3* db = nullptr;
    std::thread thread;

    ~Check() { Finish(true); }
};

Check& check() {
    static Check running;
    return running;
}

QString identity(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// The check on the thread: a file that cannot be opened now is left to the opening of the
// next operation, which reports it; a check stopped tells nothing.
void run(const QString& path, const QString& password, const std::function<void()>& onDamaged,
         unsigned generation) {
    Check& c = check();
    sqlite3* db = nullptr;
    State found = State::Sound;
    if (!jet::openExistingFile(path, password, 2000, true, db)) {
        bool stopped = false;
        {
            const std::lock_guard lock(c.mutex);
            c.db = db;
            stopped = c.state != State::Running;
        }
        const jet::Error error = stopped ? jet::Error{} : jet::checkIntegrity(db);
        {
            const std::lock_guard lock(c.mutex);
            c.db = nullptr;
        }
        if (error.number == jet::errCannotOpen) {
            found = State::Damaged;
        }
        sqlite3_close_v2(db);
    }
    // The news goes out before a waiting write goes on, so that it comes first.
    if (found == State::Damaged && onDamaged && QCoreApplication::instance() != nullptr) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [onDamaged, generation] {
                Check& current = check();
                {
                    const std::lock_guard lock(current.mutex);
                    if (current.generation != generation) {
                        return;
                    }
                }
                onDamaged();
            },
            Qt::QueuedConnection);
    }
    {
        const std::lock_guard lock(c.mutex);
        if (c.state == State::Running) {
            c.state = found;
        }
    }
    c.ended.notify_all();
}

}  // namespace

void Start(const QString& path, const QString& password, std::function<void()> onDamaged) {
    Check& c = check();
    const QString file = identity(path);
    {
        const std::lock_guard lock(c.mutex);
        if (c.state == State::Running && c.path == file) {
            return;
        }
    }
    Finish(true);
    const std::lock_guard lock(c.mutex);
    c.path = file;
    c.state = State::Running;
    c.thread = std::thread(run, file, password, std::move(onDamaged), ++c.generation);
}

bool WaitBeforeWriting(const QString& path) {
    Check& c = check();
    std::unique_lock lock(c.mutex);
    if (c.path.isEmpty() || c.path != identity(path)) {
        return true;
    }
    c.ended.wait(lock, [&c] { return c.state != State::Running; });
    return c.state != State::Damaged;
}

void Finish(bool stop) {
    Check& c = check();
    std::thread ending;
    {
        const std::lock_guard lock(c.mutex);
        if (stop) {
            ++c.generation;
        }
        if (stop && c.state == State::Running) {
            c.state = State::Stopped;
            if (c.db != nullptr) {
                sqlite3_interrupt(c.db);
            }
        }
        ending = std::move(c.thread);
    }
    if (ending.joinable()) {
        ending.join();
    }
}

}  // namespace OwnFileCheck
