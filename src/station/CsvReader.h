// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quokka {

// Rows of comma-separated values with the usual quoting, read in place from a text in memory.
// Written by hand because the station file has some 300 000 rows and a lookup must not wait for
// a general parser: a row without quotes is split with memchr and nothing is copied. Rules:
// a field that starts with '"' is quoted, "" inside it is one quote, and it may hold commas and
// line breaks; text after its closing quote is kept as it stands; a quote inside an unquoted field
// is an ordinary character. Rows end at "\n", "\r\n" or "\r". A blank line is a row of no fields.
class CsvReader {
public:
    // A UTF-8 byte order mark at the start is skipped.
    explicit CsvReader(std::string_view text);

    // Reads the next row into `fields` (at most `maxFields` of them; the rest of the row is
    // skipped). The views stay valid until the next call. False at the end of the text.
    bool next(std::vector<std::string_view>& fields, std::size_t maxFields = static_cast<std::size_t>(-1));

    // Offset in the text of the row last read, and the place to read from next.
    std::size_t rowStart() const { return rowStart_; }
    std::size_t position() const { return pos_; }
    void seek(std::size_t offset) { pos_ = offset < text_.size() ? offset : text_.size(); }

private:
    void readQuotedRow(std::vector<std::string_view>& fields, std::size_t maxFields);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t rowStart_ = 0;
    std::string scratch_;                                   // unquoted copies for the slow path
    std::vector<std::pair<std::size_t, std::size_t>> spans_; // offset and length in scratch_
};

} // namespace quokka
