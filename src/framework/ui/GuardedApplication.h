#pragma once

#include <QApplication>

namespace fw {

// The application's default handler: an error that a handler let through is
// shown in the error box with its own text, and the program goes on. Without
// it an exception leaving an event would end the program.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace fw
