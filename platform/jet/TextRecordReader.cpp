/*
 * Parses a comma-separated file as a stream. has() pulls 64 KiB chunks through a stateful UTF-8
 * decoder into a buffer that keeps only unread text, and readField walks that buffer character by
 * character. readRecord gathers fields up to a line end, and header and next build on it. Calls go
 * open, then header, then next.
 */
#include "TextRecordReader.h"

#include <QSet>

#include "SqlLexer.h"

namespace jet {

namespace {

constexpr qint64 kChunkBytes = 1 << 16;

}  // namespace

bool TextRecordReader::open(const QString& path) {
    file_.close();
    file_.setFileName(path);
    decoder_.resetState();
    buffer_.clear();
    position_ = 0;
    return file_.open(QIODevice::ReadOnly);
}

bool TextRecordReader::has(qsizetype ahead) {
    // Consumed text is dropped only when a new chunk is needed, so a lookahead of one, as for CR
    // LF or a doubled quote, works across a chunk boundary.
    while (position_ + ahead >= buffer_.size()) {
        if (file_.atEnd()) {
            return false;
        }
        const QByteArray chunk = file_.read(kChunkBytes);
        if (chunk.isEmpty()) {
            return false;
        }
        buffer_.remove(0, position_);
        position_ = 0;
        buffer_ += decoder_.decode(chunk);
    }
    return true;
}

// Reads one field; sets endOfRecord when the field ends its record, and doubleQuoted when
// it began with a double quote.
std::optional<QString> TextRecordReader::readField(bool& endOfRecord, bool* doubleQuoted) {
    QString value;
    bool any = false;
    while (has(0)) {
        const QChar c = at(0);
        if (c == u',') {
            advance(1);
            // Nothing between separators gives no value, which the record keeps as Null.
            return any ? std::optional<QString>(value) : std::nullopt;
        }
        if (c == u'\r' || c == u'\n') {
            advance(c == u'\r' && has(1) && at(1) == u'\n' ? 2 : 1);
            endOfRecord = true;
            return any ? std::optional<QString>(value) : std::nullopt;
        }
        // A quote opens a quoted part only at the field's start. For example, "a""b" gives a"b,
        // 'it''s' gives 'it''s', and "" gives an empty text rather than Null.
        if ((c == u'\'' || c == u'"') && !any) {
            const bool keep = c == u'\'';
            if (doubleQuoted) {
                *doubleQuoted = !keep;
            }
            if (keep) {
                value += c;
            }
            for (advance(1); has(0);) {
                if (at(0) == c) {
                    if (has(1) && at(1) == c) {
                        value += keep ? QString(2, c) : QString(c);
                        advance(2);
                        continue;
                    }
                    advance(1);
                    break;
                }
                value += at(0);
                advance(1);
            }
            if (keep) {
                value += c;
            }
            any = true;
            // After the closing quote the field goes on, so "ab"cd gives abcd, and an unclosed
            // quote runs to the end of the file.
            continue;
        }
        value += c;
        any = true;
        advance(1);
    }
    endOfRecord = true;
    return any ? std::optional<QString>(value) : std::nullopt;
}

TextRecord TextRecordReader::readRecord() {
    TextRecord fields;
    bool end = false;
    while (!end) {
        // A record has at least one field, so a blank line is one Null field, which next passes
        // over.
        fields.push_back(readField(end, nullptr));
    }
    return fields;
}

QStringList TextRecordReader::header() {
    QStringList names;
    if (!has(0)) {
        return names;
    }
    QSet<QString> seen;
    for (bool end = false; !end;) {
        bool doubleQuoted = false;
        QString name = readField(end, &doubleQuoted).value_or(QString());
        if (!doubleQuoted) {
            name = name.trimmed();
        }
        // For example, the header id,,ID gives id, F2, F3.
        if (name.isEmpty() || seen.contains(asciiLower(name))) {
            name = QStringLiteral("F%1").arg(names.size() + 1);
        }
        seen.insert(asciiLower(name));
        names << name;
    }
    return names;
}

bool TextRecordReader::next(TextRecord& record) {
    while (has(0)) {
        record = readRecord();
        if (record.size() != 1 || record[0]) {
            return true;
        }
    }
    return false;
}

}  // namespace jet
