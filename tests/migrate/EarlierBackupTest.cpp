// The backup of the earlier installation and the private copy the migration reads, with the
// earlier database as a crash left it and the wizard stopped (kill -9) at each disk step.

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <map>

#include "MigrationFixture.h"
#include "migrate/DetaCheckSet.h"
#include "migrate/EarlierDatabaseCopy.h"
#include "migrate/modConvert.h"
#include "platform/shell/Folders.h"
#include "tests/backup/CrashStates.h"
#include "tests/backup/KillAtStep.h"

namespace {

using CrashState = QString (*)(const QString&, const QString&);

// Each crash state is built by `make` from the database path and a second string, which `prepare`
// passes empty. Its result is compared with `CrashStates::Classes` read from whatever copy the
// code under test produced. Every test walks all three states.
const struct {
    const char* name;
    CrashState make;
} kStates[] = {
    {"a torn file with its journal", CrashStates::TornWithJournal},
    {"a commit only in the log", CrashStates::CommitOnlyInLog},
    {"closed cleanly in the log mode", CrashStates::ClosedInLogMode},
};

// `SetUp` writes `backup.ini` naming exactly `morvik.mdb` and `layout.xlsx`, the two files the
// tests later expect in a finished backup. It also writes `layout.xlsx` and snapshots the earlier
// database into `fresh_`, so `prepare` can restore it before each crash state.
class EarlierBackupTest : public MigrationFixture {
  protected:
    void SetUp() override {
        MigrationFixture::SetUp();
        ASSERT_TRUE(spare_.isValid());
        QFile ini(sourceFolder() + "/backup.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[BackupFile]\r\nFile1=morvik.mdb\r\nFile2=layout.xlsx\r\n");
        ini.close();
        QFile layout(sourceFolder() + "/layout.xlsx");
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("layout");
        layout.close();
        QFile earlier(sourcePath());
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        // Read once, before any crash state changes the file, so every case starts from the same
        // bytes.
        fresh_ = earlier.readAll();
    }

    // The earlier database anew, then in the crash state; the classes committed.
    QString prepare(CrashState make) const {
        // Clears old backups and side files so each case holds only what `make` leaves; a `-wal`
        // left by the previous state would otherwise mix into this one.
        QDir(sourceFolder() + "/backup").removeRecursively();
        for (const QString& side : {"-journal", "-wal", "-shm"}) {
            QFile::remove(sourcePath() + side);
        }
        QFile earlier(sourcePath());
        EXPECT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(fresh_);
        earlier.close();
        return make(sourcePath(), QString());
    }

    // Every file of the installation folder but its backups, with its bytes.
    std::map<QString, QByteArray> installation() const {
        std::map<QString, QByteArray> files;
        // Only plain files of the top folder are listed, so the `backup` subfolder is left out.
        // The map compares names and bytes, so a side file that appears, vanishes or changes makes
        // the comparison fail.
        for (const QString& name : QDir(sourceFolder()).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(sourceFolder() + "/" + name);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files[name] = file.readAll();
        }
        return files;
    }

