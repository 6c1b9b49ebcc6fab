/*
 * Runs the backup and restore dialog. The backup option shows the backup root's entries with the
 * backup and export buttons; the restore option shows the same list with the restore and import
 * buttons in the same places. A backup creates a new entry in the backup root from the files
 * backup.ini lists. A restore, from a listed entry or from an imported file, hands the files and
 * the database's name to DataReplace. The acceptance check reads the copy's settings rows and
 * notes a newer format or a timed-out check for ExplainedRefusal. After a replacement, the
 * settings are read again.
 */
#include "frmRestore.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "BackupModule.h"
#include "BackupRoot.h"
#include "CopyCheck.h"
#include "DataFileCheck.h"
#include "DataFileList.h"
#include "RunFolder.h"
#include "SpaceMessage.h"
#include "core/CommonClass.h"
#include "core/DatabaseCheck.h"
#include "core/MainModule.h"
#include "core/XXCommonFunctions.h"
#include "platform/forms/App.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHook.h"
#include "platform/forms/Twips.h"
#include "platform/runtime/Clock.h"
#include "platform/shell/PathText.h"

namespace {

// The dialog's caption; it is also the text the test hook is asked about before the form opens.
const QString kCaption = QStringLiteral(" データバックアップ");
const QString kRestoreTitle = QStringLiteral("データの復元");
const QString kBackupTitle = QStringLiteral("データのバックアップ");

// The client area, in twips.
constexpr double kClientWidth = 6795;
constexpr double kClientHeight = 6705;

// Each call asks MainModule's shared common object for the DBFolder path again; no value is kept.
QString DataFolder() {
    return MainModule::SharedCommon().MidPath(MainModule::DBFolder);
}

QPushButton* Button(QWidget* parent, const QString& caption, double left, double top, double width,
                    double height) {
    // The button is owned by parent and is destroyed with it.
    auto* button = new QPushButton(caption, parent);
    forms::placeTwips(button, left, top, width, height);
    return button;
}

// The settings record read again from the database now in place, as at start-up.
void ReloadSettings() {
    // Stops at the first loader that returns a negative value, so CheckMasterData runs only after
    // all three have loaded.
    if (MainModule::LoadSystemId() < 0 || MainModule::LoadBasicSettings() < 0 ||
        MainModule::LoadLastCloseDate() < 0) {
        return;
    }
    MainModule::CheckMasterData();
}

void ShowRestoreResult(const ReplaceResult& result, const QString& done, const QString& failed,
                       int failedStyle) {
    // Replaced shows done, with a note when no automatic copy was made. NoSpace shows the bytes
    // still needed. Refused and Failed both show failed in failedStyle.
    switch (result.outcome) {
        case ReplaceResult::Replaced:
            forms::MsgBox(result.automaticCopyMissing
                              ? done + QStringLiteral("\r\nバックアップフォルダに書き込めないため、"
                                                      "復元前のデータは自動保存されていません。")
                              : done,
                          forms::vbInformation, kRestoreTitle);
            // Only a replacement changes the data folder, so only then are the settings read
            // again.
            ReloadSettings();
            break;
        case ReplaceResult::NoSpace:
            forms::MsgBox(SpaceMessage(QStringLiteral("復元"), result.required),
                          forms::vbExclamation, kRestoreTitle);
            break;
        case ReplaceResult::Refused:
        case ReplaceResult::Failed:
            forms::MsgBox(failed, failedStyle, kRestoreTitle);
            break;
    }
}

}  // namespace

