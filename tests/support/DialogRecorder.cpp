/*
 * While it lives, it is the dialog handler: it records every message box and every modal dialog,
 * answers boxes from the queued answers, and answers dialogs through onExec.
 */
#include "DialogRecorder.h"

#include <QDialog>

DialogRecorder::DialogRecorder() {
    fw::Dialogs::setHandler(this);
}

DialogRecorder::~DialogRecorder() {
    fw::Dialogs::setHandler(nullptr);
}

fw::Dialogs::Result DialogRecorder::message(QWidget*, const fw::Dialogs::Message& message) {
    messages << message;
    // Answers are used in order, one per box; once the queue is empty, each box gets its default
    // button.
    return answers.isEmpty() ? message.defaultButton : answers.takeFirst();
}

int DialogRecorder::exec(QDialog* dialog) {
    shownWindows << dialog->objectName();
    // Without onExec, every dialog is rejected.
    return onExec ? onExec(dialog) : QDialog::Rejected;
}