    // Hidden entries are listed too, so a dot-named leftover in the backup folder is counted.
    QStringList backupEntries() const {
        return QDir(sourceFolder() + "/backup")
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    bool backUp() const {
        QString folder;
        // The folder filled in by `BackupInstallation` is dropped; the tests find the backup
        // through `backupEntries`.
        return modConvert::BackupInstallation(sourceFolder(), spare_.path(), folder);
    }

    QStringList privateCopies() const {
        // Only folders in the shell temp folder whose names begin with `kPrefix` are counted, so
        // leftover private copies can be seen.
        return QDir(shell::tempFolder())
            .entryList({QString(EarlierDatabaseCopy::kPrefix) + "*"}, QDir::Dirs);
    }

    QTemporaryDir spare_;
    QByteArray fresh_;
};

TEST_F(EarlierBackupTest, ABackupStoppedAtAnyStepIsRemovedAndTheNextHoldsTheSettledState) {
    for (const auto& state : kStates) {
        // The loop has no bound of its own: it ends when the child finishes before reaching the
        // step to be stopped at, or at the guard below.
        for (int step = 1;; ++step) {
            SCOPED_TRACE(std::string(state.name) + ", stopped at disk step " +
                         std::to_string(step));
            const QString committed = prepare(state.make);
            const auto earlier = installation();
            const ChildEnd end = runKilledAt(step, [this] { return backUp(); });
            // Even after a stop at any step, the installation's own files keep their bytes and
            // names.
            EXPECT_EQ(installation(), earlier);
            // Whatever the stop left is no backup: the next run removes it.
            const QStringList left = backupEntries();
            // A stop leaves at most one entry in the backup folder.
            EXPECT_LE(left.size(), 1);
            // Ending without being killed means the whole backup ran before `step` was reached.
            // That finished backup must hold exactly the two listed files, with the committed
            // classes settled into `morvik.mdb`.
            if (end != ChildEnd::Killed) {
                ASSERT_EQ(end, ChildEnd::Succeeded);
                ASSERT_EQ(left.size(), 1);
                const QString backup = sourceFolder() + "/backup/" + left[0];
                EXPECT_EQ(QDir(backup).entryList(QDir::Files | QDir::Hidden),
                          QStringList({"layout.xlsx", "morvik.mdb"}));
                EXPECT_EQ(CrashStates::Classes(backup + "/morvik.mdb", QString()), committed);
                break;
            }
            // The next run after a stop must succeed and leave exactly one entry, whose name does
            // not start with a dot.
            ASSERT_TRUE(backUp());
            ASSERT_EQ(backupEntries().size(), 1);
            EXPECT_FALSE(backupEntries()[0].startsWith('.'));
            EXPECT_EQ(installation(), earlier);
            // Stops the walk after any failure or past 500 steps, so a backup that never finishes
            // cannot loop forever.
            if (HasFailure() || step > 500) {
                ADD_FAILURE() << "stopped";
                return;
            }
        }
    }
}

TEST_F(EarlierBackupTest, ALinkedDatabaseIsBackedUpWithTheSideFilesBesideItsFile) {
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString target = elsewhere.path() + "/morvik.mdb";
    for (const auto& state : kStates) {
        SCOPED_TRACE(state.name);
        const QString committed = prepare(state.make);
        // The database and what the crash left beside it live in another folder; the
        // installation holds a link to it.
        for (const QString& suffix : {"", "-journal", "-wal", "-shm"}) {
            QFile::remove(target + suffix);
            if (QFile::exists(sourcePath() + suffix)) {
                ASSERT_TRUE(QFile::rename(sourcePath() + suffix, target + suffix));
            }
        }
        // On Unix this makes a symbolic link, so the installation's `morvik.mdb` only points at
        // the moved file and its side files.
        ASSERT_TRUE(QFile::link(target, sourcePath()));
        ASSERT_TRUE(backUp());
        ASSERT_EQ(backupEntries().size(), 1);
        const QString backup = sourceFolder() + "/backup/" + backupEntries()[0];
        EXPECT_EQ(QDir(backup).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"layout.xlsx", "morvik.mdb"}));
        // The backup holds no side files, so the crash state found beside the link's target must
        // already be settled into the copied `morvik.mdb`.
        EXPECT_EQ(CrashStates::Classes(backup + "/morvik.mdb", QString()), committed);
        // Removes the link so the next state's `prepare` writes a regular file in its place.
        ASSERT_TRUE(QFile::remove(sourcePath()));
    }
}

TEST_F(EarlierBackupTest, TheMigrationReadsASettledPrivateCopyThatTheNextRunRemovesAfterAStop) {
    for (const auto& state : kStates) {
        SCOPED_TRACE(state.name);
        const QString committed = prepare(state.make);
        const auto earlier = installation();
        {
            // The copy lives only inside these braces; the empty list checked after them shows
            // that its destruction removes its private folder.
            const EarlierDatabaseCopy copy(sourcePath(), DetaCheck_Set::DBPassword);
            ASSERT_TRUE(copy.ok());
            EXPECT_EQ(CrashStates::Classes(copy.path(), QString()), committed);
            EXPECT_TRUE(modConvert::CheckEarlierDatabase(copy.path()));
            EXPECT_TRUE(modConvert::ExportTable(copy.path(), QString(), "ClassifyMast_tbl",
                                                spare_.path() + "/classes.csv"));
        }
        EXPECT_EQ(privateCopies(), QStringList());
        EXPECT_EQ(installation(), earlier);

        // The child kills itself with `SIGKILL` while the copy exists, so no destructor runs and
        // the copy stays behind. If `ok()` is false, `&&` skips the signal, the child ends
        // unkilled and the assertion fails.
        ASSERT_EQ(runKilledAt(0,
                              [this] {
                                  const EarlierDatabaseCopy copy(sourcePath(),
                                                                 DetaCheck_Set::DBPassword);
                                  return copy.ok() && ::raise(SIGKILL) == 0;
                              }),
                  ChildEnd::Killed);
        EXPECT_EQ(privateCopies().size(), 1);
        {
            // A new copy still counts one folder, and none remain after it is gone, so making it
            // removed the stale one the stop left.
            const EarlierDatabaseCopy copy(sourcePath(), DetaCheck_Set::DBPassword);
            EXPECT_EQ(privateCopies().size(), 1);
        }
        EXPECT_EQ(privateCopies(), QStringList());
    }
}

}  // namespace
