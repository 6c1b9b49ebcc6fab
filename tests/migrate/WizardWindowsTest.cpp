#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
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

// Runs the action on the modal window of type Window once it is open (polled, since it
// may open after other windows have closed).
template <class Window>
void whenOpens(const std::function<void(Window*)>& action) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (auto* open = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(open);
        }
    });
    poll->start(20);
}

// Runs the action on the message box once it is open, then answers with its button.
void whenBoxOpens(const std::function<void(QMessageBox*)>& action, const QString& button) {
    whenOpens<QMessageBox>([action, button](QMessageBox* box) {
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

// Choosing a folder that holds no installation: the folder dialog and then the message
// stand above the wizard.
TEST_F(WizardWindows, TheFolderDialogAndItsMessageStandAboveTheWizard) {
    const QTemporaryDir empty;
    frmConvert wizard;
    wizard.SetDeleteOnUnload(false);
    bool dialogAbove = false;
    bool boxAbove = false;
    QTimer::singleShot(0, [&] {
        wizard.NextButton_Click();
        whenOpens<QFileDialog>([&](QFileDialog* dialog) {
            dialogAbove = standsAbove(dialog, &wizard);
            whenBoxOpens([&](QMessageBox* box) { boxAbove = standsAbove(box, &wizard); },
                         QStringLiteral("OK"));
            dialog->setDirectory(empty.path());
            static_cast<QDialog*>(dialog)->accept();
        });
        wizard.Form_MouseDown(1, 0, 2000, 4000);
        wizard.Hide();
    });
    wizard.Show(forms::vbModal);
    EXPECT_TRUE(dialogAbove);
    EXPECT_TRUE(boxAbove);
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
