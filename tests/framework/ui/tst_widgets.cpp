/*
 * Drives the framework's input widgets with simulated keys and checks what they show and what they
 * store. The amount box is bound to an in-memory Decimal column built by Amounts, and play turns a
 * small key notation into clicks and clipboard pastes. The typed-text cases check the text, the
 * refusal, the tooltip and the stored value, and the key cases check grouping and caret position.
 * Other slots cover a dialog's parent under Dialogs::exec, the mask box's value and display, the
 * upper-case validator, and Enter moving focus after KeyPreview::install. The Brazilian Portuguese
 * default locale set in initTestCase makes the comma the decimal separator and the point the group
 * separator in every amount case.
 */
#include "framework/db/Connection.h"
#include "framework/db/Dataset.h"
#include "framework/ui/DbAmountEdit.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KeyPreview.h"
#include "framework/ui/MaskEdit.h"
#include "framework/ui/UpperCaseValidator.h"

#include <QClipboard>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWindow>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// One amount column of a given shape, held in memory: what an amount box is
// bound to, without a database.
class Amounts : public fw::Dataset {
public:
    // activate defines the single column, VALOR at index 0, and append adds the row the box edits;
    // the connection is only handed to the base.
    Amounts(fw::Connection& none, int precision, int scale) : fw::Dataset(none) {
        fw::FieldDef valor;
        valor.name = QStringLiteral("VALOR");
        valor.type = fw::FieldType::Decimal;
        valor.precision = precision;
        valor.scale = scale;
        activate({valor});
        append();
    }
    // Reads column 0 of the current row, which is the field the box writes to.
    fw::Value valor() { return currentValue(0); }

protected:
    // There are no stored rows: fetching reports none at once, and writes and removals do nothing,
    // so every change stays in memory.
    bool fetchRow(std::vector<fw::Value>&) override { return false; }
    fw::Value readBlob(const fw::BlobId&, fw::FieldType) override { return {}; }
    void writeRow(Row&, bool) override {}
    void removeRow(Row&) override {}
};

// Plays keys on a box: characters are typed; ← → ⇤ move the caret, ⌫ and ⌦
// are Backspace and Delete, and {text} is pasted.
void play(QLineEdit* box, const QString& keys) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar k = keys[i];
        // Each arrow code point maps to one key; any other character except '{' is typed as
        // itself.
        if (k == QChar(0x2190))
            QTest::keyClick(box, Qt::Key_Left);
        else if (k == QChar(0x2192))
            QTest::keyClick(box, Qt::Key_Right);
        else if (k == QChar(0x21E4))
            QTest::keyClick(box, Qt::Key_Home);
        else if (k == QChar(0x232B))
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (k == QChar(0x2326))
            QTest::keyClick(box, Qt::Key_Delete);
        else if (k == QLatin1Char('{')) {
            // The paste runs to the next '}'. For "{00}" starting at i = 0, end is 3 and mid(1, 2)
            // puts "00" on the clipboard before Ctrl+V; i then moves to the brace, so the loop
            // resumes after it.
            const qsizetype end = keys.indexOf(QLatin1Char('}'), i);
            QGuiApplication::clipboard()->setText(keys.mid(i + 1, end - i - 1));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            i = end;
        } else
            QTest::keyClicks(box, QString(k));
    }
}

} // namespace

class TstWidgets : public QObject {
    Q_OBJECT

