// Every copy of the database holds all of its writes, whatever journal mode a file from
// outside brought in or an interrupted write left behind, and no partial copy is listed.

#include <signal.h>
#include <sqlcipher/sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "ScreenFixture.h"
#include "backup/BackupRoot.h"
#include "backup/DataRecovery.h"
#include "platform/forms/MsgBox.h"
#include "platform/jet/Session.h"
#include "platform/shell/ZipArchive.h"

namespace {

// These are the box texts compared below. kNoCopyKept is appended to a done text when no automatic
// copy could be written.
const QString kRestored = "データの復元を完了しました。";
const QString kImported = "復元を完了しました。";
const QString kNoCopyKept =
    "\r\nバックアップフォルダに書き込めないため、復元前のデータは自動保存されていません。";

class WholeStateCopyTest : public ScreenFixture {
  protected:
    // The call must report no error. The handle is returned either way.
    static sqlite3* open(const QString& file) {
        sqlite3* db = nullptr;
        EXPECT_FALSE(jet::openKeyed(file, kPassword, false, 2000, db)) << file.toStdString();
        return db;
    }

    // Passing a null message to sqlite3_free does nothing, so the free is unconditional.
    static void exec(sqlite3* db, const QString& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK)
            << sql.toStdString() << ": " << (message ? message : "");
        sqlite3_free(message);
    }

    // Returns the first column of the first row. It returns an empty string when the statement
    // fails to prepare or gives no rows.
    static QString text(sqlite3* db, const char* sql) {
        sqlite3_stmt* statement = nullptr;
        QString value;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            value =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        return value;
    }

    // The numbers of the product classes in a database file, after checking its pages;
    // "damaged" when it is not sound.
    static QString classes(const QString& file) {
        sqlite3* db = open(file);
        // The result is the sorted numbers joined by commas, for example "101,102". An empty table
        // gives "" through coalesce, and a failed check gives "damaged".
        QString numbers = text(db, "PRAGMA integrity_check") == "ok"
                              ? text(db,
                                     "SELECT coalesce(group_concat(Classify_No, ','), '') FROM "
                                     "(SELECT Classify_No FROM ClassifyMast_tbl ORDER BY 1)")
                              : QString("damaged");
        sqlite3_close_v2(db);
        return numbers;
    }

    // The number is spliced into the SQL text. Only the tests' own numbers are passed.
    static void addClass(sqlite3* db, const QString& number) {
        exec(db, "INSERT INTO ClassifyMast_tbl (Classify_No, Classify_Name) VALUES ('" + number +
                     "', 'class " + number + "')");
    }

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

    // A folder backup of the data folder's files with the database from database.
    void makeBackup(const QString& name, const QString& database) const {
        QDir().mkpath(backupFolder(name));
        QFile::copy(database, backupFolder(name) + "/morvik2.mde");
        for (const QString& book : kWorkbooks) {
            QFile::copy(dataFolder() + "/" + book, backupFolder(name) + "/" + book);
        }
    }

    QStringList dataFiles() const {
        QStringList files{databasePath()};
        for (const QString& book : kWorkbooks) {
            files << dataFolder() + "/" + book;
        }
        return files;
    }

