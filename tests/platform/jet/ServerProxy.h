#pragma once

#include <QByteArray>
#include <QHash>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A stand-in for the test server on a Unix socket of its own folder (use the folder as the
// server's host): it passes what each connection sends to the real server (PGHOST,
// PGPORT as they are when it is made) and passes the server's answers back as the
// connection's database is set to: whole, paced, or stopped at a chosen point, keeping the
// connection open. A connection that the program closes is closed on the server too.
class ServerProxy {
  public:
    enum class Answers {
        Whole,
        // After the login, each message of the server held back for 300 ms: a server that
        // answers slowly but steadily.
        Paced,
        // Stopped within the server's first request for a password.
        StoppedInLogin,
        // Stopped within the first answer that has rows, after the login.
        StoppedInAnswer,
    };

    ServerProxy();
    ~ServerProxy();
    ServerProxy(const ServerProxy&) = delete;
    ServerProxy& operator=(const ServerProxy&) = delete;

    bool isValid() const { return listener_ >= 0; }
    QByteArray folder() const { return folder_.path().toUtf8(); }
    // How the answers on connections to the database are passed; Whole unless set.
    void setAnswers(const QByteArray& database, Answers answers);
    // From now on nothing more passes either way on any connection.
    void fallSilent() { silent_ = true; }

  private:
    struct Link;
    void serve();
    void accept();
    // false when the link is to be closed
    bool fromClient(Link& link);
    bool fromServer(Link& link);
    void passAnswers(Link& link);
    int msUntilNextPaced() const;

    QTemporaryDir folder_;
    QByteArray target_;
    int listener_ = -1;
    std::mutex mutex_;
    QHash<QByteArray, Answers> answers_;
    std::vector<std::unique_ptr<Link>> links_;
    std::atomic<bool> silent_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};
