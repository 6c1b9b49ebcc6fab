/*
 * Runs one MigrationSelect through a fresh AccessADOClass per call. The wrapper is given the
 * database name, path, password and read-only flag. Then the select's fields, tables, conditions
 * and order go to AccessSelect, which fills an array, or to AccessSelectEach, which hands each row
 * to a callback.
 */
#include "MigrationSelect.h"

#include "core/AccessADOClass.h"
#include "core/AccessSelect.h"

namespace {

void setUp(AccessADOClass& access, const QString& dbName, const QString& dbPath,
           const QString& password, bool readOnly) {
    access.DBName(dbName);
    access.DBPath(dbPath);
    access.Password(password);
    access.ReadOnly(readOnly);
}

}  // namespace

int32_t MigrationSelect::Run(const QString& dbName, const QString& dbPath, const QString& password,
                             vb::VariantArray& rows, bool readOnly) const {
    AccessADOClass access;
    setUp(access, dbName, dbPath, password, readOnly);
    vb::VariantArray found;
    const int32_t result = AccessSelect(access, fields, from, where, order, found);
    // found is copied out only when rows came back, so a zero or failing result leaves the
    // caller's array untouched.
    if (result > 0) {
        rows = found;
    }
    return result;
}

int32_t MigrationSelect::RunEach(const QString& dbName, const QString& dbPath,
                                 const QString& password, const AccessADOClass::RowSink& eachRow,
                                 bool readOnly) const {
    AccessADOClass access;
    setUp(access, dbName, dbPath, password, readOnly);
    return AccessSelectEach(access, fields, from, where, order, eachRow);
}
