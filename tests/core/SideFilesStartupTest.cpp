// Start-up with what a crash or a hand left beside the data folder's database: a journal
// that is not the file's own is set aside and never played, a side file that is no regular
// file is refused at once, and a read-only folder holding a journal is told as such.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlcipher/sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "app/Startup.h"
#include "core/DatabaseFiles.h"
#include "core/OwnFileCheck.h"
#include "platform/forms/TestHook.h"
#include "platform/jet/KeyDerivation.h"
#include "platform/jet/RollbackJournal.h"
#include "platform/jet/Session.h"
#include "screens/menu/frmMenu.h"
#include "tests/support/InterruptedWrite.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestDatabase.h"

namespace {

// Expected message box text when start-up treats the database as possibly damaged; compared
// verbatim, \r\n included.
const QString kDamaged = "DataBaseが破損している恐れがあります。\r\nDataBaseを復元してください。";
// Expected text when a journal must be rolled back but the folder cannot be written.
const QString kReadOnly =
    "DataBaseのフォルダに書き込めません。\r\n"
    "フォルダに書き込めるようにしてから、もう一度起動してください。";

// Opens path keyed with password (creating it when create is set) and runs sql; returns an empty
// string on success, otherwise the open error's description or SQLite's message.
QString exec(const QString& path, const QString& password, const char* sql, bool create = false) {
    sqlite3* db = nullptr;
    if (jet::Error error = jet::openKeyed(path, password, create, 2000, db)) {
        return error.description;
    }
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // The message is copied before sqlite3_close_v2 frees the handle that owns it.
    const QString message = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    return message;
}

// Empty on success; "no copy" when QFile::copy fails, which includes a path that already exists.
QString shippedCopy(const QString& path) {
    if (!QFile::copy(TestDatabase::shippedFilePath(), path)) {
        return "no copy";
    }
    // The copy keeps the source's permissions, so owner read and write are set for the tests to
    // write it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return QString();
}

// A journal cut off on a copy of the shipped database keyed with another key.
QString journalOfAnotherKey(const QString& database, const QString& work) {
    // The copy is rekeyed to ANOTHERKEY1 and a write on it is cut off, so the journal placed
    // beside database holds pages encrypted under a key the database does not use.
    const QString copy = work + "/other.mde";
    const QByteArray rekey = "PRAGMA rekey = \"" + jet::rawKeyText("ANOTHERKEY1") + "\";";
    // The || chain stops at the first step that returns a non-empty error.
    if (!shippedCopy(copy).isEmpty() ||
        !exec(copy, TestDatabase::password(), rekey.constData()).isEmpty() ||
        !InterruptedWrite::copyJournalOfCutOffWrite(copy, "ANOTHERKEY1", database + "-journal")
             .isEmpty()) {
        return "no journal of another key";
    }
    return QString();
}

QString journalOfAnotherSalt(const QString& database, const QString& work) {
    return InterruptedWrite::journalOfAnotherSalt(database, TestDatabase::password(), work);
}

// The file's own journal of a write cut off earlier, put back after the file was rolled
// back and written since.
QString staleJournal(const QString& database, const QString& work) {
    // The journal is kept outside the folder while the insert of class 777 writes the file, then
    // copied back, so it matches the file's key but not its current content.
    const QString kept = work + "/kept-journal";
    if (!InterruptedWrite::copyJournalOfCutOffWrite(database, TestDatabase::password(), kept)
             .isEmpty() ||
        !exec(database, TestDatabase::password(),
              "INSERT INTO ClassifyMast_tbl VALUES ('777', '後の分類')")
             .isEmpty() ||
        !QFile::copy(kept, database + "-journal")) {
        return "no stale journal";
    }
    return QString();
}

// The entry made unchangeable for the object's life (the immutable flag, which stops the
// superuser too); without the flag, its write bits taken away.
class Unchangeable {
  public:
    // The restriction is set in the constructor and lifted in the destructor, so it lasts exactly
    // for the object's scope.
    explicit Unchangeable(const QString& path) : path_(QFile::encodeName(path)) { set(true); }
    ~Unchangeable() { set(false); }

