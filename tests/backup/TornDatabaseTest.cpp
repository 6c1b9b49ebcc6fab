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
#include "ScreenFixture.h"
#include "backup/BackupRoot.h"
#include "platform/forms/MsgBox.h"
#include "platform/shell/ZipArchive.h"

namespace {

using CrashState = QString (*)(const QString&, const QString&);

const struct {
    const char* name;
    CrashState make;
} kStates[] = {
    {"a torn file with its journal", CrashStates::TornWithJournal},
    {"a commit only in the log", CrashStates::CommitOnlyInLog},
};

class TornDatabaseTest : public ScreenFixture {
  protected:
    void restoreEntry(int index) const {
        screen->OperationOption[1]->setChecked(true);
        screen->OperationOption_Click(1);
        clickCheck(index);
        forms::TestHook::queueMsgBoxAnswer(forms::vbYes);
        screen->RestoreButton->click();
    }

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

    QString lastText() const { return boxTexts().value(boxTexts().size() - 1); }

    // The crashed database in "state" with what lies beside it, as a folder backup, an
    // archive and a plain copy with its side files.
    QString makeState(CrashState make) const {
        QDir(path("state")).removeRecursively();
        QDir(path("offered")).removeRecursively();
        QDir(backupFolder("")).removeRecursively();
        makeDatabase(path("state/morvik2.mde"));
        const QString committed = make(path("state/morvik2.mde"), kPassword);
        QStringList files;
        for (const QString& name : QDir(path("state")).entryList(QDir::Files)) {
            files << path("state/" + name);
            QDir().mkpath(backupFolder("20240101000000"));
            QFile::copy(path("state/" + name), backupFolder("20240101000000/" + name));
            QDir().mkpath(path("offered"));
            QFile::copy(path("state/" + name),
                        path("offered/" + QString(name).replace("morvik2", "copy")));
        }
        for (const QString& book : kWorkbooks) {
            QFile::copy(dataFolder() + "/" + book, backupFolder("20240101000000/" + book));
        }
        shell::zipFiles(files, path("offered/copy.bak"));
        return committed;
    }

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
    for (const auto& state : kStates) {
        for (const auto& offer : offers) {
            SCOPED_TRACE(std::string(state.name) + ", " + offer.name);
            makeDataFolder();
            forms::TestHook::enable();
            const QString committed = makeState(state.make);
            offer.offer();
            EXPECT_EQ(lastText(), offer.done);
            EXPECT_EQ(CrashStates::Classes(databasePath(), kPassword), committed);
            EXPECT_EQ(sideFilesLeft(dataFolder()), QStringList());
        }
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
                    QFile::remove(dataFolder() + "/" + name);
                    QFile::copy(path("state/" + name), dataFolder() + "/" + name);
                }
            }
            QDir(path("out")).removeRecursively();
            QDir().mkpath(path("out"));
            const auto before = snapshot(dataFolder());
            {
                const FailingWrites failing(path(c.failing));
                c.run();
            }
            EXPECT_EQ(lastText(), c.message);
            EXPECT_EQ(snapshot(dataFolder()), before);
            EXPECT_EQ(BackupRoot(dataFolder()).names(), QStringList{"20240101000000"});
            EXPECT_EQ(
                QDir(path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList());
        }
    }
}

}  // namespace
