// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/lang/Texts.h"

#include <gtest/gtest.h>

#include <QSet>

using quokka::Texts;
using Language = Texts::Language;

namespace {

// The keys the rest of the client asks for. A key misspelt alike in all three tables would
// otherwise pass the cross-table comparison and show up as its own name in the window.
const QStringList kExpectedKeys = QString::fromLatin1(
    "TITULO_APP AUTOR BOX_ERROR BOX_INFO BOX_AUDIO_ERROR BTN_RECONNECTING BTN_REC BTN_SCAN APRS_CHAT_TITLE APRS_CHAT_TO "
    "BTN_LOG_CHART LOG_CHART_TITLE LOG_CHART_EMPTY APRS_CHAT_FROM APRS_CHAT_TIME APRS_CHAT_RECEIVED SPOT_TIME FILES_WAV FILES_ADI FILES_ADIF FILES_ALL CLOCK_LOCAL_ARGENTINA CLOCK_LOCAL CLOCK_UTC TAB_MAIN TAB_MONITOR TAB_LOGBOOK TAB_SETTING TAB_ABOUT TAB_ALARM_LOG "
    "ERROR_SETEO_PORT MY_STATION BTN_CONNECT TXT_TU_ESTACION VERSION_NEW aboutText00 "
    "aboutText01 aboutText04 aboutText05 aboutText06 aboutText07 aboutText08 aboutText09 "
    "aboutText10 POPUP_SETTING_RESET AUDIO_INPUT_LOST AUDIO_INPUT_BACK AUDIO_OUTPUT_LOST AUDIO_OUTPUT_BACK LINK_QUALITY RXCTRL_NOT_COMPORT TXCTRL_NOT_COMPORT AUTO_NOT_ROOM "
    "APRS_NOT_SETUP STRING_INPUT STRING_OUTPUT CUENTA_EQSL CUENTA_QRZ SETTING_CALL "
    "SETTING_MSG SETTING_CODE SETTING_SERVER SETTING_ALWAY_UP SETTING_BEEP SETTING_AUDIO "
    "SETTING_OTHER SETTING_SAVE LOGIN_USER LOGIN_PASS NAME_QTH TAB_RXCTRL TAB_TXCTRL "
    "TAB_PLATAF TAB_GENERAL SETTING_LANG SETTING_LOC SETTING_KEY_CTRL SETTING_RXCTRL "
    "SETTING_TXCTRL STRING_VOX_THRESHOLD STRING_VOX_DELAY STRING_VOX_RETURN "
    "SETTING_SERIAL_PORT TAB_APRS TAB_AUTO_START SETTING_AUTO_ROOM CHK_AUTO_START BTN_QUERY "
    "BTN_UPDATE_IDS SETTING_TOT APRS_LAT APRS_LON APRS_GRADOS APRS_INTERVAL BTN_DISCONNECT "
    "ROOM_SELE MASTER_NOT_FOUND FEED_NOT_READ BANEADO_TXT REFU_STR_INCORRECT REFU_STR_USERCODE REFU_STR_UPGRADE "
    "REFU_STR_UNKNOW REFU_TEXT COMBO_FAV MY_BTN_ACEPT MY_BTN_CANCEL BTN_LOG_ADD BTN_LOG_DEL "
    "BTN_LOG_DEL_ALL TXT_SCAN NO_ID_CALL POPUP_UPDATE_FILE_IDS ADD_LOGBOOK POPUP_ADD_LOGBOOK "
    "STRING_TIME STRING_CALL STRING_SLOT STRING_DURATION STRING_MESSAGE TXT_ENTER_ROOM "
    "TXT_LOG_CALL TXT_ALARM EDIT_LOGBOOK POPUP_EDIT_LOGBOOK POPUP_DEL_LOGBOOK "
    "POPUP_ALLDEL_LOGBOOK LOGBOOK_TITLE QUESTION_DELETE QUESTION_DEL_ALL TXT_LOG_NAME "
    "TXT_LOG_DATE TXT_LOG_TIME TXT_LOG_BAND BTN_LOG_EDIT BTN_LOG_NEW NO_CALLSIGN "
    "DATE_INVALID TIME_INVALID ENTER_BAND ENTER_FRECUENCY REGISTERED_CONTACT QUESTION_SAVE "
    "MY_DLG_ESTATION MY_DLG_FECHA MY_DLG_TIME MY_DLG_BAND MY_DLG_FRECUENCY MY_DLG_COMMENT "
    "MY_DLG_NAME ADIF_CREATE QUESTION_EQSL QUESTION_QRZ LOGBOOK_NOT_USER_EQSL "
    "LOGBOOK_NOT_USER_QRZ REPLY_EQSL REPLY_QRZ STRING_DATE TXT_CORVANE TXT_PUB_SPOTS "
    "MY_DLG_CLUSTER MY_DLG_PLATAFORMA MY_DLG_PUBLIC MY_DLG_ROOM TXT_TELEGRAM CANAL_TITLE "
    "CANAL_NO_LUGAR CANAL_NO_ACTITY MSG_SENT MSG_SEND_OK MSG_BANEADO MSG_ERROR_CONECT "
    "MSG_PUBLICAR APRS_POPUP APRS_INDICATIVO APRS_MENSAJE APRS_TIPO_MSG APRS_BUTTON APRS_R1 "
    "APRS_R2 "
    // Added by the client beyond the original set.
    "SECRETS_NOT_READ SECRETS_NOT_STORED LOGBOOK_DB_ERROR FRECUENCY_INVALID BAND_INVALID "
    "FRECUENCY_OUT_OF_BAND EQSL_ERROR_TITLE EQSL_FAILED EQSL_UNREACHABLE EQSL_HTTP_STATUS EQSL_NO_ANSWER "
    "EQSL_SENT_BEFORE APRS_MSG_BAD_DESTINATION APRS_MSG_TOO_LONG APRS_MSG_BAD_CHARACTER "
    "APRS_MSG_NO_CONNECTION APRS_MSG_PENDING APRS_MSG_ACKED APRS_MSG_REJECTED APRS_MSG_FAILED APRS_MSG_NOT_SENT APRS_IS_CONNECTED APRS_IS_RETRYING "
    "STATUS_USER_FILE_FAILED SETTING_TX_AUDIO SETTING_TX_HIGHPASS SETTING_TX_DENOISE SETTING_TX_AGC SETTING_NOTIFY SETTING_PTT_KEY PTT_KEY_PRESS "
    "SETTING_GLOBAL_PTT GLOBAL_PTT_ABSENT GLOBAL_PTT_REFUSED NOTIFY_APRS NOTIFY_OPEN SETTING_RX_LEVEL MIC_CHECK MIC_CHECK_START "
    "MIC_CHECK_RAW MIC_CHECK_PROCESSED MIC_CHECK_RECORDING MIC_CHECK_PLAYING MIC_CHECK_DONE MIC_CHECK_BUSY MIC_CHECK_FAILED "
    "SETTING_RIG_MODEL SETTING_RIG_PORT SETTING_RIG_SPEED RIG_SPEED_DEFAULT RIG_PORT_HINT RIG_NOT_REACHED RIG_NOT_KEYED ")
    .split(QLatin1Char(' '), Qt::SkipEmptyParts);

// The table comparison loops over this list, and nothing ties it to the enum. A language added to
// Texts but left out here would still compile, and its table would go unchecked.
const Language kAllLanguages[] = {Language::Spanish, Language::English, Language::Portuguese};

// Labels failures only, so its wording affects no result. It returns string literals, which live
// for the whole run, so callers can stream the pointer without owning or copying it.
const char* nameOf(Language language)
{
    // There is no default label, so compilers that warn about unhandled enumerators can point here
    // when a language is added.
    switch (language) {
    case Language::Spanish:
        return "Spanish";
    case Language::English:
        return "English";
    case Language::Portuguese:
        return "Portuguese";
    }
    // Reached only by a value that matches no case. Without a return here, running off the end of
    // a non-void function would be undefined behaviour.
    return "?";
}

} // namespace

