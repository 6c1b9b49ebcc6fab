#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <optional>
#include <vector>

namespace jet {

// One record of a text file: each field as the file holds it, an empty field as Null.
using TextRecord = std::vector<std::optional<QString>>;

// Reads a text file with a header line, a part of the file at a time, so that a file of
// any size takes little memory: fields separated by ",", records by CR LF or LF. A field
// in "double quotes" gives the text inside (a doubled quote stands for itself); a field in
// 'single quotes' is kept with its quotes, as a literal for SQL, and within it a doubled
// quote, a "," and a line break belong to the field. The file is read as UTF-8.
class TextRecordReader {
  public:
    // Opens the file at its start; false when it cannot be read.
    bool open(const QString& path);
    // The header's names: a name in double quotes as it stands, a bare one trimmed; names
    // that are empty, or repeat one before them in any case of ASCII letters (as the engine
    // tells names apart), become F1, F2, ... by position. Empty for an empty file.
    QStringList header();
    // The next record, blank lines passed over; false at the end of the file.
    bool next(TextRecord& record);

  private:
    // Whether the character `ahead` of the position is there, read from the file as needed.
    bool has(qsizetype ahead);
    QChar at(qsizetype ahead) const { return buffer_[position_ + ahead]; }
    void advance(qsizetype count) { position_ += count; }
    std::optional<QString> readField(bool& endOfRecord, bool* doubleQuoted);
    TextRecord readRecord();

    QFile file_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QString buffer_;
    qsizetype position_ = 0;
};

}  // namespace jet
