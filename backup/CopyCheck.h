#pragma once

#include <QString>

// The full check of a copy of the database before it is kept as a backup.
namespace CopyCheck {

// Whether the settled copy at path is a sound database of this system: its objects those
// the shipped schema makes and every page read and found sound, in bounded time (as a
// file from outside is checked before it is used). A copy that fails it would be refused
// when it is restored.
bool Sound(const QString& path, const QString& password);

}  // namespace CopyCheck