frmRestore::frmRestore() {
    setFont(forms::resolveFont(QStringLiteral("MS UI Gothic"), 9));
    resize(forms::toPixels(kClientWidth), forms::toPixels(kClientHeight));

    // Index 0 is the backup option and index 1 the restore option; OperationOption_Click takes the
    // same index.
    OperationOption[0] = new QRadioButton(QStringLiteral("バックアップ"), this);
    forms::placeTwips(OperationOption[0], 120, 120, 1515, 435);
    OperationOption[1] = new QRadioButton(QStringLiteral("データの復元"), this);
    forms::placeTwips(OperationOption[1], 1680, 120, 1515, 435);
    OperationOption[0]->setChecked(true);

    Frame1 = new QGroupBox(this);
    forms::placeTwips(Frame1, 60, 660, 6675, 5160);
    MsgLabel = new QLabel(Frame1);
    forms::placeTwips(MsgLabel, 60, 300, 4200, 300);
    BackupList = new QListWidget(Frame1);
    forms::placeTwips(BackupList, 60, 720, 6555, 3660);
    // MsgText lies over the list in the same rectangle; ListBackups shows exactly one of the two.
    MsgText = new QPlainTextEdit(QStringLiteral("Text1"), Frame1);
    MsgText->setReadOnly(true);
    forms::placeTwips(MsgText, 60, 720, 6555, 3675);
    DeleteButton = Button(Frame1, QStringLiteral("バックアップデータの削除"), 4380, 180, 2175, 435);
    DeleteButton->setEnabled(false);
    // The export and import buttons share one place; OperationOption_Click shows only the one that
    // belongs to the chosen option.
    Export_File = Button(Frame1, QStringLiteral("外部へバックアップ"), 4380, 4560, 2175, 435);
    Import_File = Button(Frame1, QStringLiteral("外部から取り込み"), 4380, 4560, 2175, 435);

    // The backup and restore buttons also share one place and are shown the same way.
    BackupButton = Button(this, QStringLiteral("バックアップ開始"), 2640, 5940, 1875, 555);
    RestoreButton = Button(this, QStringLiteral("復元開始"), 2640, 5940, 1875, 555);
    RestoreButton->setEnabled(false);
    CloseButton = Button(this, QStringLiteral("戻る"), 4800, 5940, 1875, 555);

    for (int index = 0; index < 2; ++index) {
        QObject::connect(OperationOption[index], &QRadioButton::toggled, this,
                         [this, index](bool on) {
                             if (on) {
                                 OperationOption_Click(index);
                             }
                         });
    }
    QObject::connect(BackupList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Setting check states in code fires itemChanged too; filling_ keeps those changes from
        // being taken as a user's choice and from looping back through BackupList_ItemCheck.
        if (!filling_) {
            BackupList_ItemCheck(BackupList->row(item));
        }
    });
    QObject::connect(BackupButton, &QPushButton::clicked, this, [this] { BackupButton_Click(); });
    QObject::connect(RestoreButton, &QPushButton::clicked, this, [this] { RestoreButton_Click(); });
    QObject::connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButton_Click(); });
    QObject::connect(Export_File, &QPushButton::clicked, this, [this] { Export_File_Click(); });
    QObject::connect(Import_File, &QPushButton::clicked, this, [this] { Import_File_Click(); });
    QObject::connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButton_Click(); });
}

void frmRestore::ShowModal(QWidget* owner) {
    // One form is kept across calls; QPointer turns null once the form is destroyed, and a new
    // form is made then.
    static QPointer<frmRestore> instance;
    QString ignored;
    // When the test hook answers for the dialog, nothing is shown.
    if (forms::TestHook::answerDialog({QStringLiteral("form"), kCaption, {}, {}, {}, {}},
                                      ignored)) {
        return;
    }
    if (!instance) {
        instance = new frmRestore;
    }
    instance->Show(forms::vbModal, owner);
}

void frmRestore::Form_Load() {
    SetCaption(kCaption);
    XX共通関数::CenterForm(*this);
    // setChecked emits no toggled when the option is already checked, so the handler is called
    // directly to set up the controls and the list.
    OperationOption[0]->setChecked(true);
    OperationOption_Click(0);
}

bool frmRestore::GetDataFileList(QStringList& files) const {
    const QString iniFile = MainModule::SharedCommon().PutPath(forms::App::Path()) + "backup.ini";
    // Whatever DataFileList::read gives for backup.ini in the application folder; this form takes
    // the first entry as the database.
    return DataFileList::read(iniFile, DataFolder(), files);
}

bool frmRestore::BackupToFolder() {
    QStringList files;
    // A backup counts only when the list can be read and create returns a non-empty result; create
    // is given CopyCheck::Sound with the database password to check the copy.
    return GetDataFileList(files) &&
           !BackupRoot(DataFolder())
                .create(files, vb::Now(), MainModule::DBPassword,
                        [](const QString& copy) {
                            return CopyCheck::Sound(copy, MainModule::DBPassword);
                        })
                .isEmpty();
}

ReplaceResult frmRestore::RestoreFolder(const QString& folderName) {
    const BackupRoot root(DataFolder());
    QStringList paths;
    // An entry whose files cannot be listed gives the default result, Failed, and nothing is
    // copied.
    if (!root.files(folderName, paths)) {
        return ReplaceResult{};
    }
    // The database as backup.ini names it; a broken installation without the list still
    // has the settings record's.
    QStringList listed;
    // For example, when backup.ini lists "/data/x.mde" first, "x.mde" must be among the entry's
    // files.
    const QString database =
        GetDataFileList(listed) ? shell::fileNameOf(listed[0]) : MainModule::DBFileName;
    // An entry without that database is not restored: it gives the default Failed result.
    if (!paths.contains(root.entryPath(folderName) + "/" + database)) {
        return ReplaceResult{};
    }
    std::vector<IncomingFile> incoming;
    for (const QString& path : paths) {
        // Each file keeps its own name in the data folder.
        incoming.push_back({path, shell::fileNameOf(path)});
    }
    return PutInPlace(incoming, database);
}

