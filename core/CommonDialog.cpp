/*
 * Each Show call uses the settings its setters stored and falls back to a built-in title when none
 * was set. It passes through askFolder or askFile, which first offer a description of the dialog
 * to TestHook::answerDialog and build a QFileDialog only when the hook gives no answer. runDialog
 * attaches the dialog to its owner, centres it and runs it modally. ShowSave loops: it adds the
 * selected filter's extension to the chosen name, asks about replacing an existing file, and
 * reopens the dialog when the user answers No.
 */
#include "CommonDialog.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>

#include "DialogFilter.h"
#include "XXCommonFunctions.h"
#include "platform/forms/DialogOwner.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHook.h"

namespace {

// The default titles, in order, of the folder, save and open dialogs, used whenever title_ is
// empty.
const QString kFolderTitle = QStringLiteral("フォルダを選択してください。");
const QString kSaveTitle = QStringLiteral("名前を付けて保存");
const QString kOpenTitle = QStringLiteral("ファイルを開く");

// Centres the dialog once its size is settled, whatever its owner.
class CentreOnShow : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returning false lets the Show event still reach the dialog; the centring runs on every Show,
    // so again on each exec.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            XX共通関数::CenterWindow(static_cast<QWidget*>(watched), 0, 0);
        }
        return false;
    }
};

// The filter lives only for this modal run and is removed before it goes out of scope. A dialog
// counts as accepted only with at least one selected file, and on cancel path is cleared so
// callers return "".
bool runDialog(QFileDialog& dialog, QWidget* owner, QString& path) {
    forms::OwnDialog(dialog, owner);
    CentreOnShow centre(&dialog);
    dialog.installEventFilter(&centre);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    dialog.removeEventFilter(&centre);
    path = accepted ? dialog.selectedFiles().first() : QString();
    return accepted;
}

// The question names only the file, not its folder; the second button (No) is the default, so
// pressing Enter does not replace the file.
bool confirmOverwrite(const QString& path, const QString& title) {
    const QString text =
        QFileInfo(path).fileName() + QStringLiteral(" は既に存在します。\r\n上書きしますか？");
    return forms::MsgBox(text, forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2,
                         title) == forms::vbYes;
}

}  // namespace

// One description and pattern pair, separated by a NUL character, in the form that DialogFilter
// parses.
CommonDialog::CommonDialog()
    : filter_(QStringLiteral("すべてのファイル(*.*)") + QChar(u'\0') + QStringLiteral("*.*")) {}

void CommonDialog::OwnerhWnd(QWidget* argOwnerhWnd) {
    owner_ = argOwnerhWnd;
}

void CommonDialog::Title(const QString& argTitle) {
    title_ = argTitle;
}

void CommonDialog::InitialFolder(const QString& argInitialFolder) {
    initialFolder_ = argInitialFolder;
}

void CommonDialog::InitialFileName(const QString& argInitialFileName) {
    initialFileName_ = argInitialFileName;
}

void CommonDialog::Filter(const QString& argFilter) {
    filter_ = argFilter;
}

QString CommonDialog::ShowFolder() {
    QString folder;
    if (!askFolder(title_.isEmpty() ? kFolderTitle : title_, folder)) {
        return QString();
    }
    // The size check keeps the root: "/home/a/" becomes "/home/a", while "/" stays "/".
    if (folder.size() > 1 && folder.endsWith('/')) {
        folder.chop(1);
    }
    return folder;
}

QString CommonDialog::ShowSave() {
    const QString title = title_.isEmpty() ? kSaveTitle : title_;
    const DialogFilter filter(filter_);
    QString fileName = initialFileName_;
    // After each No the dialog reopens with the completed path as its file name, so the user sees
    // the name that was refused; cancelling at any round returns "".
    for (;;) {
        Choice choice;
        if (!askFile(true, title, fileName, filter, choice)) {
            return QString();
        }
        // The name is complete only with its extension: that is the file to ask about.
        const QString path = filter.withExtension(choice.path, choice.filterIndex);
        if (!QFileInfo::exists(path) || confirmOverwrite(path, title)) {
            return path;
        }
        fileName = path;
    }
}

QString CommonDialog::ShowOpen() {
    Choice choice;
    if (!askFile(false, title_.isEmpty() ? kOpenTitle : title_, initialFileName_,
                 DialogFilter(filter_), choice)) {
        return QString();
    }
    return choice.path;
}

// When the test hook answers, the first filter (index 0) counts as selected, and an empty answer
// counts as a cancel.
bool CommonDialog::askFile(bool save, const QString& title, const QString& fileName,
                           const DialogFilter& filter, Choice& choice) const {
    const QStringList names = filter.nameFilters();
    const forms::TestHook::DialogShown shown{save ? QStringLiteral("save") : QStringLiteral("open"),
                                             title,
                                             initialFolder_,
                                             fileName,
                                             names.join(QStringLiteral(";;")),
                                             QString()};
    if (forms::TestHook::answerDialog(shown, choice.path)) {
        choice.filterIndex = 0;
        return !choice.path.isEmpty();
    }

    // No parent here; runDialog attaches the owner through forms::OwnDialog.
    QFileDialog dialog(nullptr, title);
    // The dialog of this program, not the desktop's: it must be set before anything else.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Replacing a file is asked about by ShowSave, once the extension is known.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // An empty list leaves the dialog's default name filter in place.
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
    }
    if (!initialFolder_.isEmpty()) {
        // Only an initial folder that was set is passed through startFolder; otherwise the dialog
        // picks its own start.
        dialog.setDirectory(startFolder());
    }
    if (!fileName.isEmpty()) {
        dialog.selectFile(fileName);
    }
    if (!runDialog(dialog, owner_, choice.path)) {
        return false;
    }
    // This index is what ShowSave passes to withExtension to choose the extension to add.
    choice.filterIndex = filter.indexOf(dialog.selectedNameFilter());
    return true;
}

// The same hook path as askFile, described as a "folder" dialog with no file name and no filters.
bool CommonDialog::askFolder(const QString& title, QString& folder) const {
    const forms::TestHook::DialogShown shown{
        QStringLiteral("folder"), title, initialFolder_, QString(), QString(), QString()};
    if (forms::TestHook::answerDialog(shown, folder)) {
        return !folder.isEmpty();
    }

    QFileDialog dialog(nullptr, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (!initialFolder_.isEmpty()) {
        dialog.setDirectory(startFolder());
    }
    return runDialog(dialog, owner_, folder);
}

// isDir is false both for a path that does not exist and for a file, so either case starts in the
// home folder.
QString CommonDialog::startFolder() const {
    return QFileInfo(initialFolder_).isDir() ? initialFolder_ : QDir::homePath();
}
