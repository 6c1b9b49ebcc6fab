// The full check of the data folder's database that start-up leaves running behind the
// menu: damage in pages that authenticate, which opening the file never sees, is found; a
// write waits for the check and never lands in a damaged file, which then gets its message
// and the restore screen.

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "TestFiles.h"
#include "app/Startup.h"
#include "core/AccessADOClass.h"
#include "core/MainModule.h"
#include "core/OwnFileCheck.h"
#include "platform/forms/TestHook.h"
#include "platform/jet/Session.h"
#include "screens/menu/frmMenu.h"
#include "tests/support/CraftedDatabases.h"
#include "tests/support/InterruptedWrite.h"
#include "tests/support/TestDatabase.h"

namespace {

// The message expected once the full check has found damage.
const QString kDamaged = "DataBaseが破損している恐れがあります。\r\nDataBaseを復元してください。";

// Empties the class master through the database wrapper: a write.
int32_t deleteClasses(const QString& folder, const QString& fileName, const QString& password) {
    AccessADOClass access;
    access.AccessFlag(QStringLiteral("5"));
    access.DBName(fileName);
    access.Password(password);
    access.DBPath(folder);
    access.AddFromVerse(QStringLiteral("ClassifyMast_tbl"));
    // The tests expect CannotOpen here once the check has found damage, and a result of at least 0
    // on a sound file.
    return access.Execute();
}

// The root page of a table or index of a plain file, and the file's page size.
std::pair<int, int> rootPage(const QString& path, const char* name) {
    sqlite3* db = nullptr;
    // A nonzero return is taken as failure, and the {0, 0} result lets callers reject the file by
    // its root value.
    if (jet::openKeyed(path, QString(), false, 2000, db, true)) {
        return {0, 0};
    }
    int root = 0;
    int pageSize = 0;
    sqlite3_stmt* statement = nullptr;
    // Reads the root page of the named object and the file's page size in one row.
    const QByteArray sql = QByteArray(
                               "SELECT rootpage, (SELECT page_size FROM pragma_page_size) "
                               "FROM sqlite_master WHERE name = '") +
                           name + "'";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        root = sqlite3_column_int(statement, 0);
        pageSize = sqlite3_column_int(statement, 1);
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return {root, pageSize};
}

// Writes a 32-bit number into a plain file at the offset.
bool poke(const QString& path, qint64 offset, uint32_t value) {
    QFile file(path);
    uchar bytes[4];
    // The SQLite file format stores header fields and page numbers big-endian, so the value is
    // written in that byte order.
    qToBigEndian(value, bytes);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) &&
           file.write(reinterpret_cast<const char*>(bytes), 4) == 4;
}

uint32_t peek(const QString& path, qint64 offset) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) {
        return 0;
    }
    // Gives 0 when the file cannot be read at the offset.
    return qFromBigEndian<uint32_t>(file.read(4).constData());
}

// A plain copy with enough products that their table has inner pages.
QString plainWithProducts(const QString& path) {
    QFile::remove(path);
    if (!QFile::copy(TestDatabase::stageFolder() + "/morvik2.mdb", path)) {
        return "no copy";
    }
    // The copy is made writable by its owner, because the damaging helpers patch it in place.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // 2000 products make the products table outgrow one page, so its root becomes an inner page.
    // An empty result means success; any other text names the step that failed.
    return InterruptedWrite::fillProducts(path, QString(), 2000);
}

// The free-page list of the file's header made to start at a page the products live on.
QString freePageListOnALivePage(const QString& path, const QString&) {
    if (QString made = plainWithProducts(path); !made.isEmpty()) {
        return made;
    }
    const int root = rootPage(path, "TradeMast_tbl").first;
    // In the SQLite header, offset 32 holds the first free-list trunk page and offset 36 the
    // number of free pages. After these writes, the list claims one free page, and that page is
    // the products' live root.
    return root > 1 && poke(path, 32, static_cast<uint32_t>(root)) && poke(path, 36, 1)
               ? QString()
               : "no free-page list";
}

// The products' inner root page made to point twice to its first child.
QString innerPagePointingTwiceToOneChild(const QString& path, const QString&) {
    if (QString made = plainWithProducts(path); !made.isEmpty()) {
        return made;
    }
    const auto [root, pageSize] = rootPage(path, "TradeMast_tbl");
    // Pages are numbered from 1, so with 4096-byte pages, root page 3 starts at byte 8192.
    const qint64 page = qint64(root - 1) * pageSize;
    QFile file(path);
    if (root < 2 || !file.open(QIODevice::ReadOnly) || !file.seek(page) ||
        file.read(1) != QByteArray(1, '\x05')) {
        return "no inner page";
    }
    file.close();
    // The two bytes at offset 12 of an interior page give the first cell's offset, and that cell
    // begins with the left child's page number.
    const qint64 firstCell = page + qFromBigEndian<quint16>(readFile(path).constData() + page + 12);
    // Offset 8 of the page header holds the right-most child pointer; copying the first child into
    // it makes the page point twice to one child.
    return poke(path, page + 8, peek(path, firstCell)) ? QString() : "no second pointer";
}

