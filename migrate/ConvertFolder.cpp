#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "backup/SettledDatabase.h"
#include "backup/XXBackupFunctions.h"
#include "core/XXCommonFunctions.h"
#include "modConvert.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Format.h"
#include "platform/shell/DurableFiles.h"
#include "platform/shell/FileInfo.h"

namespace modConvert {

namespace {

QString databaseFileName(const QString& newDatabasePath) {
    QString drive, folder, fileName, baseName, extension;
    XX共通関数::SplitPath(newDatabasePath, drive, folder, fileName, baseName, extension);
    return fileName;
}

// What a backup stopped by a crash left: its work folder (".", the stamp, ".part-" and six
// letters), or, from the earlier release, a dated folder holding a copy that was never
// finished (".name.copy-" and random letters). Each is removed with what it holds.
void removeUnfinishedBackups(const QString& backupRoot) {
    static const QRegularExpression kStamp(QStringLiteral("^[0-9]{14}$"));
    static const QRegularExpression kWork(QStringLiteral("^\\.[0-9]{14}\\.part-[A-Za-z0-9]{6}$"));
    static const QRegularExpression kCopy(QStringLiteral("^\\..+\\.copy-[A-Za-z0-9]+$"));
    const QFileInfoList stamps =
        QDir(backupRoot)
            .entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& stamp : stamps) {
        if (kWork.match(stamp.fileName()).hasMatch()) {
            shell::removeTree(stamp.filePath());
            continue;
        }
        if (!kStamp.match(stamp.fileName()).hasMatch()) {
            continue;
        }
        const QFileInfoList entries =
            QDir(stamp.filePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        const bool unfinished = std::any_of(
            entries.begin(), entries.end(),
            [](const QFileInfo& entry) { return kCopy.match(entry.fileName()).hasMatch(); });
        if (unfinished) {
            QDir(stamp.filePath()).removeRecursively();
        }
    }
}

// The first stamp from time on that names no entry of the root yet; "" when none is free.
QString freeStamp(const QString& root, const vb::Date& time) {
    constexpr int kSecondsToTry = 60;
    for (int second = 0; second < kSecondsToTry; ++second) {
        const QString stamp =
            vb::Format(vb::Date::fromSeconds(time.seconds() + second), "yyyymmddhhnnss");
        if (!shell::entryExists(root + "/" + stamp)) {
            return stamp;
        }
    }
    return QString();
}

// Copies each file into the new folder under its name; a database with a journal or log
// beside it that holds anything comes settled with it (SettledDatabase), so that the copy
// holds its whole state and opens alone.
bool copySettled(const QStringList& files, const QString& folder) {
    for (const QString& file : files) {
        const QString copy = folder + "/" + QFileInfo(file).fileName();
        const bool copied =
            SettledDatabase::SideFilesHoldData(file)
                ? SettledDatabase::CopySettled(file, copy, DetaCheck_Set::DBPassword)
                : shell::copyToNewFile(shell::followLink(file), copy);
        if (!copied) {
            return false;
        }
    }
    return shell::syncFolder(folder);
}

// Makes the backup folder root/stamp whole: written under a work name beside it and renamed
// into place once every file is in; false, with nothing left, when anything fails.
bool writeBackupFolder(const QStringList& files, const QString& root, QString& backupFolder) {
    const QString stamp = QDir().mkpath(root) ? freeStamp(root, vb::Now()) : QString();
    if (stamp.isEmpty()) {
        return false;
    }
    const QString folder = root + "/" + stamp;
    const QString work = shell::sideFileName(folder, QStringLiteral("part"));
    if (!shell::makeOwnFolder(work)) {
        return false;
    }
    if (copySettled(files, work) && shell::moveEntry(work, folder) && shell::syncFolder(root)) {
        backupFolder = folder;
        return true;
    }
    shell::removeTree(work);
    return false;
}

}  // namespace

QString TableList() {
    return QStringLiteral("ClassifyMast_tbl,TradeMast_tbl,Management_Tbl,FixDeta_tbl");
}

QString ConvertFolder(const QString& newDatabasePath) {
    return QFileInfo(newDatabasePath).absolutePath() + "/convert";
}

QString SpareBackupFolder(const QString& newDatabasePath) {
    return QFileInfo(newDatabasePath).absolutePath() + "/migration-backup";
}

bool BackupInstallation(const QString& installFolder, const QString& spareFolder,
                        QString& backupFolder, uint64_t* neededBytes) {
    const QString ini = installFolder + "/backup.ini";
    const QString first = XX共通関数::ReadIniString(ini, "BackupFile", "File1");
    if (first.isEmpty() || !QFileInfo(installFolder + "/" + first).isFile()) {
        return false;
    }
    removeUnfinishedBackups(installFolder + "/backup");
    removeUnfinishedBackups(spareFolder);
    QStringList files;
    uint64_t bytes = 0;
    for (int n = 1; n <= 100; ++n) {
        const QString file =
            XX共通関数::ReadIniString(ini, "BackupFile", "File" + QString::number(n));
        if (file.isEmpty()) {
            break;
        }
        files << installFolder + "/" + file;
        bytes += SettledDatabase::SizeWithSideFiles(installFolder + "/" + file);
    }
    // An installation that the user cannot write is backed up into the spare folder.
    QString root = installFolder + "/backup";
    if (!QDir().mkpath(root) || !QFileInfo(root).isWritable()) {
        root = spareFolder;
    }
    const auto lacksSpace = [&root, bytes] {
        return XX共通関数::GetDiskFreeSpace(root) < static_cast<double>(bytes);
    };
    // A disk that tells no free space (0) is tried; it is called full only when a copy fails.
    const bool copied = (XX共通関数::GetDiskFreeSpace(root) == 0 || !lacksSpace()) &&
                        writeBackupFolder(files, root, backupFolder);
    if (!copied && neededBytes != nullptr && lacksSpace()) {
        *neededBytes = bytes;
    }
    return copied;
}

bool PrepareConvertFolder(const QString& newDatabasePath) {
    const QString folder = ConvertFolder(newDatabasePath);
    if (!QDir().mkpath(folder)) {
        return false;
    }
    if (!QDir(folder).isEmpty() && !XX共通関数::DeleteFiles(folder + "/*")) {
        return false;
    }
    return XX共通関数::CopyFiles(newDatabasePath, WorkCopyPath(newDatabasePath));
}

QString WorkCopyPath(const QString& newDatabasePath) {
    return ConvertFolder(newDatabasePath) + "/" + databaseFileName(newDatabasePath);
}

bool DeleteWorkCopy(const QString& newDatabasePath) {
    return XX共通関数::DeleteFiles(WorkCopyPath(newDatabasePath));
}

}  // namespace modConvert
