#include "EarlierDatabaseCopy.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "backup/SettledDatabase.h"
#include "platform/jet/OwnSideFiles.h"
#include "platform/jet/SideFiles.h"
#include "platform/shell/DurableFiles.h"

namespace {

// Whether the file is an unencrypted database, as its header says.
bool plainFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// Whether the engine can keep its side files beside the file: reading a file in the
// write-ahead log mode needs the log's index there.
bool folderWritable(const QString& path) {
    return ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

}  // namespace

EarlierDatabaseCopy::EarlierDatabaseCopy(const QString& databasePath, const QString& password) {
    // The engine keeps the side files beside the file a link names. A side file that is no
    // regular file is left for the check that follows to refuse.
    const QString file = jet::engineFilePath(databasePath);
    if (jet::oddSideFile(file) ||
        (!SettledDatabase::SideFilesHoldData(file) && folderWritable(file))) {
        path_ = databasePath;
        return;
    }
    const QString key = plainFile(file) ? QString() : password;
    const QString copy = folder_.path() + "/" + QFileInfo(databasePath).fileName();
    if (!folder_.isValid()) {
        return;
    }
    // A journal or log of another copy is never played into it: the file is read alone, as
    // it stands.
    if (!jet::sideFilesOwn(file, key)) {
        if (shell::copyToNewFile(file, copy)) {
            path_ = copy;
        }
        return;
    }
    // A copy the engine cannot settle keeps its journal beside it: the check that follows
    // refuses it.
    if (SettledDatabase::CopySettled(databasePath, copy, key, true)) {
        path_ = copy;
    }
}