// Checks the expected list against itself first, then holds each language's table against it.
// Adding or removing a key therefore means changing kExpectedKeys, both counts below and the
// tables of all three languages together.
TEST(Texts, EveryTableHoldsEachKeyOnceAndTheSameKeys)
{
    // The split list still holds repeats, while the set below collapses them, so the two counts
    // work as a pair. If a key were pasted in a second time, the list would have 234 entries and
    // the set 233, and this line would fail. ASSERT stops the test here, because comparing tables
    // with a faulty reference would only add noise.
    ASSERT_EQ(kExpectedKeys.size(), 233);
    const QSet<QString> expected(kExpectedKeys.cbegin(), kExpectedKeys.cend());
    ASSERT_EQ(expected.size(), 233);

    for (Language language : kAllLanguages) {
        // Adds the language to failures raised in this pass of the loop. Without it, a duplicate
        // or mismatch message would not say which table it came from.
        SCOPED_TRACE(nameOf(language));
        const QStringList keys = Texts::keys(language);
        const QSet<QString> unique(keys.cbegin(), keys.cend());
        // The set comparison below cannot see a repeated key, since a set keeps one copy.
        // Comparing sizes does: 234 keys with one repeat give 234 against 233. EXPECT lets the
        // remaining checks and languages still run.
        EXPECT_EQ(keys.size(), unique.size()) << "duplicate key";
        // Set equality fails for a missing key as well as for an extra one, and ignores the order
        // of the table.
        EXPECT_EQ(unique, expected);

        const Texts texts(language);
        // An unknown key comes back as its own name, which is not empty, so this loop finds blank
        // texts but not missing keys; the set comparison covers those. The temporary from
        // toLatin1() lives until the end of the full expression, so the pointer is valid during
        // the call but must not be kept in a variable beyond it.
        for (const QString& key : keys)
            EXPECT_FALSE(texts.get(key.toLatin1().constData()).isEmpty()) << key.toStdString();
    }
}

