#pragma once

#include "core/RunState.h"
#include "store/Connectivity.h"
#include "testsupport/FtpFixture.h"
#include "testsupport/ManualClock.h"
#include "testsupport/RecordingView.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/TempDir.h"
#include "transfer/WorkflowPorts.h"

#include <QMap>

namespace sauvnet {

// A workstation for the backup workflows: a program folder with a dossier P00123 "DUPONT"
// in it, the run's state pointed at an FTP fixture account, and the test doubles.
struct BackupStation {
    explicit BackupStation(const FtpFixture& fx);

    // The dossier's files: marker, title, two years, the annexes and one other file.
    static QMap<QString, QByteArray> sampleDossier();
    void writeDossier(const QMap<QString, QByteArray>& files) const;
    // Every file of the dossier folder with its bytes; empty when the folder is missing.
    QMap<QString, QByteArray> dossierFiles() const;
    QString dossierFolder() const;
    // The names in the fixture's AGA folder of this dossier.
    QStringList remoteNames() const;
    QString remoteArchive() const; // local path of the backup on the fixture
    bool tempZipExists() const;
    // A fresh recording view and prompter, for a second action.
    void resetDoubles();

    WorkflowPorts ports();

    FtpFixture fx;
    TempDir program;
    RunState state;
    RecordingView view;
    ScriptedPrompter prompter;
    ManualClock clock;
    PermanentConnectivity net;
};

} // namespace sauvnet
