// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/CsvReader.h"

#include <cstring>

namespace quokka {

// Walks a text row by row, with pos_ marking where the next row starts. next() splits plain rows
// directly in the text and hands the others to readQuotedRow, which builds the unquoted fields in
// scratch_. The returned views therefore point into either buffer, so the caller must keep the
// text alive and finish with a row before reading the next. The byte order mark is skipped only
// here, so seek(0) goes back in front of it.
CsvReader::CsvReader(std::string_view text) : text_(text)
{
    if (text_.size() >= 3 && text_.substr(0, 3) == "\xEF\xBB\xBF")
        pos_ = 3;
}

bool CsvReader::next(std::vector<std::string_view>& fields, std::size_t maxFields)
{
    fields.clear();
    if (pos_ >= text_.size())
        return false;
    // Set only once a row exists, so at the end of the text it still names the last row.
    rowStart_ = pos_;
    const char* const begin = text_.data() + pos_;
    const char* const end = text_.data() + text_.size();
    const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', std::size_t(end - begin)));
    const char* lineEnd = newline ? newline : end;
    // Leaves out the "\r" of a "\r\n" ending.
    const char* contentEnd = (lineEnd > begin && lineEnd[-1] == '\r') ? lineEnd - 1 : lineEnd;
    const std::size_t length = std::size_t(contentEnd - begin);

    // Almost every row has no quote and no stray carriage return: split it where it lies.
    if (!std::memchr(begin, '"', length) && !std::memchr(begin, '\r', length)) {
        // Moved past the whole row before splitting, so stopping at maxFields still skips the
        // rest.
        pos_ = newline ? std::size_t(newline + 1 - text_.data()) : text_.size();
        if (length == 0)
            return true;
        const char* field = begin;
        while (fields.size() < maxFields) {
            const auto* comma = static_cast<const char*>(std::memchr(field, ',', std::size_t(contentEnd - field)));
            if (!comma) {
                // After a trailing comma this adds an empty field: "a," gives "a" and "".
                fields.emplace_back(field, std::size_t(contentEnd - field));
                break;
            }
            fields.emplace_back(field, std::size_t(comma - field));
            field = comma + 1;
        }
        return true;
    }
    // Starts again from pos_, since the newline found above may lie inside quotes and a lone "\r"
    // may end the row earlier.
    readQuotedRow(fields, maxFields);
    return true;
}

void CsvReader::readQuotedRow(std::vector<std::string_view>& fields, std::size_t maxFields)
{
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    scratch_.clear();
    spans_.clear();
    State state = State::FieldStart;
    std::size_t fieldStart = 0;
    bool sawAnything = false;
    const std::size_t size = text_.size();
    std::size_t i = pos_;

    // Offsets, not views, because scratch_ may move in memory as it grows.
    const auto endField = [&] { spans_.emplace_back(fieldStart, scratch_.size() - fieldStart); };

    for (; i < size; ++i) {
        const char c = text_[i];
        if (state == State::Quoted) {
            if (c == '"')
                state = State::QuoteInQuoted;
            else
                scratch_.push_back(c);
            // Skips the row-end check below, which is how commas and line breaks inside quotes
            // become content.
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < size && text_[i + 1] == '\n')
                ++i;
            ++i;
            break;
        }
        sawAnything = true;
        switch (state) {
        case State::FieldStart:
            fieldStart = scratch_.size();
            if (c == '"') {
                state = State::Quoted;
            } else if (c == ',') {
                endField();
            } else {
                scratch_.push_back(c);
                state = State::Unquoted;
            }
            break;
        case State::QuoteInQuoted:
            // A second quote stands for one literal quote: "a ""b""",c gives a "b" and c.
            if (c == '"') {
                scratch_.push_back('"');
                state = State::Quoted;
            } else if (c == ',') {
                endField();
                state = State::FieldStart;
            } else {
                scratch_.push_back(c);
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            if (c == ',') {
                endField();
                state = State::FieldStart;
            } else {
                scratch_.push_back(c);
            }
            break;
        case State::Quoted:
            break;
        }
    }
    // An unterminated quoted field runs to the end of the text.
    if (state == State::Quoted)
        sawAnything = true;
    // Stays false for a blank line, which then yields no fields.
    if (sawAnything) {
        // The row ended right after a comma, so the last field is empty and starts at the end of
        // scratch_.
        if (state == State::FieldStart)
            fieldStart = scratch_.size();
        endField();
    }
    pos_ = i < size ? i : size;
    // scratch_ is complete now, so views into it hold until the next quoted row clears it.
    for (const auto& [offset, length] : spans_) {
        if (fields.size() >= maxFields)
            break;
        fields.emplace_back(scratch_.data() + offset, length);
    }
}

} // namespace quokka
