#include "Sauvnet1Frm.h"

// The send itself; filled in with the Tampon send workflow.
void Sauvnet1Frm::SendTampon() {}
