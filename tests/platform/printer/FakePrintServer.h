#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A print server that misbehaves, for the tests of prints that must not hang. It listens on a Unix
// socket in a folder of its own; point CUPS_SERVER at socketPath() before anything prints.
class FakePrintServer {
  public:
    enum class Behaviour {
        Silent,       // reads what is sent, never answers
        Trickle,      // begins an answer, then sends one byte a second without end
        Flood,        // answers with an endless stream of attributes, as fast as it can
        AskPassword,  // answers every request with 401 and a request for a password
    };

    // When it misbehaves: from the first request on, or only on the job, after it named
    // a default printer "fake" on the first request.
    enum class Stage { Lookup, Job };

    explicit FakePrintServer(Behaviour behaviour, Stage stage = Stage::Lookup);
    ~FakePrintServer();
    FakePrintServer(const FakePrintServer&) = delete;
    FakePrintServer& operator=(const FakePrintServer&) = delete;

    // "" when the socket could not be set up.
    QString socketPath() const { return listening_ ? path_ : QString(); }
    // Connections taken so far.
    int connections() const { return connections_; }
    // Requests after the first that came while it misbehaves only on the job.
    int jobRequests() const { return jobRequests_; }

  private:
    void accept();
    void serve(int client);

    Behaviour behaviour_;
    Stage stage_;
    QTemporaryDir folder_;
    QString path_;
    int socket_ = -1;
    bool listening_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> jobRequests_{0};
    std::mutex clientsMutex_;
    std::vector<std::thread> clients_;
    std::thread acceptor_;
};