  private:
    // Tries the immutable attribute on a read-only, non-blocking descriptor; when getting or
    // setting the flags fails, chmod is used instead: setting clears all write bits (0222),
    // lifting restores the owner write bit (0200).
    void set(bool on) {
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        bool flagged = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (flagged) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            flagged = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) {
            ::close(fd);
        }
        // When lifting, chmod always runs, so a write bit taken by the fallback is given back;
        // when setting, it runs only if the flag could not be set.
        if (!flagged || !on) {
            struct stat status {};
            ::stat(path_.constData(), &status);
            ::chmod(path_.constData(), on ? status.st_mode & ~0222 : status.st_mode | 0200);
        }
    }

    QByteArray path_;
};

// A database and the write-ahead log of its last write, as a crash leaves them before the
// log is written into the file: at file and file + "-wal". The write adds the class 888.
QString withLogOfAWrite(const QString& source, const QString& password, const QString& file) {
    // In WAL mode with automatic checkpoints off, the insert of class 888 stays only in
    // source-wal; file and log are copied while the connection is open, before closing can
    // checkpoint the log into the database.
    sqlite3* db = nullptr;
    if (jet::Error error = jet::openKeyed(source, password, false, 2000, db)) {
        return error.description;
    }
    const bool made = sqlite3_exec(db,
                                   "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                   "INSERT INTO ClassifyMast_tbl VALUES ('888', 'ログの分類');",
                                   nullptr, nullptr, nullptr) == SQLITE_OK &&
                      (QFile::remove(file) || !QFile::exists(file)) && QFile::copy(source, file) &&
                      QFile::copy(source + "-wal", file + "-wal");
    sqlite3_close_v2(db);
    return made ? QString() : QStringLiteral("no log");
}

// Returns how many classes with the given number the database holds, or -1 when it cannot be
// opened or the query does not yield a row.
int classes(const QString& path, const char* number) {
    sqlite3* db = nullptr;
    if (jet::openKeyed(path, TestDatabase::password(), false, 2000, db)) {
        return -1;
    }
    sqlite3_stmt* statement = nullptr;
    int count = -1;
    const QByteArray sql =
        QByteArray("SELECT count(*) FROM ClassifyMast_tbl WHERE Classify_No = '") + number + "'";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int(statement, 0);
    }
    // sqlite3_finalize accepts a null statement, so this also runs when prepare failed.
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return count;
}

class SideFilesStartupTest : public testing::Test {
  protected:
    // XDG variables point the program at per-test runtime and data folders; the database there is
    // a shipped copy with 200 products added.
    void SetUp() override {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_EQ(shippedCopy(database()), "");
        ASSERT_EQ(InterruptedWrite::fillProducts(database(), TestDatabase::password(), 200), "");
    }
    // A menu window left open by a failing test is unloaded and the hook disabled, so the next
    // test starts with no window and no recorded messages.
    void TearDown() override {
        OwnFileCheck::Finish(true);
        if (frmMenu.Window() != nullptr) {
            frmMenu.Window()->Unload();
        }
        forms::TestHook::disable();
        qunsetenv("XDG_DATA_HOME");
    }

    QString folder() const { return dataHome.path() + "/Kelvarn/Sales/Ver2"; }
    QString database() const { return folder() + "/" + TestDatabase::fileName(); }
    // Every entry, system ones such as FIFOs included, sorted by name, so the database file comes
    // before its side files.
    QStringList entries() const {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }

    // The menu counts as reached only with no message box, no dialog and a visible menu window;
    // the streamed text shows the first message if one appeared.
    void expectMenu() const {
        EXPECT_TRUE(forms::TestHook::msgBoxes().empty())
            << forms::TestHook::msgBoxes()[0].text.toStdString();
        EXPECT_TRUE(forms::TestHook::dialogs().empty());
        ASSERT_NE(frmMenu.Window(), nullptr);
        EXPECT_TRUE(frmMenu.Window()->Visible());
    }

    QTemporaryDir runtime;
    QTemporaryDir dataHome;
    QTemporaryDir work;
};

