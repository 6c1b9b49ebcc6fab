// A database left by a crash (a torn file with its journal, a commit only in its log) is
// put in place, kept and written out only in its settled state; a copy that cannot be
// settled (its rollback fails on the disk) is never installed, kept or listed.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "CrashStates.h"
#include "FailingWrites.h"
#include "KillAtStep.h"
#include "ScreenFixture.h"
#include "backup/BackupModule.h"
#include "backup/BackupRoot.h"
#include "backup/DataRecovery.h"
#include "platform/forms/MsgBox.h"
#include "platform/shell/ZipArchive.h"
#include "tests/support/InterruptedWrite.h"

namespace {

using CrashState = QString (*)(const QString&, const QString&);

// Each entry's make takes a database path and the password, puts that database into one crash
// state and returns the classes text that the settled database must show. The two tests at the end
// pick entries by index, so 0 and 1 follow this order.
const struct {
    const char* name;
    CrashState make;
} kStates[] = {
    {"a torn file with its journal", CrashStates::TornWithJournal},
    {"a commit only in the log", CrashStates::CommitOnlyInLog},
};

class TornDatabaseTest : public ScreenFixture {
  protected:
    // Option 1 is checked and its click handler is run so that the list holds the restore entries
    // before row index is ticked. The Yes answer is queued before the click so that the
    // confirmation box the click raises finds it.
    void restoreEntry(int index) const {
        screen->OperationOption[1]->setChecked(true);
        screen->OperationOption_Click(1);
        clickCheck(index);
        forms::TestHook::queueMsgBoxAnswer(forms::vbYes);
        screen->RestoreButton->click();
    }

    // The queued answer is the path that the file dialog opened by Import_File returns. Unlike
    // restoreEntry, the option's click handler is not run here.
    void importFrom(const QString& file) const {
        screen->OperationOption[1]->setChecked(true);
        forms::TestHook::queueDialogAnswer(file);
        screen->Import_File->click();
    }

    void exportTo(const QString& file) const {
        screen->OperationOption[0]->setChecked(true);
        forms::TestHook::queueDialogAnswer(file);
        screen->Export_File->click();
    }

    // With no box shown yet, size() - 1 is -1, and QList::value returns an empty QString for that
    // index instead of failing.
    QString lastText() const { return boxTexts().value(boxTexts().size() - 1); }

    // The crashed database in "state" with what lies beside it, as a folder backup, an
    // archive and a plain copy with its side files.
    QString makeState(CrashState make) const {
        // makeState runs once per loop pass, so all three places are cleared first and files from
        // an earlier crash state cannot leak into this one.
        QDir(path("state")).removeRecursively();
        QDir(path("offered")).removeRecursively();
        QDir(backupFolder("")).removeRecursively();
        makeDatabase(path("state/morvik2.mde"));
        // The result is what make reports as settled, taken before any copy is made.
        const QString committed = make(path("state/morvik2.mde"), kPassword);
        QStringList files;
        // Every file the crash left, the database and whatever journal or log lies beside it, goes
        // into the folder backup and into offered. In offered the prefix is renamed, so
        // morvik2.mde-journal becomes copy.mde-journal and the plain copy keeps its side files
        // under matching names.
        for (const QString& name : QDir(path("state")).entryList(QDir::Files)) {
            files << path("state/" + name);
            QDir().mkpath(backupFolder("20240101000000"));
            QFile::copy(path("state/" + name), backupFolder("20240101000000/" + name));
            QDir().mkpath(path("offered"));
            QFile::copy(path("state/" + name),
                        path("offered/" + QString(name).replace("morvik2", "copy")));
        }
        // The workbooks are added so the folder backup holds a full set beside the crashed
        // database.
        for (const QString& book : kWorkbooks) {
            QFile::copy(dataFolder() + "/" + book, backupFolder("20240101000000/" + book));
        }
        // The archive holds the same crashed files, so all three offers start from one state.
        shell::zipFiles(files, path("offered/copy.bak"));
        return committed;
    }

