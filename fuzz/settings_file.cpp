// Sauvnet.cfg as found in the program folder, read as every program reads it at start.
#include "fuzz/FuzzInput.h"

#include "core/RunState.h"
#include "core/ServerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sauvnet;
    const ServerSettings decoded = DecodeServerSettings(FuzzBytes(data, size));
    FieldWithLineBreak(decoded);
    WriteFuzzInput(QStringLiteral("Sauvnet.cfg"), data, size);
    RunState state;
    state.ProgramDir = FuzzFolder();
    // Values that reach the FTP commands never hold a line break.
    if (ReadServerSettings(state).isEmpty())
        FuzzCheck(!HasLineBreak(state.FtpServer) && !HasLineBreak(state.FtpUser) && !HasLineBreak(state.FtpPassword)
                  && !HasLineBreak(state.ZipKey));
    return 0;
}
