/*
 * Opens every form of the main program in turn, with master data, a closed month and the
 * MainModule flags set. After each window is exposed and given time to be framed, ControlsOutside
 * collects every visible control that does not lie wholly inside what holds it, and each entry
 * names the control, its place and its parent. The form is unloaded before the next one is made.
 */
#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "MenuFixture.h"
#include "backup/frmRestore.h"
#include "controls/CalendarForm.h"
#include "controls/MonthForm.h"
#include "core/MainModule.h"
#include "screens/analysis/frmRanking.h"
#include "screens/analysis/frmRieki.h"
#include "screens/analysis/frmSyosuList.h"
#include "screens/menu/frmAbout.h"
#include "screens/menu/frmClassify.h"
#include "screens/menu/frmItem.h"
#include "screens/menu/frmMenu.h"
#include "screens/menu/helpDialog.h"
#include "screens/monthend/frmDelete.h"
#include "screens/monthend/frmFix.h"
#include "screens/monthend/frmZiko.h"
#include "screens/records/frmSireUriage.h"
#include "screens/records/frmZanMentnans.h"
#include "tests/support/ControlsInside.h"

namespace {

using FormsInsideTest = MenuFixture;

// Every form of the main program, shown with its data: each control it shows lies wholly
// inside the form, whatever frame the window system gives it.
TEST_F(FormsInsideTest, EveryControlOfEveryFormLiesInside) {
    insertMasters();
    closeMonth(2024, 1, "001", "0001", 5);
    // The flags are set directly, next to the inserted rows, rather than being derived from them.
    MainModule::HasClassifications = true;
    MainModule::HasProducts = true;
    MainModule::HasCloseDate = true;
    const struct {
        const char* name;
        std::function<forms::Form*()> make;
    } forms[] = {
        {"menu",
         [this] {
             // The menu entry reuses the fixture's frmMenu and returns its window instead of
             // making a new form.
             frmMenu.ViewMenu(0, 0);
             return frmMenu.Window();
         }},
        {"classes", [] { return new frmClassify; }},
        {"products", [] { return new frmItem; }},
        {"daily entry", [] { return new frmSireUriage; }},
        {"monthly maintenance", [] { return new frmZanMentnans; }},
        {"month-end close", [] { return new frmFix; }},
        {"deletion", [] { return new frmDelete; }},
        {"stock table", [] { return new frmZiko; }},
        {"low stock list", [] { return new frmSyosuList; }},
        {"ranking", [] { return new frmRanking; }},
        {"profit table", [] { return new frmRieki; }},
        {"restore", [] { return new frmRestore; }},
        {"help", [] { return new helpDialog; }},
        {"about", [] { return new frmAbout; }},
        {"date picker", [] { return new CalendarForm; }},
        {"month picker", [] { return new MonthForm; }},
    };
    for (const auto& f : forms) {
        // The trace names the form in any failure from this pass.
        SCOPED_TRACE(f.name);
        forms::Form* form = f.make();
        ASSERT_NE(form, nullptr);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // The window manager may frame the window after it shows.
        QTest::qWait(100);
        const QStringList outside = ControlsOutside(*form);
        EXPECT_TRUE(outside.isEmpty()) << outside.join("; ").toStdString();
        // Each form is unloaded here before the next one is made and shown.
        unloadAll();
    }
}

}  // namespace
