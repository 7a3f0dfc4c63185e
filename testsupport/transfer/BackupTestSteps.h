#pragma once

#include "testsupport/transfer/BackupStation.h"

#include <QStringList>

namespace sauvnet {

// Steps several backup tests share.

// Sends the station's dossier, expecting the success box.
bool SendAsBackup(BackupStation& station);
// The texts of the boxes that were not questions.
QStringList InfoTexts(const ScriptedPrompter& prompter);
int QuestionCount(const ScriptedPrompter& prompter);
// Unpacks a zip file with the station's password into a fresh folder; file name -> bytes.
QMap<QString, QByteArray> UnpackArchive(const QString& archive, const QString& password);
// The first member's encryption as its local header tells it: 99 for AES, else the
// compression method; -1 when the member is not encrypted.
int EncryptedMethod(const QString& archive);

} // namespace sauvnet
