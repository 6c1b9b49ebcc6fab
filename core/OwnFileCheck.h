#pragma once

#include <QString>
#include <functional>

// The full check of the data folder's own file (every page, and every index against its
// rows), which the engine's page check at opening cannot replace: run at each start on a
// thread and a connection of its own, so that the menu comes up without waiting for it.
// A write waits for it; a file found damaged takes no write.
namespace OwnFileCheck {

// Starts the check of the file at path, unless one of it is running. When it finds the
// file damaged, onDamaged runs on the thread of the application's event loop.
void Start(const QString& path, const QString& password, std::function<void()> onDamaged);

// Before a write into the file at path: waits until a check of it has ended. False when the
// check found the file damaged.
bool WaitBeforeWriting(const QString& path);

// Waits for a running check to end (stopping it first when stop is set).
void Finish(bool stop = false);

}  // namespace OwnFileCheck