    // A box bound to a fresh row of an amount column of that shape, shown
    // with its stored value (empty: null).
    struct AmountBox {
        // Members are built in declaration order, so none exists before amounts receives it and
        // box is built last.
        fw::Connection none{QStringLiteral("NENHUMA")}; // never opened
        Amounts amounts;
        fw::DbAmountEdit box;
        AmountBox(int precision, int scale, const QString& stored = QString()) : amounts(none, precision, scale) {
            // An empty string leaves the appended row's field as it started, which the cases below
            // call null.
            if (!stored.isEmpty())
                amounts.setCurrentValue(0, *fw::Decimal::parse(stored));
            // The value is set before binding, so the box shows it once the event loop runs.
            box.bind(&amounts, QStringLiteral("VALOR"));
            box.show();
            box.setFocus();
            QCoreApplication::processEvents(); // the box shows the field when the event loop runs
        }
    };

private slots:
    // Every expected text below depends on this locale: a comma before decimals and a point
    // between thousands.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // What typed text stores, or the refusal in words that keeps the text in
    // the box and leaves the field with the last amount the box could read.
    // Refusals that more typing cannot mend are said at once beside the box.
    void amountTyped_data() {
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored"); // the field afterwards; empty: null
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("saidAtOnce");
        // This suffix is shared by refusals about the form of the text; refusals that count digits
        // or decimals use their own wording without it.
        const QString como = QStringLiteral(". Use algarismos, com a vírgula antes das casas decimais e, se quiser, "
                                            "pontos entre os milhares, como 1.500,25.");
        QTest::newRow("grouped") << 15 << 2 << "1.500,25" << "1.500,25" << "1500.25" << "" << false;
        // Ungrouped input is regrouped as it is typed: 1500,25 shows 1.500,25.
        QTest::newRow("ungrouped") << 15 << 2 << "1500,25" << "1.500,25" << "1500.25" << "" << false;
        // A whole number is stored with the column's scale, so 1500 becomes 1500.00.
        QTest::newRow("whole") << 15 << 2 << "1500" << "1.500" << "1500.00" << "" << false;
        QTest::newRow("half") << 15 << 2 << "0,5" << "0,5" << "0.50" << "" << false;
        QTest::newRow("comma first") << 15 << 2 << ",5" << ",5" << "0.50" << "" << false;
        QTest::newRow("negative") << 15 << 2 << "-3,00" << "-3,00" << "-3.00" << "" << false;
        // Leading zeros are dropped as they are typed.
        QTest::newRow("leading zeros") << 15 << 2 << "0001500" << "1.500" << "1500.00" << "" << false;
        // Thirteen integer digits is the most a numeric(15,2) holds: 15 − 2.
        QTest::newRow("thirteen digits") << 15 << 2 << "1234567890123,99" << "1.234.567.890.123,99"
                                         << "1234567890123.99" << "" << false;
        // Typing 5 and then Backspace empties the box, which stores null and refuses nothing.
        QTest::newRow("emptied") << 15 << 2 << QStringLiteral("5\u232B") << "" << "" << "" << false;
        // A point is a group separator here and stops the grouping, so the text stays as typed;
        // the field keeps 1500.00, read before the point made the text unreadable.
        QTest::newRow("point as decimal") << 15 << 2 << "1500.25" << "1500.25" << "1500.00"
                                          << QStringLiteral("Valor inválido: \"1500.25\"") + como << false;
        // The field keeps 1.00, read from the 1 before the point.
        QTest::newRow("short group") << 15 << 2 << "1.5" << "1.5" << "1.00"
                                     << QStringLiteral("Valor inválido: \"1.5\"") + como << false;
        // The refusal counts 14 integer digits against 15 − 2 = 13 and is shown at once; the field
        // keeps the thirteen-digit amount read one key earlier.
        QTest::newRow("fourteen digits") << 15 << 2 << "12345678901234" << "12.345.678.901.234" << "1234567890123.00"
                                         << QStringLiteral("Valor inválido: \"12.345.678.901.234\" tem 14 dígitos antes "
                                                           "da vírgula; cabem até 13.")
                                         << true;
        // Twenty digits exceed a 64-bit integer, yet the refusal still counts them exactly.
        QTest::newRow("beyond 64 bits") << 15 << 2 << "12345678901234567890" << "12.345.678.901.234.567.890" << "1234567890123.00"
                                        << QStringLiteral("Valor inválido: \"12.345.678.901.234.567.890\" tem 20 dígitos "
                                                          "antes da vírgula; cabem até 13.")
                                        << true;
        // The field keeps 1.25, read when only two decimals had been typed.
        QTest::newRow("three decimals") << 15 << 2 << "1,255" << "1,255" << "1.25"
                                        << QStringLiteral("Valor inválido: \"1,255\" tem 3 casas decimais; cabem até 2.")
                                        << true;
        QTest::newRow("letters") << 15 << 2 << "12a" << "12a" << "12.00"
                                 << QStringLiteral("Valor inválido: \"12a\"") + como << true;
        // The field keeps 1.20 from 1,2; unlike the letter case, this refusal is not shown at
        // once.
        QTest::newRow("two commas") << 15 << 2 << "1,2,3" << "1,2,3" << "1.20"
                                    << QStringLiteral("Valor inválido: \"1,2,3\"") + como << false;
        QTest::newRow("numeric(9,3)") << 9 << 3 << "123456,789" << "123.456,789" << "123456.789" << "" << false;
        // numeric(9,3) leaves 9 − 3 = 6 integer digits, so the seventh is refused and the field
        // keeps 123456.000.
        QTest::newRow("numeric(9,3), seven digits")
            << 9 << 3 << "1234567" << "1.234.567" << "123456.000"
            << QStringLiteral("Valor inválido: \"1.234.567\" tem 7 dígitos antes da vírgula; cabem até 6.") << true;
        QTest::newRow("numeric(9,3), four decimals")
            << 9 << 3 << "1,2345" << "1,2345" << "1.234"
            << QStringLiteral("Valor inválido: \"1,2345\" tem 4 casas decimais; cabem até 3.") << true;
    }
    void amountTyped() {
        QFETCH(int, precision);
        QFETCH(int, scale);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        QFETCH(bool, saidAtOnce);
        // Waits for the tooltip left by the previous row to close, so the visibility check below
        // sees only this case's tooltip.
        QTRY_VERIFY(!QToolTip::isVisible()); // the last case's, if any, is gone
        AmountBox b(precision, scale);
        play(&b.box, keys);
        QCOMPARE(b.box.text(), shown);
        QCOMPARE(b.box.refusal(), refusal);
        // The unreadable text is kept only when there is a refusal, and it equals what the box
        // shows.
        QCOMPARE(b.box.invalidText(), refusal.isEmpty() ? QString() : shown);
        QCOMPARE(b.box.toolTip(), refusal);
        // A visible tooltip counts only if it carries this case's refusal.
        QCOMPARE(QToolTip::isVisible() && QToolTip::text() == refusal, saidAtOnce);
        const fw::Value v = b.amounts.valor();
        if (stored.isEmpty()) {
            QVERIFY(v.isNull());
        } else {
            QCOMPARE(v.toDecimal(), *fw::Decimal::parse(stored));
            // The stored decimal carries the column's scale, so a typed 1500 is stored with scale
            // 2.
            QCOMPARE(v.toDecimal().scale(), scale);
        }
        // Hiding the tooltip keeps it from leaking into the next row.
        QToolTip::hideText();
    }

