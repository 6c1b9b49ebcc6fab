#pragma once

#include <QString>
#include <QStringList>

// The side files the database engine keeps next to a database.
namespace FileNames {

// A side file the database engine keeps next to a database: "-journal", "-wal", "-shm".
bool isEngineSideFile(const QString& name);

}  // namespace FileNames
