/*
 * Reports the public key each TLS handshake of a libcurl handle is shown. libcurl's SSL-context
 * hook installs a certificate-verify callback on OpenSSL's context, and that callback writes the
 * key's pin into the caller's QByteArray. The handle keeps only the pointer, so that QByteArray
 * must stay valid through every handshake.
 */
#include "store/TlsKeyCapture.h"

#include <QCryptographicHash>
#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace sauvnet {

namespace {

QByteArray publicKeyPin(X509* cert)
{
    unsigned char* der = nullptr;
    // Encodes only the key, so a certificate reissued for the same key gives the same pin.
    const int size = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert), &der);
    if (size <= 0)
        return {};
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(der), size), QCryptographicHash::Sha256);
    OPENSSL_free(der);
    return QByteArrayLiteral("sha256//") + digest.toBase64();
}

// Runs in place of OpenSSL's own chain check, which it still calls for the verdict.
int verifyAndCapture(X509_STORE_CTX* context, void* presented)
{
    if (X509* cert = X509_STORE_CTX_get0_cert(context))
        *static_cast<QByteArray*>(presented) = publicKeyPin(cert);
    return X509_verify_cert(context);
}

CURLcode onSslContext(CURL*, void* sslContext, void* presented)
{
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(sslContext), verifyAndCapture, presented);
    return CURLE_OK;
}

} // namespace

bool CaptureServerKeys(void* curl, QByteArray* presented)
{
    CURL* c = static_cast<CURL*>(curl);
    return curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, onSslContext) == CURLE_OK
           && curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, presented) == CURLE_OK;
}

} // namespace sauvnet
