// The folder backup of the data folder's database on a shop of 300 products, 300 movement
// rows a day, with 1 and 10 closed years of history: the settled copy and its check.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "BenchDatabase.h"
#include "backup/BackupRoot.h"
#include "backup/CopyCheck.h"
#include "core/MainModule.h"

namespace {

constexpr int kProducts = 300;

const BenchDatabase& shop(int years) {
    static const BenchDatabase oneYear(kProducts, 30, 0, 1);
    static const BenchDatabase tenYears(kProducts, 30, 0, 10);
    const BenchDatabase& chosen = years == 1 ? oneYear : tenYears;
    chosen.use();
    return chosen;
}

void BM_FolderBackup(benchmark::State& state) {
    const BenchDatabase& database = shop(static_cast<int>(state.range(0)));
    // The backups are made in the database file's own folder, and each entry is created under that
    // folder.
    const QString dataFolder = QFileInfo(database.filePath()).absolutePath();
    const BackupRoot root(dataFolder);
    const vb::Date time = vb::Date::fromYmdHms(2024, 3, 5, 9, 15, 2);
    // Every copy the backup makes is checked by opening it with the database password.
    const auto check = [](const QString& copy) {
        return CopyCheck::Sound(copy, MainModule::DBPassword);
    };
    for (auto _ : state) {
        const QString name =
            root.create({database.filePath()}, time, MainModule::DBPassword, check);
        // An empty name means the backup failed, and the benchmark stops there.
        if (name.isEmpty()) {
            benchFailed("backup", dataFolder);
        }
        // The new entry is removed outside the timing, so only the creation is measured and each
        // iteration starts without the previous entry.
        state.PauseTiming();
        QDir(root.entryPath(name)).removeRecursively();
        state.ResumeTiming();
    }
    // The file size is given in decimal megabytes: for example, 12,500,000 bytes shows as 12.5.
    state.counters["MB"] = static_cast<double>(QFileInfo(database.filePath()).size()) / 1e6;
}
BENCHMARK(BM_FolderBackup)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
