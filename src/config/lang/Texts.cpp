// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/lang/Texts.h"

namespace quokka {
namespace {

std::span<const TextEntry> tableOf(Texts::Language language)
{
    switch (language) {
    case Texts::Language::Spanish:
        return spanishTexts();
    case Texts::Language::Portuguese:
        return portugueseTexts();
    case Texts::Language::English:
        break;
    }
    return englishTexts();
}

} // namespace

Texts::Language Texts::languageFor(const QString& languageSetting)
{
    // Exact comparison on purpose: the chooser writes these very texts, and anything hand-edited
    // into config.ini that is not one of them falls back to English.
    if (languageSetting == QStringLiteral("Spanish"))
        return Language::Spanish;
    if (languageSetting == QStringLiteral("Português"))
        return Language::Portuguese;
    return Language::English;
}

Texts::Texts(Language language)
    : language_(language)
{
    for (const auto& table : {commonTexts(), tableOf(language)}) {
        for (const TextEntry& entry : table)
            table_.insert(QString::fromLatin1(entry.key), QString::fromUtf8(entry.text));
    }
}

QString Texts::get(const char* key) const
{
    const QString name = QString::fromLatin1(key);
    const auto it = table_.constFind(name);
    return it != table_.cend() ? *it : name;
}

QString Texts::format(const char* key, const QString& value) const
{
    QString text = get(key);
    // Only the first placeholder is filled, in one pass, so that a value which itself holds
    // "{}" or "{0}" (a port name is operator input) is shown as it is and not expanded again.
    const qsizetype numbered = text.indexOf(QStringLiteral("{0}"));
    const qsizetype plain = text.indexOf(QStringLiteral("{}"));
    if (numbered >= 0 && (plain < 0 || numbered < plain))
        return text.replace(numbered, 3, value);
    if (plain >= 0)
        return text.replace(plain, 2, value);
    return text;
}

QStringList Texts::keys(Language language)
{
    QStringList result;
    for (const auto& table : {commonTexts(), tableOf(language)}) {
        for (const TextEntry& entry : table)
            result << QString::fromLatin1(entry.key);
    }
    return result;
}

} // namespace quokka
