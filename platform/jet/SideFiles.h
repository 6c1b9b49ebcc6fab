#pragma once

#include <QString>
#include <QStringList>

namespace jet {

// The file the engine opens for path: a link followed to the file it names. The engine
// keeps its side files beside that file, not beside the link.
QString engineFilePath(const QString& path);

// The engine's side files of the database file at enginePath: its rollback journal, its
// write-ahead log and the log's index, in this order.
QStringList sideFilesOf(const QString& enginePath);

// Whether a side file of the database at path lies there that is not a regular file (a
// FIFO, a device, a folder): the engine would wait on it or fail, so the file is not
// opened at all.
bool oddSideFile(const QString& path);

}  // namespace jet
