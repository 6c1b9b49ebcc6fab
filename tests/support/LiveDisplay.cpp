#include "LiveDisplay.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QRegularExpression>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

pid_t spawn(std::vector<const char*> argv, const posix_spawn_file_actions_t* actions = nullptr) {
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, const_cast<char* const*>(argv.data()),
                     environ) != 0) {
        return -1;
    }
    return pid;
}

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

// The display number Xvfb writes to the descriptor once it listens; -1 after the timeout.
int readDisplayNumber(int fd) {
    QByteArray text;
    char c = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end && read(fd, &c, 1) == 1) {
        if (c == '\n') {
            return text.toInt();
        }
        text.append(c);
    }
    return -1;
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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const QByteArray fd = QByteArray::number(pipeFds[1]);
    server_ = spawn(
        {"Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
        &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    const int display = server_ > 0 ? readDisplayNumber(pipeFds[0]) : -1;
    close(pipeFds[0]);
    if (display < 0) {
        error = QStringLiteral("Xvfb did not start");
        return false;
    }
    const QByteArray name = ":" + QByteArray::number(display);
    setenv("DISPLAY", name.constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    windowManager_ = spawn({"openbox", "--sm-disable"});
    if (windowManager_ < 0) {
        error = QStringLiteral("openbox did not start");
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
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
    for (auto match = id.globalMatch(text); match.hasNext();) {
        windows.push_back(match.next().captured().toULong(nullptr, 16));
    }
    return windows;
}
