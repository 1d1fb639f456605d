#include "framework/ui/Dialogs.h"
#include "framework/ui/KeyPreview.h"
#include "framework/ui/MaskEdit.h"
#include "framework/ui/UpperCaseValidator.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TstWidgets : public QObject {
    Q_OBJECT

private slots:
    // A dialog made once under one window and opened from another stays above
    // the one that opened it (the window manager stacks it on that one), is
    // centred on it, and goes back to its owner afterwards.
    void dialogoAcimaDeQuemAbriu() {
        QWidget dono;
        dono.setGeometry(0, 0, 800, 600);
        dono.show();
        QDialog dialogo(&dono);
        dialogo.resize(200, 100);
        QWidget janela;
        janela.setGeometry(500, 300, 400, 300);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QWidget* pai = nullptr;
        QWindow* transitoria = nullptr;
        QPoint centro;
        QTimer::singleShot(0, &dialogo, [&] {
            pai = dialogo.parentWidget();
            transitoria = dialogo.windowHandle() ? dialogo.windowHandle()->transientParent() : nullptr;
            centro = dialogo.geometry().center();
            dialogo.accept();
        });
        QCOMPARE(fw::Dialogs::exec(&dialogo), int(QDialog::Accepted));
        QCOMPARE(pai, &janela);
        QCOMPARE(transitoria, janela.windowHandle());
        QVERIFY2((centro - janela.geometry().center()).manhattanLength() < 40, qPrintable(QStringLiteral("%1,%2").arg(centro.x()).arg(centro.y())));
        QCOMPARE(dialogo.parentWidget(), &dono);
    }

    void maskValue_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed"); // keys typed from the first position
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("process complete") << "9999999/9999-99;0;_" << "2310045200911" << "2310045200911" << "2310045/2009-11";
        QTest::newRow("process partial") << "9999999/9999-99;0;_" << "23100452" << "23100452" << "2310045/2___-__";
        QTest::newRow("date untouched keeps separators") << "99/99/9999;1;_" << "" << "  /  /    " << "__/__/____";
        QTest::newRow("date partial") << "99/99/9999;1;_" << "3108" << "31/08/    " << "31/08/____";
        QTest::newRow("cpf digits only") << "999.999.999-99;0;_" << "23744051250" << "23744051250" << "237.440.512-50";
        QTest::newRow("cpf partial") << "999.999.999-99;0;_" << "237" << "237" << "237.___.___-__";
        QTest::newRow("letters refused by digits") << "999;0;_" << "a1" << "1" << "1__";
    }
    void maskValue() {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        fw::MaskEdit e;
        e.setEditMask(mask);
        e.show();
        e.setFocus();
        e.setCursorPosition(0);
        QTest::keyClicks(&e, typed);
        QCOMPARE(e.value(), value);
        QCOMPARE(e.displayText(), shown);
    }

    void maskGapReadsAsBlank() {
        fw::MaskEdit e;
        e.setEditMask(QStringLiteral("aaaaaaaa;0;_"));
        e.show();
        e.setFocus();
        QTest::keyClicks(&e, QStringLiteral("ab"));
        e.setCursorPosition(4);
        QTest::keyClicks(&e, QStringLiteral("c"));
        QCOMPARE(e.value(), QStringLiteral("ab  c"));
        e.setValue(QStringLiteral("xy"));
        QCOMPARE(e.value(), QStringLiteral("xy"));
    }

    void passwordBoxKeepsTheMaskRules() {
        fw::MaskEdit e;
        e.setStyleSheet(QStringLiteral("color: maroon;")); // as the forms colour their boxes
        e.setEditMask(QStringLiteral("aaaaaaaa;0;_"));
        e.setPasswordEcho();
        e.show();
        e.setFocus();
        QTest::keyClicks(&e, QStringLiteral("ab-c d123456789"));
        // letters, digits and blanks, as the mask allows, eight positions at most
        QCOMPARE(e.value(), QStringLiteral("abc d123"));
        QCOMPARE(e.echoMode(), QLineEdit::Password);
        QCOMPARE(e.displayText(), QStringLiteral("********"));
    }

    void upperCaseAsTyped() {
        QLineEdit e;
        e.setValidator(new fw::UpperCaseValidator(&e));
        e.show();
        QTest::keyClicks(&e, QStringLiteral("jo"));
        QTest::sendKeyEvent(QTest::Click, &e, Qt::Key_Atilde, QStringLiteral("ã"), Qt::NoModifier);
        QTest::keyClicks(&e, QStringLiteral("o silva"));
        QCOMPARE(e.text(), QStringLiteral("JOÃO SILVA"));
    }

    void enterMovesLikeTab() {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* first = new QLineEdit;
        auto* memo = new QPlainTextEdit;
        auto* disabled = new QLineEdit;
        disabled->setEnabled(false);
        auto* button = new QPushButton(QStringLiteral("&Ok"));
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(memo), static_cast<QWidget*>(disabled),
                           static_cast<QWidget*>(button)})
            layout->addWidget(w);
        fw::KeyPreview::install(&form);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), memo);
        QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(memo->toPlainText(), QString()); // swallowed, no line break
        QCOMPARE(QApplication::focusWidget(), button); // the disabled box is passed over
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier); // Shift+Enter moves on too
        QCOMPARE(memo->toPlainText(), QString());
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
