/*
 * Sends every message box and modal dialog through one place. With a handler installed, message
 * and exec pass the request on and return its answer. Otherwise message builds a QMessageBox from
 * the Message fields and maps the pressed button back to a Result, and exec runs the dialog,
 * lending it to the active window for the run. The error, notice and ask helpers only fill in a
 * Message titled with the application's name and call message.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

namespace fw {

namespace {

// Not owned; read by message and exec on every call, so a change takes effect at the next box.
Dialogs::Handler* g_handler = nullptr;

// Maps a Result to the standard button made default; the return after the switch covers a value
// outside the enumerators.
QMessageBox::StandardButton toButton(Dialogs::Result r) {
    switch (r) {
    case Dialogs::Result::Ok:
        return QMessageBox::Ok;
    case Dialogs::Result::Cancel:
        return QMessageBox::Cancel;
    case Dialogs::Result::Yes:
        return QMessageBox::Yes;
    case Dialogs::Result::No:
        return QMessageBox::No;
    case Dialogs::Result::OpenFolder:
        return QMessageBox::Open;
    }
    return QMessageBox::Ok;
}

} // namespace

void Dialogs::setHandler(Handler* handler) {
    g_handler = handler;
}

Dialogs::Result Dialogs::message(QWidget* parent, const Message& m) {
    if (g_handler)
        return g_handler->message(parent, m);
    // Without a parent the box is placed over the active window, which may itself be null.
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(m.title);
    box.setText(m.text);
    box.setInformativeText(m.detail);
    switch (m.icon) {
    case Icon::None:
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (m.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::OkOpenFolder:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Open);
        // The Open button's text is replaced so it reads as opening a folder.
        box.button(QMessageBox::Open)->setText(QStringLiteral("Abrir pasta"));
        break;
    }
    box.setDefaultButton(toButton(m.defaultButton));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Result::Yes;
    case QMessageBox::No:
        return Result::No;
    case QMessageBox::Cancel:
        return Result::Cancel;
    case QMessageBox::Ok:
        return Result::Ok;
    case QMessageBox::Open:
        return Result::OpenFolder;
    default: // closed with Esc or the title bar
        // Esc or the title bar counts as the negative answer: No for Yes/No, Cancel for OK/Cancel,
        // and OK otherwise, including OK/Open folder.
        return m.buttons == Buttons::YesNo ? Result::No : (m.buttons == Buttons::OkCancel ? Result::Cancel : Result::Ok);
    }
}

void Dialogs::error(QWidget* parent, const QString& text) {
    message(parent, {QApplication::applicationName(), text, Icon::Error, Buttons::Ok, Result::Ok});
}

void Dialogs::notice(QWidget* parent, const QString& text) {
    message(parent, {QApplication::applicationName(), text, Icon::None, Buttons::Ok, Result::Ok});
}

Dialogs::Result Dialogs::askYesNo(QWidget* parent, const QString& text, Result defaultButton) {
    return message(parent, {QApplication::applicationName(), text, Icon::Question, Buttons::YesNo, defaultButton});
}

Dialogs::Result Dialogs::askOkCancel(QWidget* parent, const QString& text, Result defaultButton) {
    return message(parent,
                   {QApplication::applicationName(), text, Icon::Question, Buttons::OkCancel, defaultButton});
}

int Dialogs::exec(QDialog* dialog) {
    if (g_handler)
        return g_handler->exec(dialog);
    // A window made once and opened from several (the calendar) belongs, while
    // open, to the window that opened it: the window manager keeps it above
    // that one, and it is centred on it.
    QWidget* opener = QApplication::activeWindow();
    QPointer<QWidget> owner = dialog->parentWidget();
    // The dialog is lent only when another window is active and the dialog is not already inside
    // it. For example, a dialog parented to the main window but opened from a child form goes
    // under that form for the run.
    const bool lend = opener && opener != dialog && (!owner || owner->window() != opener);
    if (lend) {
        // setParent alone would reset the window flags, so they are passed again to keep the
        // dialog a separate window.
        dialog->setParent(opener, dialog->windowFlags());
        // Clearing WA_Moved lets Qt place it over the new parent rather than at an earlier
        // position.
        dialog->setAttribute(Qt::WA_Moved, false);
    }
    // Notices if the dialog is deleted during exec, for example on close, so it is not touched
    // afterwards.
    QPointer<QDialog> guard(dialog);
    const int result = dialog->exec();
    if (lend && guard)
        dialog->setParent(owner, dialog->windowFlags());
    return result;
}

} // namespace fw
