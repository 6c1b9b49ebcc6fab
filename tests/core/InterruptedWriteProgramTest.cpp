// Each of the three programs, started as it is built after a program was killed while it
// wrote the data folder's database, rolls the write back before anything reads the file;
// a journal of another copy beside the file it sets aside and never plays.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/InterruptedWrite.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TestDatabase.h"

namespace {

// For each program, a database filled with 500 products is left with the journal of a killed
// write; the program runs until that journal is gone, and the product rows must match those read
// before the kill.
TEST(InterruptedWriteProgramTest, EachProgramStartsOnTheDataFromBeforeTheKilledWrite) {
    for (const ProgramStart::Program& program : ProgramStart::Programs()) {
        SCOPED_TRACE(program.path.toStdString());
        QTemporaryDir home;
        // RunUntil gets home.path(), and the programs look for the database in this folder under
        // that home.
        const QString folder = home.path() + "/Kelvarn/Sales/Ver2";
        const QString path = folder + "/" + TestDatabase::fileName();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(TestDatabase::shippedFilePath(), path));
        // Owner read and write let the helpers and the program write the copied file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // These helpers report success as an empty string; any other text is the failure the
        // assertion prints.
        ASSERT_EQ(InterruptedWrite::fillProducts(path, TestDatabase::password(), 500), "");
        const QString before = InterruptedWrite::productRows(path, TestDatabase::password());
        ASSERT_FALSE(before.isEmpty());
        ASSERT_EQ(InterruptedWrite::killDuringReplace(path, TestDatabase::password()), "");

        const QString journal = path + "-journal";
        // The predicate holds once the journal beside the file has disappeared, so a program that
        // never rolls the write back fails here.
        ASSERT_TRUE(ProgramStart::RunUntil(program, home.path(),
                                           [&journal] { return !QFile::exists(journal); }));
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(InterruptedWrite::productRows(path, TestDatabase::password()), before);
    }
}

// Same setup, but the journal comes from a copy with another salt, built in the work folder; the
// program must rename it rather than play or delete it.
TEST(InterruptedWriteProgramTest, EachProgramSetsAsideAJournalOfAnotherCopy) {
    for (const ProgramStart::Program& program : ProgramStart::Programs()) {
        SCOPED_TRACE(program.path.toStdString());
        QTemporaryDir home;
        QTemporaryDir work;
        const QString folder = home.path() + "/Kelvarn/Sales/Ver2";
        const QString path = folder + "/" + TestDatabase::fileName();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(TestDatabase::shippedFilePath(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_EQ(InterruptedWrite::fillProducts(path, TestDatabase::password(), 500), "");
        const QString before = InterruptedWrite::productRows(path, TestDatabase::password());
        ASSERT_EQ(
            InterruptedWrite::journalOfAnotherSalt(path, TestDatabase::password(), work.path()),
            "");

        const QString journal = path + "-journal";
        ASSERT_TRUE(ProgramStart::RunUntil(program, home.path(),
                                           [&journal] { return !QFile::exists(journal); }));
        EXPECT_FALSE(QFile::exists(journal));
        // Exactly one entry matches the set-aside pattern: the foreign journal, renamed once.
        EXPECT_EQ(QDir(folder).entryList({TestDatabase::fileName() + "-journal.aside-*"}).size(),
                  1);
        // Rows are unchanged because the foreign journal's pages were never written into the file.
        EXPECT_EQ(InterruptedWrite::productRows(path, TestDatabase::password()), before);
    }
}

}  // namespace
