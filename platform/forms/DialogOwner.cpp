/*
 * Ties a dialog to its owner's window as a transient child and gives it the owner's stay-on-top
 * flag.
 */
#include "DialogOwner.h"

#include <QWidget>
#include <QWindow>

#include "App.h"

namespace forms {

void OwnDialog(QWidget& dialog, QWidget* owner) {
    QWidget* ownerWindow = owner != nullptr ? owner->window() : App::FrontWindow();
    if (ownerWindow == nullptr || ownerWindow == dialog.window()) {
        return;
    }
    const bool onTop = ownerWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
    // winId() creates the native windows, so both windowHandle() calls return a window.
    dialog.winId();
    ownerWindow->winId();
    dialog.windowHandle()->setTransientParent(ownerWindow->windowHandle());
}

}  // namespace forms
