// Two workstations backing up one dossier at the same moment: each uploads under its own
// hidden name, so the backup is always one of the two archives, complete.
#include "testsupport/transfer/BackupTestSteps.h"
#include "transfer/SendDossier.h"

#include <QRandomGenerator>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace sauvnet {

namespace {

// Holds each upload half-way until the other is half-way too (or a deadline passes), so
// that the two transfers are certain to overlap.
class Rendezvous {
public:
    void arrive()
    {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_arrived >= 2; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrived = 0;
};

class MeetingView : public RecordingView {
public:
    explicit MeetingView(Rendezvous& rendezvous) : m_rendezvous(rendezvous) {}
    void setGauge(int percent) override
    {
        RecordingView::setGauge(percent);
        if (!m_met && lastStatus() == QStringLiteral("Envoi du fichier en cours ...") && percent >= 50) {
            m_met = true;
            m_rendezvous.arrive();
        }
    }

private:
    Rendezvous& m_rendezvous;
    bool m_met = false;
};

QMap<QString, QByteArray> dossierOf(const char* who)
{
    auto files = BackupStation::sampleDossier();
    QByteArray noise(24000, Qt::Uninitialized);
    for (char& c : noise)
        c = char(QRandomGenerator::global()->bounded(256));
    files.insert(QStringLiteral("Comp2024.dat"), noise);
    files.insert(QStringLiteral("Param.dat"), who);
    return files;
}

bool send(BackupStation& st, MeetingView& view)
{
    st.prompter.expectInfo();
    return SendDossier(
        WorkflowPorts{st.state, view, st.prompter, st.net, st.clock, FtpTimeouts{5, 15}, TransferProgress::Options{0}});
}

} // namespace

TEST(ConcurrentSend, TwoSendsOfOneDossierLeaveOneCompleteBackup)
{
    for (const char* kind : {"rw", "norename"}) {
        SCOPED_TRACE(kind);
        const FtpFixture fx = FtpFixture::forTest(QString::fromLatin1(kind));
        BackupStation first(fx), second(fx);
        const auto firstFiles = dossierOf("first"), secondFiles = dossierOf("second");
        first.writeDossier(firstFiles);
        second.writeDossier(secondFiles);
        Rendezvous rendezvous;
        MeetingView firstView(rendezvous), secondView(rendezvous);
        bool firstSent = false, secondSent = false;
        std::thread other([&] { secondSent = send(second, secondView); });
        firstSent = send(first, firstView);
        other.join();

        EXPECT_TRUE(firstSent || secondSent);
        EXPECT_EQ(first.remoteNames(), QStringList{"P00123-DUPONT.zip"}); // no hidden upload left
        const auto backup = UnpackArchive(first.remoteArchive(), QStringLiteral("KEYP00123"));
        EXPECT_TRUE(backup == firstFiles || backup == secondFiles);
    }
}

} // namespace sauvnet
