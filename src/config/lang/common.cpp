// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/lang/Texts.h"

namespace quokka {
namespace {

// Texts shown the same whatever the interface language: every language's table takes them as
// they stand.
constexpr TextEntry kCommon[] = {
    {"BOX_ERROR", "Error"},
    {"BOX_INFO", "Info"},
    {"BOX_AUDIO_ERROR", "Error configurando audio"},
    {"BTN_RECONNECTING", "Reconectando ..."},
    {"BTN_REC", "REC"},
    {"BTN_SCAN", "SCAN"},
    {"APRS_CHAT_TITLE", "APRS Chat"},
    {"APRS_CHAT_TO", "Para"},
    {"APRS_CHAT_FROM", "De"},
    {"APRS_CHAT_TIME", "HORA"},
    {"APRS_CHAT_RECEIVED", "===> Recibido!"},
    {"SPOT_TIME", "  Hora:"},
    {"FILES_WAV", "WAV Audio Files (*.wav)"},
    {"FILES_ADI", "ADIF file (*.adi)"},
    {"FILES_ADIF", "ADIF file (*.adif)"},
    {"FILES_ALL", "All files (*.*)"},
    {"EQSL_ERROR_TITLE", "Error eQSL"},
    {"CLOCK_LOCAL_ARGENTINA", "HORA LU "},
    {"CLOCK_LOCAL", "LT "},
    {"CLOCK_UTC", "UTC "},
};

} // namespace

std::span<const TextEntry> commonTexts()
{
    return kCommon;
}

} // namespace quokka
