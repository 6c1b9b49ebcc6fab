/*
 * Runs a Jet statement either through a server session, handing it to ServerRecords, or on the
 * local engine, where a prepared statement is stepped one row at a time into a vector of Field
 * values. open fetches the first row at once, so eof is right straight after it. moveNext steps
 * on, and fields, field and fieldCount read whichever source is live. Impl keeps the statement,
 * its session and the column types fixed by setUpColumns; finalize empties all of it, and both
 * close and open go through it.
 */
#include "Recordset.h"

#include <sqlcipher/sqlite3.h>

#include <optional>

#include "ColumnTypeInference.h"
#include "Connection.h"
#include "EngineError.h"
#include "FieldValue.h"
#include "ScaledCurrency.h"
#include "ServerError.h"
#include "ServerRecords.h"
#include "Session.h"
#include "SqlLexer.h"

namespace jet {

struct Recordset::Impl {
    std::shared_ptr<Session> session;
    sqlite3_stmt* statement = nullptr;
    std::vector<FieldType> columnTypes;
    std::vector<Field> fields;
    // Copied from the session at open; it steers both the column typing and how readFieldValue
    // reads each value.
    bool scaledCurrency = false;
    bool eof = true;
    std::unique_ptr<ServerRecords> server;  // the records of a statement run on a server

    ~Impl() { finalize(); }

    void finalize() {
        server.reset();
        // The session is released only after the statement prepared on it has been finalized.
        sqlite3_finalize(statement);
        statement = nullptr;
        session.reset();
        fields.clear();
        columnTypes.clear();
        eof = true;
    }

    // In a file of scaled currency the rewriting's types decide, so that a value kept in
    // ten-thousandths is always read as an amount: the item's own type, else the declared
    // one, else that of its alias.
    void setUpColumns(const QString& engineSql, const ScaledStatement& scaled) {
        const int count = sqlite3_column_count(statement);
        // Built at most once, and only for a column left untyped outside a typed rewriting; it
        // asks the session for the schema only when it needs it.
        std::optional<ColumnTypeInference> inference;
        for (int i = 0; i < count; ++i) {
            Field field;
            field.name = QString::fromUtf8(sqlite3_column_name(statement, i));
            const char* declared = sqlite3_column_decltype(statement, i);
            const bool typed = scaledCurrency && scaled.typed;
            // Example: when the typed rewriting gives two column types, a third column falls to
            // its declared type, then to its lower-cased name in scaled.aliases, and may stay
            // adEmpty.
            FieldType type = typed && static_cast<size_t>(i) < scaled.columns.size()
                                 ? scaled.columns[i]
                                 : adEmpty;
            if (type == adEmpty && declared) {
                type = SchemaTypes::fromDeclaredType(QString::fromUtf8(declared));
            }
            if (type == adEmpty && typed) {
                type = scaled.aliases.value(asciiLower(field.name), adEmpty);
            } else if (type == adEmpty) {
                if (!inference) {
                    Session* owner = session.get();
                    inference.emplace(engineSql,
                                      [owner]() -> const SchemaTypes& { return owner->schema(); });
                }
                type = inference->typeOf(i, field.name);
            }
            field.type = type;
            columnTypes.push_back(type);
            fields.push_back(std::move(field));
        }
    }

    // Steps to the next row; at the end the values become Empty.
    Error step() {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            // A value readFieldValue cannot hold ends the reading with an overflow error, while
            // the statement stays prepared until finalize.
            for (size_t i = 0; i < fields.size(); ++i) {
                if (!readFieldValue(statement, static_cast<int>(i), columnTypes[i], scaledCurrency,
                                    fields[i])) {
                    eof = true;
                    return overflowError();
                }
            }
            return {};
        }
        eof = true;
        // The values are emptied rather than left at the last row, and each field gets its
        // column's type back.
        for (size_t i = 0; i < fields.size(); ++i) {
            fields[i].type = columnTypes[i];
            fields[i].value = vb::Variant();
        }
        return rc == SQLITE_DONE ? Error{} : engineError(session->db(), rc, errExecution);
    }
};

Recordset::Recordset() : impl_(std::make_unique<Impl>()) {}

Recordset::~Recordset() = default;

Recordset::Recordset(Recordset&&) noexcept = default;

Recordset& Recordset::operator=(Recordset&&) noexcept = default;

Error Recordset::open(const QString& sql, Connection& connection) {
    // A moved-from Recordset has no Impl; making a new one lets it be opened again.
    if (!impl_) {
        impl_ = std::make_unique<Impl>();
    }
    close();
    if (std::shared_ptr<ServerSession> server = connection.serverSession()) {
        auto records = std::make_unique<ServerRecords>();
        // The Recordset stays closed on failure, because close has already run.
        if (Error error = records->open(sql, server)) {
            return error;
        }
        impl_->server = std::move(records);
        return {};
    }
    std::shared_ptr<Session> session = connection.session();
    if (!session || !session->isOpen()) {
        return makeError(errNotOpen);
    }
    QString engineSql;
    ScaledStatement scaled;
    sqlite3_stmt* statement = nullptr;
    if (Error error = session->prepare(sql, statement, &engineSql, &scaled)) {
        return error;
    }
    impl_->scaledCurrency = session->scaledCurrency();
    impl_->session = std::move(session);
    impl_->statement = statement;
    impl_->setUpColumns(engineSql, scaled);
    // eof is cleared first, so that step sets it back to true on an empty result.
    impl_->eof = false;
    if (Error error = impl_->step()) {
        impl_->finalize();
        return error;
    }
    return {};
}

bool Recordset::isOpen() const {
    return impl_ && (impl_->statement || impl_->server);
}

bool Recordset::eof() const {
    if (isOpen() && impl_->server) {
        return impl_->server->eof();
    }
    return !isOpen() || impl_->eof;
}

Error Recordset::moveNext() {
    if (isOpen() && impl_->server) {
        return impl_->server->moveNext();
    }
    // A session closed under the statement closes the Recordset too, so later calls see it as
    // closed.
    if (!isOpen() || !impl_->session->isOpen()) {
        close();
        return makeError(errNotOpen);
    }
    // At the end, moveNext does nothing and returns no error.
    return impl_->eof ? Error{} : impl_->step();
}

int Recordset::fieldCount() const {
    // fields() reaches into impl_, so a moved-from Recordset answers 0 here.
    return impl_ ? static_cast<int>(fields().size()) : 0;
}

const Field& Recordset::field(int index) const {
    // An index out of range gets this shared empty Field.
    static const Field none;
    if (!impl_ || index < 0 || static_cast<size_t>(index) >= fields().size()) {
        return none;
    }
    return fields()[index];
}

const std::vector<Field>& Recordset::fields() const {
    return impl_->server ? impl_->server->fields() : impl_->fields;
}

void Recordset::close() {
    if (impl_) {
        impl_->finalize();
    }
}

}  // namespace jet
