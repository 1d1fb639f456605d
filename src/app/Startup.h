#pragma once

class QApplication;

// Prepares the application, creates the data modules and the long-lived
// windows in their fixed order and runs the event loop.
int executaVarnel(QApplication& app);
