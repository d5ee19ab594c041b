// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QLineEdit;

namespace quokka {

class Texts;
struct Settings;

// makeplataformas: the eQSL and QRZ accounts. The uploads read these fields directly, so an
// unsaved edit counts for them.
class PlatformsPage : public QGroupBox {
    Q_OBJECT
public:
    explicit PlatformsPage(const Texts& texts, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void storeInto(Settings& values) const;

    QLineEdit* eqsl_user() const { return eqsl_user_; }
    QLineEdit* eqsl_pass() const { return eqsl_pass_; }
    QLineEdit* eqsl_qth() const { return eqsl_qth_; }
    QLineEdit* qrz_user() const { return qrz_user_; }
    QLineEdit* qrz_pass() const { return qrz_pass_; }
    QLineEdit* qrz_keyapi() const { return qrz_keyapi_; }

private:
    QLineEdit* eqsl_user_;
    QLineEdit* eqsl_pass_;
    QLineEdit* eqsl_qth_;
    QLineEdit* qrz_user_;
    QLineEdit* qrz_pass_;
    QLineEdit* qrz_keyapi_;
};

} // namespace quokka
