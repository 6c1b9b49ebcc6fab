/*
 * Picks the database to open, recovers its folder, runs the start-up loads and checks in order,
 * and then shows the main menu. If another instance is already running, Main returns before doing
 * anything. With "/debug" on the command line, a dialog chooses between the development database
 * and the normal database in the program folder. Otherwise the normal database in the data folder
 * is used. The loads share the failure code that decides between restoring and ending, returning
 * quietly, or going on to the menu.
 */
#include "Startup.h"

#include "backup/DataRecovery.h"
#include "backup/RestoreAndEnd.h"
#include "core/AccessADOClass.h"
#include "core/CommonClass.h"
#include "core/DatabaseFiles.h"
#include "core/MainModule.h"
#include "core/XXCommonFunctions.h"
#include "platform/forms/App.h"
#include "platform/forms/MsgBox.h"
#include "screens/menu/MenuLayout.h"
#include "screens/menu/frmMenu.h"

namespace MainModule {

namespace {

// Sets the shared database name, password and folder, which the loads and the layout folder read
// afterwards.
void UseDatabase(const QString& fileName, const QString& password, const QString& folder) {
    DBFileName = fileName;
    DBPassword = password;
    DBFolder = folder;
}

QString ProgramFolder() {
    return SharedCommon().MidPath(forms::App::Path());
}

}  // namespace

void Main(const QString& commandLine) {
    if (XX共通関数::CheckSingleInstance()) {
        return;
    }
    bool chosen = false;
    // Matches "/debug" in any letter case; Cancel or closing the dialog leaves chosen false, so
    // the normal data-folder database is used.
    if (commandLine.toLower() == QStringLiteral("/debug")) {
        switch (forms::MsgBox(QStringLiteral("デバックモードで起動しますか？"),
                              forms::vbYesNoCancel | forms::vbQuestion, forms::App::Title())) {
            case forms::vbYes:
                UseDatabase(DatabaseFiles::DevelopmentDatabaseName, QString(), ProgramFolder());
                chosen = true;
                break;
            case forms::vbNo:
                UseDatabase(DatabaseFiles::DatabaseName, DatabaseFiles::DatabasePassword,
                            ProgramFolder());
                chosen = true;
                break;
            default:
                break;
        }
    }
    if (!chosen) {
        UseDatabase(DatabaseFiles::DatabaseName, DatabaseFiles::DatabasePassword,
                    DatabaseFiles::DataFolder());
    }
    LayoutFolder = DBFolder;
    DataRecovery::Recover(DBFolder);

    int32_t failure = 0;
    // Each load runs only if the previous one returned zero or more; the first negative result is
    // kept and the remaining loads are skipped.
    for (int32_t (*load)() : {CheckDatabase, LoadSystemId, LoadBasicSettings, LoadLastCloseDate}) {
        if (const int32_t result = load(); result < 0) {
            failure = result;
            break;
        }
    }
    if (failure == 0) {
        CheckMasterData(&failure);
    }
    // Only these two codes restore and end; any other negative code returns without showing the
    // menu.
    if (failure == AccessADOClass::CannotOpen || failure == AccessADOClass::FileNotFound) {
        RestoreAndEnd();
        return;
    }
    if (failure < 0) {
        return;
    }
    // The handler shows the cannot-open message, then restores and ends.
    StartFullCheck([] {
        XX共通関数::ShowErrorMessage(AccessADOClass::CannotOpen, forms::App::Title(), 0);
        RestoreAndEnd();
    });
    frmMenu.ViewMenu(MenuLayout::MainMenu, PictureFlg);
}

}  // namespace MainModule
