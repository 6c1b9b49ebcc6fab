#include "ControlsInside.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QWidget>

namespace {

// The controls on parent, and those on the controls that hold others (a frame, a group
// box), that do not lie wholly inside what holds them. A scrolling control's inner parts
// are its own business.
void collectOutside(const QWidget& parent, QStringList& outside) {
    const QRect inside = parent.rect();
    for (const QWidget* control : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow() || !control->isVisible()) {
            continue;
        }
        const QRect place = control->geometry();
        if (!inside.contains(place)) {
            outside << QStringLiteral("%1 at %2,%3 %4x%5 outside %6 %7x%8")
                           .arg(QString::fromLatin1(control->metaObject()->className()))
                           .arg(place.x())
                           .arg(place.y())
                           .arg(place.width())
                           .arg(place.height())
                           .arg(QString::fromLatin1(parent.metaObject()->className()))
                           .arg(inside.width())
                           .arg(inside.height());
        }
        if (qobject_cast<const QAbstractScrollArea*>(control) == nullptr) {
            collectOutside(*control, outside);
        }
    }
}

}  // namespace

QStringList ControlsOutside(const QWidget& window) {
    QStringList outside;
    collectOutside(window, outside);
    return outside;
}
