// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;
class QString;
class QWidget;

namespace quokka {

// A field name on the settings pages: the text as written (never read as markup), in the window's
// text colour on its background, held to the left of its cell.
QLabel* whiteLabel(QWidget* parent, const QString& text);

} // namespace quokka
