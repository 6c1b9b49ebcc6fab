#include "PdfJob.h"

#include <cups/cups.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/forms/ProcessWait.h"

namespace printer {

namespace {

// A request to the print server runs in a process started from this same program with
// these variables set; it does the request before anything of the program starts and
// tells the outcome by its exit code.
constexpr const char* taskVariable = "MORVIK_PRINT_SERVER_TASK";
constexpr const char* fileVariable = "MORVIK_PRINT_FILE";
constexpr const char* titleVariable = "MORVIK_PRINT_TITLE";
constexpr const char* findTask = "find-default";
constexpr const char* printTask = "print";

// What the request process may use at most: memory an endless answer fills, and its
// time should the program that waits on it vanish without ending it.
constexpr rlim_t requestMemoryBytes = rlim_t{256} << 20;
constexpr unsigned requestSeconds = 60;

// No password is ever asked for: a server that wants one refuses the request.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

// The default printer with the options of its queue and A4 paper; sends the file when
// one is given. 0 when done.
int runRequest(const char* task) {
    cupsSetPasswordCB2(noPassword, nullptr);
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, -1, nullptr);
    if (http == nullptr) {
        return 1;
    }
    cups_dest_t* destination = cupsGetNamedDest(http, nullptr, nullptr);
    int result = destination != nullptr ? 0 : 1;
    if (destination != nullptr && std::strcmp(task, printTask) == 0) {
        const char* file = std::getenv(fileVariable);
        const char* title = std::getenv(titleVariable);
        cups_option_t* options = nullptr;
        int count = 0;
        for (int i = 0; i < destination->num_options; ++i) {
            count = cupsAddOption(destination->options[i].name, destination->options[i].value,
                                  count, &options);
        }
        count = cupsAddOption("media", "A4", count, &options);
        const int job = file != nullptr && title != nullptr
                            ? cupsPrintFile2(http, destination->name, file, title, count, options)
                            : 0;
        cupsFreeOptions(count, options);
        result = job > 0 ? 0 : 1;
    }
    cupsFreeDests(destination != nullptr ? 1 : 0, destination);
    httpClose(http);
    return result;
}

// Runs first in every process of a program that prints, before the program's own
// start: in a request process it does the request and ends the process.
__attribute__((constructor(101))) void runRequestProcess() {
    const char* task = std::getenv(taskVariable);
    if (task == nullptr) {
        return;
    }
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit memory{requestMemoryBytes, requestMemoryBytes};
    ::setrlimit(RLIMIT_DATA, &memory);
#endif
    ::alarm(requestSeconds);
    ::_exit(runRequest(task));
}

// Runs one request in its own process within the time the deadline gives it; the
// process is killed when that is over. It has no terminal, so that nothing could ever
// be asked there, and it ends with this program.
bool request(const char* task, const QString& file, const QString& title,
             const PrintDeadline& printDeadline) {
    const QDeadlineTimer deadline(printDeadline.nextRequest());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(taskVariable, task);
    environment.insert(fileVariable, file);
    environment.insert(titleVariable, title);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("/proc/self/exe"), {});
    const bool ended = process.waitForStarted(static_cast<int>(deadline.remainingTime())) &&
                       forms::waitForProcess(process, deadline);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

bool printPdfFile(const QString& path, const QString& title, const PrintDeadline& deadline) {
    return request(printTask, path, title, deadline);
}

bool hasDefaultPrinter(const PrintDeadline& deadline) {
    return request(findTask, QString(), QString(), deadline);
}

}  // namespace printer
