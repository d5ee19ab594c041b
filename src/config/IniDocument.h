// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quokka {

// The INI text of config.ini as an ordered document: sections in the order they were first read
// or added, keys within a section in the order they were first read or set. Knows nothing of
// what the keys mean. Section and key names are case-sensitive; values are kept raw (no
// interpolation of '%').
class IniDocument {
public:
    // Parses INI text. Throws ConfigError whose description names the offending line.
    static IniDocument parse(const QString& text);

    // Takes over every section and key of `other`: values of known keys are replaced in place,
    // new sections and keys are appended in `other`'s order.
    void merge(const IniDocument& other);

    // The whole document as file text: "[section]", one "key = value" line per key (an empty
    // value leaves nothing after the blank; a line break in a value continues on a
    // tab-indented line), and one empty line after each section. Comments are never kept.
    QString toText() const;

    bool isEmpty() const { return sections_.isEmpty(); }
    QStringList sections() const;
    bool hasSection(const QString& section) const;
    // Appends an empty section when it is missing.
    void addSection(const QString& section);

    QStringList keys(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the value in place, or appends the key (and the section when it is missing).
    void setValue(const QString& section, const QString& key, const QString& value);
    // True when the key was there.
    bool removeKey(const QString& section, const QString& key);

    bool operator==(const IniDocument&) const = default;

private:
    struct Entry {
        QString key;
        QString value;
        bool operator==(const Entry&) const = default;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
        bool operator==(const Section&) const = default;
        const Entry* find(const QString& key) const;
        Entry* find(const QString& key);
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    Section& sectionFor(const QString& name);

    QList<Section> sections_;
};

} // namespace quokka
