#include "ProcessWait.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace forms {

namespace {

// Keeps the windows open during the wait: a window closed from its frame would unload
// the form whose handler is waiting.
class CloseRefusal : public QObject {
  public:
    CloseRefusal() { QCoreApplication::instance()->installEventFilter(this); }
    ~CloseRefusal() override { QCoreApplication::instance()->removeEventFilter(this); }
    CloseRefusal(const CloseRefusal&) = delete;
    CloseRefusal& operator=(const CloseRefusal&) = delete;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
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
    const CloseRefusal refusal;
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        timer.start(static_cast<int>(deadline.remainingTime()));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return process.state() == QProcess::NotRunning;
}

}  // namespace forms
