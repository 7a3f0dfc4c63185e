// Sauvnet.ini as an office may have edited it: every setting the programs read from it,
// then a key written and read back.
#include "fuzz/FuzzInput.h"

#include "core/AgaCodes.h"
#include "core/IniFile.h"
#include "core/TlsSettings.h"
#include "store/zip/ZipArchive.h"
#include "transfer/ReceptionSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sauvnet;
    const QString ini = WriteFuzzInput(QStringLiteral("Sauvnet.ini"), data, size);
    LoadTlsSettings(ini);
    LoadReceptionSettings(ini);
    ZipEncryptionSetting(ini);
    TamponEncryptionSetting(ini);
    GetAgaMode(ini);
    for (const QString& section : {QStringLiteral("General"), kTamponSection})
        if (const auto aga = StoredAgaDest(ini, section))
            FuzzCheck(AgaCodeOf(*aga).has_value());
    ReadIni(ini, kTamponSection, QString()); // the section's key names
    WriteIni(ini, QStringLiteral("Essai"), QStringLiteral("Cle"), QStringLiteral("valeur"));
    FuzzCheck(ReadIni(ini, QStringLiteral("essai"), QStringLiteral("CLE")) == QStringLiteral("valeur"));
    return 0;
}
