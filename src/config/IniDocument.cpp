// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/IniDocument.h"

#include "config/ConfigError.h"

#include <QRegularExpression>

namespace quokka {
namespace {

// Lines as a text-mode file yields them: "\r\n", "\r" and "\n" all end a line, and a final
// line without an ending still counts.
QStringList splitLines(const QString& text)
{
    // "\r\n" has to come first among the alternatives, or each such ending would count as two and
    // add an empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // Text that ends in a line ending splits into one extra empty piece. Only that one goes:
    // "a\n\n" still yields "a" and an empty line.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// Counts characters, so a tab weighs as much as a blank. A line of blanks gives 0, but parse()
// asks only about lines with content.
qsizetype firstNonSpace(const QString& line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!line.at(i).isSpace())
            return i;
    }
    return 0;
}

// Leading blanks stay: a value that begins on the line after its key starts with '\n', which must
// be kept.
QString trimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Where a comment starts on the line, if it has one: a line whose first non-blank character is
// '#' or ';' is all comment; otherwise a ';' at the very start or right after a blank begins one.
// A ';' glued to the character before it belongs to the value.
std::optional<qsizetype> commentStart(const QString& line)
{
    const QString content = line.trimmed();
    if (content.startsWith(QLatin1Char('#')) || content.startsWith(QLatin1Char(';')))
        return 0;
    // In "a = b;c ; d" the first ';' follows 'b' and is passed over; the second follows a blank,
    // so the content is "a = b;c".
    for (qsizetype i = line.indexOf(QLatin1Char(';')); i >= 0; i = line.indexOf(QLatin1Char(';'), i + 1)) {
        if (i == 0 || line.at(i - 1).isSpace())
            return i;
    }
    return std::nullopt;
}

// "[name]" at the start of the line; the name runs to the last ']' and is never empty.
std::optional<QString> sectionHeader(const QString& content)
{
    if (!content.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = content.lastIndexOf(QLatin1Char(']'));
    // Covers both a missing ']' (-1) and "[]" (1); parse() then tries the line as a key.
    if (close < 2)
        return std::nullopt;
    return content.mid(1, close - 1);
}

[[noreturn]] void fail(int lineNumber, const QString& what)
{
    throw ConfigError(QStringLiteral("Line %1: %2").arg(lineNumber).arg(what));
}

} // namespace

// The order of the tests decides what a line means: blank, continuation, header, then key. An
// indented "[x]" or "c = d" below a key is therefore more text of that key's value. The first
// malformed line throws with its number, so no partial document is returned.
IniDocument IniDocument::parse(const QString& text)
{
    IniDocument doc;
    Section* section = nullptr;
    QString key;              // the key that an indented line continues; empty after a header
    qsizetype indentLevel = 0; // indentation of the last section or key line

    const QStringList lines = splitLines(text);
    for (int index = 0; index < lines.size(); ++index) {
        const QString& line = lines.at(index);
        const int lineNumber = index + 1;
        const std::optional<qsizetype> comment = commentStart(line);
        const QString content = (comment ? line.left(*comment) : line).trimmed();

        if (content.isEmpty()) {
            // An empty line inside a value is part of it (trailing ones are dropped at the end);
            // a comment line is not, but does not end the value either.
            if (!comment && section && !key.isEmpty())
                section->find(key)->value += QLatin1Char('\n');
            continue;
        }

        const qsizetype indent = firstNonSpace(line);
        // After "key = a" at indentation 0, a line "  b" makes the value "a\nb". indentLevel is
        // left alone here, so further lines are still measured against the key.
        if (section && !key.isEmpty() && indent > indentLevel) {
            section->find(key)->value += QLatin1Char('\n') + content;
            continue;
        }
        indentLevel = indent;

        if (const std::optional<QString> name = sectionHeader(content)) {
            if (doc.findSection(*name))
                fail(lineNumber, QStringLiteral("section [%1] appears twice").arg(*name));
            doc.sections_.append(Section{*name, {}});
            // append() may move the sections in memory, so the pointer is taken anew each time.
            section = &doc.sections_.last();
            // Without this, an indented key right after the header would be looked up as a
            // continuation of a key from the previous section.
            key.clear();
            continue;
        }
        if (!section)
            fail(lineNumber, QStringLiteral("'%1' stands before any section").arg(content));

        static const QRegularExpression separator(QStringLiteral("[=:]"));
        // The first separator of either kind wins: "a:b=c" is key "a" with value "b=c".
        const qsizetype at = content.indexOf(separator);
        if (at < 0)
            fail(lineNumber, QStringLiteral("'%1' is neither a section, a key nor a comment").arg(content));
        const QString name = content.left(at).trimmed();
        if (name.isEmpty())
            fail(lineNumber, QStringLiteral("'%1' has no key before the '%2'").arg(content, QString(content.at(at))));
        if (section->find(name))
            fail(lineNumber, QStringLiteral("key '%1' appears twice in section [%2]").arg(name, section->name));
        section->entries.append(Entry{name, content.mid(at + 1).trimmed()});
        key = name;
    }

    // Trimming has to wait until the end, as only then is it known whether an empty line was
    // followed by more of the value: "a\n\nb" keeps its gap, while "a\n" becomes "a".
    for (Section& s : doc.sections_) {
        for (Entry& e : s.entries)
            e.value = trimmedRight(e.value);
    }
    return doc;
}

// Values from `other` win, keys found only here stay, and new keys and sections go to the end, so
// the existing order is kept.
void IniDocument::merge(const IniDocument& other)
{
    for (const Section& theirs : other.sections_) {
        Section& ours = sectionFor(theirs.name);
        for (const Entry& entry : theirs.entries) {
            if (Entry* known = ours.find(entry.key))
                known->value = entry.value;
            else
                ours.entries.append(entry);
        }
    }
}

QString IniDocument::toText() const
{
    QString text;
    for (const Section& section : sections_) {
        text += QLatin1Char('[') + section.name + QLatin1String("]\n");
        for (const Entry& entry : section.entries) {
            QString value = entry.value;
            // The tab makes the following lines deeper than their key, so parse() joins them
            // again: "a\nb" is written as "a", then a tab and "b".
            value.replace(QLatin1Char('\n'), QLatin1String("\n\t"));
            text += entry.key + QLatin1String(" = ") + value + QLatin1Char('\n');
        }
        // When read back, this empty line is added to the last key's value and then trimmed off.
        text += QLatin1Char('\n');
    }
    return text;
}

QStringList IniDocument::sections() const
{
    QStringList names;
    for (const Section& section : sections_)
        names << section.name;
    return names;
}

bool IniDocument::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

void IniDocument::addSection(const QString& section)
{
    sectionFor(section);
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList names;
    if (const Section* s = findSection(section)) {
        for (const Entry& entry : s->entries)
            names << entry.key;
    }
    return names;
}

bool IniDocument::hasKey(const QString& section, const QString& key) const
{
    return value(section, key).has_value();
}

// A missing section or key gives none, which differs from a key present with an empty value.
std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    const Entry* entry = s ? s->find(key) : nullptr;
    if (!entry)
        return std::nullopt;
    return entry->value;
}

// Creates the section when needed. A known key keeps its place in the file; a new one goes last in
// its section.
void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    Section& s = sectionFor(section);
    if (Entry* entry = s.find(key))
        entry->value = value;
    else
        s.entries.append(Entry{key, value});
}

bool IniDocument::removeKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return false;
    // The section stays, even when its last key is gone.
    return s->entries.removeIf([&key](const Entry& e) { return e.key == key; }) > 0;
}

const IniDocument::Entry* IniDocument::Section::find(const QString& key) const
{
    for (const Entry& entry : entries) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

IniDocument::Entry* IniDocument::Section::find(const QString& key)
{
    // as_const selects the const overload; without it this function would call itself forever.
    return const_cast<Entry*>(std::as_const(*this).find(key));
}

const IniDocument::Section* IniDocument::findSection(const QString& name) const
{
    for (const Section& section : sections_) {
        if (section.name == name)
            return &section;
    }
    return nullptr;
}

IniDocument::Section* IniDocument::findSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

// The reference holds only until another section is appended, which may move the list's elements.
IniDocument::Section& IniDocument::sectionFor(const QString& name)
{
    if (Section* section = findSection(name))
        return *section;
    sections_.append(Section{name, {}});
    return sections_.last();
}

} // namespace quokka