ReplaceResult frmRestore::PutInPlace(const std::vector<IncomingFile>& incoming,
                                     const QString& database) {
    // Both flags are reset so that ExplainedRefusal reads only what this run's check sets; when
    // the check never runs, both stay false.
    newerBackup_ = false;
    checkTimedOut_ = false;
    return DataReplace(DataFolder(), database)
        .run(incoming, vb::Now(), [this, &database](const QString& copies) {
            // The copy is settled in the journal mode the system writes. Any number of
            // settings rows, none too, is what start-up accepts.
            const int32_t rows = CheckDataFile(copies, database, &newerBackup_);
            // A timed-out check is noted apart from other results, so a refusal can be explained
            // as a stopped check.
            checkTimedOut_ = rows == DatabaseCheck::TimedOut;
            return rows >= 0;
        });
}

bool frmRestore::ExplainedRefusal(const ReplaceResult& result) const {
    // True only when a message of its own was shown; callers show their general message otherwise.
    if (result.outcome != ReplaceResult::Refused) {
        return false;
    }
    // Nothing is known of a file whose check was stopped: it is not called foreign.
    if (checkTimedOut_) {
        forms::MsgBox(QStringLiteral("バックアップデータの確認が時間内に終わりませんでした。\r\n"
                                     "しばらくしてから、もう一度実行してください。"),
                      forms::vbCritical, kRestoreTitle);
        return true;
    }
    if (!newerBackup_) {
        return false;
    }
    forms::MsgBox(
        QStringLiteral("指定のバックアップデータは新しい版のプログラムで作られているため、"
                       "この版では復元できません。\r\n"
                       "新しい版のプログラムで復元してください。"),
        forms::vbCritical, kRestoreTitle);
    return true;
}

int32_t frmRestore::CheckDataFile(const QString& folder, const QString& fileName,
                                  bool* newerFormat) const {
    // Checks fileName in folder with the program's password; newerFormat is passed on to the
    // check, and PutInPlace takes a negative result as a refusal.
    return DataFileCheck::BasicRows(folder, fileName, MainModule::DBPassword, newerFormat);
}

void frmRestore::OperationOption_Click(int index) {
    // Restore and delete stay disabled until an entry is checked; the list is filled again for
    // either option.
    DeleteButton->setEnabled(false);
    const bool backup = index == 0;
    MsgLabel->setText(backup ? QStringLiteral("バックアップデータされたデータ")
                             : QStringLiteral("復元するバックアップデータを選択してください。"));
    BackupButton->setVisible(backup);
    RestoreButton->setVisible(!backup);
    RestoreButton->setEnabled(false);
    Export_File->setVisible(backup);
    Import_File->setVisible(!backup);
    ListBackups();
}

