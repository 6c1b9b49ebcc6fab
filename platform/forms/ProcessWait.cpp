/*
 * Waits for a QProcess while the GUI thread keeps handling events: a local event loop wakes when
 * the process finishes or fails or the deadline passes, and an application-wide filter drops user
 * input and frame closes for as long as the wait lasts. Off the GUI thread, or without an
 * application, it falls back to the blocking QProcess wait.
 */
#include "ProcessWait.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace forms {

namespace {

// Keeps the windows still during the wait: what the user types or clicks meanwhile is
// dropped, as a click on a busy screen does nothing, and no window closes from its
// frame, which would unload the form whose handler is waiting.
class InputRefusal : public QObject {
  public:
    // Installed on the application, the filter sees each event of every object before its
    // receiver; the destructor removes it, so nothing is dropped once the wait ends.
    InputRefusal() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputRefusal() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputRefusal(const InputRefusal&) = delete;
    InputRefusal& operator=(const InputRefusal&) = delete;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Close:
                // Closes sent by code, such as an Unload, pass; only those from the window system,
                // like the frame's close button, are ignored and consumed.
                if (!event->spontaneous()) {
                    return false;
                }
                event->ignore();
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::DragEnter:
            case QEvent::Drop:
                // Returning true consumes the event, so it is not delivered later.
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

bool waitForProcess(QProcess& process, QDeadlineTimer deadline) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        // No windows to keep painting.
        return process.state() == QProcess::NotRunning ||
               process.waitForFinished(static_cast<int>(deadline.remainingTime()));
    }
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const InputRefusal refusal;
    // The loop also ends on errorOccurred, e.g. a process that failed to start, after which the
    // state check ends the wait; each pass restarts the timer for the time that remains.
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        timer.start(static_cast<int>(deadline.remainingTime()));
        loop.exec();
    }
    // False when the deadline passed first, with the process still running.
    return process.state() == QProcess::NotRunning;
}

}  // namespace forms
