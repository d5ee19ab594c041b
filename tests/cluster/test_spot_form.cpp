// SPDX-License-Identifier: GPL-3.0-or-later
// The spot form as it goes on the wire, byte for byte (Python's urlencode gave the expected bodies).
#include "cluster/SpotForm.h"

#include <gtest/gtest.h>

using namespace quokka;

// Builds a form from raw field values and compares its encoded body with a fixed string, so the
// order of the fields is checked along with their escaping. A time of 7 and 5 must come out
// zero-padded as "07%3A05".
TEST(SpotForm, FieldsInOrderCasedTrimmedAndFormEncoded)
{
    struct Case {
        QDate date;
        int hour, minute;
        const char *platform, *room, *comments, *callsign;
        const char* body;
    };
    // The second row adds midnight, non-ASCII text and reserved characters. The room is
    // upper-cased before it is escaped as UTF-8, so ñ becomes Ñ and then %C3%91. The platform
    // keeps its case. The outer tab and newline of the comment are trimmed, while the inner
    // newline stays as %0A.
    const Case cases[] = {
        {{2024, 5, 1}, 7, 5, "DMR", "tg 91", "  Net tonight  ", "lu1abc",
         "date=01%2F05%2F2024&time=07%3A05&lugar=TG+91&tipo_lugar=DMR&actividad=Net+tonight&callsign=LU1ABC"},
        {{2025, 12, 31}, 0, 0, "Quokka & Co", "sala=1/2 ñ", "\t¡Hola, niño! 100% ~ok~\nline2 +a\n", "EA1/lu1abc",
         "date=31%2F12%2F2025&time=00%3A00&lugar=SALA%3D1%2F2+%C3%91&tipo_lugar=Quokka+%26+Co"
         "&actividad=%C2%A1Hola%2C+ni%C3%B1o%21+100%25+~ok~%0Aline2+%2Ba&callsign=EA1%2FLU1ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const SpotForm form = SpotForm::fromFields(c.date, c.hour, c.minute, QString::fromUtf8(c.platform),
                                                   QString::fromUtf8(c.room), QString::fromUtf8(c.comments),
                                                   QString::fromUtf8(c.callsign));
        EXPECT_EQ(form.encoded(), QByteArray(c.body));
    }
}
