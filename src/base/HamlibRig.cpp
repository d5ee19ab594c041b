// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/HamlibRig.h"

#include <hamlib/rig.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <mutex>

namespace quokka {
namespace {

// Hamlib prints its tracing on standard error unless told otherwise; the operator sees our
// messages instead. Said once, before the first rig or model list.
void quietHamlib()
{
    // describeRig(), open() and hamlibRigModels() all come through here, possibly on different
    // threads. The first caller does the set-up and the others wait until the backends are loaded.
    static std::once_flag once;
    std::call_once(once, [] {
        rig_set_debug(RIG_DEBUG_NONE);
        rig_load_all_backends();
    });
}

QString reasonOf(int status)
{
    return QString::fromUtf8(rigerror2(status)).trimmed();
}

bool setConf(RIG* rig, const char* name, const QString& value, QString* error)
{
    // The value's UTF-8 bytes are a temporary that lives until the end of this statement, which
    // covers the call.
    const int status = rig_set_conf(rig, rig_token_lookup(rig, name), value.toUtf8().constData());
    if (status == RIG_OK)
        return true;
    if (error)
        *error = QStringLiteral("%1 %2: %3").arg(QLatin1String(name), value, reasonOf(status));
    return false;
}

rig_model_t modelOf(const RigSettings& settings)
{
    // CM108 keys through the sound interface alone: Hamlib's dummy rig stands for the radio.
    return settings.ptt == RigSettings::Ptt::Cm108 ? rig_model_t(RIG_MODEL_DUMMY) : rig_model_t(settings.model);
}

} // namespace

QString describeRig(const RigSettings& settings)
{
    // The backends must be loaded before rig_get_caps() can find a model; a number it does not
    // know falls back to "Hamlib model N".
    quietHamlib();
    QString name;
    if (settings.ptt == RigSettings::Ptt::Cm108)
        name = QStringLiteral("CM108");
    else if (const rig_caps* caps = rig_get_caps(rig_model_t(settings.model)))
        name = QStringLiteral("%1 %2").arg(QString::fromUtf8(caps->mfg_name), QString::fromUtf8(caps->model_name));
    else
        name = QStringLiteral("Hamlib model %1").arg(settings.model);
    return settings.port.isEmpty() ? name : name + QStringLiteral(", ") + settings.port;
}

void settleNumericLocaleForHamlib()
{
    // A null locale argument only asks for the current name and changes nothing.
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    if (!current || std::strcmp(current, "C") != 0)
        std::setlocale(LC_NUMERIC, "C");
}

// Configures the rig between rig_init() and rig_open(), since the port settings have to be in
// place when the port is opened. Each setting is tried only if the one before it succeeded, so
// `error` keeps the first failure.
std::unique_ptr<HamlibRig> HamlibRig::open(const RigSettings& settings, QString* error)
{
    quietHamlib();
    // The model number matters for CAT only: with CM108, modelOf() ignores it, so 0 is accepted
    // there.
    if (settings.model <= 0 && settings.ptt == RigSettings::Ptt::Cat) {
        if (error)
            *error = QStringLiteral("no rig model %1").arg(settings.model);
        return nullptr;
    }
    RIG* rig = rig_init(modelOf(settings));
    if (!rig) {
        if (error)
            *error = QStringLiteral("no rig model %1").arg(settings.model);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<HamlibRig> opened(new HamlibRig(rig));
    bool ok = true;
    if (settings.ptt == RigSettings::Ptt::Cm108) {
        ok = setConf(rig, "ptt_type", QStringLiteral("CM108"), error);
        if (ok && !settings.port.isEmpty())
            ok = setConf(rig, "ptt_pathname", settings.port, error);
    } else {
        if (!settings.port.isEmpty())
            ok = setConf(rig, "rig_pathname", settings.port, error);
        // A speed is passed on only to models on a serial port; for one reached over the network,
        // a stored 9600 is ignored.
        if (ok && settings.speed > 0 && rig->caps->port_type == RIG_PORT_SERIAL)
            ok = setConf(rig, "serial_speed", QString::number(settings.speed), error);
    }
    if (!ok) {
        // The rig was never opened, so it is cleaned up without rig_close(). Clearing rig_ then
        // keeps the destructor from closing and freeing it a second time.
        rig_cleanup(rig);
        opened->rig_ = nullptr;
        return nullptr;
    }
    const int status = rig_open(rig);
    if (status != RIG_OK) {
        if (error)
            *error = reasonOf(status);
        rig_cleanup(rig);
        opened->rig_ = nullptr;
        return nullptr;
    }
    return opened;
}

HamlibRig::~HamlibRig()
{
    // rig_ is null only when open() gave up and has already freed the rig.
    if (!rig_)
        return;
    rig_close(rig_);
    rig_cleanup(rig_);
}

bool HamlibRig::setPtt(bool on, QString* error)
{
    const int status = rig_set_ptt(rig_, RIG_VFO_CURR, on ? RIG_PTT_ON : RIG_PTT_OFF);
    if (status == RIG_OK)
        return true;
    if (error)
        *error = reasonOf(status);
    return false;
}

std::vector<RigModel> hamlibRigModels()
{
    quietHamlib();
    std::vector<RigModel> models;
    // The callback is a plain C function pointer, so the lambda captures nothing and reaches the
    // list through the data pointer.
    rig_list_foreach(
        [](const rig_caps* caps, rig_ptr_t data) {
            auto* list = static_cast<std::vector<RigModel>*>(data);
            list->push_back({int(caps->rig_model), QStringLiteral("%1 %2").arg(QString::fromUtf8(caps->mfg_name),
                                                                              QString::fromUtf8(caps->model_name))});
            return 1; // go on
        },
        &models);
    std::sort(models.begin(), models.end(), [](const RigModel& a, const RigModel& b) {
        const int byName = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        // Models whose names differ only in case are ordered by number, which keeps the list the
        // same from run to run.
        return byName != 0 ? byName < 0 : a.number < b.number;
    });
    return models;
}

} // namespace quokka
