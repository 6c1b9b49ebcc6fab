#pragma once

#include <QByteArray>
#include <QString>

// The folder made read-only as a whole for the object's life: a read-only mount of it, or,
// where no mount can be made, its write bits taken away.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  private:
    QByteArray folder_;
    bool mounted_ = false;
};
