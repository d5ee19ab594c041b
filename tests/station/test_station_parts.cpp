// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/DmrIdReply.h"
#include "station/PrefixTable.h"
#include "station/QrzPage.h"
#include "station/StationFlags.h"
#include "station/StationPictures.h"
#include "station/StationUrls.h"
#include "base/HtmlTree.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quokka;

// Checks the building blocks of the station lookup one by one, without network or thread: a
// callsign, text or bytes go in and a value comes out. They cover the way from prefix to flag,
// from callsign to file name and web address, from a page to its picture source and from a reply
// to its ids. Input that cannot be used gives an empty or null value, which the case tables write
// as "". The tests share no state, and the flag test keeps its pictures in a temporary directory
// of its own.
TEST(PrefixTable, LongestListedPrefixOfFourThreeTwoWins)
{
    const PrefixTable table = PrefixTable::fromJson(R"({
        "EA": {"flag_no": "es"}, "EA8": {"flag_no": "ic"}, "EA8X": {"flag_no": "xx"},
        "K": {"flag_no": "us"}, "K1": {}, "VK": {"flag_no": 61}, "E": {"flag_no": "e1"}})");
    struct Case {
        const char* callsign;
        const char* flag;
    };
    const Case cases[] = {
        {"EA8XYZ", "xx"}, // four characters beat three and two
        {"EA8ABC", "ic"}, // three beat two
        {"EA1ABC", "es"},
        {"ea8xyz", "xx"}, // looked up in upper case
        {"K", "us"},      // a one-character callsign under itself
        {"K1ABC", ""},    // an empty record is no match, and "K" is never tried for a longer callsign
        {"E", "e1"},
        {"EB1ABC", ""},   // "E" is not a prefix of a longer callsign
        {"VK2ABC", "61"}, // a number is taken as its text
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.flagNo(QString::fromLatin1(c.callsign)), QString::fromLatin1(c.flag)) << c.callsign;
    // Text that is not JSON still gives a table, in which the prefix is not found.
    EXPECT_TRUE(PrefixTable::fromJson("not json").getFlagCode(QStringLiteral("EA1ABC")).isEmpty());
}

// The sizes tell the results apart: 30 x 20 is the flag es.png, 100 x 100 the placeholder 00.png.
TEST(StationFlags, FlagFileByPrefixAndThePlaceholder)
{
    QTemporaryDir dir;
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage grey(100, 100, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("es.png"))));
    ASSERT_TRUE(grey.save(dir.filePath(QStringLiteral("00.png"))));
    const StationFlags flags(PrefixTable::fromJson(R"({"EA": {"flag_no": "es"}, "F": {"flag_no": "fr"}})"), dir.path());
    EXPECT_EQ(flags.flagFor(QStringLiteral("EA1ABC")).size(), QSize(30, 20));
    EXPECT_TRUE(flags.flagFor(QStringLiteral("F")).isNull()); // listed, but no picture
    // An unlisted prefix gives a null image as well, and not the placeholder.
    EXPECT_TRUE(flags.flagFor(QStringLiteral("W1AW")).isNull());
    EXPECT_EQ(flags.getFlagNoQRZ().size(), QSize(100, 100));
}

