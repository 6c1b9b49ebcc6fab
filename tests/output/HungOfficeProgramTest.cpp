/*
 * Runs a workbook print against an office program script that starts a background sleep, writes
 * that process's pid to a file named child and then waits forever. It checks that the print fails
 * with exactly one message box inside a minute, that a 100 ms timer kept firing meanwhile, and
 * that the recorded child process ends afterwards.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "OutputFolders.h"
#include "core/MainModule.h"
#include "output/LayoutBooks.h"
#include "output/ListOutput.h"
#include "platform/excel/OfficeProgram.h"
#include "platform/excel/PrintDestination.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHook.h"

namespace {

// An office program that starts a process of its own and never ends.
const char* const hangingProgram = R"sh(#!/bin/sh
sleep 600 &
echo $! >"$(dirname "$0")/child"
wait
)sh";

// Reads /proc/<pid>/stat: a missing file means the process is gone, and state Z after the name's
// closing parenthesis means it ended but was not reaped, which also counts as gone.
bool processRuns(const QString& pid) {
    QFile stat("/proc/" + pid + "/stat");
    return stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z ");
}

// With the limit the program ships with, a workbook print whose office program hangs
// fails with its message within a minute; the windows paint meanwhile, and nothing the
// office program started is left running.
TEST(HungOfficeProgramTest, TheWorkbookPrintFailsWithItsMessageWithinAMinute) {
    QTemporaryDir programFolder;
    ASSERT_TRUE(programFolder.isValid());
    QFile program(programFolder.filePath("soffice"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(hangingProgram);
    program.close();
    // Owner execute permission lets the print start the script directly.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    excel::office::setProgram(program.fileName());
    OutputFolders folders;
    excel::setPrintDestination({excel::PrintTo::PdfFile, folders.path("printed.pdf")});
    forms::TestHook::enable();
    MainModule::LayoutFolder = folders.layouts();
    // PrintType 0 selects the print through the workbook and the office program.
    MainModule::PrintType = 0;
    ListOutputSettings settings = ListOutputSettings::ForTitle("商品分類一覧表");
    settings.layoutBook = LayoutBooks::Bunrui;
    settings.dataStartCell = 4;
    vb::VariantArray rows(1, 2);
    rows(0, 0) = "001";
    rows(0, 1) = "文具";
    int ticks = 0;
    QTimer painting;
    QObject::connect(&painting, &QTimer::timeout, [&ticks] { ++ticks; });
    // The timer only fires while the event loop runs, so its ticks show whether the print kept
    // events flowing.
    painting.start(100);

    QElapsedTimer timer;
    timer.start();
    EXPECT_LT(ListOutput(settings).Print(rows), 0);
    EXPECT_LT(timer.elapsed(), 60000);
    // More than 100 ticks at 100 ms each means events were handled through over ten seconds of the
    // wait.
    EXPECT_GT(ticks, 100);
    const std::vector<forms::TestHook::MsgBoxShown>& shown = forms::TestHook::msgBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "商品分類一覧表の印刷に失敗しました。");
    forms::TestHook::disable();
    excel::office::setProgram("soffice");

    QFile child(programFolder.filePath("child"));
    ASSERT_TRUE(child.open(QIODevice::ReadOnly));
    const QString pid = QString::fromUtf8(child.readAll()).trimmed();
    QElapsedTimer ending;
    ending.start();
    // The child may end a little after the print returns, so this polls every 50 ms for up to 5 s.
    while (processRuns(pid) && ending.elapsed() < 5000) {
        QThread::msleep(50);
    }
    EXPECT_FALSE(processRuns(pid)) << "process " << pid.toStdString() << " still runs";
}

}  // namespace
