/*
 * Makes a dialog closable only through finish. closeEvent refuses every close unless finish is
 * inside done, and Esc goes to escapePressed instead of QDialog's default rejection.
 */
#include "FixedDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace fw {

FixedDialog::FixedDialog(QWidget* parent) : QDialog(parent) {}

void FixedDialog::setFixedClientSize(const QSize& size) {
    // These flags leave a title bar without close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size);
}

void FixedDialog::finish(int result) {
    finishing_ = true;
    done(result);
    finishing_ = false;
}

void FixedDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        escapePressed();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FixedDialog::closeEvent(QCloseEvent* event) {
    if (finishing_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace fw
