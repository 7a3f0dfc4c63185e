/*
 * Reads two cipher choices from the CryptageZip key of an INI file, trimmed and compared without
 * regard to case. In [General] only "Traditionnel" picks the traditional cipher, and any other
 * value, including none, gives AES-256. In [TamponDat] only "AES" picks AES-256, and anything else
 * gives the traditional cipher.
 */
#include "store/zip/ZipArchive.h"

#include "core/IniFile.h"

namespace sauvnet {

namespace {

bool settingIs(const QString& iniPath, const QString& section, const char* value)
{
    return ReadIni(iniPath, section, QStringLiteral("CryptageZip"))
               .trimmed()
               .compare(QLatin1String(value), Qt::CaseInsensitive)
           == 0;
}

} // namespace

ZipEncryption ZipEncryptionSetting(const QString& iniPath)
{
    return settingIs(iniPath, QStringLiteral("General"), "Traditionnel") ? ZipEncryption::Traditional
                                                                         : ZipEncryption::Aes256;
}

ZipEncryption TamponEncryptionSetting(const QString& iniPath)
{
    return settingIs(iniPath, QStringLiteral("TamponDat"), "AES") ? ZipEncryption::Aes256 : ZipEncryption::Traditional;
}

} // namespace sauvnet
