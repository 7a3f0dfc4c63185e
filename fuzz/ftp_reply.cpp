// What the server says on the control connection: its FEAT reply, the refusal lines shown
// to the user, and the login directory that every remote path starts from.
#include "fuzz/FuzzInput.h"

#include "core/Codec.h"
#include "store/FtpFailure.h"
#include "store/ListingParser.h"
#include "store/RemoteLayout.h"
#include "store/RemoteUrl.h"

#include <curl/curl.h>

namespace {

using namespace sauvnet;

void explainRefusals(const QByteArray& reply)
{
    for (const QByteArray& line : reply.split('\n')) {
        FtpFailureReport report;
        report.kind = ClassifyFtpFailure(CURLE_QUOTE_ERROR, line.left(3).toLong());
        report.serverReply = FromAnsi(line.trimmed());
        FtpFailureText(report);
    }
}

bool carriesLineBreak(const QByteArray& line)
{
    return line.contains('\r') || line.contains('\n') || line.contains('\0');
}

// Whatever the server calls its login directory, the addresses and commands built from it
// carry no line break that would start another command.
void placeArchives(const QString& cwd)
{
    const QByteArray base = FtpBaseUrl(QStringLiteral("ftp.example.org"));
    const QString aga = QStringLiteral("AGA10");
    const QString archive = BackupArchivePath(cwd, aga, QStringLiteral("P00123"), QStringLiteral("DUPONT SA"));
    FuzzCheck(!carriesLineBreak(FileUrl(base, archive)) && !carriesLineBreak(CommandPath(archive))
              && !carriesLineBreak(FolderUrl(base, AgaFolderPath(cwd, aga))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply = FuzzBytes(data, size);
    FeatOffersMlsd(reply);
    explainRefusals(reply);
    placeArchives(FromAnsi(reply));
    return 0;
}
