/*
 * Shares server sessions between connections that log in alike, keeping at most one idle session
 * for up to ten seconds. open hands out the kept session when it was opened with an equal Key and
 * is still reusable; otherwise it opens a new one. Each session handed out is recorded in inUse
 * with its Key. release pools a session only if it came from open, has no other owner and resets
 * without fault; a session already kept is then replaced and closed. Sessions are closed outside
 * the mutex.
 */
#include "ServerSessionPool.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace jet {

namespace {

// How long an idle connection is kept for the next one.
constexpr qint64 kKeepMs = 10000;

// What a session was opened with, libpq's environment included, which fills what the
// login leaves empty; a kept one serves only the same.
struct Key {
    QString host;
    QString database;
    QString userName;
    QString password;
    int busyTimeoutMs = 0;
    int answerTimeoutMs = 0;
    // The libpq environment variables count too: two equal logins under a different PGHOST or
    // PGPASSWORD do not share a session.
    QByteArrayList environment;

    explicit Key(const ServerLogin& login)
        : host(login.host),
          database(login.database),
          userName(login.userName),
          password(login.password),
          busyTimeoutMs(login.busyTimeoutMs),
          answerTimeoutMs(login.answerTimeoutMs) {
        for (const char* name : {"PGHOST", "PGHOSTADDR", "PGPORT", "PGUSER", "PGPASSWORD",
                                 "PGPASSFILE", "PGSERVICE", "PGSERVICEFILE"}) {
            environment << qgetenv(name);
        }
    }
    bool operator==(const Key&) const = default;
};

struct Kept {
    std::shared_ptr<ServerSession> session;
    Key key;
    QElapsedTimer since;
};

struct Pool {
    std::mutex mutex;
    std::unordered_map<const ServerSession*, Key> inUse;
    std::optional<Kept> kept;
};

// Never destroyed: an idle connection ends with the process.
Pool& pool() {
    static Pool* const instance = new Pool;
    return *instance;
}

// The kept session when it was opened with the login; any other kept session that is too
// old leaves the pool through `closing`.
std::shared_ptr<ServerSession> takeKept(const Key& key, std::shared_ptr<ServerSession>& closing) {
    Pool& p = pool();
    const std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.kept) {
        return nullptr;
    }
    std::shared_ptr<ServerSession> taken;
    // Worked example: a kept session 3 s old with an equal key is taken. At 12 s old it is handed
    // to the caller to close. A fresh one with another key stays in the pool.
    if (p.kept->since.elapsed() < kKeepMs && p.kept->key == key) {
        taken = std::move(p.kept->session);
    } else if (p.kept->since.elapsed() >= kKeepMs) {
        closing = std::move(p.kept->session);
    } else {
        return nullptr;
    }
    p.kept.reset();
    return taken;
}

void registerInUse(const ServerSession* session, const Key& key) {
    Pool& p = pool();
    const std::lock_guard<std::mutex> lock(p.mutex);
    p.inUse.emplace(session, key);
}

}  // namespace

namespace ServerSessionPool {

Error open(const ServerLogin& login, std::shared_ptr<ServerSession>& session) {
    const Key key(login);
    std::shared_ptr<ServerSession> closing;
    if (std::shared_ptr<ServerSession> kept = takeKept(key, closing)) {
        // The reusable check and the close run outside the lock; a kept session that fails the
        // check is dropped and a new one is opened.
        if (kept->reusable()) {
            kept->setDeadline(login.deadline);
            registerInUse(kept.get(), key);
            session = std::move(kept);
            return {};
        }
        kept->close();
    }
    if (closing) {
        closing->close();
    }
    auto opened = std::make_shared<ServerSession>();
    if (Error error = opened->open(login)) {
        return error;
    }
    registerInUse(opened.get(), key);
    session = std::move(opened);
    return {};
}

void release(std::shared_ptr<ServerSession> session) {
    if (!session) {
        return;
    }
    Pool& p = pool();
    std::optional<Key> key;
    {
        const std::lock_guard<std::mutex> lock(p.mutex);
        if (const auto found = p.inUse.find(session.get()); found != p.inUse.end()) {
            key = std::move(found->second);
            p.inUse.erase(found);
        }
    }
    // A use count above 1 means records still share the session, so it is closed rather than kept.
    if (!key || session.use_count() != 1 || !session->reset()) {
        session->close();
        return;
    }
    std::shared_ptr<ServerSession> replaced;
    {
        const std::lock_guard<std::mutex> lock(p.mutex);
        if (p.kept) {
            replaced = std::move(p.kept->session);
        }
        // since restarts here, so the ten seconds count from this release.
        p.kept = Kept{std::move(session), std::move(*key), {}};
        p.kept->since.start();
    }
    if (replaced) {
        replaced->close();
    }
}

}  // namespace ServerSessionPool

}  // namespace jet
