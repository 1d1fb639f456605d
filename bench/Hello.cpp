// A Qt Widgets hello-world of the sign-in window's size and controls: the
// floor the program's start-up is measured against.

#include "FirstPaint.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

class HelloDialog : public QDialog {
    Q_OBJECT
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint watcher("HelloDialog");
    app.installEventFilter(&watcher);
    HelloDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Acesso"));
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("Usuário :"), new QLineEdit);
    form->addRow(QStringLiteral("Senha :"), new QLineEdit);
    form->addRow(new QPushButton(QStringLiteral("Ok")));
    dialog.resize(273, 154);
    dialog.show();
    return app.exec();
}

#include "Hello.moc"
