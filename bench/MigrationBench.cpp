// The migration wizard's run after its start button: the checks of the earlier database,
// the backup of the earlier installation, the transfer through the CSV files and the
// conversion of the imported rows, on a shop of 300 products in classes of 30 with a day's
// movement for every product on each day of 1 year (the usual size) and of 10 years (10
// times the usual size) of closed months, and a full open month. Each run is a child
// process of its own, whose peak memory (VmHWM, which starts anew with the program, unlike
// ru_maxrss, which keeps the parent's) is that of the migration alone; it is printed
// beside the time as peak_MB.

#include <benchmark/benchmark.h>
#include <spawn.h>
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
#include "tests/support/TestDatabase.h"

extern char** environ;

namespace {

constexpr int kProducts = 300;
constexpr int kPerClass = 30;
constexpr int kOpenDays = 30;
const QString kEarlierFile = QStringLiteral("morvik.mdb");

// An earlier installation: its database, a copy of the shop with that many closed years
// (keyed with the database password, which the wizard tries when the file is not plain),
// and its backup.ini.
class EarlierInstallation {
  public:
    explicit EarlierInstallation(int years) {
        const BenchDatabase shop(kProducts, kPerClass, kOpenDays, years);
        if (!QFile::copy(shop.filePath(), databasePath())) {
            benchFailed("copy", databasePath());
        }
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

// The peak of the process's resident memory in kilobytes, from /proc/self/status.
QByteArray peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0);
        }
    }
    return QByteArray();
}

// The run of the child process: the earlier installation's folder and the new database's
// folder; 0 when the data was moved, with the peak memory written into peakFile.
int migrate(const QString& earlierFolder, const QString& newFolder, const QString& peakFile) {
    DetaCheck_Set::DBPassword = TestDatabase::password();
    DetaCheck_Set::SourcePassword = TestDatabase::password();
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
    QFile peak(peakFile);
    return peak.open(QIODevice::WriteOnly) && peak.write(peakKilobytes()) > 0 ? 0 : 5;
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
    double peakMegabytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<TestDatabase> target = newDatabase();
        const QByteArray earlierFolder = QFile::encodeName(installation.folder());
        const QByteArray newFolder = QFile::encodeName(target->folder());
        const QByteArray peakFile = newFolder + "/peak";
        char* arguments[] = {
            const_cast<char*>(self.constData()),          const_cast<char*>("--migrate"),
            const_cast<char*>(earlierFolder.constData()), const_cast<char*>(newFolder.constData()),
            const_cast<char*>(peakFile.constData()),      nullptr};
        state.ResumeTiming();
        pid_t child = 0;
        if (posix_spawn(&child, self.constData(), nullptr, nullptr, arguments, environ) != 0) {
            benchFailed("spawn", QString::fromUtf8(self));
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            benchFailed("migration", QStringLiteral("child status %1").arg(status));
        }
        QFile peak(QFile::decodeName(peakFile));
        if (!peak.open(QIODevice::ReadOnly)) {
            benchFailed("peak", peak.fileName());
        }
        peakMegabytes = std::max(peakMegabytes, peak.readAll().toDouble() / 1024.0);
    }
    state.counters["peak_MB"] = peakMegabytes;
    state.counters["file_MB"] =
        static_cast<double>(QFileInfo(installation.databasePath()).size()) / 1e6;
}
BENCHMARK(BM_Migration)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--migrate") {
        return migrate(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]),
                       QFile::decodeName(argv[4]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
