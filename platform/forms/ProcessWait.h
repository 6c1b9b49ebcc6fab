#pragma once

#include <QDeadlineTimer>

class QProcess;

namespace forms {

// Waits for a started process to end, at most until the deadline. Meanwhile the
// windows keep painting and show the mouse pointer they have set (the hourglass of a
// running button); keyboard and mouse input is dropped, not kept for later, and no
// window closes. True when the process ended in time.
bool waitForProcess(QProcess& process, QDeadlineTimer deadline);

}  // namespace forms