// An empty name means that the picture is not kept on disk. Letters are put in upper case, so
// ea1abc and EA1ABC share one file, and '/' becomes '_', which makes EA8/G4ABC into EA8_G4ABC.png.
TEST(StationPictures, OnlyPlainCallsignsHaveAFileAndSlashIsNoSeparator)
{
    struct Case {
        const char* callsign;
        const char* file; // "" : never on disk
    };
    const Case cases[] = {
        {"EA1ABC", "EA1ABC.png"},
        {"ea1abc", "EA1ABC.png"},
        {"EA8/G4ABC", "EA8_G4ABC.png"},
        {"G4ABC/P", "G4ABC_P.png"},
        {"A-B", "A-B.png"},
        {"../X", ""},
        {"..", ""},
        {"A\\B", ""},
        {"A.B", ""},
        {"A B", ""},
        {"A_B", ""}, // '_' stands for '/', so a callsign with '_' would collide
        {"C:X", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StationPictures::fileNameFor(QString::fromUtf8(c.callsign)), QString::fromLatin1(c.file)) << c.callsign;
    // A letter outside A to Z is refused like the punctuation above.
    EXPECT_EQ(StationPictures::fileNameFor(QString::fromUtf8("EA1Ñ")), QString());
}

TEST(StationPictures, DecodesAndScalesTo100x100)
{
    QImage wide(300, 120, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The bytes are JPEG, whatever the variable is called. No format is passed on, so it has to be
    // recognised from the content.
    ASSERT_TRUE(wide.save(&buffer, "JPG"));
    const QImage scaled = StationPictures::scaledForPanel(png);
    EXPECT_EQ(scaled.size(), QSize(100, 100));
    // The right signature is not enough: data that does not decode gives a null image, not a blank
    // one of panel size.
    EXPECT_TRUE(StationPictures::scaledForPanel("GIF89a but not really").isNull());
    EXPECT_TRUE(StationPictures::scaledForPanel({}).isNull());
}

TEST(StationUrls, CallsignIsPercentEncodedAndOnlyWebPicturesAreFetched)
{
    const QString base = QStringLiteral("https://qrz.test:8444");
    EXPECT_EQ(StationUrls::qrzLookupPage(base, QStringLiteral("EA1ABC")).toString(),
              QStringLiteral("https://qrz.test:8444/lookup/EA1ABC"));
    // Unencoded, '/' would start a new path segment, '?' a query and '#' a fragment. Encoded, they
    // all stay in the one segment after /lookup/.
    EXPECT_EQ(StationUrls::qrzLookupPage(base, QStringLiteral("../../admin?x=1#y")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://qrz.test:8444/lookup/..%2F..%2Fadmin%3Fx%3D1%23y"));
    // Percent-encoding does not help with these: an empty name leaves no segment, and "." and ".."
    // are resolved as path steps, with %2E meaning the same as the dot. "..." is an ordinary
    // segment and keeps its page.
    for (const char* noPage : {"", ".", ".."})
        EXPECT_TRUE(StationUrls::qrzLookupPage(base, QString::fromLatin1(noPage)).isEmpty()) << noPage;
    EXPECT_EQ(StationUrls::qrzLookupPage(base, QStringLiteral("...")).toString(), QStringLiteral("https://qrz.test:8444/lookup/..."));
    EXPECT_EQ(StationUrls::dmrIdQuery(base, QStringLiteral("EA1ABC&count=5")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://qrz.test:8444/api/dmr/user/?callsign=EA1ABC%26count%3D5"));
    EXPECT_EQ(StationUrls::userFile(base).toString(), QStringLiteral("https://qrz.test:8444/static/user.csv"));

    const QUrl page(QStringLiteral("https://qrz.test/lookup/EA1ABC"));
    struct Case {
        const char* src;
        const char* fetched; // "" : not fetched
    };
    // The page address is the base for incomplete sources: "//cdn.test/p.jpg" takes its scheme,
    // "/pics/p.jpg" its scheme and host. Blanks around the source and the case of the scheme do
    // not matter, but after resolving it has to be http or https.
    const Case cases[] = {
        {"https://cdn.test/p/ea1abc.jpg", "https://cdn.test/p/ea1abc.jpg"},
        {"http://cdn.test/p.jpg", "http://cdn.test/p.jpg"},
        {"//cdn.test/p.jpg", "https://cdn.test/p.jpg"},
        {"/pics/p.jpg", "https://qrz.test/pics/p.jpg"},
        {"  HTTPS://cdn.test/p.jpg ", "https://cdn.test/p.jpg"},
        {"file:///etc/passwd", ""},
        {"data:image/png;base64,iVBORw0KGgo=", ""},
        {"ftp://cdn.test/p.jpg", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StationUrls::pictureAddress(page, QString::fromLatin1(c.src)).toString(), QString::fromLatin1(c.fetched))
            << c.src;
}

// The id is compared with its case, so MYPIC is no match, and the first matching element wins.
// Entities in the source are decoded, which turns a&amp;b.jpg into a&b.jpg.
TEST(QrzPage, PictureAddressIsTheSrcOfTheElementWithIdMypic)
{
    struct Case {
        const char* html;
        const char* src;
    };
    const Case cases[] = {
        {R"(<html><body><img id="mypic" src="https://a/p.jpg"></body></html>)", "https://a/p.jpg"},
        {R"(<div><img id="other" src="x.jpg"><table><tr><td><img class=a id=mypic src='y.jpg'></td></tr></table></div>)",
         "y.jpg"},
        {R"(<img id="mypic" src="first.jpg"><img id="mypic" src="second.jpg">)", "first.jpg"},
        {R"(<img id="mypic">)", ""},
        {R"(<img id="MYPIC" src="x.jpg">)", ""},
        {R"(<p>No picture</p>)", ""},
        {R"(<img id="mypic" src="a&amp;b.jpg">)", "a&b.jpg"},
        {"<div><p><div><img id=\"mypic\" src=\"deep.jpg\"><span>", "deep.jpg"}, // elements never closed
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QrzPage::mypicSource(c.html), QString::fromLatin1(c.src)) << c.html;
}

TEST(QrzPage, HostileNestingIsRefusedNotFollowedIntoACrash)
{
    // Unclosed tags nest without end. Half a million of them made the HTML library overflow the
    // stack while freeing its tree; a tenth of that with <div> took gigabytes for parse errors.
    const auto nested = [](const char* tag, int depth) {
        // The picture stands behind all the unclosed tags, so finding it means that the page was
        // read through its full depth.
        return QByteArray(tag).repeated(depth) + R"(<img id="mypic" src="deep.jpg">)";
    };
    struct Case {
        // The pages are built at run time, so the case has to own its bytes; a plain pointer would
        // outlive the temporary.
        QByteArray html;
        const char* src;
    };
    // The limit counts start tags, with the <img> among them: kMaxStartTags - 1 spans and the
    // <img> make exactly kMaxStartTags. Above it the result is empty, as for a page without a
    // picture.
    const Case cases[] = {
        {nested("<span>", 500000), ""},
        {nested("<div>", 100000), ""},
        {nested("<span>", int(HtmlTree::kMaxStartTags) - 1), "deep.jpg"}, // the <img> is the last one allowed
        {nested("<div>", 2000), "deep.jpg"},
    };
    // Prints just the first 16 bytes and the size, since 500000 times "<span>" is 3 million bytes.
    for (const Case& c : cases)
        EXPECT_EQ(QrzPage::mypicSource(c.html), QString::fromLatin1(c.src)) << c.html.left(16).constData() << c.html.size();
}

TEST(DmrIdReply, IdsInReplyOrderWhenCountIsAboveZero)
{
    // An id may be a JSON number or a string, and both come out as text.
    EXPECT_EQ(DmrIdReply::ids(R"({"count": 2, "results": [{"id": 2140001, "callsign": "EA1ABC"}, {"id": "2140002"}]})"),
              (QStringList{QStringLiteral("2140001"), QStringLiteral("2140002")}));
    // The count decides: when it is 0, or absent as in the next case, the entry in results is
    // ignored.
    EXPECT_TRUE(DmrIdReply::ids(R"({"count": 0, "results": [{"id": 1}]})").isEmpty());
    EXPECT_TRUE(DmrIdReply::ids(R"({"results": [{"id": 1}]})").isEmpty());
    EXPECT_TRUE(DmrIdReply::ids("<html>busy</html>").isEmpty());
}