// Three journals that belong to something else; each start must reach the menu with the database
// bytes unchanged and the journal renamed, byte for byte, to a "-journal.aside-" name.
TEST_F(SideFilesStartupTest, AJournalNotTheFilesOwnIsSetAsideAndTheFileOpensAsItIs) {
    const struct {
        const char* name;
        QString (*make)(const QString& database, const QString& work);
    } cases[] = {
        {"another key", journalOfAnotherKey},
        {"another salt", journalOfAnotherSalt},
        {"a stale one beside a file written since", staleJournal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, since the previous case leaves its set-aside journal behind.
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_EQ(shippedCopy(database()), "");
        ASSERT_EQ(InterruptedWrite::fillProducts(database(), TestDatabase::password(), 200), "");
        // scratch holds the helper's intermediate files and is removed after each case.
        QTemporaryDir scratch;
        ASSERT_EQ(c.make(database(), scratch.path()), "");
        const QByteArray file = readFile(database());
        const QByteArray journal = readFile(database() + "-journal");

        forms::TestHook::enable();
        MainModule::Main("");

        expectMenu();
        EXPECT_EQ(readFile(database()), file);
        const QStringList names = entries();
        // Exactly two entries: the database and the single set-aside journal, nothing left under
        // "-journal".
        ASSERT_EQ(names.size(), 2) << names.join(' ').toStdString();
        EXPECT_EQ(names[0], TestDatabase::fileName());
        EXPECT_TRUE(names[1].startsWith(TestDatabase::fileName() + "-journal.aside-"));
        EXPECT_EQ(readFile(folder() + "/" + names[1]), journal);
        // Unloaded here so the next iteration's expectMenu sees its own window.
        frmMenu.Window()->Unload();
    }
}

// A journal of the file's own killed write is still rolled back: only the database remains and its
// rows are those from before the kill.
TEST_F(SideFilesStartupTest, TheFilesOwnJournalIsStillPlayed) {
    const QString before = InterruptedWrite::productRows(database(), TestDatabase::password());
    ASSERT_EQ(InterruptedWrite::killDuringReplace(database(), TestDatabase::password()), "");
    forms::TestHook::enable();

    MainModule::Main("");

    expectMenu();
    EXPECT_EQ(entries(), QStringList{TestDatabase::fileName()});
    EXPECT_EQ(InterruptedWrite::productRows(database(), TestDatabase::password()), before);
}

// Each side-file name, made once as a FIFO and once as a folder, must bring the damaged message
// within 5 seconds, no menu and an unchanged database; the time bound catches a start blocked
// opening a FIFO.
TEST_F(SideFilesStartupTest, ASideFileThatIsNoRegularFileIsRefusedAtOnce) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(suffix) + (fifo ? " FIFO" : " folder"));
            const QString side = database() + suffix;
            ASSERT_TRUE(fifo ? ::mkfifo(QFile::encodeName(side).constData(), 0600) == 0
                             : QDir().mkdir(side));
            const QByteArray file = readFile(database());
            QElapsedTimer timer;
            timer.start();
            forms::TestHook::enable();

            MainModule::Main("");

            EXPECT_LT(timer.elapsed(), 5000);
            EXPECT_EQ(frmMenu.Window(), nullptr);
            ASSERT_EQ(forms::TestHook::msgBoxes().size(), 1u);
            EXPECT_EQ(forms::TestHook::msgBoxes()[0].text, kDamaged);
            EXPECT_EQ(readFile(database()), file);
            // The side entry stays where it was: the folder holds it and the database.
            EXPECT_EQ(entries().size(), 2);
            // Removing both as a file and as a folder clears either kind before the next case.
            QFile::remove(side);
            QDir(side).removeRecursively();
        }
    }
}

// The journal of a killed write sits in a folder that cannot be written, three ways; each start
// must show the read-only message, record one end with 0, and leave database and journal byte for
// byte.
TEST_F(SideFilesStartupTest, AReadOnlyFolderWithAJournalIsToldAndNothingChanges) {
    ASSERT_EQ(InterruptedWrite::killDuringReplace(database(), TestDatabase::password()), "");
    const QByteArray file = readFile(database());
    const QByteArray journal = readFile(database() + "-journal");
    const auto expectToldUnchanged = [&] {
        forms::TestHook::enable();
        MainModule::Main("");
        EXPECT_EQ(frmMenu.Window(), nullptr);
        ASSERT_EQ(forms::TestHook::msgBoxes().size(), 1u);
        EXPECT_EQ(forms::TestHook::msgBoxes()[0].text, kReadOnly);
        EXPECT_TRUE(forms::TestHook::dialogs().empty());
        EXPECT_EQ(forms::TestHook::ends(), std::vector<int>{0});
        EXPECT_EQ(readFile(database()), file);
        EXPECT_EQ(readFile(database() + "-journal"), journal);
    };
    {
        SCOPED_TRACE("a read-only mount");
        const ReadOnlyFolder readOnly(folder());
        expectToldUnchanged();
    }
    {
        SCOPED_TRACE("the folder unchangeable, the files writable");
        const Unchangeable unchangeable(folder());
        expectToldUnchanged();
    }
    {
        // The files are restricted before the folder; destruction runs in reverse, releasing the
        // folder first and then the journal and database.
        SCOPED_TRACE("the folder and the files unchangeable");
        const Unchangeable databaseFile(database());
        const Unchangeable journalFile(database() + "-journal");
        const Unchangeable unchangeable(folder());
        expectToldUnchanged();
    }
}

