#pragma once

class QApplication;

// The application's title, locale and translations, as the program runs with them.
void preparaAplicacao(QApplication& app);

// Prepares the application, creates the data modules and the long-lived
// windows in their fixed order and runs the event loop.
int executaVarnel(QApplication& app);
