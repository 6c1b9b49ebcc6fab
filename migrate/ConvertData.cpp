#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "backup/DataFileCheck.h"
#include "backup/DataRecovery.h"
#include "backup/DataReplace.h"
#include "backup/ReplaceRecord.h"
#include "backup/RunFolder.h"
#include "backup/XXBackupFunctions.h"
#include "modConvert.h"
#include "platform/jet/FileCheck.h"
#include "platform/runtime/Clock.h"

namespace modConvert {

namespace {

// Whether a database passes the check of a file that comes from outside, with at least
// the given number of settings rows.
bool passesCheck(const QString& path, const QString& password, int32_t settingsRows) {
    const QFileInfo file(path);
    return DataFileCheck::BasicRows(file.absolutePath(), file.fileName(), password) >= settingsRows;
}

// The work folder of a replacement that is still recorded after the recovery: it keeps
// the database from before the migration.
QString recordedRunFolder(const QString& dataFolder) {
    const QFileInfoList runs = QDir(dataFolder)
                                   .entryInfoList({QString(RunFolder::kPrefix) + "*"},
                                                  QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& run : runs) {
        if (ReplaceRecord::present(run.absoluteFilePath())) {
            return run.absoluteFilePath();
        }
    }
    return QString();
}

// Puts the migrated work copy in the place of the new database in one recorded step.
bool putInPlace(const QString& targetDatabasePath, QString* keptFolder) {
    const QFileInfo target(targetDatabasePath);
    const QString dataFolder = target.absolutePath();
    const QString name = target.fileName();
    const DataReplace replace(dataFolder, QString());
    const ReplaceResult result = replace.run(
        {{WorkCopyPath(targetDatabasePath), name}}, vb::Now(), [&name](const QString& copies) {
            return passesCheck(copies + "/" + name, DetaCheck_Set::DBPassword, 1);
        });
    if (result.outcome == ReplaceResult::Failed) {
        // A replacement left half made is settled now rather than at the next start.
        DataRecovery::Recover(dataFolder);
        if (keptFolder) {
            *keptFolder = recordedRunFolder(dataFolder);
        }
    }
    return static_cast<bool>(result);
}

}  // namespace

bool CheckEarlierDatabase(const QString& sourceDatabasePath, bool* timedOut) {
    const QString text = QStringLiteral("Classify_No");
    const QString trade = QStringLiteral("Trade_No");
    const auto number = [](const char* name) {
        return std::pair<QString, jet::FieldType>(QString::fromLatin1(name), jet::adCurrency);
    };
    // Beside the columns read by name, the amounts the transfer carries into the new
    // tables' currency columns.
    const std::vector<jet::TableShape> tables = {
        {"ClassifyMast_tbl", {{text, jet::adVarWChar}}, {}},
        {"TradeMast_tbl",
         {{text, jet::adVarWChar}, {trade, jet::adVarWChar}},
         {"Unit_Price", "Sales_Price", "basic_Quantity"}},
        {"Management_Tbl",
         {{"Input_Date", jet::adDate},
          {text, jet::adVarWChar},
          {trade, jet::adVarWChar},
          number("Cost_Quantity"),
          number("Unit_Price"),
          number("Sales_Quantity"),
          number("Sales_Money")},
         {"Cost_Money"}},
        {"FixDeta_tbl",
         {{"FixDate", jet::adDate},
          {text, jet::adVarWChar},
          {trade, jet::adVarWChar},
          number("Cost_Quantity"),
          number("Sales_Quantity"),
          number("Sales_Money"),
          number("Fix_Quantity")},
         {"Unit_Price", "Cost_Money", QStringLiteral("Ｓale_Price"), "Aver_Quantity"}},
    };
    const jet::Error error =
        jet::checkEarlierFile(sourceDatabasePath, DetaCheck_Set::SourcePassword, tables);
    if (timedOut != nullptr) {
        *timedOut = error.number == jet::errTimedOut;
    }
    return !error;
}

bool CheckNewDatabase(const QString& targetDatabasePath) {
    return passesCheck(targetDatabasePath, DetaCheck_Set::DBPassword, 1);
}

bool ConvertData(const QString& sourceFolder, const QString& sourceDatabasePath,
                 const InstallInfo& target, const QString& targetDatabasePath,
                 const DetaCheck_Set::Progress& progress, QString& backupFolder,
                 QString* keptFolder, uint64_t* neededBytes, uint64_t* transferBytes) {
    const auto gauge = [&progress](int16_t value) {
        if (progress) {
            progress(value);
        }
    };
    // A replacement that an earlier run left recorded is settled before anything else.
    DataRecovery::Recover(QFileInfo(targetDatabasePath).absolutePath());
    if (!BackupInstallation(sourceFolder, SpareBackupFolder(targetDatabasePath), backupFolder,
                            neededBytes)) {
        return false;
    }
    const uint64_t room = TransferBytes(sourceDatabasePath, targetDatabasePath);
    // A step that failed on a disk without the room the transfer takes is told as such.
    const auto failed = [&targetDatabasePath, room, transferBytes] {
        DeleteWorkCopy(targetDatabasePath);
        if (transferBytes != nullptr &&
            XX共通関数::GetDiskFreeSpace(QFileInfo(targetDatabasePath).absolutePath()) <
                static_cast<double>(room)) {
            *transferBytes = room;
        }
        return false;
    };
    if (!PrepareConvertFolder(targetDatabasePath)) {
        return failed();
    }
    gauge(1);
    const QString folder = ConvertFolder(targetDatabasePath);
    const QString workCopy = WorkCopyPath(targetDatabasePath);
    const QStringList tables = TableList().split(u',');
    for (const QString& table : tables) {
        if (!ExportTable(sourceDatabasePath, DetaCheck_Set::SourcePassword, table,
                         folder + "/" + table + ".csv")) {
            return failed();
        }
    }
    gauge(2);
    for (const QString& table : tables) {
        if (!ImportTable(workCopy, DetaCheck_Set::DBPassword, table,
                         folder + "/" + table + ".csv")) {
            return failed();
        }
    }
    gauge(3);
    const QString dbName = workCopy.mid(target.InstallFolder.size() + 1);
    if (DetaCheck_Set::ConvertImportedData(dbName, target.InstallFolder, progress) < 0 ||
        !putInPlace(targetDatabasePath, keptFolder)) {
        return failed();
    }
    DeleteWorkCopy(targetDatabasePath);
    return true;
}

uint64_t TransferBytes(const QString& sourceDatabasePath, const QString& targetDatabasePath) {
    const auto size = [](const QString& path) {
        return static_cast<uint64_t>(std::max<qint64>(QFileInfo(path).size(), 0));
    };
    return 2 * size(targetDatabasePath) + 3 * size(sourceDatabasePath);
}

}  // namespace modConvert
