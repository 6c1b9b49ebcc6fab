#pragma once

#include <QStringList>

class QWidget;

// The controls of a shown window that do not lie wholly inside it: one line for each
// visible control placed directly on the window, with its kind and place, empty when all
// lie inside.
QStringList ControlsOutside(const QWidget& window);