    void stopEveryOperationAtEveryStep(int stateIndex);

    // Hidden and System are included so that no side file is filtered out. An empty list means no
    // journal, log or shared-memory file is left.
    QStringList sideFilesLeft(const QString& folder) const {
        return QDir(folder).entryList({"*-journal", "*-wal", "*-shm"},
                                      QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_F(TornDatabaseTest, EveryRestoreAndImportPutsTheSettledStateInPlace) {
    const struct {
        const char* name;
        std::function<void()> offer;
        QString done;
    } offers[] = {
        {"folder restore", [this] { restoreEntry(0); }, "データの復元を完了しました。"},
        {"import of an archive", [this] { importFrom(path("offered/copy.bak")); },
         "復元を完了しました。"},
        {"import of a plain copy", [this] { importFrom(path("offered/copy.mde")); },
         "復元を完了しました。"},
    };
    // There are 2 states and 3 offers, so 6 runs, each on a fresh data folder with the hook
    // enabled again.
    for (const auto& state : kStates) {
        for (const auto& offer : offers) {
            SCOPED_TRACE(std::string(state.name) + ", " + offer.name);
            makeDataFolder();
            forms::TestHook::enable();
            const QString committed = makeState(state.make);
            offer.offer();
            EXPECT_EQ(lastText(), offer.done);
            // The installed database must show the classes make returned, which shows the crash
            // was settled and not copied as it was.
            EXPECT_EQ(CrashStates::Classes(databasePath(), kPassword), committed);
            EXPECT_EQ(sideFilesLeft(dataFolder()), QStringList());
        }
    }
}

// A sound database with the hot journal of a write cut off on another copy beside it.
QString WithJournalOfAnotherCopy(const QString& path, const QString& password) {
    // The classes are read before the other journal is made, so they are what must come out. The
    // function matches CrashState so that makeState can take it.
    const QString committed = CrashStates::Classes(path, password);
    const QString work = QFileInfo(path).absolutePath() + "/../other";
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    const QString failed = InterruptedWrite::journalOfAnotherSalt(path, password, work);
    // An empty result means the journal was made. Otherwise the text is prefixed, and the test
    // stops on that prefix before offering anything.
    return failed.isEmpty() ? committed : "not made: " + failed;
}

TEST_F(TornDatabaseTest, AJournalOfAnotherCopyIsNeverPlayedIntoWhatIsPutInPlace) {
    const struct {
        const char* name;
        std::function<void()> offer;
        QString done;
        QString offered;
    } offers[] = {
        {"folder restore", [this] { restoreEntry(0); }, "データの復元を完了しました。", "backup"},
        {"import of an archive", [this] { importFrom(path("offered/copy.bak")); },
         "復元を完了しました。", "offered"},
        {"import of a plain copy", [this] { importFrom(path("offered/copy.mde")); },
         "復元を完了しました。", "offered"},
    };
    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.name);
        makeDataFolder();
        forms::TestHook::enable();
        const QString committed = makeState(WithJournalOfAnotherCopy);
        ASSERT_FALSE(committed.startsWith("not made"));
        // A folder restore reads the dated backup folder, while both imports read offered.
        const QString offered =
            offer.offered == "backup" ? backupFolder("20240101000000") : path("offered");
        const auto before = snapshot(offered);
        offer.offer();
        EXPECT_EQ(lastText(), offer.done);
        EXPECT_EQ(CrashStates::Classes(databasePath(), kPassword), committed);
        EXPECT_EQ(sideFilesLeft(dataFolder()), QStringList());
        // The offered files must be byte for byte as before, so settling happens on a copy and
        // never in the source.
        EXPECT_EQ(snapshot(offered), before);
    }
}

TEST_F(TornDatabaseTest, ACopyWhoseRollbackFailsIsNeverInstalledKeptOrWritten) {
    const struct {
        const char* name;
        std::function<void()> run;
        // Where the engine's writes fail: the folder of the copy to settle.
        QString failing;
        QString message;
        // The data folder's own database is the crashed one.
        bool crashedData = false;
    } cases[] = {
        {"folder restore", [this] { restoreEntry(0); }, "data", "データの復元に失敗しました。"},
        {"import of an archive", [this] { importFrom(path("offered/copy.bak")); }, "data",
         "復元に失敗しました。"},
        {"import of a plain copy", [this] { importFrom(path("offered/copy.mde")); }, "data",
         "バックアップファイルの復元に失敗しました。"},
        {"automatic copy of a restore", [this] { restoreEntry(0); }, "data/backup",
         "データの復元に失敗しました。", true},
        {"folder backup", [this] { screen->BackupButton->click(); }, "data/backup",
         "データのバックアップに失敗しました。", true},
        {"export as a plain copy", [this] { exportTo(path("out/copy.mde")); }, "data",
         "バックアップファイルの一時保存に失敗しました。", true},
        {"export as an archive", [this] { exportTo(path("out/copy.bak")); }, "data",
         "バックアップファイルの圧縮に失敗しました。", true},
    };
    // There are 2 states and 7 cases, so 14 runs. The failing folder is relative to path().
    for (const auto& state : kStates) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(state.name) + ", " + c.name);
            makeDataFolder();
            forms::TestHook::enable();
            makeState(state.make);
            if (c.crashedData) {
                // The backup holds a sound database; the data folder's is the crashed one.
                QFile::remove(backupFolder("20240101000000/morvik2.mde-journal"));
                QFile::remove(backupFolder("20240101000000/morvik2.mde-wal"));
                QFile::remove(backupFolder("20240101000000/morvik2.mde-shm"));
                makeChangedDatabase(backupFolder("20240101000000/morvik2.mde"));
                for (const QString& name : QDir(path("state")).entryList(QDir::Files)) {
                    // QFile::copy does not overwrite an existing file, so each one is removed
                    // first.
                    QFile::remove(dataFolder() + "/" + name);
                    QFile::copy(path("state/" + name), dataFolder() + "/" + name);
                }
            }
            // out is emptied so that any file an export leaves behind shows up in the check below.
            QDir(path("out")).removeRecursively();
            QDir().mkpath(path("out"));
            const auto before = snapshot(dataFolder());
            {
                // FailingWrites lives only for this block, so the checks after it read the disk
                // without failing writes.
                const FailingWrites failing(path(c.failing));
                c.run();
            }
            EXPECT_EQ(lastText(), c.message);
            // A failed settle must leave the data folder exactly as before. It must add no backup,
            // either automatic or new, and write nothing to out.
            EXPECT_EQ(snapshot(dataFolder()), before);
            EXPECT_EQ(BackupRoot(dataFolder()).names(), QStringList{"20240101000000"});
            EXPECT_EQ(
                QDir(path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList());
        }
    }
}

