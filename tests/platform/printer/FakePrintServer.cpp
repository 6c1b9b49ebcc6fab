/*
 * Runs a fake print server on a Unix socket in its own temporary folder, so tests can drive a
 * print client against it. The constructor binds and listens, then starts an acceptor thread that
 * gives each connection a thread of its own running serve. Depending on the Stage, serve either
 * misbehaves from the first request, or first answers one lookup with a printer named "fake",
 * skips ahead to the next POST and misbehaves from there. The atomic stop_ is shared by every
 * loop, and each loop waits at most 100 ms between checks, so the destructor can stop and join all
 * threads. Tests read the atomic counters connections_ and jobRequests_.
 */
#include "FakePrintServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <chrono>
#include <cstring>
#include <string>

namespace {

// Sends all of the bytes unless the peer is gone or the server stops.
bool sendAll(int client, const std::string& bytes, const std::atomic<bool>& stop) {
    // A poll that times out sends nothing and loops, so stop is checked again every 100 ms.
    std::size_t sent = 0;
    while (sent < bytes.size() && !stop) {
        pollfd writable{client, POLLOUT, 0};
        if (::poll(&writable, 1, 100) <= 0) {
            continue;
        }
        // MSG_NOSIGNAL makes a closed peer show up as an error here instead of raising SIGPIPE.
        const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    // The result is false once stopped, even if every byte went out.
    return !stop;
}

// Reads what has come; false when the peer is gone.
bool readAvailable(int client, std::string& received) {
    // The zero timeout drains only what is already waiting. A read of 0 bytes means the peer
    // closed, and the caller then ends the connection.
    char buffer[65536];
    pollfd readable{client, POLLIN, 0};
    while (::poll(&readable, 1, 0) > 0) {
        const ssize_t n = ::read(client, buffer, sizeof(buffer));
        if (n <= 0) {
            return false;
        }
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

std::string chunk(const std::string& data) {
    char size[16];
    // This is HTTP chunked framing: the size in hex, the data, then CRLF. For floodChunk's 64 ×
    // 1033 = 66112 bytes, the size line is "10240\r\n".
    std::snprintf(size, sizeof(size), "%zx\r\n", data.size());
    return size + data + "\r\n";
}

// An IPP answer that never ends: a successful status, then one text attribute after
// another.
std::string floodHeader() {
    // No closing zero-size chunk is ever sent, so the body stays open for floodChunk to extend.
    std::string ipp{"\x02\x00\x00\x00\x00\x00\x00\x01\x01", 9};
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
           "Transfer-Encoding: chunked\r\n\r\n" +
           chunk(ipp);
}

std::string floodChunk() {
    std::string attribute{"\x41\x00\x04fill\x04\x00", 9};
    attribute.append(1024, 'x');
    std::string attributes;
    for (int i = 0; i < 64; ++i) {
        attributes += attribute;
    }
    return chunk(attributes);
}

// An IPP attribute: tag, name and value.
std::string attribute(char tag, const std::string& name, const std::string& value) {
    // Each length is two bytes, high byte first. "attributes-charset" (18 characters) becomes
    // 0x00, 0x12.
    std::string bytes(1, tag);
    bytes += char(name.size() >> 8);
    bytes += char(name.size() & 0xff);
    bytes += name;
    bytes += char(value.size() >> 8);
    bytes += char(value.size() & 0xff);
    return bytes + value;
}

// The answer to the request for the default printer: the queue "fake".
std::string defaultPrinterAnswer() {
    std::string ipp{"\x02\x00\x00\x00\x00\x00\x00\x01\x01", 9};
    ipp += attribute('\x47', "attributes-charset", "utf-8");
    ipp += attribute('\x48', "attributes-natural-language", "en");
    ipp += '\x04';
    ipp += attribute('\x42', "printer-name", "fake");
    ipp += attribute('\x45', "printer-uri-supported", "ipp://localhost/printers/fake");
    ipp += attribute('\x23', "printer-state", std::string("\x00\x00\x00\x03", 4));
    ipp += attribute('\x22', "printer-is-accepting-jobs", std::string(1, '\x01'));
    ipp += '\x03';
    // Content-Length lets the client read exactly this one answer and send its next request on the
    // same connection.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
           std::to_string(ipp.size()) + "\r\n\r\n" + ipp;
}

const char* const passwordAnswer =
    "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"\r\n"
    "Content-Length: 0\r\n\r\n";

}  // namespace

// path_ uses folder_, which the header declares before it, so folder_ is built first.
FakePrintServer::FakePrintServer(Behaviour behaviour, Stage stage)
    : behaviour_(behaviour), stage_(stage), path_(folder_.filePath("cups.sock")) {
    const QByteArray name = QFile::encodeName(path_);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // On any failure listening_ stays false and socketPath() is empty. An opened socket_ is still
    // closed by the destructor.
    if (!folder_.isValid() || socket_ < 0 ||
        static_cast<std::size_t>(name.size()) >= sizeof(address.sun_path)) {
        return;
    }
    std::memcpy(address.sun_path, name.constData(), name.size());
    listening_ =
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        ::listen(socket_, 16) == 0;
    if (listening_) {
        acceptor_ = std::thread([this] { accept(); });
    }
}

FakePrintServer::~FakePrintServer() {
    // The acceptor is joined first, so no thread is added to clients_ while it is walked without
    // the lock.
    stop_ = true;
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (std::thread& client : clients_) {
        client.join();
    }
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

void FakePrintServer::accept() {
    pollfd listening{socket_, POLLIN, 0};
    while (!stop_) {
        if (::poll(&listening, 1, 100) <= 0) {
            continue;
        }
        const int client = ::accept(socket_, nullptr, nullptr);
        if (client >= 0) {
            ++connections_;
            const std::lock_guard<std::mutex> lock(clientsMutex_);
            // Each client thread closes its own socket once serve returns.
            clients_.emplace_back([this, client] {
                serve(client);
                ::close(client);
            });
        }
    }
}

void FakePrintServer::serve(int client) {
    std::string received;
    bool answering = false;
    // The flood chunk is built once per connection and sent again on each loop.
    const std::string flood = floodChunk();
    // Only the job: the first request is answered as a print server would, and what
    // follows it up to the next request is passed over.
    bool lookupAnswered = stage_ == Stage::Lookup;
    // Under Stage::Lookup both flags start true, so the misbehaviour begins with the first request
    // and jobRequests_ is never counted.
    bool jobBegun = lookupAnswered;
    while (!stop_ && readAvailable(client, received)) {
        if (!lookupAnswered) {
            const std::size_t end = received.find("\r\n\r\n");
            if (end != std::string::npos) {
                received.erase(0, end + 4);
                lookupAnswered = true;
                if (!sendAll(client, defaultPrinterAnswer(), stop_)) {
                    return;
                }
            }
        }
        if (lookupAnswered && !jobBegun) {
            // When no POST has come yet, the last four bytes are kept, so a "POST " split across
            // two reads is still found. jobRequests_ grows at most once per connection.
            const std::size_t next = received.find("POST ");
            jobBegun = next != std::string::npos;
            jobRequests_ += jobBegun ? 1 : 0;
            received.erase(0, jobBegun ? next : received.size() > 4 ? received.size() - 4 : 0);
        }
        if (!jobBegun) {
            // This waits up to 100 ms for more input before reading again.
            pollfd readable{client, POLLIN, 0};
            ::poll(&readable, 1, 100);
            continue;
        }
        // A request's header is complete.
        const bool requested = received.find("\r\n\r\n") != std::string::npos;
        switch (behaviour_) {
            case Behaviour::Silent:
                // Silent sends nothing, and what arrives only piles up in received.
                break;
            case Behaviour::Trickle:
                // The header line "X-Slow: " is never ended. If the first send fails, answering
                // stays false and the header is tried again. The continue skips the wait at the
                // bottom, and the one-second sleep sets the pace instead.
                if (requested && !answering) {
                    answering = sendAll(client, "HTTP/1.1 200 OK\r\nX-Slow: ", stop_);
                } else if (answering && !sendAll(client, "x", stop_)) {
                    return;
                }
                if (answering) {
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                }
                continue;
            case Behaviour::Flood:
                // After the header, the flood is sent as fast as the socket takes it.
                if (requested && !answering) {
                    answering = sendAll(client, floodHeader(), stop_);
                } else if (answering && !sendAll(client, flood, stop_)) {
                    return;
                }
                continue;
            case Behaviour::AskPassword:
                // Every request header gets the same answer.
                for (std::size_t end = received.find("\r\n\r\n"); end != std::string::npos;
                     end = received.find("\r\n\r\n")) {
                    received.erase(0, end + 4);
                    if (!sendAll(client, passwordAnswer, stop_)) {
                        return;
                    }
                }
                break;
        }
        pollfd readable{client, POLLIN, 0};
        ::poll(&readable, 1, 100);
    }
}