    // The hidden entries of the backup root and the run folders of the data folder.
    QStringList workLeft() const {
        QStringList left;
        for (const QString& folder : {backupFolder(""), dataFolder()}) {
            for (const QString& name : QDir(folder).entryList(
                     QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                if (name.startsWith('.')) {
                    left << name;
                }
            }
        }
        return left;
    }
};

TEST_F(WholeStateCopyTest, AFileWithAWriteAheadLogIsPutInPlaceInJournalModeAndBackedUpWhole) {
    // Made with a log: its header keeps that mode after the log is taken in at its close.
    const QString logged = path("logged/morvik2.mde");
    makeDatabase(logged);
    sqlite3* db = open(logged);
    ASSERT_EQ(text(db, "PRAGMA journal_mode = WAL"), "wal");
    addClass(db, "101");
    sqlite3_close_v2(db);
    ASSERT_TRUE(shell::zipFiles({logged}, path("logged.bak")));
    const struct {
        const char* name;
        std::function<void()> offer;
        QString done;
        QString classes;
    } cases[] = {
        {"as .mde", [&] { importFrom(logged); }, kImported, "101,102"},
        {"as .bak", [&] { importFrom(path("logged.bak")); }, kImported, "101,102"},
        {"as a folder backup",
         [&] {
             makeBackup("20240101000000", logged);
             restoreEntry(0);
         },
         kRestored, "101,102"},
        // Its last write is still in the log of the program that keeps it open.
        {"as .mde in use",
         [&] {
             // The user connection stays open, so 103 is still only in the -wal file when the
             // import reads it. A failed ASSERT_GT returns from this lambda only.
             sqlite3* user = open(logged);
             addClass(user, "103");
             ASSERT_GT(QFileInfo(logged + "-wal").size(), 0);
             importFrom(logged);
             sqlite3_close_v2(user);
         },
         kImported, "101,102,103"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeDataFolder();
        forms::TestHook::enable();
        c.offer();
        ASSERT_EQ(boxTexts().value(boxTexts().size() - 1), c.done);

        // A write while the program keeps its connection, then every kind of backup.
        sqlite3* writer = open(databasePath());
        EXPECT_EQ(text(writer, "PRAGMA journal_mode"), "delete");
        addClass(writer, "102");
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        screen->OperationOption[0]->setChecked(true);
        screen->BackupButton->click();
        exportTo(path("out/copy.mde"));
        exportTo(path("out/copy.bak"));
        sqlite3_close_v2(writer);
        EXPECT_EQ(boxTexts().mid(boxTexts().size() - 3),
                  QStringList({"データのバックアップを完了しました。",
                               "バックアップを完了しました。", "バックアップを完了しました。"}));
        EXPECT_FALSE(QFile::exists(databasePath() + "-wal"));
        ASSERT_TRUE(shell::unzipFiles(path("out/copy.bak"), path("out")));
        // These are the folder backup, the plain export and the database unpacked from the
        // archive. Each must hold every write.
        for (const QString& copy : {backupFolder("20240305091502/morvik2.mde"),
                                    path("out/copy.mde"), path("out/morvik2.mde")}) {
            SCOPED_TRACE(copy.toStdString());
            EXPECT_EQ(classes(copy), c.classes);
        }
    }
}

TEST_F(WholeStateCopyTest, TheAutomaticCopyAfterAnInterruptedWriteHoldsTheDataFromBefore) {
    // The backup is taken before the 200 rows are added, which is why the restore leaves the data
    // folder with no classes.
    makeBackup("20240101000000", databasePath());
    sqlite3* db = open(databasePath());
    exec(db, "BEGIN");
    for (int i = 0; i < 200; ++i) {
        addClass(db, QString::number(100 + i));
    }
    exec(db, "COMMIT");
    sqlite3_close_v2(db);
    const QString expected = classes(databasePath());
    const QByteArray before = read(databasePath());
    // A transaction that changes the pages already there spills some of them into the
    // file before it is killed.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* writer = open(databasePath());
        // A one-page cache forces changed pages into the file before commit. Killing the process
        // leaves a hot journal and a changed file, as the three checks after waitpid confirm.
        exec(writer, "PRAGMA cache_size = 1");
        exec(writer, "BEGIN");
        exec(writer, "UPDATE ClassifyMast_tbl SET Classify_Name = Classify_Name || '" +
                         QString(1500, QChar('y')) + "'");
        exec(writer, "DELETE FROM ClassifyMast_tbl WHERE Classify_No > '250'");
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(QFileInfo(databasePath() + "-journal").size(), 0);
    ASSERT_NE(read(databasePath()), before);

    restoreEntry(0);
    ASSERT_EQ(boxTexts().value(boxTexts().size() - 1), kRestored);
    const QString copy = backupFolder("20240305091502-auto/morvik2.mde");
    EXPECT_EQ(classes(copy), expected);
    sqlite3* kept = open(copy);
    // Names kept from before are like "class 299", which is 6 + 3 = 9 characters. A longer name
    // would mean the killed update's 1500 y's got into the copy.
    EXPECT_EQ(text(kept, "SELECT max(length(Classify_Name)) FROM ClassifyMast_tbl"), "9");
    sqlite3_close_v2(kept);
    EXPECT_EQ(QDir(backupFolder("20240305091502-auto")).entryList({"*-journal", "*-wal"}),
              QStringList());
    // The restore installs the backup from before the inserts, which has no classes.
    EXPECT_EQ(classes(databasePath()), "");
}

TEST_F(WholeStateCopyTest, ABackupThatCannotBeRemovedWholeStaysListedAndTheDeleteSaysSo) {
    const auto deleteEntry = [&](int index) {
        screen->OperationOption[0]->setChecked(true);
        screen->OperationOption_Click(0);
        clickCheck(index);
        forms::TestHook::queueMsgBoxAnswer(forms::vbYes);
        screen->DeleteButton->click();
    };
    const struct {
        const char* name;
        QString removed;
        std::function<void()> remove;
        QString message;
        QStringList listed;
    } cases[] = {
        {"a deleted backup",
         "20230101000000",
         [&] { deleteEntry(0); },
         "バックアップデータの削除に失敗しました。",
         {"20230101000000", "20240101000000"}},
        {"an older automatic copy during a restore",
         "20230101000000-auto",
         [&] { restoreEntry(1); },
         kRestored,
         {"20230101000000-auto", "20240101000000", "20240305091502-auto"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::TestHook::enable();
        QDir(backupFolder("")).removeRecursively();
        makeBackup("20240101000000", databasePath());
        makeBackup(c.removed, databasePath());
        // A folder whose file cannot be unlinked would stop the removal part way.
        write(backupFolder(c.removed) + "/stuck/file", "locked");
        if (!makeUnwritable(backupFolder(c.removed) + "/stuck")) {
            GTEST_SKIP() << "no unwritable folders here";
        }
        const auto kept = snapshot(backupFolder(c.removed));
        c.remove();
        // The list is read before write access is given back, so it shows what the operation left.
        const QStringList listed = BackupRoot(dataFolder()).names();
        makeWritable(backupFolder(c.removed) + "/stuck");
        EXPECT_EQ(boxTexts().value(boxTexts().size() - 1), c.message);
        EXPECT_EQ(listed, c.listed);
        // The stuck backup must be byte for byte unchanged, so nothing of it was removed before
        // the stop.
        EXPECT_EQ(snapshot(backupFolder(c.removed)), kept);
        EXPECT_EQ(workLeft(), QStringList());
    }
}

TEST_F(WholeStateCopyTest, TheUsersOwnFoldersWithoutTheirWriteBitAreRemoved) {
    makeBackup("20230101000000", databasePath());
    makeBackup("20230101000000-auto", databasePath());
    makeBackup("20240101000000", databasePath());
    for (const QString& name : {"20230101000000", "20230101000000-auto"}) {
        write(backupFolder(name) + "/closed/inner/file", "kept");
        // The inner folder goes first, then closed, then the backup folder itself (the empty
        // suffix). Each is left readable and searchable by its owner only.
        for (const QString& folder : {QString("/closed/inner"), QString("/closed"), QString()}) {
            ASSERT_TRUE(QFile::setPermissions(backupFolder(name) + folder,
                                              QFile::ReadOwner | QFile::ExeOwner));
        }
    }
    screen->OperationOption[0]->setChecked(true);
    screen->OperationOption_Click(0);
    clickCheck(0);
    forms::TestHook::queueMsgBoxAnswer(forms::vbYes);
    screen->DeleteButton->click();
    // Deleting removes 20230101000000 despite the closed folders. The restore then replaces the
    // older automatic copy with a new one.
    EXPECT_EQ(BackupRoot(dataFolder()).names(),
              QStringList({"20230101000000-auto", "20240101000000"}));
    restoreEntry(1);
    EXPECT_EQ(boxTexts().value(boxTexts().size() - 1), kRestored);
    EXPECT_EQ(BackupRoot(dataFolder()).names(),
              QStringList({"20240101000000", "20240305091502-auto"}));
    EXPECT_EQ(workLeft(), QStringList());
}

TEST_F(WholeStateCopyTest, ARestoreWorksAndTellsTheTruthWithAReadOnlyRootOrALinkToNothing) {
    // The trailing separator is dropped so that the path names the root itself for makeUnwritable
    // and QFile::link.
    const QString root = backupFolder("").chopped(1);
    const QString restored = path("restored.mde");
    makeChangedDatabase(restored);
    const QString newLayout = "layout from the backup";
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> offer;
        QString message;
        QStringList listed;
    } cases[] = {
        {"a read-only root, folder restore",
         [&] { makeUnwritable(root); },
         [&] { restoreEntry(0); },
         kRestored + kNoCopyKept,
         {"20240101000000"}},
        {"a read-only root, import",
         [&] { makeUnwritable(root); },
         [&] { importFrom(restored); },
         kImported + kNoCopyKept,
         {"20240101000000"}},
        {"the root a link to a disk that is not there, import",
         [&] {
             QDir(root).removeRecursively();
             // The root becomes a link whose target does not exist. The import must still work, no
             // copy is kept and nothing is listed.
             QFile::link(path("unmounted/backup"), root);
         },
         [&] { importFrom(restored); },
         kImported + kNoCopyKept,
         {}},
        {"the database a link to nothing",
         [&] {
             QFile::remove(databasePath());
             // The database becomes a dangling link. The check below requires a real file in its
             // place.
             QFile::link(path("gone/morvik2.mde"), databasePath());
         },
         [&] { restoreEntry(0); },
         kRestored,
         {"20240101000000"}},
        {"a workbook a link to nothing",
         [&] {
             QFile::remove(dataFolder() + "/syouhin.xlsx");
             QFile::link(path("gone/syouhin.xlsx"), dataFolder() + "/syouhin.xlsx");
         },
         [&] { restoreEntry(0); },
         kRestored,
         {"20240101000000", "20240305091502-auto"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeDataFolder();
        // The backup holds restored and a workbook with new content, so both can be told apart
        // after the restore.
        makeBackup("20240101000000", restored);
        write(backupFolder("20240101000000/syouhin.xlsx"), newLayout.toUtf8());
        forms::TestHook::enable();
        c.prepare();
        c.offer();
        // Write access is given back each run so that the next run can rebuild the root.
        makeWritable(root);
        EXPECT_EQ(boxTexts().value(boxTexts().size() - 1), c.message);
        EXPECT_EQ(read(databasePath()), read(restored));
        EXPECT_FALSE(QFileInfo(databasePath()).isSymLink());
        EXPECT_EQ(BackupRoot(dataFolder()).names(), c.listed);
        EXPECT_EQ(workLeft(), QStringList());
    }
    // After the last case, the workbook that was a dangling link is a real file with the backup's
    // content. Nothing was created at the link's target.
    EXPECT_FALSE(QFileInfo(dataFolder() + "/syouhin.xlsx").isSymLink());
    EXPECT_EQ(read(dataFolder() + "/syouhin.xlsx"), newLayout.toUtf8());
    EXPECT_FALSE(QFile::exists(path("gone")));
}

TEST_F(WholeStateCopyTest, ABackupWithoutSettingsRowsIsRestored) {
    const QString empty = path("empty/morvik2.mde");
    // All basic_tbl rows are deleted. Both the restore and the import must install the file
    // unchanged.
    makeDatabase(empty, {"DELETE FROM basic_tbl"});
    makeBackup("20240101000000", empty);
    restoreEntry(0);
    EXPECT_EQ(boxTexts().value(boxTexts().size() - 1), kRestored);
    EXPECT_EQ(read(databasePath()), read(empty));

    makeDataFolder();
    importFrom(empty);
    EXPECT_EQ(boxTexts().value(boxTexts().size() - 1), kImported);
    EXPECT_EQ(read(databasePath()), read(empty));
}

TEST_F(WholeStateCopyTest, AnExportOntoALinkWritesTheFileItPointsTo) {
    for (const char* name : {"copy.mde", "copy.bak"}) {
        SCOPED_TRACE(name);
        const QString target = path(QString("target/") + name);
        const QString link = path(QString("out/") + name);
        write(target, "an older backup");
        QDir().mkpath(path("out"));
        ASSERT_TRUE(QFile::link(target, link));
        // The Yes is queued because the file already exists behind the link.
        forms::TestHook::queueMsgBoxAnswer(forms::vbYes);  // the dialog asks to replace it
        exportTo(link);
        EXPECT_EQ(boxTexts().value(boxTexts().size() - 1), "バックアップを完了しました。");
        // The link stays a link, and the file it points to is rewritten.
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
        EXPECT_NE(read(target), "an older backup");
    }
    EXPECT_EQ(read(path("target/copy.mde")), read(databasePath()));
    // Only the two targets remain, so no work file is left beside them.
    EXPECT_EQ(
        QDir(path("target")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"copy.bak", "copy.mde"}));
}

}  // namespace
