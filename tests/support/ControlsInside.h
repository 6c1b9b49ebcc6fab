#pragma once

#include <QStringList>

class QWidget;

// The controls of a shown window that do not lie wholly inside it or inside the control
// that holds them: one line for each visible one, with its kind and place, empty when all
// lie inside.
QStringList ControlsOutside(const QWidget& window);
