#pragma once
class QApplication;

namespace sauvnet {

// Runs Expedix in the folder of its executable: one instance per user and folder; a later
// start raises the open window and ends without a window of its own.
int ExpedixMain(QApplication& app);

} // namespace sauvnet
