#include "EarlierDatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "backup/SettledDatabase.h"
#include "backup/XXBackupFunctions.h"

namespace {

// Whether the file is an unencrypted database, as its header says.
bool plainFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

}  // namespace

EarlierDatabaseCopy::EarlierDatabaseCopy(const QString& databasePath, const QString& password) {
    if (!SettledDatabase::SideFilesHoldData(databasePath)) {
        path_ = databasePath;
        return;
    }
    // A copy the engine cannot settle keeps its journal beside it: the check that follows
    // refuses it.
    const QString copy = folder_.path() + "/" + QFileInfo(databasePath).fileName();
    if (folder_.isValid() &&
        SettledDatabase::CopySettled(databasePath, copy,
                                     plainFile(databasePath) ? QString() : password, true)) {
        path_ = copy;
        return;
    }
    uint64_t bytes = 0;
    for (const char* suffix : {"", "-journal", "-wal"}) {
        bytes += static_cast<uint64_t>(
            std::max<qint64>(QFileInfo(databasePath + QLatin1String(suffix)).size(), 0));
    }
    if (XX共通関数::GetDiskFreeSpace(QDir::tempPath()) < static_cast<double>(bytes)) {
        neededBytes_ = bytes;
    }
}