// With no journal to roll back, the folder that cannot be written does not stop the menu, and no
// side file appears.
TEST_F(SideFilesStartupTest, AReadOnlyFolderWithoutAJournalReachesTheMenu) {
    const ReadOnlyFolder readOnly(folder());
    forms::TestHook::enable();

    MainModule::Main("");

    expectMenu();
    EXPECT_EQ(entries(), QStringList{TestDatabase::fileName()});
}

// The log is made from a copy of the same shipped file, so start-up takes it in: class 888 is
// present and nothing is set aside.
TEST_F(SideFilesStartupTest, TheFilesOwnLogIsTaken) {
    ASSERT_EQ(shippedCopy(work.path() + "/own.mde"), "");
    ASSERT_EQ(withLogOfAWrite(work.path() + "/own.mde", TestDatabase::password(), database()), "");
    forms::TestHook::enable();

    MainModule::Main("");

    expectMenu();
    EXPECT_EQ(classes(database(), "888"), 1);
    EXPECT_TRUE(entries().filter(".aside-").isEmpty());
}

// The log comes from a fresh database built from the schema, so it belongs to another file: it
// must be renamed to a "-wal.aside-" name, class 888 stays absent and the database bytes stay as
// they were.
TEST_F(SideFilesStartupTest, ALogOfAnotherCopyIsSetAsideAndNeverTaken) {
    const QString other = work.path() + "/fresh.mde";
    // The schema gives the fresh file the ClassifyMast_tbl that the log's insert needs.
    const QByteArray schema = DatabaseFiles::SchemaSql().toUtf8();
    ASSERT_EQ(exec(other, TestDatabase::password(), schema.constData(), true), "");
    const QString copy = work.path() + "/copy.mde";
    ASSERT_EQ(withLogOfAWrite(other, TestDatabase::password(), copy), "");
    ASSERT_TRUE(QFile::copy(copy + "-wal", database() + "-wal"));
    const QByteArray file = readFile(database());
    forms::TestHook::enable();

    MainModule::Main("");

    expectMenu();
    EXPECT_EQ(readFile(database()), file);
    EXPECT_EQ(classes(database(), "888"), 0);
    EXPECT_EQ(entries().filter(TestDatabase::fileName() + "-wal.aside-").size(), 1);
}

// A crash while the start played the file's own journal back leaves part of its pages put
// back: the next start plays it again.
TEST_F(SideFilesStartupTest, AJournalWhosePlayingWasStoppedIsPlayedAgain) {
    const QString before = InterruptedWrite::productRows(database(), TestDatabase::password());
    ASSERT_EQ(InterruptedWrite::killDuringReplace(database(), TestDatabase::password()), "");
    // read calls the callback once per page of the journal; returning true keeps it reading to the
    // end.
    std::vector<jet::RollbackJournal::Page> pages;
    ASSERT_TRUE(jet::RollbackJournal::read(database() + "-journal",
                                           [&pages](const jet::RollbackJournal::Page& page) {
                                               pages.push_back(page);
                                               return true;
                                           }));
    // More than two pages, so putting back half of them leaves the file partly restored.
    ASSERT_GT(pages.size(), 2u);
    QFile file(database());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Writes the first half of the original page images back, as a stopped rollback would; page n
    // starts at byte (n - 1) times the page size, e.g. page 3 of 4096-byte pages at 8192.
    for (std::size_t i = 0; i < pages.size() / 2; ++i) {
        ASSERT_TRUE(file.seek(qint64(pages[i].number - 1) * pages[i].image.size()));
        ASSERT_EQ(file.write(pages[i].image), pages[i].image.size());
    }
    file.close();
    forms::TestHook::enable();

    MainModule::Main("");

    expectMenu();
    // The second start completes the rollback and removes the journal, so the rows match those
    // from before the kill.
    EXPECT_EQ(entries(), QStringList{TestDatabase::fileName()});
    EXPECT_EQ(InterruptedWrite::productRows(database(), TestDatabase::password()), before);
}

}  // namespace
