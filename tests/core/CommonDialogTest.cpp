/*
 * Tests CommonDialog's save, open and folder dialogs in two ways. The fixture enables
 * forms::TestHook, which records each dialog and message box shown and answers them from queued
 * values. This lets titles, filters, added extensions and the overwrite question be checked
 * without a window. The window tests leave the hook off and let a real QFileDialog open, reaching
 * it through whenDialogOpens. whenDialogOpens must be armed before the show call, because that
 * call blocks until the dialog closes. DialogFilter's extension rule is also checked directly.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <vector>

#include "TestFiles.h"
#include "core/CommonDialog.h"
#include "core/DialogFilter.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHook.h"
#include "platform/forms/Translations.h"

namespace {

// Filters are NUL-separated pairs of a display name and a pattern: kExcelFilter has one pair and
// kBackupFilter has two.
const QChar kNul(u'\0');
const QString kExcelFilter = "Microsoft Excel ブック (*.xlsx)" + QString(kNul) + "*.xlsx";
const QString kBackupFilter = "バックアップファイル (*.bak)" + QString(kNul) + "*.bak" +
                              QString(kNul) + "バックアップファイル Ver2以前 (*.mde)" +
                              QString(kNul) + "*.mde";

class CommonDialogTest : public ::testing::Test {
  protected:
    // Each test gets an empty temporary folder, and the hook is switched on so no real dialog
    // opens; TearDown switches it off again for the tests that run without the fixture.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        forms::TestHook::enable();
    }
    void TearDown() override { forms::TestHook::disable(); }

    // Paths point into the temporary folder, which starts empty, so no overwrite question arises
    // unless a test writes the file first.
    QString path(const QString& name) const { return dir_.path() + "/" + name; }

    QTemporaryDir dir_;
};

TEST_F(CommonDialogTest, SaveAddsTheFiltersExtensionUnlessTheNameEndsInItInAnyCase) {
    // Traced: "reportxlsx" has no dot before xlsx, so it gets .xlsx. "report.2024" ends in a
    // different extension and also gets .xlsx. "typed.MdE" matches the second backup filter
    // regardless of case and is kept. With no filter, nothing is added.
    const struct {
        QString filter;
        const char* typed;
        const char* saved;
    } cases[] = {
        {kExcelFilter, "report", "report.xlsx"},
        {kExcelFilter, "report.xlsx", "report.xlsx"},
        {kExcelFilter, "report.XLSX", "report.XLSX"},
        {kExcelFilter, "xlsxreport.xlsx", "xlsxreport.xlsx"},
        {kExcelFilter, "reportxlsx", "reportxlsx.xlsx"},
        {kExcelFilter, "report.2024", "report.2024.xlsx"},
        {kBackupFilter, "backup", "backup.bak"},
        {kBackupFilter, "typed.MdE", "typed.MdE"},
        {QString(), "report", "report"},
    };
    for (const auto& c : cases) {
        CommonDialog dialog;
        // The last case has a null filter and skips this call, so the dialog's default filter is
        // in force.
        if (!c.filter.isNull()) {
            dialog.Filter(c.filter);
        }
        // The queued answer stands for the name the user picked in the dialog.
        forms::TestHook::queueDialogAnswer(path(c.typed));
        EXPECT_EQ(dialog.ShowSave(), path(c.saved)) << c.typed;
    }
    // None of these paths exists in the temporary folder, so no overwrite question appears.
    EXPECT_TRUE(forms::TestHook::msgBoxes().empty());
}

TEST(DialogFilterTest, ANameEndingInTheExtensionOfAnyFilterKeepsItWhicheverIsChosen) {
    // withExtension takes the name and the index of the chosen filter. An extension of any filter
    // is kept whichever filter is chosen; otherwise the chosen filter's extension is appended,
    // even after another extension, as in typed.xlsx.mde.
    const DialogFilter filter(kBackupFilter);
    for (const qsizetype chosen : {0, 1}) {
        EXPECT_EQ(filter.withExtension("typed.MdE", chosen), "typed.MdE");
        EXPECT_EQ(filter.withExtension("typed.Bak", chosen), "typed.Bak");
    }
    EXPECT_EQ(filter.withExtension("typed", 0), "typed.bak");
    EXPECT_EQ(filter.withExtension("typed", 1), "typed.mde");
    EXPECT_EQ(filter.withExtension("typed.xlsx", 1), "typed.xlsx.mde");
}

TEST_F(CommonDialogTest, DialogsShowTheirDefaultTitleAndTheCallersSettings) {
    // Four dialogs are shown with no queued answers, and the hook records kind, title, folder,
    // file name and filter for each one.
    CommonDialog dialog;
    dialog.InitialFolder("/home/user/Documents");
    dialog.InitialFileName("在庫表20240930");
    dialog.Filter(kBackupFilter);
    dialog.ShowFolder();
    dialog.ShowSave();
    dialog.ShowOpen();
    dialog.Title("データの復元");
    dialog.ShowOpen();

    const auto& shown = forms::TestHook::dialogs();
    ASSERT_EQ(shown.size(), 4u);
    // Each filter is shown as its name followed by its pattern in parentheses, with ;; between
    // filters.
    const QString names =
        "バックアップファイル (*.bak) (*.bak);;バックアップファイル Ver2以前 (*.mde) (*.mde)";
    EXPECT_EQ(shown[0].kind, "folder");
    EXPECT_EQ(shown[0].title, "フォルダを選択してください。");
    EXPECT_EQ(shown[0].initialFolder, "/home/user/Documents");
    EXPECT_EQ(shown[1].kind, "save");
    EXPECT_EQ(shown[1].title, "名前を付けて保存");
    EXPECT_EQ(shown[1].fileName, "在庫表20240930");
    EXPECT_EQ(shown[1].filter, names);
    EXPECT_EQ(shown[2].kind, "open");
    EXPECT_EQ(shown[2].title, "ファイルを開く");
    EXPECT_EQ(shown[2].filter, names);
    // A title set after the first three shows applies to the next show, while the earlier dialogs
    // kept their default titles.
    EXPECT_EQ(shown[3].title, "データの復元");

    CommonDialog fresh;
    fresh.ShowOpen();
    // With no filter set, the recorded filter is the all-files entry, with *.* shown as *.
    EXPECT_EQ(forms::TestHook::dialogs().back().filter, "すべてのファイル(*.*) (*)");
}

TEST_F(CommonDialogTest, ACancelledDialogGivesNothing) {
    // With nothing queued, the hook cancels each dialog, and each show returns an empty string.
    CommonDialog dialog;
    EXPECT_EQ(dialog.ShowFolder(), "");
    EXPECT_EQ(dialog.ShowSave(), "");
    EXPECT_EQ(dialog.ShowOpen(), "");
    EXPECT_EQ(forms::TestHook::dialogs().size(), 3u);
    EXPECT_TRUE(forms::TestHook::msgBoxes().empty());
}

TEST_F(CommonDialogTest, ReplacingAFileIsAskedAboutTheNameWithItsExtension) {
    // The existence check looks at the name after the extension is added, not at what was typed.
    ASSERT_TRUE(writeFile(path("report.xlsx")));
    ASSERT_TRUE(writeFile(path("draft")));
    CommonDialog dialog;
    dialog.Filter(kExcelFilter);

    // "draft" exists, but the workbook is draft.xlsx, which does not: nothing to ask.
    forms::TestHook::queueDialogAnswer(path("draft"));
    EXPECT_EQ(dialog.ShowSave(), path("draft.xlsx"));
    EXPECT_TRUE(forms::TestHook::msgBoxes().empty());

    forms::TestHook::queueDialogAnswer(path("report"));
    forms::TestHook::queueMsgBoxAnswer(forms::vbYes);
    EXPECT_EQ(dialog.ShowSave(), path("report.xlsx"));
    ASSERT_EQ(forms::TestHook::msgBoxes().size(), 1u);
    const forms::TestHook::MsgBoxShown& question = forms::TestHook::msgBoxes()[0];
    // The question names the file with its extension and appears under the save dialog's title.
    EXPECT_EQ(question.text, "report.xlsx は既に存在します。\r\n上書きしますか？");
    EXPECT_EQ(question.style, 4 + 48 + 256);
    EXPECT_EQ(question.title, "名前を付けて保存");

    // No goes back to the dialog, which shows the name that was refused.
    forms::TestHook::queueDialogAnswer(path("report"));
    forms::TestHook::queueMsgBoxAnswer(forms::vbNo);
    forms::TestHook::queueDialogAnswer(path("other"));
    EXPECT_EQ(dialog.ShowSave(), path("other.xlsx"));
    EXPECT_EQ(forms::TestHook::msgBoxes().size(), 2u);
    // Four dialogs in all: draft, report, the report that was refused, and the dialog shown again,
    // which was answered with other.
    ASSERT_EQ(forms::TestHook::dialogs().size(), 4u);
    // The dialog shown again is filled with the refused name, extension included.
    EXPECT_EQ(forms::TestHook::dialogs()[3].fileName, path("report.xlsx"));
}

TEST_F(CommonDialogTest, FolderAndOpenGiveThePathChosen) {
    CommonDialog dialog;
    dialog.Filter(kBackupFilter);
    const struct {
        const char* chosen;
        const char* folder;
    } folders[] = {{"/", "/"}, {"/data/", "/data"}, {"/data", "/data"}};
    for (const auto& c : folders) {
        forms::TestHook::queueDialogAnswer(c.chosen);
        EXPECT_EQ(dialog.ShowFolder(), c.folder) << c.chosen;
    }
    forms::TestHook::queueDialogAnswer("/data/backup");
    EXPECT_EQ(dialog.ShowOpen(), "/data/backup");
}

// Runs the action on the file dialog once it is open; rejects it when the action did
// not close it.
void whenDialogOpens(const std::function<void(QFileDialog*)>& action) {
    // The timer polls every 10 ms on the event loop, which the blocking show keeps running, until
    // the active modal widget is a QFileDialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            // The timer stops and deletes itself once the dialog is found, so the action runs only
            // once.
            poll->deleteLater();
            // The QPointer becomes null if the dialog is destroyed during the action, so the
            // visibility check never touches a deleted object.
            const QPointer<QFileDialog> open(dialog);
            action(dialog);
            if (open && open->isVisible()) {
                // Rejecting a dialog the action left open lets the blocking show return, with an
                // empty result.
                open->reject();
            }
        }
    });
    poll->start(10);
}

TEST(CommonDialogWindowTest, TheSaveDialogIsTheProgramsOwnCentredAndAddsTheExtension) {
    QTemporaryDir dir;
    // An owner in a corner: the dialog still opens in the middle of the desktop.
    QWidget owner;
    // The owner sits at the top-left corner, so a dialog centred on the owner would not be centred
    // on the screen.
    owner.setGeometry(0, 0, 120, 80);
    owner.show();
    CommonDialog dialog;
    dialog.OwnerhWnd(&owner);
    dialog.InitialFolder(dir.path());
    dialog.Filter(kBackupFilter);
    dialog.Title("データのバックアップ");

    QRect frame;
    QString title;
    QStringList filters;
    QStringList shownFilters;
    bool ownDialog = false;
    bool asksItself = true;
    whenDialogOpens([&](QFileDialog* open) {
        frame = open->frameGeometry();
        title = open->windowTitle();
        filters = open->nameFilters();
        ownDialog = open->testOption(QFileDialog::DontUseNativeDialog);
        // CommonDialog asks its own overwrite question, as the hook tests show, so the dialog's
        // built-in confirmation must be off.
        asksItself = !open->testOption(QFileDialog::DontConfirmOverwrite);
        if (auto* types = open->findChild<QComboBox*>("fileTypeCombo")) {
            for (int i = 0; i < types->count(); ++i) {
                shownFilters << types->itemText(i);
            }
        }
        // Choosing the second filter and typing backup with no extension must yield backup.mde.
        open->selectNameFilter(filters.value(1));
        open->selectFile("backup");
        static_cast<QDialog*>(open)->accept();
    });
    EXPECT_EQ(dialog.ShowSave(), dir.path() + "/backup.mde");

    EXPECT_TRUE(ownDialog);
    EXPECT_FALSE(asksItself);
    EXPECT_EQ(title, "データのバックアップ");
    EXPECT_EQ(filters, QStringList({"バックアップファイル (*.bak) (*.bak)",
                                    "バックアップファイル Ver2以前 (*.mde) (*.mde)"}));
    // The file-type list shows each name once, without the pattern that nameFilters appends.
    EXPECT_EQ(shownFilters, QStringList({"バックアップファイル (*.bak)",
                                         "バックアップファイル Ver2以前 (*.mde)"}));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A difference of up to one pixel allows for rounding of the centre.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
}

// Without an owner set, the file and folder dialogs belong to the window that asks for
// them and stay on top with it.
TEST(CommonDialogWindowTest, ADialogBelongsToTheWindowThatAsks) {
    QWidget wizard;
    wizard.setWindowFlag(Qt::WindowStaysOnTopHint);
    wizard.show();
    CommonDialog dialog;
    for (const auto& show : std::vector<std::function<QString()>>{
             [&] { return dialog.ShowOpen(); }, [&] { return dialog.ShowFolder(); }}) {
        // The wizard is activated and waited for before each show, so it is the active window when
        // the dialog opens.
        wizard.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
        QWindow* owner = nullptr;
        bool onTop = false;
        // The action leaves the dialog open, so whenDialogOpens rejects it and show returns.
        whenDialogOpens([&](QFileDialog* open) {
            owner = open->windowHandle()->transientParent();
            onTop = open->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        });
        show();
        EXPECT_EQ(owner, wizard.windowHandle());
        EXPECT_TRUE(onTop);
    }
}

TEST(CommonDialogWindowTest, TheFolderDialogListsFoldersAndStartsInTheInitialFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("backup"));
    CommonDialog dialog;
    dialog.InitialFolder(dir.path());

    QString title;
    QString start;
    bool foldersOnly = false;
    whenDialogOpens([&](QFileDialog* open) {
        title = open->windowTitle();
        // start records the folder the dialog opened in, before the action moves it into backup.
        start = open->directory().absolutePath();
        // Only folders can be chosen: the dialog must be in directory mode with files hidden.
        foldersOnly = open->fileMode() == QFileDialog::Directory &&
                      open->testOption(QFileDialog::ShowDirsOnly);
        open->setDirectory(dir.path() + "/backup");
        static_cast<QDialog*>(open)->accept();
    });
    EXPECT_EQ(dialog.ShowFolder(), dir.path() + "/backup");
    EXPECT_EQ(title, "フォルダを選択してください。");
    EXPECT_EQ(start, dir.path());
    EXPECT_TRUE(foldersOnly);
}

TEST(CommonDialogWindowTest, ADialogWhoseFolderIsMissingStartsInTheHomeFolder) {
    QTemporaryDir dir;
    const QString missing = dir.path() + "/Documents";  // never created
    CommonDialog dialog;
    dialog.InitialFolder(missing);
    const std::vector<std::function<QString()>> shows = {
        [&] { return dialog.ShowSave(); },
        [&] { return dialog.ShowOpen(); },
        [&] { return dialog.ShowFolder(); },
    };
    for (const auto& show : shows) {
        QString start;
        // Each show is cancelled by whenDialogOpens, and each must have opened in the home folder.
        whenDialogOpens([&](QFileDialog* open) { start = open->directory().absolutePath(); });
        EXPECT_EQ(show(), "");
        EXPECT_EQ(start, QDir::homePath());
    }
}

TEST(CommonDialogWindowTest, TheDialogsSpeakJapanese) {
    // Loads the Japanese translations first; without them, Qt's own labels stay in English.
    ASSERT_TRUE(forms::LoadJapaneseTranslations());
    QTemporaryDir dir;
    CommonDialog dialog;
    dialog.InitialFolder(dir.path());
    const struct {
        const char* kind;
        std::function<QString()> show;
        QString accept;
        QString name;  // the label of the name box
    } kinds[] = {
        {"save", [&] { return dialog.ShowSave(); }, "保存(&S)", "ファイル名(&N):"},
        {"open", [&] { return dialog.ShowOpen(); }, "開く(&O)", "ファイル名(&N):"},
        {"folder", [&] { return dialog.ShowFolder(); }, "選択(&C)", "ディレクトリ:"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        QString lookIn;
        QString name;
        QStringList buttons;
        whenDialogOpens([&](QFileDialog* open) {
            if (auto* label = open->findChild<QLabel*>("lookInLabel")) {
                lookIn = label->text();
            }
            if (auto* label = open->findChild<QLabel*>("fileNameLabel")) {
                name = label->text();
            }
            if (auto* box = open->findChild<QDialogButtonBox*>("buttonBox")) {
                for (QAbstractButton* button : box->buttons()) {
                    buttons << button->text();
                }
            }
        });
        k.show();
        // Look in: is compared with Qt's translation and must differ from the English, which shows
        // the loaded translations reach the dialog's own labels.
        EXPECT_EQ(lookIn, QFileDialog::tr("Look in:"));
        EXPECT_NE(lookIn, "Look in:");
        EXPECT_EQ(name, k.name);
        // The buttons must be each kind's accept button followed by Cancel, in the button box's
        // order.
        EXPECT_EQ(buttons, QStringList({k.accept, "キャンセル"}))
            << buttons.join("|").toStdString();
    }
}

}  // namespace
