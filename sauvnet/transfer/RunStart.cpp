#include "transfer/RunStart.h"

#include "core/Paths.h"
#include "core/RunState.h"
#include "core/ServerSettings.h"
#include "store/zip/ZipArchive.h"

namespace sauvnet {

RunStart StartRun(RunState& state)
{
    const ProgramFiles files = state.files();
    ZipRecoverExtraction(files.restoreJournal());
    DeleteIfExists(files.workArchive());
    return ReadServerSettings(state) ? RunStart::Ready : RunStart::NoServerSettings;
}

} // namespace sauvnet