void frmRestore::ListBackups() {
    // BackupFolders keeps the backup root's names in list order, so a row index picks the folder
    // name while the row shows entryText.
    filling_ = true;
    BackupList->clear();
    BackupFolders.clear();
    for (const QString& name : BackupRoot(DataFolder()).names()) {
        auto* item = new QListWidgetItem(BackupRoot::entryText(name), BackupList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        BackupFolders << name;
    }
    filling_ = false;
    const bool none = BackupFolders.isEmpty();
    if (none) {
        MsgText->setPlainText(QStringLiteral("バックアップされたデータはありません｡"));
    }
    MsgText->setVisible(none);
    BackupList->setVisible(!none);
}

void frmRestore::BackupList_ItemCheck(int index) {
    filling_ = true;
    // The changed row is always set Checked, even when the user cleared it, so exactly one entry
    // stays chosen and both buttons are enabled.
    for (int i = 0; i < BackupList->count(); ++i) {
        BackupList->item(i)->setCheckState(i == index ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    RestoreButton->setEnabled(true);
    DeleteButton->setEnabled(true);
}

bool frmRestore::BeginBusy() {
    // The hourglass doubles as the busy flag: while it shows, a handler that calls this returns at
    // once; otherwise it is set and true is returned.
    if (MousePointer() == forms::vbHourglass) {
        return false;
    }
    SetMousePointer(forms::vbHourglass);
    return true;
}

void frmRestore::EndBusy() {
    SetMousePointer(forms::vbDefault);
}

void frmRestore::BackupButton_Click() {
    if (!BeginBusy()) {
        return;
    }
    if (BackupToFolder()) {
        forms::MsgBox(QStringLiteral("データのバックアップを完了しました。"), forms::vbInformation,
                      kBackupTitle);
    } else {
        forms::MsgBox(QStringLiteral("データのバックアップに失敗しました。"), forms::vbCritical,
                      kBackupTitle);
    }
    // Listing again shows the new entry.
    OperationOption_Click(0);
    EndBusy();
}

void frmRestore::RestoreButton_Click() {
    // With BackupList_ItemCheck keeping one row checked, this asks about and restores at most one
    // entry.
    for (int i = 0; i < BackupList->count(); ++i) {
        if (BackupList->item(i)->checkState() != Qt::Checked) {
            continue;
        }
        const QString question =
            "[" + BackupList->item(i)->text() + "] を復元します。\r\nよろしいですか？";
        if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion, kRestoreTitle) !=
            forms::vbYes) {
            continue;
        }
        // BackupFolders.value(i) gives the folder name behind row i.
        const ReplaceResult result = RestoreFolder(BackupFolders.value(i));
        if (!ExplainedRefusal(result)) {
            ShowRestoreResult(result, QStringLiteral("データの復元を完了しました。"),
                              QStringLiteral("データの復元に失敗しました。"), forms::vbCritical);
        }
    }
    // Refilling the list for the restore option clears the choice and disables restore again.
    OperationOption_Click(1);
}

void frmRestore::DeleteButton_Click() {
    if (!BeginBusy()) {
        return;
    }
    const BackupRoot root(DataFolder());
    for (int i = 0; i < BackupList->count(); ++i) {
        if (BackupList->item(i)->checkState() != Qt::Checked) {
            continue;
        }
        const QString question =
            "[" + BackupList->item(i)->text() + "] を削除します。\r\nよろしいですか？";
        if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion,
                          QStringLiteral("データバックアップ")) == forms::vbYes) {
            if (!root.remove(BackupFolders.value(i))) {
                forms::MsgBox(QStringLiteral("バックアップデータの削除に失敗しました。"),
                              forms::vbCritical, QStringLiteral("データバックアップ"));
            }
        }
    }
    // The list is refilled for whichever option is shown.
    OperationOption_Click(OperationOption[0]->isChecked() ? 0 : 1);
    EndBusy();
}

void frmRestore::Export_File_Click() {
    if (!BeginBusy()) {
        return;
    }
    BeginWork();
    QStringList files;
    // Only a failed list read shows a failure message here; when SaveBackupFile returns false,
    // nothing more is shown.
    if (!GetDataFileList(files)) {
        forms::MsgBox(QStringLiteral("データのバックアップに失敗しました。"), forms::vbCritical,
                      kBackupTitle);
    } else if (BackupModule::SaveBackupFile(files, this)) {
        forms::MsgBox(QStringLiteral("バックアップを完了しました。"), forms::vbInformation,
                      kBackupTitle);
    }
    EndWork();
    EndBusy();
}

void frmRestore::Import_File_Click() {
    if (!BeginBusy()) {
        return;
    }
    BeginWork();
    {
        const RunFolder run(DataFolder());
        const QString folder = BackupModule::LoadBackupFile(this, run);
        if (!folder.isEmpty()) {
            ImportFrom(folder);
        }
    }
    EndWork();
    EndBusy();
}

void frmRestore::ImportFrom(const QString& folder) {
    QStringList found;
    // Only .mde files directly in the folder count. The first one found replaces the database
    // named first in backup.ini, whatever its own name.
    XX共通関数::FindFiles(MainModule::SharedCommon().PutPath(folder) + "*.mde", found, false,
                          XX共通関数::FilesOnly);
    QStringList files;
    if (found.isEmpty() || !GetDataFileList(files)) {
        forms::MsgBox(QStringLiteral("復元に失敗しました。"), forms::vbExclamation, kRestoreTitle);
        return;
    }
    const QString database = shell::fileNameOf(files[0]);
    // Only the database is replaced; no other listed file changes.
    const ReplaceResult result = PutInPlace({{found[0], database}}, database);
    if (ExplainedRefusal(result)) {
        return;
    }
    // A refusal that ExplainedRefusal did not explain is reported as a file that is not the
    // system's data file.
    if (result.outcome == ReplaceResult::Refused) {
        forms::MsgBox(
            QStringLiteral("指定のデータファイルは、システム規定のデータファイルではありません。"),
            forms::vbCritical, kRestoreTitle);
        return;
    }
    ShowRestoreResult(result, QStringLiteral("復元を完了しました。"),
                      QStringLiteral("復元に失敗しました。"), forms::vbExclamation);
}

void frmRestore::CloseButton_Click() {
    // Closing is refused while the hourglass shows.
    if (!BeginBusy()) {
        return;
    }
    Unload();
}
