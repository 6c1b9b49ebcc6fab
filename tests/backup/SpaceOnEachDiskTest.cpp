// Each copy of a restore or an import is counted on its own file system: the new files on
// the data folder's, the automatic copy on the backup root's, which may be a link to another
// disk. A root that cannot take the automatic copy lets them run without it, and says so.

#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <functional>

#include "KillAtStep.h"
#include "ScreenFixture.h"
#include "backup/BackupRoot.h"
#include "backup/DataRecovery.h"
#include "core/MainModule.h"
#include "platform/forms/MsgBox.h"
#include "platform/shell/FileInfo.h"

namespace {

const QString kNoCopyKept =
    "\r\nバックアップフォルダに書き込めないため、復元前のデータは自動保存されていません。";

// A small file system of its own at a folder, for as long as the object lives; none when
// this process may not mount one.
class SmallDisk {
  public:
    SmallDisk(const QString& folder, int kilobytes) : folder_(folder) {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(folder).constData(),
                                               "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }

    // Takes the free space of the disk down to about bytes.
    void leaveFree(uint64_t bytes) const {
        const uint64_t free = shell::freeSpace(folder_);
        QFile filler(folder_ + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        for (uint64_t written = 0; written + bytes + block.size() <= free;
             written += block.size()) {
            filler.write(block);
        }
    }

  private:
    QString folder_;
    bool mounted_ = false;
};

class SpaceOnEachDiskTest : public ScreenFixture {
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

    QString lastText() const { return boxTexts().value(boxTexts().size() - 1); }

    // A database large enough that the automatic copy does not fit where the test leaves
    // room for the new files only.
    static void makeLargeDatabase(const QString& file) {
        QStringList statements;
        for (int i = 0; i < 3000; ++i) {
            statements << QString(
                              "INSERT INTO ClassifyMast_tbl (Classify_No, Classify_Name) "
                              "VALUES ('%1', '%2')")
                              .arg(1000 + i)
                              .arg(QString(40, QChar(u'分')));
        }
        makeDatabase(file, statements);
    }

    void makeUserBackup(const QString& database) const {
        QDir().mkpath(backupFolder("20240101000000"));
        ASSERT_TRUE(QFile::copy(database, backupFolder("20240101000000/morvik2.mde")));
        for (const QString& book : kWorkbooks) {
            write(backupFolder("20240101000000/" + book), "restored " + book.toUtf8());
        }
    }
};

TEST_F(SpaceOnEachDiskTest, AFullRootOnAnotherDiskLetsTheRestoreAndTheImportRunWithoutTheCopy) {
    const QString disk = path("disk");
    const SmallDisk small(disk, 512);
    ASSERT_TRUE(small.mounted()) << "a small file system needs root";
    makeLargeDatabase(databasePath());
    makeChangedDatabase(path("changed.mde"));
    QDir().mkpath(disk + "/backup");
    ASSERT_TRUE(QFile::link(disk + "/backup", backupFolder("").chopped(1)));
    makeUserBackup(path("changed.mde"));
    small.leaveFree(16 * 1024);
    ASSERT_NE(QStorageInfo(disk).device(), QStorageInfo(dataFolder()).device());

    const struct {
        const char* name;
        std::function<void()> offer;
        QString message;
    } cases[] = {
        {"folder restore", [&] { restoreEntry(0); }, "データの復元を完了しました。" + kNoCopyKept},
        {"import", [&] { importFrom(path("changed.mde")); }, "復元を完了しました。" + kNoCopyKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLargeDatabase(databasePath());
        forms::TestHook::enable();
        c.offer();
        EXPECT_EQ(lastText(), c.message);
        EXPECT_EQ(read(databasePath()), read(path("changed.mde")));
        EXPECT_EQ(BackupRoot(dataFolder()).names(), QStringList{"20240101000000"});
    }
}

TEST_F(SpaceOnEachDiskTest, TheAutomaticCopyIsNotCountedOnTheDataFolderDisk) {
    const QString disk = path("disk");
    const SmallDisk small(disk, 2048);
    ASSERT_TRUE(small.mounted()) << "a small file system needs root";
    // The data folder on the small disk, the backup root a link to the test's own disk.
    MainModule::DBFolder = disk + "/data";
    const QString data = disk + "/data";
    QDir().mkpath(data);
    makeLargeDatabase(data + "/morvik2.mde");
    for (const QString& book : kWorkbooks) {
        write(data + "/" + book, "layout " + book.toUtf8());
    }
    QDir().mkpath(path("root"));
    ASSERT_TRUE(QFile::link(path("root"), data + "/backup"));
    makeLargeDatabase(path("large.mde"));
    QDir().mkpath(path("root/20240101000000"));
    ASSERT_TRUE(QFile::copy(path("large.mde"), path("root/20240101000000/morvik2.mde")));
    const uint64_t incoming = static_cast<uint64_t>(QFileInfo(path("large.mde")).size());
    // Room for the new files, not for them and the copy of the files they replace.
    small.leaveFree(incoming + incoming / 2);

    forms::TestHook::enable();
    restoreEntry(0);
    EXPECT_EQ(lastText(), "データの復元を完了しました。");
    EXPECT_EQ(read(data + "/morvik2.mde"), read(path("large.mde")));
    EXPECT_EQ(BackupRoot(data).names(), QStringList({"20240101000000", "20240305091502-auto"}));
}

TEST_F(SpaceOnEachDiskTest, ARestoreWithAFullRootStoppedAtAnyStepLeavesTheOldDataOrTheNew) {
    const QString disk = path("disk");
    const SmallDisk small(disk, 512);
    ASSERT_TRUE(small.mounted()) << "a small file system needs root";
    makeChangedDatabase(path("changed.mde"));
    QDir().mkpath(disk + "/backup");
    ASSERT_TRUE(QFile::link(disk + "/backup", backupFolder("").chopped(1)));
    makeUserBackup(path("changed.mde"));
    small.leaveFree(0);
    const auto root = snapshot(disk + "/backup");
    const QByteArray shipped = read(databasePath());
    const QByteArray changed = read(path("changed.mde"));
    int oldSeen = 0;
    int newSeen = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("stopped at disk step " + std::to_string(step));
        write(databasePath(), shipped);
        const ChildEnd end = runKilledAt(step, [this] {
            return screen->RestoreFolder("20240101000000").outcome == ReplaceResult::Replaced;
        });
        DataRecovery::Recover(dataFolder());
        const QByteArray now = read(databasePath());
        EXPECT_TRUE(now == shipped || now == changed);
        (now == changed ? newSeen : oldSeen) += 1;
        EXPECT_EQ(snapshot(disk + "/backup"), root);
        EXPECT_EQ(QDir(dataFolder()).entryList({".work-*"}, QDir::Dirs | QDir::Hidden),
                  QStringList());
        if (end != ChildEnd::Killed) {
            EXPECT_EQ(end, ChildEnd::Succeeded);
            break;
        }
        if (HasFailure() || step > 1000) {
            ADD_FAILURE() << "stopped";
            break;
        }
    }
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
}

}  // namespace
