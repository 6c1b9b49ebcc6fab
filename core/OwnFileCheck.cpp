#include "OwnFileCheck.h"

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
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
    // The file checked (device and inode): a file put in its place since is another.
    std::pair<dev_t, ino_t> file{0, 0};
    State state = State::Stopped;
    // Counts the checks started, so that the news of one replaced since is dropped.
    unsigned generation = 0;
    sqlite3* db = nullptr;
    std::thread thread;

    ~Check() { finish(true); }

    // Waits for the thread to end, stopping the check first when stop is set.
    void finish(bool stop) {
        std::thread ending;
        {
            const std::lock_guard lock(mutex);
            if (stop) {
                ++generation;
            }
            if (stop && state == State::Running) {
                state = State::Stopped;
                if (db != nullptr) {
                    sqlite3_interrupt(db);
                }
            }
            ending = std::move(thread);
        }
        if (ending.joinable()) {
            ending.join();
        }
    }
};

Check& check() {
    static Check running;
    return running;
}

QString identity(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

std::pair<dev_t, ino_t> fileAt(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return {0, 0};
    }
    return {status.st_dev, status.st_ino};
}

// Whether the check is of the file that lies at path now; the caller holds the mutex.
bool checksFileAt(const Check& c, const QString& path) {
    return !c.path.isEmpty() && c.path == identity(path) && c.file == fileAt(c.path);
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
                    // A file restored over the damaged one since is not told damaged.
                    if (current.generation != generation || current.file != fileAt(current.path)) {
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
    c.file = fileAt(file);
    c.state = State::Running;
    c.thread = std::thread(run, file, password, std::move(onDamaged), ++c.generation);
}

bool WaitBeforeWriting(const QString& path) {
    Check& c = check();
    std::unique_lock lock(c.mutex);
    if (!checksFileAt(c, path)) {
        return true;
    }
    c.ended.wait(lock, [&c] { return c.state != State::Running; });
    return c.state != State::Damaged;
}

void Finish(bool stop) {
    check().finish(stop);
}

}  // namespace OwnFileCheck
