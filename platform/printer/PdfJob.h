#pragma once

#include <QString>
#include <chrono>

namespace printer {

// The time the print server may take over one print, all its requests together. A
// server that does not answer, answers slowly or without end, asks for a password or
// whose name is slow to be found, fails the print when the time is spent. Each request
// runs in a process of its own that is ended at that point, so nothing of it stays:
// neither the wait, nor memory it took, nor a question on the terminal.
class ServerAllowance {
  public:
    ServerAllowance() = default;

    std::chrono::milliseconds left() const { return left_; }
    void spend(std::chrono::milliseconds time) {
        left_ = time < left_ ? left_ - time : std::chrono::milliseconds(0);
    }

  private:
    std::chrono::milliseconds left_ = std::chrono::seconds(8);
};

// Sends a PDF file to the default printer as a job of that title, on A4 paper like
// every print of the system; false when there is no default printer, the print server
// refused the job or the allowance ran out.
bool printPdfFile(const QString& path, const QString& title, ServerAllowance& allowance);

// True when the print server names a default printer within the allowance.
bool hasDefaultPrinter(ServerAllowance& allowance);

}  // namespace printer
