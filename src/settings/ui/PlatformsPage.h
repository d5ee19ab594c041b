// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QLineEdit;

namespace quokka {

class Texts;
struct Settings;

// The eQSL and QRZ accounts. The uploads read these fields directly, so an
// unsaved edit counts for them.
class PlatformsPage : public QGroupBox {
    Q_OBJECT
public:
    explicit PlatformsPage(const Texts& texts, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void storeInto(Settings& values) const;

    QLineEdit* eqslUserEdit() const { return eqslUserEdit_; }
    QLineEdit* eqslPasswordEdit() const { return eqslPasswordEdit_; }
    QLineEdit* eqslQthEdit() const { return eqslQthEdit_; }
    QLineEdit* qrzUserEdit() const { return qrzUserEdit_; }
    QLineEdit* qrzPasswordEdit() const { return qrzPasswordEdit_; }
    QLineEdit* qrzApiKeyEdit() const { return qrzApiKeyEdit_; }

private:
    QLineEdit* eqslUserEdit_;
    QLineEdit* eqslPasswordEdit_;
    QLineEdit* eqslQthEdit_;
    QLineEdit* qrzUserEdit_;
    QLineEdit* qrzPasswordEdit_;
    QLineEdit* qrzApiKeyEdit_;
};

} // namespace quokka