// The match is on the whole string, with case, accents and spaces counting, and whatever does not
// match falls back to English. So "spanish", "Portugues" without the accent, "Spanish " with a
// trailing space and a null string all give English.
TEST(Texts, LanguageSettingChoosesTableByExactText)
{
    const struct {
        QString setting;
        Language expected;
    } cases[] = {
        {QStringLiteral("Spanish"), Language::Spanish},
        {QStringLiteral("Português"), Language::Portuguese},
        {QStringLiteral("English"), Language::English},
        {QStringLiteral("english"), Language::English},
        {QStringLiteral("spanish"), Language::English},
        {QStringLiteral("Portugues"), Language::English},
        {QStringLiteral("Spanish "), Language::English},
        {QString(), Language::English},
    };
    // The setting is streamed to identify the failing row; for the null string in the last row
    // that text is empty.
    for (const auto& c : cases)
        EXPECT_EQ(Texts::languageFor(c.setting), c.expected) << c.setting.toStdString();
}

// Pins a sample of texts character for character, including leading and trailing spaces and line
// breaks. "TITULO_APP" must keep its final space, and "BTN_LOG_DEL_ALL" breaks over two lines in
// Spanish and Portuguese but not in English.
TEST(Texts, TextsPinnedForEachLanguage)
{
    const struct {
        const char* key;
        Language language;
        const char* expected;
    } cases[] = {
        {"TITULO_APP", Language::English, "Cliente QUOKKA "},
        {"TITULO_APP", Language::Spanish, "Cliente QUOKKA "},
        {"TITULO_APP", Language::Portuguese, "Cliente QUOKKA "},
        {"AUTOR", Language::English, " por el equipo Quokka"},
        {"AUTOR", Language::Portuguese, " por el equipo Quokka"},
        {"TAB_MAIN", Language::Spanish, "Principal"},
        {"TAB_LOGBOOK", Language::English, "Logbook"},
        {"TAB_ALARM_LOG", Language::Portuguese, "Alarme"},
        {"TAB_SETTING", Language::Spanish, "Configuración"},
        {"TAB_SETTING", Language::Portuguese, "Configuração"},
        {"TAB_ABOUT", Language::Portuguese, "Sobre"},
        {"TAB_APRS", Language::Spanish, "Configuracion APRS"},
        {"TAB_RXCTRL", Language::Portuguese, "Controle de RX"},
        {"BTN_LOG_DEL_ALL", Language::English, "Remove All"},
        {"BTN_LOG_DEL_ALL", Language::Spanish, "Eliminar\nTodos"},
        {"BTN_LOG_DEL_ALL", Language::Portuguese, "Eliminar\nTodos"},
        {"COMBO_FAV", Language::English, "BOOKMARKS"},
        {"COMBO_FAV", Language::Portuguese, "FAVORITOS"},
        {"NO_ID_CALL", Language::Spanish, "Sin datos"},
        {"REFU_TEXT", Language::Spanish, "Motivo: "},
        {"APRS_R1", Language::English, " Confirmed "},
        {"APRS_POPUP", Language::Portuguese, "Recebi mensagem APRS de "},
        {"QUESTION_DELETE", Language::Spanish, "¿Confirma eliminar el registro?"},
        {"LOGBOOK_NOT_USER_EQSL", Language::Spanish,
         "No estan configurados los datos de\n usuario y contraseña de eQSL."},
        {"LOGBOOK_NOT_USER_QRZ", Language::Portuguese,
         "Não estão configurados os dados do \n usuário, senha e API Key do QRZ."},
        {"MSG_ERROR_CONECT", Language::English, "Unable to connect to www.quokka.network"},
    };
    for (const auto& c : cases) {
        const Texts texts(c.language);
        // The expected literals are decoded as UTF-8 because many hold accented letters. Read as
        // Latin-1, the two bytes of "ó" would become two characters and "Configuración" would no
        // longer match. This goes through the call operator, while other tests use get().
        EXPECT_EQ(texts(c.key), QString::fromUtf8(c.expected)) << c.key << " / " << nameOf(c.language);
    }
}

