// The migration wizard's run after its start button: the checks of the earlier database,
// the backup of the earlier installation, the transfer through the CSV files and the
// conversion of the imported rows, on a shop of 300 products in classes of 30 with a day's
// movement for every product on each day of 1 year (the usual size) and of 10 years (10
// times the usual size) of closed months, and a full open month. Each run is a child
// process of its own, so that its peak memory (ru_maxrss) is that of the migration alone;
// it is printed beside the time as peak_MB.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "BenchDatabase.h"
#include "migrate/DetaCheckSet.h"
#include "migrate/modConvert.h"
#include "platform/jet/Connection.h"
#include "platform/jet/Session.h"
#include "tests/support/TestDatabase.h"

extern char** environ;

namespace {

constexpr int kProducts = 300;
constexpr int kPerClass = 30;
constexpr int kOpenDays = 30;
const QString kEarlierFile = QStringLiteral("morvik.mdb");

void exec(sqlite3* db, const QByteArray& sql) {
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        benchFailed(sql.constData(), QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

// An earlier installation: its database, an unencrypted copy of the shop with that many
// closed years, and its backup.ini.
class EarlierInstallation {
  public:
    explicit EarlierInstallation(int years) {
        const BenchDatabase shop(kProducts, kPerClass, kOpenDays, years);
        sqlite3* db = nullptr;
        if (jet::Error error = jet::openKeyed(shop.filePath(), TestDatabase::password(), false,
                                              2000, db)) {
            benchFailed("open", error.description);
        }
        const QByteArray plain = QFile::encodeName(databasePath());
        exec(db, "ATTACH DATABASE '" + plain + "' AS plain KEY ''");
        exec(db, "SELECT sqlcipher_export('plain')");
        exec(db, "PRAGMA plain.user_version = 1");
        exec(db, "DETACH DATABASE plain");
        sqlite3_close(db);
        QFile ini(folder_.path() + "/backup.ini");
        if (!ini.open(QIODevice::WriteOnly) ||
            ini.write("[BackupFile]\r\nFile1=" + kEarlierFile.toUtf8() + "\r\n") < 0) {
            benchFailed("backup.ini", ini.errorString());
        }
    }
    QString folder() const { return folder_.path(); }
    QString databasePath() const { return folder_.path() + "/" + kEarlierFile; }

  private:
    QTemporaryDir folder_;
};

const EarlierInstallation& earlier(int years) {
    static std::map<int, std::unique_ptr<EarlierInstallation>> installations;
    std::unique_ptr<EarlierInstallation>& installation = installations[years];
    if (!installation) {
        installation = std::make_unique<EarlierInstallation>(years);
    }
    return *installation;
}

// The run of the child process: the earlier installation's folder and the new database's
// folder; 0 when the data was moved.
int migrate(const QString& earlierFolder, const QString& newFolder) {
    DetaCheck_Set::DBPassword = TestDatabase::password();
    DetaCheck_Set::SourcePassword.clear();
    const QString source = earlierFolder + "/" + kEarlierFile;
    if (!modConvert::CheckEarlierDatabase(source)) {
        return 2;
    }
    if (DetaCheck_Set::CheckSourceData(kEarlierFile, earlierFolder, TestDatabase::fileName(),
                                       newFolder) != 0) {
        return 3;
    }
    InstallInfo target;
    target.InstallFolder = newFolder;
    target.DataFile = TestDatabase::fileName();
    QString backupFolder;
    if (!modConvert::ConvertData(earlierFolder, source, target,
                                 newFolder + "/" + TestDatabase::fileName(), nullptr,
                                 backupFolder)) {
        return 4;
    }
    QDir(backupFolder).removeRecursively();
    return 0;
}

// A new installation's database whose settings take the earlier data (decimals shown).
std::unique_ptr<TestDatabase> newDatabase() {
    auto database = std::make_unique<TestDatabase>();
    jet::Connection connection;
    if (jet::Error error =
            connection.open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database->filePath() +
                            ";Jet OLEDB:Database Password=" + TestDatabase::password() + ";")) {
        benchFailed("open new", error.description);
    }
    if (jet::Error error = connection.execute(
            "UPDATE basic_tbl SET Trade_figure = 0 , Unit_decimal = 3 , Sum_decimal = 3")) {
        benchFailed("settings", error.description);
    }
    return database;
}

void BM_Migration(benchmark::State& state) {
    const EarlierInstallation& installation = earlier(static_cast<int>(state.range(0)));
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    long peakKilobytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<TestDatabase> target = newDatabase();
        const QByteArray earlierFolder = QFile::encodeName(installation.folder());
        const QByteArray newFolder = QFile::encodeName(target->folder());
        char* arguments[] = {const_cast<char*>(self.constData()), const_cast<char*>("--migrate"),
                             const_cast<char*>(earlierFolder.constData()),
                             const_cast<char*>(newFolder.constData()), nullptr};
        state.ResumeTiming();
        pid_t child = 0;
        if (posix_spawn(&child, self.constData(), nullptr, nullptr, arguments, environ) != 0) {
            benchFailed("spawn", QString::fromUtf8(self));
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            benchFailed("migration", QStringLiteral("child status %1").arg(status));
        }
        peakKilobytes = std::max(peakKilobytes, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
    state.counters["file_MB"] =
        static_cast<double>(QFileInfo(installation.databasePath()).size()) / 1e6;
}
BENCHMARK(BM_Migration)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--migrate") {
        return migrate(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
