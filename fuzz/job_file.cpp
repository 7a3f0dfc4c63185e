// Sauvnet.tmp, the job file another program leaves in the program folder: the mode, then
// the dossier's folder, number and title, which name the archive on the server.
#include "fuzz/FuzzInput.h"

#include "core/AppMode.h"
#include "core/JobFile.h"
#include "core/RemoteNameRules.h"
#include "core/RunState.h"
#include "store/RemoteLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sauvnet;
    WriteFuzzInput(QStringLiteral("Sauvnet.tmp"), data, size);
    RunState state;
    state.ProgramDir = FuzzFolder();
    ModeFromJob(ReadJobMode(state.ProgramDir));
    ReadJobDetails(state);
    ReadJobLines(state.ProgramDir, 5);
    RemoteNamesRefusal(state.DossierNum, state.DossierTitle, state.AgaDest);
    // Whatever the job file says, the archive is one file of the destination's folder.
    const QString folder = QStringLiteral("/BilvaronBAK/AGA00/");
    for (const QString& path : {BackupArchivePath(QString(), state), TamponArchivePath(QString(), state)})
        FuzzCheck(path.isEmpty() || (path.startsWith(folder) && !path.mid(folder.size()).contains(u'/')));
    return 0;
}
