#pragma once

class QApplication;

// Start-up: picks the mode from the job file and shows that mode's main form.
int SauvnetMain(QApplication& app);
