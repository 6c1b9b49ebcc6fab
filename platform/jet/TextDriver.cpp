/*
 * Opens a folder of text files as a connection over a fresh work file in a temporary folder. Each
 * *.csv or *.txt file with a header gets an in-memory schema named by its base name. That schema
 * holds a virtual table named by the file's extension, whose textfile argument is the number
 * TextFileTables::add gave the file. The Session is handed back only when every step has
 * succeeded.
 */
#include "TextDriver.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "EngineError.h"
#include "Session.h"
#include "TextFileTables.h"
#include "TextRecordReader.h"

namespace jet {

namespace {

// Doubles each inner double quote to make an SQL identifier: a"b becomes "a""b".
QString quoted(const QString& name) {
    QString text = name;
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

Error exec(Session& session, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_exec(session.db(), utf8.constData(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Error{} : engineError(session.db(), rc, errCannotOpen);
}

}  // namespace

// Matches the whole trimmed driver name, in any letter case.
bool isTextDriver(const QString& driver) {
    return driver.trimmed().compare(QLatin1String("{Microsoft Text Driver (*.txt; *.csv)}"),
                                    Qt::CaseInsensitive) == 0;
}

Error TextDriver::open(const QString& folder, int busyTimeoutMs,
                       std::shared_ptr<Session>& session) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        return makeError(errFileNotFound, folder);
    }
    // Replacing the pointer destroys the temporary folder of an earlier open, and with autoRemove
    // left on, its work file goes with it.
    workFolder_ = std::make_unique<QTemporaryDir>();
    const QString workFile = workFolder_->filePath(QStringLiteral("text.db"));
    sqlite3* db = nullptr;
    if (Error error = openKeyed(workFile, QString(), true, busyTimeoutMs, db)) {
        return error;
    }
    // The work file is set up through a handle of its own, closed before the Session opens the
    // same file.
    const int rc = sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        return makeError(errCannotOpen, workFile);
    }
    auto opened = std::make_shared<Session>();
    if (Error error = opened->open(workFile, QString(), busyTimeoutMs)) {
        return error;
    }
    TextFileTables* tables = TextFileTables::install(opened->db());
    if (!tables) {
        return makeError(errCannotOpen, folder);
    }
    QSet<QString> schemas;
    const QFileInfoList files = dir.entryInfoList(
        {QStringLiteral("*.csv"), QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // Files come in name order, so when attachments run out, the later base names are the ones
    // left out.
    for (const QFileInfo& file : files) {
        TextRecordReader reader;
        if (!reader.open(file.filePath())) {
            return makeError(errCannotOpen, file.fileName());
        }
        const QStringList columns = reader.header();
        if (columns.isEmpty()) {
            continue;  // an empty file has no columns to show
        }
        const QString schema = file.completeBaseName();
        // Files sharing a base name, such as a.csv and a.txt, share one schema a and become its
        // tables csv and txt.
        if (!schemas.contains(schema.toLower())) {
            // Beyond the engine's limit of attached schemas a file stays out of reach:
            // a statement naming it fails as for a missing table.
            if (exec(*opened, QStringLiteral("ATTACH ':memory:' AS ") + quoted(schema))) {
                continue;
            }
            schemas.insert(schema.toLower());
        }
        const int number = tables->add(file.filePath(), columns);
        if (Error error = exec(*opened, QStringLiteral("CREATE VIRTUAL TABLE ") + quoted(schema) +
                                            u'.' + quoted(file.suffix()) +
                                            QStringLiteral(" USING textfile(%1)").arg(number))) {
            return error;
        }
    }
    session = std::move(opened);
    return {};
}

}  // namespace jet
