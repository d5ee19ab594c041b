// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace quokka {

// The QSO dialog's editable band box. A plain QComboBox also reports "activated" when typed text
// matches an item and the field loses the focus; here only a pick from the drop-down list counts,
// so typing a band never changes the frequency.
class BandBox : public QComboBox {
    Q_OBJECT
public:
    explicit BandBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

signals:
    // onBandPicked's trigger: the operator picked the item `index` from the list.
    void bandPicked(int index);

private:
    bool popupOpen_ = false;
};

} // namespace quokka
