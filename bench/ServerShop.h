#pragma once

#include <QString>
#include <memory>

class TestServerDatabase;

// A database on the PostgreSQL server that the test script started, holding what the bench
// database file holds, copied table by table. Without a server (no PGHOST) it is not
// valid and says why.
class ServerShop {
  public:
    explicit ServerShop(const QString& filePath);
    ~ServerShop();

    bool isValid() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString name() const;

  private:
    std::unique_ptr<TestServerDatabase> database_;
    QString error_;
};
