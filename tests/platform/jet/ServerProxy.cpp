/*
 * Relays the PostgreSQL wire traffic of each client that connects to a Unix socket in a temporary
 * folder to the real server's socket, on one background thread. The constructor binds the listener
 * and starts serve(), which polls the listener and both ends of every link. Client bytes are
 * written straight on, with the startup packet read once for its database name. Server bytes are
 * buffered in the link and released by passAnswers message by message, as that database's Answers
 * mode allows. links_ is used only on the serve thread until the destructor joins it; answers_ is
 * shared with setAnswers under mutex_, and silent_ and done_ are atomics.
 */
#include "ServerProxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtEndian>
#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// On a Paced link after the login, the least time between the starts of two server messages.
constexpr std::chrono::milliseconds kPace(300);

// Fails when the path and its terminating NUL do not fit in sun_path, so a path of exactly
// sizeof(sun_path) bytes is refused.
bool addressOf(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    qstrcpy(address.sun_path, path.constData());
    return true;
}

// An unset or empty PGPORT means the default port, which also names the socket file, as in
// .s.PGSQL.5432.
QByteArray serverPort() {
    return qEnvironmentVariableIsEmpty("PGPORT") ? QByteArray("5432") : qgetenv("PGPORT");
}

}  // namespace

// One client connection paired with a connection of its own to the server; destroying it closes
// both descriptors, so dropping a link ends both sides.
struct ServerProxy::Link {
    int client = -1;
    int server = -1;
    QByteArray startup;  // the client's first packet, until it is whole
    // Set once the startup packet is whole; later client bytes are never parsed.
    bool named = false;
    Answers answers = Answers::Whole;
    QByteArray held;            // the server's bytes not passed yet
    qsizetype messageLeft = 0;  // bytes of the server's current message still to pass
    // Set when the first 'Z' (ready for query) message starts to pass; only after that do 'T' and
    // 'D' messages count as answers.
    bool loggedIn = false;
    // Once set, nothing more is written to the client, though server bytes are still read into
    // held.
    bool stopped = false;
    // Defaults to the clock's epoch, so the first paced message passes at once.
    Clock::time_point nextPaced;

    ~Link() {
        close(client);
        close(server);
    }
};

// If any step fails, listener_ stays -1, isValid() is false and no thread starts.
ServerProxy::ServerProxy()
    : folder_("/tmp/morvik-proxy.XXXXXX"),
      target_(qgetenv("PGHOST") + "/.s.PGSQL." + serverPort()) {
    sockaddr_un address;
    // The listener takes the file name the server's socket has, so a client given folder() as its
    // host and the same port reaches the proxy.
    if (!folder_.isValid() || !addressOf(folder() + "/.s.PGSQL." + serverPort(), address)) {
        return;
    }
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener_ >= 0 &&
        (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
         listen(listener_, 16) != 0)) {
        close(listener_);
        listener_ = -1;
    }
    if (listener_ >= 0) {
        thread_ = std::thread([this] { serve(); });
    }
}

// done_ ends serve within one poll wait of at most 50 ms; the join must come before links_ is
// cleared, since serve owns the links.
ServerProxy::~ServerProxy() {
    done_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    links_.clear();
    if (listener_ >= 0) {
        close(listener_);
    }
}

void ServerProxy::setAnswers(const QByteArray& database, Answers answers) {
    const std::lock_guard<std::mutex> lock(mutex_);
    answers_[database] = answers;
}

void ServerProxy::serve() {
    while (!done_) {
        // The order is fixed: the listener at 0, then link i's client at 1 + 2i and its server at
        // 2 + 2i, which the loop below relies on.
        std::vector<pollfd> sockets{{listener_, POLLIN, 0}};
        for (const auto& link : links_) {
            sockets.push_back({link->client, POLLIN, 0});
            sockets.push_back({link->server, POLLIN, 0});
        }
        if (poll(sockets.data(), sockets.size(), msUntilNextPaced()) < 0) {
            continue;
        }
        // Only the links that were polled are read; one accepted now waits for the next
        // poll.
        std::vector<std::unique_ptr<Link>> kept;
        for (size_t i = 0; i < links_.size(); ++i) {
            Link& link = *links_[i];
            // A hang-up or error also sets revents, and the read then returns 0 or -1, dropping
            // the link; a failed client read skips the server read.
            const bool open = ((sockets[1 + 2 * i].revents == 0) || fromClient(link)) &&
                              ((sockets[2 + 2 * i].revents == 0) || fromServer(link));
            if (open) {
                // Runs on every kept link each round, even with no new bytes, so paced messages
                // leave when they are due.
                passAnswers(link);
                kept.push_back(std::move(links_[i]));
            }
        }
        links_ = std::move(kept);
        if (sockets[0].revents & POLLIN) {
            accept();
        }
    }
}

