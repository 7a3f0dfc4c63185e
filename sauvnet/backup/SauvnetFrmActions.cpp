#include "SauvnetFrm.h"

// The server actions of the backup form; filled in with the backup workflows.
void SauvnetFrm::runAction(int) {}
