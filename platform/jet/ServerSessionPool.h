#pragma once

#include <memory>

#include "JetError.h"
#include "ServerSession.h"

namespace jet {

// Keeps the server connection of the last closed connection open for a short while, so
// that the next connection with the same login finds it made and logged in already. It is
// handed out again only when it is sound: logged in as the same user to the same
// database with the same settings, kept no longer than a few seconds, still connected,
// nothing sent by the server meanwhile (a server that ended it); a kept connection holds
// no transaction, no failed statement and nothing of its earlier statements (reset as a
// new one). Otherwise it is closed and a new connection made.
namespace ServerSessionPool {

// Opens a session for the login: the kept one when it fits, else a new one. The failures
// are those of ServerSession::open.
Error open(const ServerLogin& login, std::shared_ptr<ServerSession>& session);

// Ends a connection's use of its session: kept when it came from open, has no other
// owner, no statement on it failed, no transaction is open and its reset succeeds within
// the session's deadline; closed otherwise.
void release(std::shared_ptr<ServerSession> session);

}  // namespace ServerSessionPool

}  // namespace jet
