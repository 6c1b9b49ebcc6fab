#include "ControlsInside.h"

#include <QRect>
#include <QWidget>

QStringList ControlsOutside(const QWidget& window) {
    QStringList outside;
    const QRect inside = window.rect();
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow() || !control->isVisible() || inside.contains(control->geometry())) {
            continue;
        }
        const QRect place = control->geometry();
        outside << QStringLiteral("%1 at %2,%3 %4x%5 outside %6x%7")
                       .arg(QString::fromLatin1(control->metaObject()->className()))
                       .arg(place.x())
                       .arg(place.y())
                       .arg(place.width())
                       .arg(place.height())
                       .arg(inside.width())
                       .arg(inside.height());
    }
    return outside;
}
