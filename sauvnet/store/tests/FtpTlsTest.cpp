// Explicit TLS against the fixture's TLS listeners: a certificate trusted on first use,
// a changed one refused, the three settings, and the password never in clear when the
// server offers TLS.
#include "store/tests/StoreTestSupport.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Builds sessions for the TLS tests and collects every key a session asks to record, so tests can
// count first-use recordings.
struct TlsClient {
    QList<QByteArray> recorded; // keys the session asked to record

    std::unique_ptr<FtpSession> session(const FtpFixture& fx, const QString& server, TlsMode mode,
                                        const QByteArray& trusted = {}, bool authorityOnly = false)
    {
        FtpOptions options = TestOptions();
        // Fields in order: the TLS setting, the already trusted key, the callback that records a
        // new key, and the authorityOnly flag.
        options.tls = {mode, trusted, [this](const QByteArray& key) { recorded.append(key); }, authorityOnly};
        return std::make_unique<FtpSession>(server, fx.user, fx.password, options);
    }
};

} // namespace

TEST(FtpTls, AKeyTrustedOnFirstUseIsRequiredFromThenOn)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    TlsClient client;
    // No trusted key yet: the login succeeds and records the server's key exactly once.
    auto first = client.session(fx, fx.tlsServer, TlsMode::Auto);
    ASSERT_TRUE(first->login()) << first->lastError().toStdString();
    ASSERT_EQ(client.recorded.size(), 1);
    const QByteArray key = client.recorded[0];
    EXPECT_TRUE(key.startsWith("sha256//")) << key.toStdString();
    EXPECT_TRUE(first->secured());

    // Both directions of the data connection, and a listing, go through TLS.
    const QByteArray bytes = RandomBytes(300 * 1024);
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    ASSERT_TRUE(first->upload(QStringLiteral("/BilvaronBAK/AGA28/P00123-DUPONT.zip"), source, {}));
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    ASSERT_TRUE(first->download(QStringLiteral("/BilvaronBAK/AGA28/P00123-DUPONT.zip"), target, bytes.size(), {}));
    EXPECT_EQ(target.data(), bytes);
    EXPECT_TRUE(first->list(QStringLiteral("/BilvaronBAK/AGA28")));
    // Closes the first session before the next one logs in.
    first.reset();

    // With the recorded key trusted, the same server logs in and nothing new is recorded.
    auto again = client.session(fx, fx.tlsServer, TlsMode::Auto, key);
    EXPECT_TRUE(again->login()) << again->lastError().toStdString();
    EXPECT_EQ(client.recorded.size(), 1);

    // Another certificate where the recorded one was: refused, both keys said.
    auto changed = client.session(fx, fx.otherCertificateServer, TlsMode::Auto, key);
    EXPECT_FALSE(changed->login());
    // The other certificate fails as CertificateChanged, and no key is recorded for it.
    EXPECT_EQ(changed->lastFailure(), FtpFailure::CertificateChanged);
    const QString cause = changed->failureCause();
    EXPECT_TRUE(cause.contains(QString::fromLatin1(key))) << cause.toStdString();
    // The cause names two pins, the trusted one and the one shown now, and mentions --oublier.
    EXPECT_EQ(cause.count(QStringLiteral("sha256//")), 2) << cause.toStdString();
    EXPECT_TRUE(cause.contains(QStringLiteral("--oublier"))) << cause.toStdString();
    EXPECT_EQ(client.recorded.size(), 1);

    // The refused handshakes of the first use and of the changed certificate sent nothing.
    EXPECT_EQ(fx.logins(), (QStringList{"tls", "tls"}));
}

TEST(FtpTls, TheSettingDecidesWithServersWithAndWithoutTls)
{
    // Cases vary the setting, the kind of server and an already trusted key. logins is what the
    // fixture saw, empty when the password was never sent.
    const struct {
        const char* what;
        TlsMode mode;
        bool tlsServer;
        QByteArray trusted;
        bool loggedIn;
        QStringList logins;
    } cases[] = {
        {"auto, clear server: goes on in clear", TlsMode::Auto, false, {}, true, {"clear"}},
        {"auto, TLS server", TlsMode::Auto, true, {}, true, {"tls"}},
        {"exige, TLS server", TlsMode::Required, true, {}, true, {"tls"}},
        {"exige, clear server: refused before the password", TlsMode::Required, false, {}, false, {}},
        {"non, TLS server: never tried", TlsMode::Off, true, {}, true, {"clear"}},
        {"auto, a server that once had TLS now offers none", TlsMode::Auto, false, "sha256//AAAA", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
        TlsClient client;
        auto session = client.session(fx, c.tlsServer ? fx.tlsServer : fx.server, c.mode, c.trusted);
        EXPECT_EQ(session->login(), c.loggedIn) << session->lastError().toStdString();
        EXPECT_EQ(fx.logins(), c.logins);
        // secured holds only for a successful login that went through TLS.
        EXPECT_EQ(session->secured(), c.loggedIn && c.logins == QStringList{"tls"});
        if (!c.loggedIn) {
            // Every refused case here fails as TlsUnavailable, with TLS named in the cause.
            EXPECT_EQ(session->lastFailure(), FtpFailure::TlsUnavailable);
            EXPECT_TRUE(session->failureCause().contains(QStringLiteral("TLS")))
                << session->failureCause().toStdString();
        }
    }
}

TEST(FtpTls, AServerOnceVouchedForByAnAuthorityIsNeverTrustedOnFirstUse)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    TlsClient client;
    // Whoever answers now with a self-signed certificate, or without TLS, is refused.
    auto selfSigned = client.session(fx, fx.tlsServer, TlsMode::Auto, {}, true);
    // The self-signed certificate is refused outright rather than trusted on first use.
    EXPECT_FALSE(selfSigned->login());
    EXPECT_EQ(selfSigned->lastFailure(), FtpFailure::CertificateRefused);
    auto clear = client.session(fx, fx.server, TlsMode::Auto, {}, true);
    EXPECT_FALSE(clear->login());
    EXPECT_EQ(clear->lastFailure(), FtpFailure::TlsUnavailable);
    // Neither attempt records a key or reaches a login.
    EXPECT_TRUE(client.recorded.isEmpty());
    EXPECT_TRUE(fx.logins().isEmpty());
}

} // namespace sauvnet
