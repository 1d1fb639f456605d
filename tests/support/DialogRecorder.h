#pragma once

#include "framework/ui/Dialogs.h"

#include <QList>
#include <QString>
#include <functional>

class QDialog;

// Answers message boxes and modal windows in tests and remembers what was shown.
class DialogRecorder : public fw::Dialogs::Handler {
public:
    DialogRecorder();
    ~DialogRecorder() override;

    fw::Dialogs::Result message(QWidget* parent, const fw::Dialogs::Message& message) override;
    int exec(QDialog* dialog) override;

    QList<fw::Dialogs::Message> messages;
    QList<fw::Dialogs::Result> answers; // taken in order; the default button when empty
    // Drives a modal window instead of a user; returns its result.
    std::function<int(QDialog*)> onExec;
    QStringList shownWindows; // object names of the modal windows opened
};
