// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <span>

namespace quokka {

struct TextEntry {
    const char* key;
    const char* text; // UTF-8
};

// The three tables, one per language; each holds every interface-text key exactly once.
std::span<const TextEntry> commonTexts(); // the same in every language
std::span<const TextEntry> spanishTexts();
std::span<const TextEntry> englishTexts();
std::span<const TextEntry> portugueseTexts();

// The interface texts of one language, chosen once at start-up from the `language` setting.
class Texts {
public:
    enum class Language { Spanish, English, Portuguese };

    // "Spanish" and "Português" (exact, case included) pick those tables; anything else is English.
    static Language languageFor(const QString& languageSetting);

    explicit Texts(Language language = Language::Spanish);

    Language language() const { return language_; }

    // The text of `key`. A key missing from the table (never expected) yields the key itself.
    QString get(const char* key) const;
    QString operator()(const char* key) const { return get(key); }

    // The text of `key` with its "{0}" or "{}" placeholder filled with `value`.
    QString format(const char* key, const QString& value) const;

    // Every key of a table, for the consistency test.
    static QStringList keys(Language language);

private:
    Language language_;
    QHash<QString, QString> table_;
};

} // namespace quokka
