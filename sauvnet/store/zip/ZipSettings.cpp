#include "store/zip/ZipArchive.h"

#include "core/IniFile.h"

namespace sauvnet {

ZipEncryption ZipEncryptionSetting(const QString& iniPath)
{
    const QString value = ReadIni(iniPath, QStringLiteral("General"), QStringLiteral("CryptageZip"));
    return value.trimmed().compare(QLatin1String("AES"), Qt::CaseInsensitive) == 0 ? ZipEncryption::Aes256
                                                                                   : ZipEncryption::Traditional;
}

} // namespace sauvnet