    // The separators follow the digits as they are typed, removed and
    // pasted, and the caret stays beside the digit it was at.
    void amountKeys_data() {
        QTest::addColumn<QString>("stored"); // before the keys; empty: null
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("caret");
        // Caret 9 is after the last of the nine characters of 1.234.567.
        QTest::newRow("thousands as typed") << "" << "1234567" << "1.234.567" << 9;
        // Home then Right puts the caret after the 1; the 5 gives 15234, regrouped as 15.234, and
        // the caret stays after the 5 at 2.
        QTest::newRow("digit typed in the middle") << "" << QStringLiteral("1234\u21E4\u2192" "5") << "15.234" << 2;
        // Four Lefts from the end of 1.234 reach 1, just before the separator; the 9 gives 19.234
        // with the caret after it at 2.
        QTest::newRow("digit typed before a separator")
            << "" << QStringLiteral("1234\u2190\u2190\u2190\u2190" "9") << "19.234" << 2;
        // Three Lefts put the caret at 2, after the separator of 1.500; Backspace removes the 1
        // before it, not the separator, leaving 500 with the caret at 0.
        QTest::newRow("backspace over a separator")
            << "" << QStringLiteral("1500\u2190\u2190\u2190\u232B") << "500" << 0;
        // With the caret after the 1 of 1.500, Delete at the separator removes the 5 beyond it,
        // giving 100.
        QTest::newRow("delete over a separator") << "" << QStringLiteral("1500\u21E4\u2192\u2326") << "100" << 1;
        QTest::newRow("backspace drops a separator") << "" << QStringLiteral("1234\u232B") << "123" << 3;
        // 1.000.000 minus its last digit is 100000, regrouped as 100.000 with the caret at the
        // end, 7.
        QTest::newRow("separator moves back") << "" << QStringLiteral("1000000\u232B") << "100.000" << 7;
        QTest::newRow("decimals not grouped") << "" << "1234,5678" << "1.234,5678" << 10;
        QTest::newRow("negative") << "" << "-1234" << "-1.234" << 6;
        QTest::newRow("a typed point stops grouping") << "" << "1500.2" << "1500.2" << 6;
        // Removing the point groups the digits again: 1500 shows 1.500.
        QTest::newRow("and its removal groups again") << "" << QStringLiteral("1500.\u232B") << "1.500" << 5;
        QTest::newRow("zero before a digit") << "" << "05" << "5" << 1;
        QTest::newRow("pasted grouped") << "" << "{1.500,25}" << "1.500,25" << 8;
        // Pasting 1.500 and then typing 0 gives 15000, shown as 15.000.
        QTest::newRow("pasted grouped, then typed") << "" << "{1.500}0" << "15.000" << 6;
        QTest::newRow("pasted plain") << "" << "{1500,25}" << "1.500,25" << 8;
        // 00 pasted between the 1 and the 9 gives 1009, shown as 1.009 with the caret after the
        // pasted digits at 4.
        QTest::newRow("pasted in the middle") << "" << QStringLiteral("19\u21E4\u2192{00}") << "1.009" << 4;
        QTest::newRow("pasted with a point as decimal") << "" << "{1500.25}" << "1500.25" << 7;
        // The stored 1234.00 shows 1.234,00; a 9 typed at Home gives 91.234,00 with the caret at
        // 1.
        QTest::newRow("stored value, typed before it")
            << "1234.00" << QStringLiteral("\u21E4" "9") << "91.234,00" << 1;
        // Home, Right, Right leaves the caret after the separator; Backspace drops the 1, giving
        // 234,00 with the caret at 0.
        QTest::newRow("stored value, backspace over its separator")
            << "1234.00" << QStringLiteral("\u21E4\u2192\u2192\u232B") << "234,00" << 0;
    }
    void amountKeys() {
        QFETCH(QString, stored);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, caret);
        AmountBox b(15, 2, stored);
        play(&b.box, keys);
        QCOMPARE(b.box.text(), shown);
        QCOMPARE(b.box.cursorPosition(), caret);
        QCOMPARE(b.box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QToolTip::hideText();
    }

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
        // The timer fires inside the modal loop of Dialogs::exec, so it reads the parent,
        // transient parent and centre while the dialog is open, then accepts it to end that loop.
        QTimer::singleShot(0, &dialogo, [&] {
            pai = dialogo.parentWidget();
            transitoria = dialogo.windowHandle() ? dialogo.windowHandle()->transientParent() : nullptr;
            centro = dialogo.geometry().center();
            dialogo.accept();
        });
        QCOMPARE(fw::Dialogs::exec(&dialogo), int(QDialog::Accepted));
        // While open, the dialog belongs to the active window, janela, not to its owner.
        QCOMPARE(pai, &janela);
        QCOMPARE(transitoria, janela.windowHandle());
        // The centre must lie within 40 pixels, in Manhattan distance, of janela's centre.
        QVERIFY2((centro - janela.geometry().center()).manhattanLength() < 40, qPrintable(QStringLiteral("%1,%2").arg(centro.x()).arg(centro.y())));
        QCOMPARE(dialogo.parentWidget(), &dono);
    }

    // After the first ';', 0 makes value keep only what was typed and 1 keeps the mask's literals
    // with spaces in empty places; the last part is the blank shown in empty places.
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
        // The letter is refused by a digit place, so the 1 takes the first place.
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

    // ab is typed, then c at 4: the gap at 2 and 3 reads as two spaces, while empty places after
    // the c are dropped; setValue gives back its text without padding.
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
        // The hyphen is refused, the space kept, and typing stops at eight places.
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
        // ã is sent as a single key event carrying its text, and it still comes out upper-cased.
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
        // After install, Return in a box moves focus on as Tab would.
        fw::KeyPreview::install(&form);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), memo);
        // In the memo, keypad Enter is swallowed rather than inserted, and focus skips the
        // disabled box to reach the button.
        QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(memo->toPlainText(), QString()); // swallowed, no line break
        QCOMPARE(QApplication::focusWidget(), button); // the disabled box is passed over
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier); // Shift+Enter moves on too
        QCOMPARE(memo->toPlainText(), QString());
        QCOMPARE(QApplication::focusWidget(), button);
        // On the button, Return clicks it once instead of moving on.
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