QString mismatchedIndex(const QString& path, const QString& password) {
    return CraftedDatabases::withMismatchedIndex(path, password);
}

class FullCheckStartupTest : public testing::Test {
  protected:
    void SetUp() override {
        // Both XDG folders point into temporary folders, so start-up's data folder and runtime
        // files stay inside the test.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    void TearDown() override {
        // Any check still running is finished before the menu is unloaded and the next test reuses
        // the folders.
        OwnFileCheck::Finish(true);
        if (frmMenu.Window() != nullptr) {
            frmMenu.Window()->Unload();
        }
        forms::TestHook::disable();
        qunsetenv("XDG_DATA_HOME");
    }

    QString folder() const { return dataHome.path() + "/Kelvarn/Sales/Ver2"; }
    QString database() const { return folder() + "/" + TestDatabase::fileName(); }

    QTemporaryDir runtime;
    QTemporaryDir dataHome;
};

TEST_F(FullCheckStartupTest, DamageThatAuthenticatesTakesNoWrite) {
    const struct {
        const char* name;
        QString (*make)(const QString& path, const QString& password);
        QString password;
    } cases[] = {
        {"an index entry that disagrees with its row", mismatchedIndex, TestDatabase::password()},
        {"a free-page list starting at a live page", freePageListOnALivePage, QString()},
        {"an inner page pointing twice to one child", innerPagePointingTwiceToOneChild, QString()},
    };
    // Each case damages a fresh copy at the same path, and the file is removed afterwards so the
    // next case starts clean.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder() + "/damaged.db";
        ASSERT_EQ(c.make(path, c.password), "");
        const QByteArray before = readFile(path);
        int damaged = 0;

        // The callback counts how many times the check reports damage.
        OwnFileCheck::Start(path, c.password, [&damaged] { ++damaged; });

        // The write must be refused and leave every byte of the file as it was.
        EXPECT_EQ(deleteClasses(folder(), "damaged.db", c.password), AccessADOClass::CannotOpen);
        EXPECT_EQ(readFile(path), before);
        // Processing events delivers the damage report, which must reach the callback exactly
        // once.
        QCoreApplication::processEvents();
        EXPECT_EQ(damaged, 1);
        OwnFileCheck::Finish(true);
        QFile::remove(path);
    }
}

TEST_F(FullCheckStartupTest, ASoundFileTakesTheWriteOnceCheckedAndNothingIsShown) {
    ASSERT_EQ(plainWithProducts(folder() + "/sound.db"), "");
    int damaged = 0;

    OwnFileCheck::Start(folder() + "/sound.db", QString(), [&damaged] { ++damaged; });

    // On a sound file the write goes through after the check, and the callback never runs.
    EXPECT_GE(deleteClasses(folder(), "sound.db", QString()), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(damaged, 0);
}

TEST_F(FullCheckStartupTest, StartUpReachesTheMenuThenTellsTheDamageAndOffersTheRestore) {
    ASSERT_EQ(CraftedDatabases::withMismatchedIndex(database(), TestDatabase::password()), "");
    const QByteArray before = readFile(database());
    forms::TestHook::enable();

    // Starts the program as a user would, with the damaged database in the data folder.
    MainModule::Main("");

    ASSERT_NE(frmMenu.Window(), nullptr);
    // The menu is up before any message appears, since the check runs behind it.
    EXPECT_TRUE(forms::TestHook::msgBoxes().empty());
    EXPECT_EQ(deleteClasses(folder(), TestDatabase::fileName(), TestDatabase::password()),
              AccessADOClass::CannotOpen);
    QCoreApplication::processEvents();
    // After events run, exactly one message with the damage text is shown, followed by one form,
    // the restore screen.
    ASSERT_EQ(forms::TestHook::msgBoxes().size(), 1u);
    EXPECT_EQ(forms::TestHook::msgBoxes()[0].text, kDamaged);
    ASSERT_EQ(forms::TestHook::dialogs().size(), 1u);
    EXPECT_EQ(forms::TestHook::dialogs()[0].kind, "form");
    EXPECT_EQ(forms::TestHook::ends(), std::vector<int>{0});
    // The refused write left the damaged file unchanged.
    EXPECT_EQ(readFile(database()), before);
}

}  // namespace
