// A backup whose pages are all sound but whose index no longer matches its rows is a
// damaged backup: restored, it would answer reads by class number wrongly.

#include <QDir>
#include <QPushButton>
#include <QRadioButton>

#include "ScreenFixture.h"
#include "backup/BackupRoot.h"
#include "core/MainModule.h"
#include "tests/support/CraftedDatabases.h"

namespace {

class DamagedIndexBackupTest : public ScreenFixture {};

TEST_F(DamagedIndexBackupTest, AnIndexThatDoesNotMatchItsRowsIsFound) {
    for (const QString& password : {kPassword, QString()}) {
        SCOPED_TRACE(password.isEmpty() ? "plain" : "keyed");
        MainModule::DBPassword = password;
        QDir().mkpath(path("damaged"));
        const QString made =
            CraftedDatabases::withMismatchedIndex(path("damaged/morvik2.mde"), password);
        ASSERT_TRUE(made.isEmpty()) << made.toStdString();
        EXPECT_EQ(screen->CheckDataFile(path("damaged"), "morvik2.mde"), -1000);
    }
}

// The data folder's own database damaged so: no backup or export of it is kept.
TEST_F(DamagedIndexBackupTest, NoBackupOrExportOfADamagedDatabaseIsKept) {
    QFile::remove(databasePath());
    const QString made = CraftedDatabases::withMismatchedIndex(databasePath(), kPassword);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    QDir().mkpath(path("out"));
    const auto before = snapshot(dataFolder());
    const struct {
        const char* name;
        std::function<void()> run;
        QString message;
    } cases[] = {
        {"folder backup", [&] { screen->BackupButton->click(); },
         "データのバックアップに失敗しました。"},
        {"export as a plain copy",
         [&] {
             forms::TestHook::queueDialogAnswer(path("out/copy.mde"));
             screen->Export_File->click();
         },
         "バックアップファイルの一時保存に失敗しました。"},
        {"export as an archive",
         [&] {
             forms::TestHook::queueDialogAnswer(path("out/copy.bak"));
             screen->Export_File->click();
         },
         "バックアップファイルの圧縮に失敗しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::TestHook::enable();
        c.run();
        EXPECT_EQ(boxTexts(), QStringList{c.message});
        EXPECT_EQ(snapshot(dataFolder()), before);
        EXPECT_EQ(BackupRoot(dataFolder()).names(), QStringList());
        EXPECT_TRUE(QDir(path("out")).isEmpty());
    }
}

}  // namespace
