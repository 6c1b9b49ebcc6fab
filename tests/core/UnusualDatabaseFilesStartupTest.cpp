// Start-up where the database is no regular file, or a file from outside: each ends
// through its message and the restore screen, never a crash or a wait without end.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "app/Startup.h"
#include "platform/forms/TestHook.h"
#include "screens/menu/frmMenu.h"
#include "tests/support/CraftedDatabases.h"
#include "tests/support/TestDatabase.h"

namespace {

const QString kMissing = "DataBaseが存在しません。\r\nDataBaseを復元してください。";
const QString kDamaged = "DataBaseが破損している恐れがあります。\r\nDataBaseを復元してください。";

class UnusualDatabaseFilesStartupTest : public testing::Test {
  protected:
    void SetUp() override {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    void TearDown() override {
        forms::TestHook::disable();
        qunsetenv("XDG_DATA_HOME");
    }

    QString folder() const { return dataHome.path() + "/Kelvarn/Sales/Ver2"; }
    QString database() const { return folder() + "/" + TestDatabase::fileName(); }

    // Starts the program: it ends through the one message and the restore screen.
    void expectEndThroughRestore(const QString& message) const {
        forms::TestHook::enable();
        MainModule::Main("");
        EXPECT_EQ(frmMenu.Window(), nullptr);
        ASSERT_EQ(forms::TestHook::msgBoxes().size(), 1u);
        EXPECT_EQ(forms::TestHook::msgBoxes()[0].text, message);
        ASSERT_EQ(forms::TestHook::dialogs().size(), 1u);
        EXPECT_EQ(forms::TestHook::dialogs()[0].kind, "form");
        EXPECT_EQ(forms::TestHook::ends(), std::vector<int>{0});
    }

    QTemporaryDir runtime;
    QTemporaryDir dataHome;
};

TEST_F(UnusualDatabaseFilesStartupTest, ADatabaseThatIsNoRegularFileIsMissing) {
    const struct {
        const char* name;
        bool (*make)(const QString& path);
    } cases[] = {
        {"a folder", [](const QString& path) { return QDir().mkdir(path); }},
        {"a link to /dev/zero", [](const QString& path) { return QFile::link("/dev/zero", path); }},
        {"a named pipe",
         [](const QString& path) {
             return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(database()).removeRecursively();
        QFile::remove(database());
        ASSERT_TRUE(c.make(database()));
        expectEndThroughRestore(kMissing);
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{TestDatabase::fileName()});
    }
}

// A file with what the system never makes or an unknown stamp is damaged: the restore
// screen comes up and nothing the file defines runs or converts it. Settings start-up
// cannot use end the program as ever.
TEST_F(UnusualDatabaseFilesStartupTest, AFileFromOutsideIsNeverUsedNorChanged) {
    for (const CraftedDatabases::Case& c : CraftedDatabases::outside()) {
        SCOPED_TRACE(c.name);
        const QString made = c.make(database(), TestDatabase::password());
        ASSERT_TRUE(made.isEmpty()) << made.toStdString();
        const QByteArray before = readFile(database());
        QElapsedTimer timer;
        timer.start();
        if (c.kind == CraftedDatabases::Kind::Foreign) {
            expectEndThroughRestore(kDamaged);
        } else {
            forms::TestHook::enable();
            MainModule::Main("");
            ASSERT_EQ(forms::TestHook::msgBoxes().size(), 1u);
            EXPECT_EQ(forms::TestHook::msgBoxes()[0].text, "基本データ取得に失敗しました。");
            EXPECT_TRUE(forms::TestHook::dialogs().empty());
            EXPECT_EQ(forms::TestHook::ends(), std::vector<int>{0});
        }
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_EQ(readFile(database()), before);
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{TestDatabase::fileName()});
    }
}

}  // namespace
