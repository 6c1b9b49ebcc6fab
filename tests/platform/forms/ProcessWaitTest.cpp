#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/forms/ProcessWait.h"

namespace {

// While a process runs, timers fire and the windows paint, but a click or a key on a
// button is dropped, not kept for after the wait; afterwards the button works again.
TEST(ProcessWaitTest, WindowsPaintButDropInputUntilTheProcessEnds) {
    QPushButton button("印刷");
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 1) {
            QTest::mouseClick(&button, Qt::LeftButton);
            QTest::keyClick(&button, Qt::Key_Space);
        }
    });
    timer.start(50);
    QProcess sleeper;
    sleeper.start("sleep", {"1"});
    ASSERT_TRUE(sleeper.waitForStarted());

    EXPECT_TRUE(forms::waitForProcess(sleeper, QDeadlineTimer(10000)));
    QCoreApplication::processEvents();
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(ProcessWaitTest, AProcessThatRunsOnIsLeftAtTheDeadline) {
    QProcess sleeper;
    sleeper.start("sleep", {"30"});
    ASSERT_TRUE(sleeper.waitForStarted());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(forms::waitForProcess(sleeper, QDeadlineTimer(300)));
    EXPECT_LT(elapsed.elapsed(), 2000);
    sleeper.kill();
    sleeper.waitForFinished();
}

}  // namespace