// Each operation stopped at each of its disk steps in turn, then the start-up recovery:
// the data folder holds its database from before or the offered one settled, and every
// database kept or written is settled. One run for each crash state, so that they run side
// by side.
void TornDatabaseTest::stopEveryOperationAtEveryStep(int stateIndex) {
    const auto& state = kStates[stateIndex];
    const struct {
        const char* name;
        std::function<bool()> run;
        // The data folder's own database is the crashed one (else the offered one is).
        bool crashedData;
    } operations[] = {
        {"folder restore",
         [this] {
             return screen->RestoreFolder("20240101000000").outcome == ReplaceResult::Replaced;
         },
         false},
        {"import of an archive",
         [this] {
             importFrom(path("offered/copy.bak"));
             return lastText() == "復元を完了しました。";
         },
         false},
        {"folder backup", [this] { return screen->BackupToFolder(); }, true},
        {"export",
         [this] { return BackupModule::WriteBackupFile({databasePath()}, path("out/x.mde")); },
         true},
    };
    {
        for (const auto& operation : operations) {
            makeDataFolder();
            const QString committed = makeState(state.make);
            // The backup is taken once. prepare writes it back before each step because a killed
            // run may have changed it.
            const auto offeredBackup = snapshot(backupFolder("20240101000000"));
            QString before;
            const auto prepare = [&] {
                makeDataFolder();
                for (const auto& [name, bytes] : offeredBackup) {
                    write(backupFolder("20240101000000/" + name), bytes);
                }
                // For the operations that work on the data folder, the crashed files go there. The
                // backup root is removed so that any backup found later was made by the operation.
                if (operation.crashedData) {
                    for (const QString& name : QDir(path("state")).entryList(QDir::Files)) {
                        QFile::remove(dataFolder() + "/" + name);
                        QFile::copy(path("state/" + name), dataFolder() + "/" + name);
                    }
                    QDir(backupFolder("")).removeRecursively();
                }
                QDir(path("out")).removeRecursively();
                QDir().mkpath(path("out"));
                // When the data folder itself is crashed, the only state it may settle to is
                // committed. Otherwise its current sound classes are the state from before.
                before = operation.crashedData ? committed
                                               : CrashStates::Classes(databasePath(), kPassword);
            };
            // The run is killed at disk step 1, 2, 3 and so on. The loop ends at the first step
            // the run gets through without being killed.
            for (int step = 1;; ++step) {
                SCOPED_TRACE(std::string(state.name) + ", " + operation.name +
                             ", stopped at disk step " + std::to_string(step));
                forms::TestHook::enable();
                prepare();
                const ChildEnd end = runKilledAt(step, operation.run);
                // The start-up recovery runs after each kill, as it would on the next launch.
                DataRecovery::Recover(dataFolder());
                // When the data folder starts sound, only two end states are allowed: the state
                // from before, or the offered one settled.
                if (!operation.crashedData) {
                    const QString now = CrashStates::Classes(databasePath(), kPassword);
                    EXPECT_TRUE(now == before || now == committed) << now.toStdString();
                    EXPECT_EQ(sideFilesLeft(dataFolder()), QStringList());
                }
                // Every backup made holds its database alone (the offered one is as made).
                for (const QString& name : BackupRoot(dataFolder()).names()) {
                    if (name == "20240101000000") {
                        continue;
                    }
                    EXPECT_EQ(sideFilesLeft(backupFolder(name)), QStringList())
                        << name.toStdString();
                }
                if (QFile::exists(path("out/x.mde"))) {
                    EXPECT_EQ(CrashStates::Classes(path("out/x.mde"), kPassword), committed);
                }
                // The root was removed in prepare, so a single backup here is the one this
                // operation made.
                if (operation.crashedData && BackupRoot(dataFolder()).names().size() == 1) {
                    const QString name = BackupRoot(dataFolder()).names()[0];
                    EXPECT_EQ(CrashStates::Classes(backupFolder(name + "/morvik2.mde"), kPassword),
                              committed);
                }
                // A run that was not killed must have succeeded, and its step is the last one.
                if (end != ChildEnd::Killed) {
                    EXPECT_EQ(end, ChildEnd::Succeeded);
                    break;
                }
                // Stopping at the first failure keeps one fault from repeating at every later
                // step. The step cap ends a run that never finishes.
                if (HasFailure() || step > 1000) {
                    ADD_FAILURE() << "stopped";
                    return;
                }
            }
        }
    }
}

TEST_F(TornDatabaseTest, EveryOperationStoppedAtAnyStepWithATornDatabase) {
    stopEveryOperationAtEveryStep(0);
}

TEST_F(TornDatabaseTest, EveryOperationStoppedAtAnyStepWithACommitOnlyInTheLog) {
    stopEveryOperationAtEveryStep(1);
}

}  // namespace
