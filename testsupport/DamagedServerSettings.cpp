/*
 * Builds the damaged settings files from the encoded form of a sound record, each paired with the
 * reason a program must give for refusing it. The cases are cuts, one extra byte, seeded noise,
 * all zeros, and a record whose archive key holds a control character.
 */
#include "testsupport/DamagedServerSettings.h"

#include <QRandomGenerator>

namespace sauvnet {

namespace {

QString shortReason(qsizetype size)
{
    // For example, shortReason(131) gives "il ne fait que 131 octets au lieu de 256".
    return QStringLiteral("il ne fait que %1 octets au lieu de 256").arg(size);
}

QByteArray randomBytes()
{
    QRandomGenerator generator(26); // the same bytes on every run
    QByteArray bytes(kServerSettingsSize, '\0');
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

} // namespace

QList<DamagedServerSettings> DamagedServerSettingsFiles(const ServerSettings& settings)
{
    // If encoding fails, sound is empty: both cuts then give empty files, and "one byte more"
    // gives the single byte 'x'.
    const QByteArray sound = EncodeServerSettings(settings).value_or(QByteArray());
    ServerSettings escaped = settings;
    // Prefixing keeps the rest of the key, so the record still encodes and only its archive key
    // field fails to decipher.
    escaped.zipKey = QStringLiteral("K\x1B") + settings.zipKey;
    return {
        {"empty", {}, QStringLiteral("il est vide")},
        {"cut inside the archive key", sound.left(131), shortReason(131)},
        {"last byte missing", sound.left(255), shortReason(255)},
        {"one byte more", sound + 'x', QStringLiteral("il fait plus de 256 octets")},
        // The first field already deciphers to control characters.
        {"random bytes", randomBytes(), QStringLiteral("le champ « serveur » ne se déchiffre pas")},
        {"zeros", QByteArray(kServerSettingsSize, '\0'), QStringLiteral("le champ « serveur » ne se déchiffre pas")},
        {"control character in the archive key", EncodeServerSettings(escaped).value_or(QByteArray()),
         QStringLiteral("le champ « clé des archives » ne se déchiffre pas")},
    };
}

} // namespace sauvnet
