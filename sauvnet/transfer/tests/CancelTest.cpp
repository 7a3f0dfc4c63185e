// A cancel at any step (compression, connection, download) stops the operation, says
// "Transfert annulé." without a failure box, and leaves the server and the dossier as
// they were.
#include "testsupport/transfer/BackupTestSteps.h"
#include "transfer/ReceiveDossier.h"
#include "transfer/SendDossier.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

const QString kCancelled = QStringLiteral("Transfert annulé.");

// The user's cancel, given once the workflow reaches the step the test chose.
class CancellingView : public RecordingView {
public:
    CancellingView(CancelFlag& flag, QString step) : m_flag(flag), m_step(std::move(step)) {}
    void setGauge(int percent) override
    {
        // The gauge raises the cancel only between 30 and 99 percent, so a step is stopped midway
        // rather than at its start or once complete.
        RecordingView::setGauge(percent);
        if (percent >= 30 && percent < 100)
            cancelAt(lastStatus());
    }
    void yield() override
    {
        // yield covers steps without a gauge, such as the connection: the cancel is raised as soon
        // as the chosen status is showing.
        RecordingView::yield();
        cancelAt(lastStatus());
    }

private:
    void cancelAt(const QString& status)
    {
        // Only the last status is compared, so the flag is raised only while the chosen step is
        // the current one.
        if (status == m_step)
            m_flag.raise();
    }
    CancelFlag& m_flag;
    QString m_step;
};

QByteArray noise(qsizetype size)
{
    // Random bytes barely compress, so 400 KB of them keeps the archive large enough to pass
    // through several gauge values.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

WorkflowPorts portsWith(BackupStation& st, RecordingView& view)
{
    // Options{0} paints after every chunk, so each gauge step reaches CancellingView; 20-second
    // timeouts are long enough that only the cancel can end the hanging connection.
    return WorkflowPorts{
        st.state, view, st.prompter, st.net, st.clock, FtpTimeouts{20, 20}, TransferProgress::Options{0}};
}

QByteArray remoteBytes(const BackupStation& st)
{
    QFile file(st.remoteArchive());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Cancel, EachStepOfASendStopsAndKeepsThePreviousBackup)
{
    QTcpServer silent; // accepts the connection and never answers: a connection that hangs
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    struct Case {
        const char* what;
        QString step;
        bool hanging;
    };
    const Case cases[] = {
        {"during the compression", QStringLiteral("Compression du dossier P00123 en cours ..."), false},
        {"while connecting", QStringLiteral("Connection au site ..."), true},
        {"during the upload", QStringLiteral("Envoi du fichier en cours ..."), false},
    };
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackupStation st(fx);
        auto files = BackupStation::sampleDossier();
        files.insert(QStringLiteral("Comp2025.dat"), noise(400 * 1024));
        st.writeDossier(files);
        QFile previous(st.remoteArchive());
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous backup");
        previous.close();
        // Only the connecting case points the station at the silent server, so the cancel must
        // break a connection that would otherwise wait.
        if (c.hanging)
            st.state.FtpServer = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
        CancellingView view(st.state.Cancel, c.step);

        EXPECT_FALSE(SendDossier(portsWith(st, view)));
        EXPECT_TRUE(view.statuses.contains(c.step));
        EXPECT_EQ(view.lastStatus(), kCancelled);
        // No box at all: a cancel is reported only on the status line.
        EXPECT_TRUE(st.prompter.boxes().isEmpty()) << st.prompter.texts().join(" / ").toStdString();
        EXPECT_EQ(st.remoteNames(), QStringList{"P00123-DUPONT.zip"});
        EXPECT_EQ(remoteBytes(st), QByteArray("previous backup"));
        EXPECT_FALSE(st.tempZipExists());
    }
}

TEST(Cancel, DownloadStoppedLeavesTheDossierAsItWas)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    auto files = BackupStation::sampleDossier();
    files.insert(QStringLiteral("Comp2025.dat"), noise(400 * 1024));
    st.writeDossier(files);
    ASSERT_TRUE(SendAsBackup(st));
    // The dossier is changed after the backup, so a restore that went through would show in the
    // comparison.
    st.writeDossier({{"Param.dat", "changed since the backup"}});
    const auto before = st.dossierFiles();
    st.resetDoubles();
    st.prompter.answer(true).answer(true);
    CancellingView view(st.state.Cancel, QStringLiteral("Réception du fichier en cours ..."));

    EXPECT_FALSE(ReceiveDossier(portsWith(st, view), {TransferType::Complete, QStringLiteral("2024")}));
    EXPECT_EQ(view.lastStatus(), kCancelled);
    EXPECT_EQ(st.prompter.boxes().size(), 2); // the two questions, no failure box
    EXPECT_EQ(st.dossierFiles(), before);
    EXPECT_FALSE(st.tempZipExists());
}

} // namespace sauvnet
