#pragma once

#include <QDeadlineTimer>
#include <memory>

#include "JetError.h"

struct pg_conn;
struct pg_result;

namespace jet {

using ServerResult = std::unique_ptr<pg_result, void (*)(pg_result*)>;

// The answer to what was just sent on a connection in non-blocking mode (a PQsend* call
// that succeeded), waited for on the connection's socket until the deadline: the last
// result the server gives. A server that does not answer in time, and a connection lost
// on the way, give the connection failure; the connection is then of no further use.
Error awaitAnswer(pg_conn* connection, const QDeadlineTimer& deadline, ServerResult& result);

// Waits until the connection's socket is ready for `events` (poll's) or the deadline has
// passed; false when it has passed or the socket failed.
bool waitForSocket(pg_conn* connection, short events, const QDeadlineTimer& deadline);

// The failure of a statement that the server did not answer in time or whose connection
// was lost: the connection-failure message.
Error noAnswerError();

}  // namespace jet
