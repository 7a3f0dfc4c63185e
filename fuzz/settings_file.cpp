// Sauvnet.cfg as found in the program folder, read as every program reads it at start.
#include "fuzz/FuzzInput.h"

#include "core/RunState.h"
#include "core/ServerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sauvnet;
    // Only a whole record of text decodes, and what decodes holds no line break.
    if (const std::optional<ServerSettings> d = DecodeServerSettings(FuzzBytes(data, size)))
        FuzzCheck(!HasLineBreak(d->server) && !HasLineBreak(d->user) && !HasLineBreak(d->password)
                  && !HasLineBreak(d->zipKey));
    WriteFuzzInput(QStringLiteral("Sauvnet.cfg"), data, size);
    RunState state;
    state.ProgramDir = FuzzFolder();
    // Values that reach the FTP commands never hold a line break.
    if (ReadServerSettings(state).isEmpty())
        FuzzCheck(!HasLineBreak(state.FtpServer) && !HasLineBreak(state.FtpUser) && !HasLineBreak(state.FtpPassword)
                  && !HasLineBreak(state.ZipKey));
    return 0;
}
