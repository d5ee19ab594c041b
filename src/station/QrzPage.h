// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace quokka {

// A station's page on the QRZ web site.
class QrzPage {
public:
    // The "src" attribute of the first element whose id is "mypic", or empty when there is none
    // (or the page has more start tags than HtmlTree parses).
    static QString mypicSource(const QByteArray& html);
};

} // namespace quokka
