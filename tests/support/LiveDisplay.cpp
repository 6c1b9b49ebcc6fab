/*
 * Runs a private Xvfb and openbox as child processes for tests. Start spawns Xvfb with -displayfd
 * so it picks a free display and writes the number to a pipe, then points DISPLAY and Qt at it. It
 * then spawns openbox and polls xprop until a window manager is announced on the root window. The
 * destructor terminates openbox before the server, and StackingOrder reads window ids back through
 * xprop.
 */
#include "LiveDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QRegularExpression>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Starts the program with the descriptor keep left open (-1 for none); the program ends
// with this process, however this one ends.
pid_t spawn(std::vector<const char*> argv, int keep = -1) {
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no death signal would ever come, so the child
    // quits instead.
    if (getppid() != parent) {
        _exit(1);
    }
    // Descriptors 3 to 1023 are closed so the program inherits none of this process's files except
    // keep.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keep) {
            close(fd);
        }
    }
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
}

// Terminates and reaps the process, then sets pid to -1 so a second call does nothing.
void stop(pid_t& pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

QByteArray commandOutput(const char* command) {
    QByteArray output;
    if (FILE* pipe = popen(command, "r")) {
        char buffer[4096];
        std::size_t read = 0;
        while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, static_cast<qsizetype>(read));
        }
        pclose(pipe);
    }
    return output;
}

// The display number Xvfb writes to the descriptor once it listens; -1 when it gives
// none within ten seconds.
int readDisplayNumber(int fd) {
    QByteArray text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Reads byte by byte, recomputing the time left each pass so the whole read shares one
    // ten-second deadline; bytes '9', '9', '\n' give 99. A timeout, a poll error or end of file
    // gives -1.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd wait{fd, POLLIN, 0};
        char c = 0;
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0 ||
            read(fd, &c, 1) != 1) {
            return -1;
        }
        if (c == '\n') {
            return text.toInt();
        }
        text.append(c);
    }
}

bool windowManagerRuns() {
    return commandOutput("xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null")
        .contains("window id");
}

}  // namespace

LiveDisplay::~LiveDisplay() {
    stop(windowManager_);
    stop(server_);
}

bool LiveDisplay::Start(QString& error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = QStringLiteral("no pipe");
        return false;
    }
    const QByteArray fd = QByteArray::number(pipeFds[1]);
    server_ = spawn(
        {"Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
        pipeFds[1]);
    // Only Xvfb may hold the write end, so if it dies the read sees end of file instead of waiting
    // out the deadline.
    close(pipeFds[1]);
    const int display = server_ > 0 ? readDisplayNumber(pipeFds[0]) : -1;
    close(pipeFds[0]);
    if (display < 0) {
        error = QStringLiteral("Xvfb did not start");
        return false;
    }
    const QByteArray name = ":" + QByteArray::number(display);
    // Set before openbox and xprop start and before QApplication is made, so all of them use the
    // new display.
    setenv("DISPLAY", name.constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    windowManager_ = spawn({"openbox", "--sm-disable"});
    if (windowManager_ < 0) {
        error = QStringLiteral("openbox did not start");
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // An EWMH window manager sets _NET_SUPPORTING_WM_CHECK on the root window once it runs; xprop
    // then prints a window id.
    while (!windowManagerRuns()) {
        if (std::chrono::steady_clock::now() > end) {
            error = QStringLiteral("openbox does not manage the display");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<unsigned long> LiveDisplay::StackingOrder() {
    const QString text = QString::fromLatin1(
        commandOutput("xprop -root -notype _NET_CLIENT_LIST_STACKING 2>/dev/null"));
    std::vector<unsigned long> windows;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    // Each hex number in xprop's output becomes one id, so "0x400007, 0x600003" gives two entries;
    // failed output gives none.
    for (auto match = id.globalMatch(text); match.hasNext();) {
        windows.push_back(match.next().captured().toULong(nullptr, 16));
    }
    return windows;
}
