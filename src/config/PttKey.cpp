// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/PttKey.h"

#include <QKeySequence>

namespace quokka::PttKey {

namespace {
// QKeySequence names a modifier only together with another key, so the modifiers alone have names here.
struct Modifier {
    const char* name;
    int key;
};
constexpr Modifier kModifiers[] = {
    {"Ctrl", Qt::Key_Control}, {"Shift", Qt::Key_Shift}, {"Alt", Qt::Key_Alt}, {"Meta", Qt::Key_Meta}};
} // namespace

int keyOf(const QString& name)
{
    const QString trimmed = name.trimmed();
    for (const Modifier& modifier : kModifiers) {
        if (trimmed.compare(QLatin1String(modifier.name), Qt::CaseInsensitive) == 0)
            return modifier.key;
    }
    const QKeySequence sequence = QKeySequence::fromString(trimmed, QKeySequence::PortableText);
    // One key without modifiers: "Ctrl+F1" would never arrive as one key release.
    if (sequence.count() == 1 && sequence[0].keyboardModifiers() == Qt::NoModifier
        && sequence[0].key() != Qt::Key_unknown)
        return sequence[0].key();
    return Qt::Key_Control;
}

QString nameOf(int qtKey)
{
    for (const Modifier& modifier : kModifiers) {
        if (qtKey == modifier.key)
            return QLatin1String(modifier.name);
    }
    if (qtKey == 0 || qtKey == Qt::Key_unknown)
        return {};
    return QKeySequence(qtKey).toString(QKeySequence::PortableText);
}

} // namespace quokka::PttKey