// Here format() puts the value where the text has its {} marker: "COM3" in the Portuguese
// ERROR_SETEO_PORT gives "a porta COM3 ou está". Whole sentences are compared, so a marker lost
// from one language's text shows up as a missing value.
TEST(Texts, PlaceholdersAreFilledOnceInEveryLanguage)
{
    const struct {
        const char* key;
        const char* value;
        Language language;
        const char* expected;
    } cases[] = {
        {"ERROR_SETEO_PORT", "/dev/ttyUSB0", Language::English,
         "Port /dev/ttyUSB0 does not exist or is being used by another program."},
        {"ERROR_SETEO_PORT", "COM3", Language::Portuguese,
         "Não existe a porta COM3 ou está sendo utilizada por outro programa"},
        // A value that looks like a placeholder is shown as typed, not expanded again.
        {"ERROR_SETEO_PORT", "{}", Language::Spanish,
         "No existe el puerto {} o esta siendo utilizado por otro programa."},
        {"VERSION_NEW", "0.13", Language::English,
         "Version 0.13 is available for download.\nPlease upgrade to use the program.\n"
         "Go to https://www.quokka.network\n"},
        {"VERSION_NEW", "0.13", Language::Spanish,
         "La version 0.13 esta disponible para descargar.\nActualice para utilizar el programa.\n"
         "Ingrese en https://www.quokka.network\n"},
        {"VERSION_NEW", "0.13", Language::Portuguese,
         "A versão 0.13 está disponível para baixar.\nAtualize para utilizar o programa.\n"
         "Ingresse em https://www.quokka.network\n"},
        // A text without a placeholder is returned unchanged.
        {"TAB_MAIN", "x", Language::English, "Main"},
    };
    for (const auto& c : cases) {
        const Texts texts(c.language);
        EXPECT_EQ(texts.format(c.key, QString::fromUtf8(c.value)), QString::fromUtf8(c.expected))
            << c.key << " / " << nameOf(c.language);
    }
}

// The fallback makes a mistyped key visible on screen instead of leaving a blank, and the
// emptiness check in the first test has to be read with this in mind.
TEST(Texts, UnknownKeyShowsItsOwnName)
{
    EXPECT_EQ(Texts(Language::English).get("NO_SUCH_KEY"), QStringLiteral("NO_SUCH_KEY"));
}
