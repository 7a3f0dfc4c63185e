// Sends a dossier folder as its backup, or restores it, through the same workflows as the
// backup form's buttons, with a silent window and every question answered OK. Prints the
// seconds taken and the peak resident memory in KB. "test" packs the dossier into the
// program folder's Temp.zip and times the read-back test alone, which a send runs beside
// its upload.
//   backup-bench send|restore|test SERVER USER PASSWORD PROGRAM_DIR DOSSIER_DIR
#include "core/Ports.h"
#include "core/RunState.h"
#include "core/SystemClock.h"
#include "store/Connectivity.h"
#include "store/zip/ZipArchive.h"
#include "transfer/ReceiveDossier.h"
#include "transfer/SendDossier.h"
#include "transfer/WorkflowPorts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>

namespace sauvnet {

namespace {

class SilentView : public ViewPort {
public:
    void setStatus(const QString& text) override { m_status = text; }
    void setProgressLabel(int, const QString&) override {}
    void setCaption(const QString&) override {}
    void setGauge(int) override {}
    void setBusy(bool) override {}
    void setTopmost(bool) override {}
    void yield() override {}
    QString status() const { return m_status; }

private:
    QString m_status;
};

class AgreeingPrompter : public Prompter {
public:
    void inform(const QString& text, const QString&, Icon) override { last = text; }
    bool confirm(const QString&, const QString&, bool) override { return true; }
    QString last;
};

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

} // namespace sauvnet

using namespace sauvnet;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList actions{QStringLiteral("send"), QStringLiteral("restore"), QStringLiteral("test")};
    if (args.size() != 7 || !actions.contains(args[1])) {
        std::fprintf(stderr, "usage: backup-bench send|restore|test SERVER USER PASSWORD PROGRAM_DIR DOSSIER_DIR\n");
        return 2;
    }
    RunState state;
    state.AppTitle = QStringLiteral("Sauvegarde Bilvaron sur Internet - Version 2.08");
    state.FtpServer = args[2];
    state.FtpUser = args[3];
    state.FtpPassword = args[4];
    state.ProgramDir = QDir(args[5]).absolutePath();
    state.DossierPath = QDir(args[6]).absolutePath() + QLatin1Char('/');
    state.DossierNum = QStringLiteral("P00001");
    state.DossierTitle = QStringLiteral("BENCH");
    state.AgaDest = QStringLiteral("AGA10");
    state.ZipKey = QStringLiteral("KEY");

    SilentView view;
    AgreeingPrompter prompter;
    PermanentConnectivity net;
    const SystemClock clock;
    const WorkflowPorts ports{state, view, prompter, net, clock};
    QElapsedTimer timer;
    bool ok = false;
    if (args[1] == QLatin1String("test")) {
        const ZipAddResult packed = ZipAdd(state.files().workArchive(), state.DossierPath + QStringLiteral("*.*"),
                                           state.zipPassword(), ZipEncryptionSetting(state.files().settings()));
        timer.start();
        ok = packed.status == ZipStatus::Ok
             && ZipVerify(state.files().workArchive(), state.zipPassword(), packed.members) == ZipStatus::Ok;
        QFile::remove(state.files().workArchive());
    } else if (args[1] == QLatin1String("send")) {
        timer.start();
        ok = SendDossier(ports);
    } else {
        timer.start();
        ok = ReceiveDossier(ports, RestoreChoice{TransferType::Complete, QStringLiteral("2024")});
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!ok) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(view.status()), qPrintable(prompter.last));
        return 1;
    }
    std::printf("%.3f %ld\n", seconds, peakKb());
    return 0;
}
