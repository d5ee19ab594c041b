// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/IniDocument.h"
#include "config/Services.h"

#include <QSet>
#include <gtest/gtest.h>

#include <QFile>
#include <QSslSocket>
#include <QTemporaryDir>

using namespace quokka;

namespace {

// Checks how the [SERVICES] section becomes base addresses, a port and a TLS configuration. Each
// test parses a small document and hands it to Services::fromDocument() with the directory against
// which a relative ca_file is resolved. The certificate below serves as an additional root: it
// must be accepted beside the system's roots when its file can be read, and be absent when the
// file is missing or holds no certificate. Verification of the peer has to stay on in all of these
// cases.
const char kTestCa[] = "-----BEGIN CERTIFICATE-----\n"
                       "MIIBiDCCAS+gAwIBAgIUPl1T2d4FpHgvw3yActbuGZsNfdowCgYIKoZIzj0EAwIw\n"
                       "GTEXMBUGA1UEAwwOUXVva2thIFRlc3QgQ0EwIBcNMjYxMjE1MTIxNjI4WhgPMjEy\n"
                       "NjExMjExMjE2MjhaMBkxFzAVBgNVBAMMDlF1b2trYSBUZXN0IENBMFkwEwYHKoZI\n"
                       "zj0CAQYIKoZIzj0DAQcDQgAEtuKxQCRjoswPYkeRlFaVKhOPR3nkDZHX+6LzDXdg\n"
                       "nwNo0zwLR39oRqQkv40VW5STpBD9IToOVKV80CPuhVmGOaNTMFEwHQYDVR0OBBYE\n"
                       "FAxT08SOOzjLGhce3HOc1GFgN3SQMB8GA1UdIwQYMBaAFAxT08SOOzjLGhce3HOc\n"
                       "1GFgN3SQMA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZIzj0EAwIDRwAwRAIgK6BoUFN+\n"
                       "M2M6HOI1CZSktgBrGV6zH6RRiLueUSupewsCIEvTJ6zFGJFpMJH49pPRYabUKSU1\n"
                       "rLaOKyj2Rp+7aX/9\n"
                       "-----END CERTIFICATE-----\n";

TEST(Services, MissingKeysMeanThePublicServices)
{
    // qrz is present but empty, and the other keys are absent; both must lead to the defaults. The
    // home directory can be empty because no ca_file has to be resolved.
    const Services s = Services::fromDocument(IniDocument::parse(QStringLiteral("[SERVICES]\nqrz =\n")), QString());
    EXPECT_EQ(s.directory(), "https://directory.quokka.network");
    EXPECT_EQ(s.masterHttpsPort(), 443);
    EXPECT_EQ(s.qrz(), "https://www.qrz.com");
    EXPECT_EQ(s.qrzLogbook(), "https://logbook.qrz.com");
    EXPECT_EQ(s.radioid(), "https://radioid.net");
    EXPECT_EQ(s.radioidFiles(), "https://radioid.net");
    EXPECT_EQ(s.eqsl(), "https://www.eqsl.cc");
    EXPECT_EQ(s.corvane(), "https://corvane.quokka.network");
    EXPECT_EQ(s.updateSite(), "https://www.quokka.network");
    EXPECT_EQ(s.aprsMap(), "https://aprs.fi");
    EXPECT_EQ(s.brandmeister(), "https://brandmeister.network");
    EXPECT_TRUE(s.caFile().isEmpty());
    EXPECT_FALSE(s.caFileError());
    // A QSslConfiguration left as Qt makes it has AutoVerifyPeer, so this holds only if the mode
    // was set explicitly.
    EXPECT_EQ(s.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
}

TEST(Services, SectionPointsEveryServiceElsewhere)
{
    // Apart from the directory, each address has a path of its own, so a key wired to the wrong
    // getter shows up as a wrong path.
    const Services s = Services::fromDocument(IniDocument::parse(QStringLiteral(
                                                  "[SERVICES]\n"
                                                  "directory = https://127.0.0.5:8443/\n"
                                                  "master_https_port = 8443\n"
                                                  "qrz = https://127.0.0.5/qrz\n"
                                                  "qrz_logbook = https://127.0.0.5/logbook\n"
                                                  "radioid = https://127.0.0.5/radioid\n"
                                                  "radioid_files = https://127.0.0.5/files\n"
                                                  "eqsl = https://127.0.0.5/eqsl\n"
                                                  "corvane = https://127.0.0.5/corvane\n"
                                                  "update_site = https://127.0.0.5/update\n"
                                                  "aprs_map = https://127.0.0.5/map\n"
                                                  "brandmeister = https://127.0.0.5/bm\n")),
                                              QString());
    // The slash at the end of the configured address is dropped, while the port stays.
    EXPECT_EQ(s.directory(), "https://127.0.0.5:8443");
    EXPECT_EQ(s.masterHttpsPort(), 8443);
    EXPECT_EQ(s.qrz(), "https://127.0.0.5/qrz");
    EXPECT_EQ(s.qrzLogbook(), "https://127.0.0.5/logbook");
    EXPECT_EQ(s.radioid(), "https://127.0.0.5/radioid");
    EXPECT_EQ(s.radioidFiles(), "https://127.0.0.5/files");
    EXPECT_EQ(s.eqsl(), "https://127.0.0.5/eqsl");
    EXPECT_EQ(s.corvane(), "https://127.0.0.5/corvane");
    EXPECT_EQ(s.updateSite(), "https://127.0.0.5/update");
    EXPECT_EQ(s.aprsMap(), "https://127.0.0.5/map");
    EXPECT_EQ(s.brandmeister(), "https://127.0.0.5/bm");

    // A port that is not a number is no error: it falls back to 443, as a missing one does.
    EXPECT_EQ(Services::fromDocument(IniDocument::parse(QStringLiteral("[SERVICES]\nmaster_https_port = x\n")), {})
                  .masterHttpsPort(),
              443);
}

TEST(Services, CaFileIsTrustedBesideTheSystemCasAndProblemsAreReported)
{
    QTemporaryDir home;
    {
        // Both files are closed and flushed when this block ends, which has to happen before
        // fromDocument() reads them.
        QFile ca(home.filePath(QStringLiteral("ca.pem")));
        ASSERT_TRUE(ca.open(QIODevice::WriteOnly));
        ca.write(kTestCa);
        QFile junk(home.filePath(QStringLiteral("junk.pem")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a certificate\n");
    }
    const QList<QSslCertificate> systemRoots = QSslConfiguration::systemCaCertificates();
    // fromData() returns a list, and value(0) gives a null certificate if the list is empty. The
    // check that follows stops the test there, since a null certificate would make the comparisons
    // below meaningless.
    const QSslCertificate testCa = QSslCertificate::fromData(kTestCa, QSsl::Pem).value(0);
    ASSERT_FALSE(testCa.isNull());

    // A relative ca_file is found in the client's home.
    const Services trusted =
        Services::fromDocument(IniDocument::parse(QStringLiteral("[SERVICES]\nca_file = ca.pem\n")), home.path());
    // caFile() returns the resolved path and not the bare name that was configured.
    EXPECT_EQ(trusted.caFile(), home.filePath(QStringLiteral("ca.pem")));
    EXPECT_FALSE(trusted.caFileError());
    const QSslConfiguration tls = trusted.sslConfiguration();
    EXPECT_TRUE(tls.caCertificates().contains(testCa));
    // Every root of the system is still trusted beside it.
    const QList<QSslCertificate> trustedRoots = tls.caCertificates();
    // A set makes each lookup a hash lookup. Searching the list for every system root would
    // compare each root with all the others.
    const QSet<QSslCertificate> trustedSet(trustedRoots.cbegin(), trustedRoots.cend());
    for (const QSslCertificate& root : systemRoots)
        EXPECT_TRUE(trustedSet.contains(root)) << root.subjectDisplayName().toStdString();
    EXPECT_EQ(tls.peerVerifyMode(), QSslSocket::VerifyPeer);

    // One name has no file behind it and the other has a file without a certificate. Both must
    // give an error that names the file.
    for (const char* name : {"missing.pem", "junk.pem"}) {
        const Services broken = Services::fromDocument(
            IniDocument::parse(QStringLiteral("[SERVICES]\nca_file = %1\n").arg(QLatin1String(name))), home.path());
        ASSERT_TRUE(broken.caFileError()) << name;
        EXPECT_TRUE(broken.caFileError()->contains(QLatin1String(name)));
        // The rest of the object stays usable after the error: the TLS configuration can still be
        // had, without the additional root and with verification still on.
        EXPECT_FALSE(broken.sslConfiguration().caCertificates().contains(testCa));
        EXPECT_EQ(broken.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
    }
}

} // namespace
