#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"

namespace forms {
namespace {

struct Owned {
    QWindow* owner = nullptr;
    bool onTop = false;
};

Owned ownedOf(const QWidget* dialog) {
    return {dialog->windowHandle()->transientParent(),
            dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
}

// A message box and a modal form shown without an owner, asked for from a shown form (on
// top of other windows, as the wizards are, or not): each is that form's own window,
// standing above it.
TEST(DialogOwner, BoxesAndModalFormsBelongToTheFormThatAsks) {
    for (const bool onTop : {true, false}) {
        SCOPED_TRACE(onTop ? "owner on top" : "plain owner");
        Form owner;
        Form picker;
        owner.SetDeleteOnUnload(false);
        picker.SetDeleteOnUnload(false);
        owner.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        Owned box;
        Owned form;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(shown, nullptr);
                box = ownedOf(shown);
                shown->buttons().first()->click();
            });
            MsgBox(QStringLiteral("データを移行せずに終了してもよろしいですか？"), vbYesNo);
            QTimer::singleShot(0, [&] {
                form = ownedOf(&picker);
                picker.Hide();
            });
            picker.Show(vbModal);
            owner.Hide();
        });
        owner.Show(vbModal);
        EXPECT_EQ(box.owner, owner.windowHandle());
        EXPECT_EQ(box.onTop, onTop);
        EXPECT_EQ(form.owner, owner.windowHandle());
        EXPECT_EQ(form.onTop, onTop);
    }
}

}  // namespace
}  // namespace forms
