#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "controls/CalendarForm.h"
#include "migrate/frmConvert.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHook.h"
#include "setup/frmSetup.h"
#include "tests/support/ControlsInside.h"
#include "tests/support/LiveDisplay.h"

// Under a real window manager: the windows that a window asks for stand above it.
namespace {

std::ptrdiff_t stackingPlace(const QWidget* window) {
    const std::vector<unsigned long> order = LiveDisplay::StackingOrder();
    const auto found = std::find(order.begin(), order.end(), window->winId());
    return found == order.end() ? -1 : found - order.begin();
}

// Waits until the window manager stacks both windows; true when the upper one stands above
// the lower one.
bool standsAbove(const QWidget* upper, const QWidget* lower) {
    std::ptrdiff_t up = -1;
    std::ptrdiff_t low = -1;
    for (int tries = 0; tries < 100 && (up < 0 || low < 0); ++tries) {
        QTest::qWait(50);
        up = stackingPlace(upper);
        low = stackingPlace(lower);
    }
    // The window manager restacks on mapping: let it settle.
    QTest::qWait(200);
    up = stackingPlace(upper);
    low = stackingPlace(lower);
    EXPECT_GE(low, 0) << "not managed: " << lower->windowTitle().toStdString();
    EXPECT_GE(up, 0) << "not managed: " << upper->windowTitle().toStdString();
    return up > low;
}

// Runs the action on the message box once it is open, then answers with its button.
void whenBoxOpens(const std::function<void(QMessageBox*)>& action, const QString& button) {
    QTimer::singleShot(0, [action, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        action(box);
        for (QAbstractButton* each : box->buttons()) {
            if (each->text() == button) {
                each->click();
            }
        }
    });
}

class WizardWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", homes_.path().toLocal8Bit());
        qputenv("PROGRAMFILES", programs_.path().toLocal8Bit());
    }

  private:
    QTemporaryDir homes_;
    QTemporaryDir programs_;
};

TEST_F(WizardWindows, TheMigrationWizardsQuestionStandsAboveTheWizard) {
    frmConvert wizard;
    wizard.SetDeleteOnUnload(false);
    bool above = false;
    QTimer::singleShot(0, [&] {
        whenBoxOpens([&](QMessageBox* box) { above = standsAbove(box, &wizard); },
                     QStringLiteral("いいえ"));
        wizard.CancelButton_Click();
        wizard.Hide();
    });
    wizard.Show(forms::vbModal);
    EXPECT_TRUE(above);
}

// A screen of the main program opens the date picker, whose range message stands above it.
TEST_F(WizardWindows, ThePickerStandsAboveItsScreenAndItsMessageAboveThePicker) {
    forms::Form screen;
    screen.SetDeleteOnUnload(false);
    screen.SetCaption(QStringLiteral("仕入/売上管理表"));
    screen.resize(800, 600);
    screen.Show();
    CalendarForm picker;
    picker.SetDeleteOnUnload(false);
    bool pickerAbove = false;
    bool boxAbove = false;
    QTimer::singleShot(0, [&] {
        pickerAbove = standsAbove(&picker, &screen);
        whenBoxOpens([&](QMessageBox* box) { boxAbove = standsAbove(box, &picker); },
                     QStringLiteral("OK"));
        picker.YearText->clear();
        QTest::keyClicks(picker.YearText, QStringLiteral("1900"));
        QTest::keyClick(picker.YearText, Qt::Key_Return);
        picker.CancelButton_Click();
    });
    picker.Show(forms::vbModal);
    EXPECT_TRUE(pickerAbove);
    EXPECT_TRUE(boxAbove);
}

// Both wizards under a real frame: each control they show lies wholly inside.
TEST_F(WizardWindows, TheWizardsControlsLieInside) {
    forms::TestHook::enable();
    const struct {
        const char* name;
        std::function<forms::Form*()> make;
    } wizards[] = {
        {"setup", [] { return new frmSetup; }},
        {"migration", [] { return new frmConvert; }},
    };
    for (const auto& w : wizards) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<forms::Form> wizard(w.make());
        wizard->SetDeleteOnUnload(false);
        wizard->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        QTest::qWait(100);
        const QStringList outside = ControlsOutside(*wizard);
        EXPECT_TRUE(outside.isEmpty()) << outside.join("; ").toStdString();
        wizard->Unload();
    }
    forms::TestHook::disable();
}

}  // namespace
