#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <algorithm>
#include <chrono>

namespace printer {

// The deadline of one print's requests to the print server, started with the print: a
// server that does not answer, answers slowly or without end, asks for a password or
// whose name is slow to be found, fails the print by then. A request that begins late,
// after a long layout of the pages, still has a few seconds of its own. Each request
// runs in a process of its own that is ended at its limit, so nothing of it stays:
// neither the wait, nor memory it took, nor a question on the terminal.
class PrintDeadline {
  public:
    PrintDeadline() : deadline_(std::chrono::seconds(9)) {}

    // The time the next request may take.
    std::chrono::milliseconds nextRequest() const {
        return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline_.remainingTimeAsDuration()),
                        std::chrono::milliseconds(std::chrono::seconds(3)));
    }

  private:
    QDeadlineTimer deadline_;
};

// Sends a PDF file to the default printer as a job of that title, on A4 paper like
// every print of the system; false when there is no default printer, the print server
// refused the job or did not take it in time.
bool printPdfFile(const QString& path, const QString& title, const PrintDeadline& deadline);

// True when the print server names a default printer in time.
bool hasDefaultPrinter(const PrintDeadline& deadline);

}  // namespace printer
