/*
 * Waits on a libpq connection's socket for the answer to a statement already sent, keeping only
 * the last result. awaitAnswer first flushes what libpq still holds, then reads input while libpq
 * is busy and takes results until none are left. Every wait goes through waitForSocket, which
 * polls in slices of at most a second so the deadline is checked again each time. Any failure on
 * the way gives the one connection-failure error.
 */
#include "ServerAnswer.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QDeadlineTimer>
#include <cerrno>

namespace jet {

namespace {

void clearResult(pg_result* result) {
    PQclear(result);
}

// Sends what libpq still holds of the statement; the answer may start on the way.
bool flushed(pg_conn* connection, const QDeadlineTimer& deadline) {
    while (true) {
        const int pending = PQflush(connection);
        if (pending == 0) {
            return true;
        }
        // Input is awaited and read while sending too, so an answer the server starts early is
        // taken in rather than left waiting.
        if (pending < 0 || !waitForSocket(connection, POLLIN | POLLOUT, deadline) ||
            !PQconsumeInput(connection)) {
            return false;
        }
    }
}

}  // namespace

bool waitForSocket(pg_conn* connection, short events, const QDeadlineTimer& deadline) {
    pollfd socket{PQsocket(connection), events, 0};
    if (socket.fd < 0) {
        return false;
    }
    while (true) {
        // no deadline: -1
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            return false;
        }
        // Each poll waits at most 1000 ms: with no deadline (-1) it simply polls again every
        // second, and with 2500 ms left it waits 1000, 1000, then about 500.
        const int ready =
            poll(&socket, 1, static_cast<int>(left < 0 ? 1000 : qMin<qint64>(left, 1000)));
        if (ready > 0) {
            return true;
        }
        // A poll broken by a signal is tried again.
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

Error awaitAnswer(pg_conn* connection, const QDeadlineTimer& deadline, ServerResult& result) {
    result = ServerResult(nullptr, clearResult);
    if (!flushed(connection, deadline)) {
        return noAnswerError();
    }
    while (true) {
        while (PQisBusy(connection)) {
            if (!waitForSocket(connection, POLLIN, deadline) || !PQconsumeInput(connection)) {
                return noAnswerError();
            }
        }
        pg_result* next = PQgetResult(connection);
        if (!next) {
            break;
        }
        // Each result replaces the one before, which the deleter frees, so the last one is kept; a
        // null from PQgetResult ends the answer.
        result.reset(next);
    }
    // An answer that gave no result at all counts as a failure.
    return result ? Error{} : noAnswerError();
}

Error noAnswerError() {
    return {errNotOpen, QStringLiteral("DataBaseサーバーに接続できませんでした。")};
}

}  // namespace jet