// If the server cannot be reached, the link is destroyed and its client socket closed.
void ServerProxy::accept() {
    auto link = std::make_unique<Link>();
    link->client = ::accept(listener_, nullptr, nullptr);
    sockaddr_un address;
    if (link->client < 0 || !addressOf(target_, address)) {
        return;
    }
    link->server = socket(AF_UNIX, SOCK_STREAM, 0);
    if (link->server >= 0 &&
        connect(link->server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        links_.push_back(std::move(link));
    }
}

bool ServerProxy::fromClient(Link& link) {
    char buffer[8192];
    const ssize_t got = read(link.client, buffer, sizeof buffer);
    if (got <= 0) {
        return false;
    }
    // When silent, client bytes are read and dropped, keeping the link open.
    if (silent_) {
        return true;
    }
    // The first packet names the database: its length, the protocol, then pairs of a
    // name and a value.
    if (!link.named) {
        link.startup.append(buffer, got);
        // The length in the first 4 bytes counts itself; 8 bytes (length and protocol) precede the
        // pairs, and the closing NULs leave an odd empty item that the loop skips.
        if (link.startup.size() >= 4 &&
            link.startup.size() >= qFromBigEndian<qint32>(link.startup.constData())) {
            link.named = true;
            const QList<QByteArray> items = link.startup.mid(8).split('\0');
            for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
                if (items[i] == "database") {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    link.answers = answers_.value(items[i + 1], Answers::Whole);
                }
            }
        }
    }
    return write(link.server, buffer, size_t(got)) == got;
}

bool ServerProxy::fromServer(Link& link) {
    char buffer[8192];
    const ssize_t got = read(link.server, buffer, sizeof buffer);
    if (got <= 0) {
        return false;
    }
    link.held.append(buffer, got);
    return true;
}

// Passes the held bytes as far as the link's answers allow, message by message: each
// message starts with its type and a 32-bit length that counts itself.
void ServerProxy::passAnswers(Link& link) {
    while (!link.held.isEmpty() && !link.stopped && !silent_) {
        qsizetype passing = link.held.size();
        // A message needs its type byte and 4-byte length before it can be judged; the length
        // excludes the type, so a 'Z' of length 5 is 6 bytes.
        if (link.messageLeft == 0) {
            if (link.held.size() < 5) {
                return;
            }
            const char type = link.held[0];
            const qsizetype length = 1 + qFromBigEndian<qint32>(link.held.constData() + 1);
            const bool answer = link.loggedIn && (type == 'T' || type == 'D');
            // Only the type and part of the length reach the client, and the connection stays open
            // with nothing more sent.
            if ((link.answers == Answers::StoppedInLogin && type == 'R') ||
                (link.answers == Answers::StoppedInAnswer && answer)) {
                // a part of the message, then nothing more
                (void)!write(link.client, link.held.constData(), 3);
                link.stopped = true;
                return;
            }
            // A message not due yet stays held; the shortened poll wait brings the link back here
            // in time.
            if (link.answers == Answers::Paced && link.loggedIn) {
                if (Clock::now() < link.nextPaced) {
                    return;
                }
                link.nextPaced = Clock::now() + kPace;
            }
            if (type == 'Z') {
                link.loggedIn = true;
            }
            link.messageLeft = length;
        }
        // A message may pass over several rounds, with messageLeft carrying the rest, and held
        // bytes past its end wait for the next message's checks.
        passing = qMin(passing, link.messageLeft);
        if (write(link.client, link.held.constData(), size_t(passing)) != passing) {
            link.stopped = true;
            return;
        }
        link.held.remove(0, passing);
        link.messageLeft -= passing;
    }
}

// At most 50 ms, less when a paced link with held bytes is due sooner, and 0 when one is overdue;
// due in 20 ms gives 20.
int ServerProxy::msUntilNextPaced() const {
    int wait = 50;
    for (const auto& link : links_) {
        if (link->answers == Answers::Paced && !link->held.isEmpty()) {
            const qint64 left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    link->nextPaced - Clock::now())
                                    .count();
            wait = int(std::clamp<qint64>(left, 0, wait));
        }
    }
    return wait;
}
