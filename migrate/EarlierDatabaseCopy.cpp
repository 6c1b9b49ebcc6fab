#include "EarlierDatabaseCopy.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#include "backup/SettledDatabase.h"
#include "backup/XXBackupFunctions.h"
#include "platform/jet/SideFiles.h"
#include "platform/shell/DurableFiles.h"
#include "platform/shell/Folders.h"

namespace {

// Whether the process of the id may still be at work.
bool running(const QString& id) {
    bool ok = false;
    const long pid = id.toLong(&ok);
    return ok && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Removes the private folders of earlier runs that were stopped (the user's own folders of
// processes that no longer run).
void removeLeftCopies(const QString& tempFolder) {
    static const QRegularExpression kName("^" +
                                          QRegularExpression::escape(EarlierDatabaseCopy::kPrefix) +
                                          "([0-9]+)-[A-Za-z0-9]{6}$");
    for (const QString& name : QDir(tempFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto match = kName.match(name);
        const QString folder = tempFolder + "/" + name;
        struct stat status {};
        if (match.hasMatch() && !running(match.captured(1)) &&
            ::lstat(QFile::encodeName(folder).constData(), &status) == 0 &&
            S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()) {
            shell::removeTree(folder);
        }
    }
}

}  // namespace

EarlierDatabaseCopy::EarlierDatabaseCopy(const QString& databasePath, const QString& password) {
    // A side file that is no regular file is left for the check that follows to refuse at
    // once: the file is read where it is, which that check never lets the engine do.
    if (jet::oddSideFile(jet::engineFilePath(databasePath))) {
        path_ = databasePath;
        return;
    }
    const QString temp = shell::tempFolder();
    removeLeftCopies(temp);
    folder_ = shell::makePrivateFolder(temp, kPrefix + QString::number(::getpid()) + "-");
    // A short name, so that the engine's journal beside it has one too.
    const QString copy = folder_ + "/earlier.mdb";
    if (!folder_.isEmpty() && SettledDatabase::CopySettled(databasePath, copy, password)) {
        path_ = copy;
        return;
    }
    uint64_t bytes = 0;
    for (const char* suffix : {"", "-journal", "-wal"}) {
        bytes += static_cast<uint64_t>(
            std::max<qint64>(QFileInfo(databasePath + QLatin1String(suffix)).size(), 0));
    }
    if (XX共通関数::GetDiskFreeSpace(temp) < static_cast<double>(bytes)) {
        neededBytes_ = bytes;
    }
}

EarlierDatabaseCopy::~EarlierDatabaseCopy() {
    if (!folder_.isEmpty()) {
        shell::removeTree(folder_);
    }
}
