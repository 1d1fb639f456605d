/*
 * Qt Test suite that drives the project report window (TFrmRelProjetos) against fresh test
 * databases, pressing its buttons and checking the SQL it builds, the bound parameters, the
 * laid-out pages, the CSV and PDF output and the summary window. init builds databases, data
 * module, dialog recorder and window for every test function and data row, and cleanup destroys
 * them in reverse order. The recorder's onExec hook stands in for modal dialogs: for a preview it
 * finishes the layout, copies every page's printed items into `impresso` and runs the optional
 * naPrevia hook before accepting. Tests seed rows with coordenador and projeto, press the printer
 * button through imprime, then read the copied pages by element name.
 */
#include "DialogRecorder.h"
#include "TestDatabases.h"

#include "app/Startup.h"
#include "data/UdtmdPrinc.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportPreview.h"
#include "reports/UResumo.h"
#include "reports/uFrmRelProjetos.h"
#include "reports/uRelprojetos.h"
#include "ui_uFrmRelProjetos.h"

#include <QFileDialog>
#include <QSpinBox>
#include <QTableWidget>
#include "framework/db/DbError.h"
#include "framework/ui/UserError.h"
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QToolBar>
#include <QFileInfo>
#include <QAction>
#include <QtTest>
#include <memory>

using fw::PrintedItem;
using fw::Value;

namespace {

// Hours, minutes and seconds default to zero, so quando(2010, 3, 1) is a date at midnight, which
// comoTexto later prints without a time part.
Value quando(int a, int m, int d, int h = 0, int min = 0, int s = 0) {
    return Value(fw::CivilDateTime{QDate(a, m, d), QTime(h, min, s)});
}

// A bound value as the table writes it: 2008, 2010-03-01, MAR%.
QString comoTexto(const Value& v) {
    // A midnight time is left out so date-only parameters read "2010-03-01"; any other time is
    // appended, e.g. 14:30:05 on 2010-01-05 gives "2010-01-05 14:30:05".
    if (v.holds<fw::CivilDateTime>()) {
        const auto c = v.get<fw::CivilDateTime>();
        return c.date.toString(Qt::ISODate) + (c.time == QTime(0, 0) ? QString() : c.time.toString(QStringLiteral(" HH:mm:ss")));
    }
    // Integers go through arg so a year prints as "2008"; everything else, such as the coordinator
    // pattern "MAR%", falls back to Value::toString.
    if (v.holds<std::int64_t>())
        return QStringLiteral("%1").arg(v.get<std::int64_t>());
    return v.toString();
}

// What a previewed report showed: its pages' items, kept before the preview closes.
struct Impressao {
    // Number of pages the report laid out; itens holds one vector of printed items per page, in
    // the same order.
    int paginas = 0;
    std::vector<std::vector<PrintedItem>> itens;
    // Window title of the preview, copied together with the pages.
    QString titulo;

    // Only Text items whose element name matches are kept, in the order the page lists them; at()
    // throws std::out_of_range for a page beyond the copied ones.
    QStringList textos(int pagina, const QString& elemento) const {
        QStringList r;
        for (const PrintedItem& it : itens.at(size_t(pagina)))
            if (it.kind == PrintedItem::Kind::Text && it.element == elemento)
                r << it.text;
        return r;
    }
    // Concatenates the per-page lists in page order, so a row split across pages yields each of
    // its lines once and in sequence.
    QStringList textos(const QString& elemento) const {
        QStringList r;
        for (int p = 0; p < paginas; ++p)
            r << textos(p, elemento);
        return r;
    }
    // Returns the n-th (zero-based) matching text on the page: n is decremented only once the kind
    // and element tests pass, because && stops early. item("QRDBText3", 7, 2) is the eighth
    // description line on the third page; nullptr when there are fewer matches.
    const PrintedItem* item(const QString& elemento, int n = 0, int pagina = 0) const {
        for (const PrintedItem& it : itens.at(size_t(pagina)))
            if (it.kind == PrintedItem::Kind::Text && it.element == elemento && n-- == 0)
                return &it;
        return nullptr;
    }
    // Fill colours of the detail rows, in order.
    QList<QColor> coresDasLinhas() const {
        // A detail row is marked by an unnamed Fill item in DetailBand1, so this yields one colour
        // per row piece over all pages; a row continued onto another page contributes once per
        // page.
        QList<QColor> r;
        for (const auto& pagina : itens)
            for (const PrintedItem& it : pagina)
                if (it.kind == PrintedItem::Kind::Fill && it.band == QLatin1String("DetailBand1") && it.element.isEmpty())
                    r << it.color;
        return r;
    }
    // Uses the same unnamed DetailBand1 fills as coresDasLinhas, returning each row piece's
    // rectangle height in the page units the tests compare against (5.0 for a one-line row).
    QList<double> alturasDasLinhas() const {
        QList<double> r;
        for (const auto& pagina : itens)
            for (const PrintedItem& it : pagina)
                if (it.kind == PrintedItem::Kind::Fill && it.band == QLatin1String("DetailBand1") && it.element.isEmpty())
                    r << it.rect.height();
        return r;
    }
};

} // namespace

// Test class: each private slot is one Qt Test function, and every function or data row runs
// between init and cleanup on an empty database.
class TstReport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    // Data module holding the DbZel connection and the QrRelProjetos query the window fills in;
    // the window is built from it.
    std::unique_ptr<TDtMdPrincipal> principal;
    // The report filter window under test, recreated for every test.
    std::unique_ptr<TFrmRelProjetos> janela;
    // Intercepts modal dialogs and message boxes; tests read its messages and shownWindows lists
    // and may replace onExec.
    std::unique_ptr<DialogRecorder> dialogs;
    // Filled by the onExec hook while a preview is open and cleared by imprime before each press.
    Impressao impresso;
    // Optional extra step run inside the open preview after its pages are copied; null unless a
    // test sets it.
    std::function<void(fw::ReportPreview&)> naPrevia;

    // Valid only between init and cleanup, since principal is recreated for each test.
    fw::Connection& zel() { return principal->DbZel; }
    Ui::TFrmRelProjetos* ui() { return janela->ui(); }

    // Inserts an ACESSO row; the report joins projects to it by matricula to print the
    // coordinator's name.
    void coordenador(const QString& matricula, const QString& nome) {
        TestDatabases::exec(zel(), QStringLiteral("insert into acesso (acs_matricula, acs_nome) values (?, ?)"),
                            {matricula, nome});
    }
    // Inserts a PROJETO row; passing Value() for a date or the amount stores NULL, as the imported
    // and empty-date rows need.
    void projeto(int ano, int num, int tipo, const QString& coord, const QString& desc, const Value& ini,
                 const Value& fim, const Value& valor, const Value& cad) {
        TestDatabases::exec(zel(),
                            QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, "
                                           "proj_desc, proj_dtini, proj_dtfim, proj_valor, proj_dtcad) "
                                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {ano, num, tipo, coord, desc, ini, fim, valor, cad});
    }
    // Decimal with two places, so reais(150000) is 1500.00 and prints as "1.500,00".
    static Value reais(std::int64_t centavos) { return Value(fw::Decimal(centavos, 2)); }

    // Presses the printer button; true when the preview was shown.
    bool imprime() {
        // Cleared first so a press that shows no preview leaves nothing from an earlier one to
        // assert on.
        impresso = Impressao();
        // Whether a preview appeared is judged by growth of shownWindows, not by the dialog's
        // result, so a preview closed with Cancelar still counts as shown.
        const int antes = int(dialogs->shownWindows.size());
        ui()->SpeedButton1->click();
        return dialogs->shownWindows.size() > antes;
    }

private slots:
    // Runs once for the whole suite, before any init.
    void initTestCase() { preparaAplicacao(*qApp); }

    void init() {
        // Fresh databases for every test function and every data row, since Qt Test calls init
        // before each.
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        // The connection must point at the test database file before it is opened.
        zel().setLocation(dbs->mainPath());
        zel().open();
        dialogs = std::make_unique<DialogRecorder>();
        // Default handler: anything other than a report preview is rejected; a preview is laid
        // out, copied into impresso, handed to naPrevia and accepted.
        dialogs->onExec = [this](QDialog* d) {
            auto previa = qobject_cast<fw::ReportPreview*>(d);
            if (!previa)
                return int(QDialog::Rejected);
            // The preview can lay out in steps (see previaEmPassos); without finishing, pageCount
            // would count only the pages laid out so far.
            previa->finishLayout();
            fw::BandReport& r = previa->report();
            impresso.paginas = r.pageCount();
            for (int p = 0; p < r.pageCount(); ++p)
                impresso.itens.push_back(r.pageItems(p));
            impresso.titulo = previa->windowTitle();
            if (naPrevia)
                naPrevia(*previa);
            return int(QDialog::Accepted);
        };
        // Cleared because hooks from an earlier test capture that test's local variables by
        // reference.
        naPrevia = nullptr;
        // The window is built after the recorder, so anything it shows during construction is
        // already intercepted.
        janela = std::make_unique<TFrmRelProjetos>(*principal);
        janela->show();
        // Waits until the window is on screen so focus changes and simulated key presses reach its
        // widgets.
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    }
    void cleanup() {
        // The window was built from *principal, so it goes first; the connection's owner goes
        // before the databases it opened.
        janela.reset();
        dialogs.reset();
        principal.reset();
        dbs.reset();
    }

    // Hostile rows on the laid-out page: within a row no two texts overlap,
    // and every text stays inside the band and inside its row.
    void nadaSobrepostoNemForaDaFaixa_data() {
        // Each row feeds one project whose amount, three dates, coordinator name and description
        // are all set from these columns.
        QTest::addColumn<Value>("valor");
        QTest::addColumn<Value>("data");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("descricao");
        const Value dia = quando(2011, 3, 31);
        // Eighty capital W's, as wide as a name of the 80-character limit refused in
        // filtroRecusado can get.
        const QString nomeLongo = QString(80, QLatin1Char('W'));
        const QString descricao = QStringLiteral("Estudo");
        QTest::newRow("ten thousand") << reais(1000000) << dia << QStringLiteral("ANA") << descricao;
        QTest::newRow("demo amount") << reais(11825040) << dia << QStringLiteral("ANA") << descricao;
        // 99999999999 cents is 999.999.999,99.
        QTest::newRow("hundreds of millions") << reais(99999999999) << dia << QStringLiteral("ANA") << descricao;
        // 999999999999999 cents is 9.999.999.999.999,99.
        QTest::newRow("column's largest") << reais(999999999999999) << dia << QStringLiteral("ANA") << descricao;
        QTest::newRow("dates with times") << reais(150025) << quando(2011, 12, 31, 23, 59, 59) << QStringLiteral("ANA")
                                          << descricao;
        // Widest case: largest amount, dates with times, 80-letter name, and a description of 4000
        // M's followed by a second line of 255 W's.
        QTest::newRow("longest name and description")
            << reais(999999999999999) << quando(2011, 12, 31, 23, 59, 59) << nomeLongo
            << QString(4000, QLatin1Char('M')) + QStringLiteral("\n") + QString(255, QLatin1Char('W'));
    }
    void nadaSobrepostoNemForaDaFaixa() {
        QFETCH(Value, valor);
        QFETCH(Value, data);
        QFETCH(QString, nome);
        QFETCH(QString, descricao);
        coordenador(QStringLiteral("0000001"), nome);
        // The same value is used for start, end and registration dates so every date column
        // carries the row's date form.
        projeto(2010, 1, 1, QStringLiteral("0000001"), descricao, data, data, valor, data);
        QVERIFY(imprime());
        // Horizontal extent of the band in page units: from 10 to 287.
        const double esquerda = 10, direita = 10 + 277;
        QRectF linha;
        std::vector<PrintedItem> textos;
        // Checks the texts gathered for one row: each stays within the band's sides, starts inside
        // the row's rectangle, and overlaps no text of another element; lines of the same element
        // may touch. A tolerance of 1e-6 absorbs rounding.
        auto confere = [&] {
            for (size_t a = 0; a < textos.size(); ++a) {
                const QRectF& r = textos[a].rect;
                QVERIFY2(r.left() >= esquerda - 1e-6 && r.right() <= direita + 1e-6,
                         qPrintable(QStringLiteral("%1 \"%2\" leaves the band").arg(textos[a].element, textos[a].text)));
                // Only the top edge is compared with the row: it must lie from the row's top up
                // to, but not including, its bottom.
                QVERIFY2(r.top() >= linha.top() - 1e-6 && r.top() < linha.bottom(),
                         qPrintable(QStringLiteral("%1 leaves its row").arg(textos[a].element)));
                for (size_t b = a + 1; b < textos.size(); ++b)
                    QVERIFY2(textos[a].element == textos[b].element || !r.intersects(textos[b].rect),
                             qPrintable(QStringLiteral("%1 \"%2\" overprints %3 \"%4\"")
                                            .arg(textos[a].element, textos[a].text, textos[b].element, textos[b].text)));
            }
        };
        // Walks items in page order: an unnamed Fill opens a new row, so the texts gathered so far
        // belong to the previous row and are checked before collecting restarts. On the first Fill
        // the list is empty and the check does nothing.
        int linhas = 0;
        for (const auto& pagina : impresso.itens) {
            for (const PrintedItem& it : pagina) {
                if (it.band != QLatin1String("DetailBand1"))
                    continue;
                if (it.kind == PrintedItem::Kind::Fill && it.element.isEmpty()) {
                    confere();
                    textos.clear();
                    linha = it.rect;
                    ++linhas;
                } else if (it.kind == PrintedItem::Kind::Text) {
                    textos.push_back(it);
                }
            }
            // The end of a page closes its last row, so a row continued on the next page is
            // checked once per page.
            confere();
            textos.clear();
        }
        QVERIFY(linhas >= 1);
        // The column headings do not touch each other either.
        for (const PrintedItem& it : impresso.itens.at(0))
            if (it.band == QLatin1String("ColumnHeaderBand1") && it.kind == PrintedItem::Kind::Text)
                textos.push_back(it);
        for (size_t a = 0; a < textos.size(); ++a)
            for (size_t b = a + 1; b < textos.size(); ++b)
                QVERIFY2(!textos[a].rect.intersects(textos[b].rect),
                         qPrintable(QStringLiteral("heading \"%1\" overprints \"%2\"").arg(textos[a].text, textos[b].text)));
        // value(0) yields an empty string when the amount is missing, which fails endsWith; a
        // printed amount that lost a leading digit would fail too.
        const QString valorImpresso = impresso.textos(QStringLiteral("QRDBText6")).value(0);
        QVERIFY2(valorImpresso.endsWith(valor.toDecimal().toString(QLocale(), 2)), qPrintable(valorImpresso)); // no digit lost
    }

    // A description with more lines than a page holds goes on over the next
    // pages, under the column headings, in its row's colour, counted once.
    void linhaMaiorQueAPaginaContinua() {
        // A single row whose description is longer than a page, followed by a short row.
        coordenador(QStringLiteral("0000001"), QStringLiteral("ANA"));
        QStringList linhas;
        // 150 lines, more than a page's detail area holds.
        for (int i = 1; i <= 150; ++i)
            linhas << QStringLiteral("linha %1").arg(i);
        projeto(2010, 1, 1, QStringLiteral("0000001"), linhas.join(QLatin1Char('\n')), quando(2010, 1, 1),
                quando(2010, 12, 31), reais(100), quando(2010, 1, 1));
        projeto(2010, 2, 1, QStringLiteral("0000001"), QStringLiteral("curta"), quando(2010, 1, 1), quando(2010, 12, 31),
                reais(100), quando(2010, 1, 1));
        QVERIFY(imprime());
        // The long row alone must spill over at least two page breaks.
        QVERIFY(impresso.paginas >= 3);
        QStringList esperadas = linhas;
        esperadas << QStringLiteral("curta");
        // Each description line appears exactly once across pages, in order, followed by the short
        // row's line.
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText3")), esperadas); // every line once, in order
        // The column headings are repeated on every page the long row runs across.
        for (int p = 0; p < impresso.paginas; ++p)
            QCOMPARE(impresso.textos(p, QStringLiteral("QRLabel4")), QStringList{"Descrição Projeto"});
        const QList<QColor> cores = impresso.coresDasLinhas();
        // At least three pieces of the long row plus the short row.
        QVERIFY(cores.size() >= 4);
        for (int i = 1; i < cores.size() - 1; ++i)
            QCOMPARE(cores[i], cores[0]); // the pieces of the long row keep its colour
        // The short row takes the other stripe colour, showing the pieces were not counted as
        // separate rows.
        QVERIFY(cores.last() != cores[0]);
        // The total counts rows, not row pieces: two projects despite three or more pieces.
        QCOMPARE(impresso.textos(QStringLiteral("QRSysData1")), QStringList{"2"});
    }

    // What would reach the server as its own English error, or silently drop
    // a condition, is refused in words naming the box; no query is run.
    void filtroRecusado_data() {
        // caixa is the object name of the box to fill; mensagem is the exact text the refusal must
        // show.
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        // Five digits, one more than the year box accepts.
        QTest::newRow("year too long") << "anoprojeto" << "99999"
            << "Ano Projeto inválido: \"99999\". Informe o ano com até quatro algarismos, como 2010!";
        // 81 characters, one over the limit the message names.
        QTest::newRow("coordinator too long") << "coordenador" << QString(81, QLatin1Char('A'))
            << "Coordenador: informe no máximo 80 caracteres!";
        // The arrow is not accepted in stored names, while the accented capital in the same text
        // is.
        QTest::newRow("character outside the code page") << "coordenador" << "JOÃO → SILVA"
            << "Coordenador: o caractere \"→\" não existe nos nomes guardados!";
    }
    void filtroRecusado() {
        QFETCH(QString, caixa);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        // Looks the box up by object name so each data row can target a different field.
        auto* box = janela->findChild<QLineEdit*>(caixa);
        QVERIFY(box);
        box->setText(texto);
        // A refused filter shows no preview.
        QVERIFY(!imprime());
        QCOMPARE(dialogs->messages.last().text, mensagem);
        // Focus goes back to the offending box so the user can correct it.
        QCOMPARE(QApplication::focusWidget(), box);
        // The query was never opened, so nothing reached the database.
        QVERIFY(!principal->QrRelProjetos.isActive());
    }

    // A date typed with a two-digit year is read as the workstations read it
    // and shown back with four digits, instead of being dropped from the filter.
    void dataComAnoDeDoisAlgarismos_data() {
        // digitado is typed key by key; lida is the date the box must settle on.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QDate>("lida");
        QTest::newRow("this century") << "01/03/10" << QDate(2010, 3, 1);
        // Year 29 still maps to 2029, the last of this century's side of the window.
        QTest::newRow("last of this century's window") << "31/12/29" << QDate(2029, 12, 31);
        // Year 95 maps to 1995; day and month without leading zeros are also accepted.
        QTest::newRow("last century") << "1/3/95" << QDate(1995, 3, 1);
    }
    void dataComAnoDeDoisAlgarismos() {
        QFETCH(QString, digitado);
        QFETCH(QDate, lida);
        // Focus first so the typed keys land in the box; Tab then leaves it, which is when the box
        // reads the text.
        ui()->DtCadInicio->setFocus();
        QTest::keyClicks(ui()->DtCadInicio, digitado);
        QTest::keyClick(ui()->DtCadInicio, Qt::Key_Tab);
        QCOMPARE(ui()->DtCadInicio->date(), lida);
        // After leaving, the box shows the date back in the locale's short format, with a
        // four-digit year.
        QCOMPARE(ui()->DtCadInicio->text(), QLocale().toString(lida, QLocale::ShortFormat));
        QVERIFY(imprime());
        // Only the first registration date is filled, so the query binds it as datai2, as the
        // "first registration date" row of consulta shows.
        QCOMPARE(principal->QrRelProjetos.param(QStringLiteral("datai2")).value().toDateTime().date, lida);
    }

    void abreComValoresIniciais() {
        // Defaults on opening: first type and first order chosen, boxes empty.
        QCOMPARE(janela->windowTitle(), QStringLiteral("Relatório de Projetos Cadastrados"));
        QCOMPARE(janela->tipoEscolhido(), 0);
        QCOMPARE(janela->ordemEscolhida(), 0);
        QVERIFY(ui()->anoprojeto->text().isEmpty());
        QVERIFY(!ui()->DtCadInicio->hasDate());
        // The printer button takes no keyboard focus, so Tab skips it.
        QCOMPARE(ui()->SpeedButton1->focusPolicy(), Qt::NoFocus);
        // Tab order of the boxes.
        auto proximo = [](QWidget* w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        QCOMPARE(proximo(ui()->rgTipo3), ui()->anoprojeto);
        QCOMPARE(proximo(ui()->anoprojeto), ui()->coordenador);
        QCOMPARE(proximo(ui()->coordenador), ui()->DtCadInicio);
        QCOMPARE(proximo(ui()->DtCadInicio), ui()->dtCadfim);
        QCOMPARE(proximo(ui()->dtCadfim), ui()->inicioprojeto);
        QCOMPARE(proximo(ui()->inicioprojeto), ui()->fimprojeto);
        QCOMPARE(proximo(ui()->fimprojeto), ui()->RgOrdena0);
    }

    void consulta_data() {
        // Index of the type radio button to click, 0 to 3.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("coord");
        QTest::addColumn<QStringList>("datas"); // DtCadInicio, dtCadfim, inicioprojeto, fimprojeto as typed
        // Index of the order radio button to click, 0 to 4.
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QStringList>("linhas"); // after the WHERE line
        QTest::addColumn<QStringList>("valores"); // name=value, tipo included

        // All four date boxes left empty.
        const QStringList vazias{"", "", "", ""};
        // Type index 0 binds TIPO=1: the bound type is the radio index plus one.
        QTest::newRow("no filter") << 0 << "" << "" << vazias << 0 << QStringList{" order by  PROJETO.PROJ_ANO "}
                                   << QStringList{"TIPO=1"};
        // The typed prefix is bound with a trailing % for LIKE; the parameter name is spelled
        // coordeandor in the query.
        QTest::newRow("year and coordinator") << 1 << "2008" << "MAR" << vazias << 1
                                              << QStringList{" and  PROJETO.PROJ_ANO  = :anoprojeto ",
                                                             " and ACESSO.ACS_NOME like :coordeandor ",
                                                             " order by  ACESSO.ACS_NOME "}
                                              << QStringList{"TIPO=2", "ANOPROJETO=2008", "COORDEANDOR=MAR%"};
        // Both registration dates give one bracketed range with datai and dataf.
        QTest::newRow("both registration dates")
            << 2 << "" << "" << QStringList{"01/03/2010", "31/03/2010", "", ""} << 2
            << QStringList{"  and (PROJETO.PROJ_DTCAD >= :datai and PROJETO.PROJ_DTCAD <= :dataf )",
                           " order by  PROJETO.PROJ_DTCAD "}
            << QStringList{"TIPO=3", "DATAI=2010-03-01", "DATAF=2010-03-31"};
        // Only the start date gives datai2; order index 3 sorts by PROJ_DTINI.
        QTest::newRow("first registration date") << 3 << "" << "" << QStringList{"01/03/2010", "", "", ""} << 3
                                                 << QStringList{"  and PROJETO.PROJ_DTCAD >= :datai2",
                                                                " order by  PROJETO.PROJ_DTINI "}
                                                 << QStringList{"TIPO=4", "DATAI2=2010-03-01"};
        // Only the end date gives datai3; order index 4 sorts by value, largest first.
        QTest::newRow("last registration date") << 0 << "" << "" << QStringList{"", "31/03/2010", "", ""} << 4
                                                << QStringList{"  and PROJETO.PROJ_DTCAD <= :datai3",
                                                               " order by   PROJETO.PROJ_VALOR desc "}
                                                << QStringList{"TIPO=1", "DATAI3=2010-03-31"};
        // Both project dates give datai4 and datai5 in one line.
        QTest::newRow("both project dates")
            << 0 << "" << "" << QStringList{"", "", "01/01/2009", "31/12/2009"} << 0
            << QStringList{"  and PROJETO.PROJ_DTINI >=  :datai4 and PROJETO.PROJ_DTFIM <= :datai5 ",
                           " order by  PROJETO.PROJ_ANO "}
            << QStringList{"TIPO=1", "DATAI4=2009-01-01", "DATAI5=2009-12-31"};
        // Project start alone binds data6.
        QTest::newRow("project start") << 0 << "" << "" << QStringList{"", "", "01/01/2009", ""} << 0
                                       << QStringList{" and PROJETO.PROJ_DTINI >= :data6 ", " order by  PROJETO.PROJ_ANO "}
                                       << QStringList{"TIPO=1", "DATA6=2009-01-01"};
        // Project end alone binds data7.
        QTest::newRow("project end") << 0 << "" << "" << QStringList{"", "", "", "31/12/2009"} << 0
                                     << QStringList{"  and PROJETO.PROJ_DTFIM <= :data7", " order by  PROJETO.PROJ_ANO "}
                                     << QStringList{"TIPO=1", "DATA7=2009-12-31"};
        // 31 February, letters, month 13 and the blank mask are all treated as empty boxes and add
        // no condition.
        QTest::newRow("garbage dates count as empty")
            << 0 << "" << "" << QStringList{"31/02/2010", "abc", "1/13/2009", "  /  /    "} << 0
            << QStringList{" order by  PROJETO.PROJ_ANO "} << QStringList{"TIPO=1"};
        // With every box filled the conditions come in a fixed order: year, registration dates,
        // project dates, coordinator, then the order clause.
        QTest::newRow("everything")
            << 3 << "2010" << "ANA" << QStringList{"01/01/2010", "31/12/2010", "01/02/2010", "30/11/2010"} << 3
            << QStringList{" and  PROJETO.PROJ_ANO  = :anoprojeto ",
                           "  and (PROJETO.PROJ_DTCAD >= :datai and PROJETO.PROJ_DTCAD <= :dataf )",
                           "  and PROJETO.PROJ_DTINI >=  :datai4 and PROJETO.PROJ_DTFIM <= :datai5 ",
                           " and ACESSO.ACS_NOME like :coordeandor ", " order by  PROJETO.PROJ_DTINI "}
            << QStringList{"TIPO=4",          "ANOPROJETO=2010",   "DATAI=2010-01-01",    "DATAF=2010-12-31",
                           "DATAI4=2010-02-01", "DATAI5=2010-11-30", "COORDEANDOR=ANA%"};
    }
    // Fills the window as the user would, prints, then compares the query text line by line and
    // the bound parameters in binding order.
    void consulta() {
        QFETCH(int, tipo);
        QFETCH(QString, ano);
        QFETCH(QString, coord);
        QFETCH(QStringList, datas);
        QFETCH(int, ordem);
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, valores);

        QAbstractButton* tipos[] = {ui()->rgTipo0, ui()->rgTipo1, ui()->rgTipo2, ui()->rgTipo3};
        QAbstractButton* ordens[] = {ui()->RgOrdena0, ui()->RgOrdena1, ui()->RgOrdena2, ui()->RgOrdena3, ui()->RgOrdena4};
        // Radio buttons are clicked by index, mapping the data columns onto the window's buttons.
        tipos[tipo]->click();
        ordens[ordem]->click();
        QTest::keyClicks(ui()->anoprojeto, ano);
        // Typed in lower case; the box turns it into capitals, so "mar" is bound as "MAR%".
        QTest::keyClicks(ui()->coordenador, coord.toLower()); // the box turns letters into capitals
        fw::DateBox* caixas[] = {ui()->DtCadInicio, ui()->dtCadfim, ui()->inicioprojeto, ui()->fimprojeto};
        // The date boxes receive keystrokes, so they parse text exactly as typed, garbage
        // included.
        for (int i = 0; i < 4; ++i)
            QTest::keyClicks(caixas[i], datas.at(i));

        // A valid filter must print with no message box.
        QVERIFY(imprime());
        QVERIFY(dialogs->messages.isEmpty());
        fw::Query& q = principal->QrRelProjetos;
        QVERIFY(q.isActive());
        // Fixed head, then the data row's lines, then a fixed tail that follows every order
        // clause: name with nulls last, year, number. The description column is cut at 4000
        // characters, and the whole text comes in a separate column only when it exceeds 4000
        // octets.
        const QStringList esperado =
            QStringList{"     SELECT  ACESSO.ACS_NOME, PROJETO.PROJ_ANO, PROJETO.PROJ_NUM,  PROJETO.PROJ_TIPO,  "
                        "PROJETO.PROJ_COORDENADOR,",
                        "     CAST(SUBSTRING(PROJETO.PROJ_DESC FROM 1 FOR 4000) AS VARCHAR(4000)) AS PROJ_DESC,",
                        "     IIF(OCTET_LENGTH(PROJETO.PROJ_DESC) > 4000, PROJETO.PROJ_DESC, NULL) AS PROJ_DESC_INTEIRA,",
                        "     PROJETO.PROJ_DTINI, PROJETO.PROJ_DTFIM, PROJETO.PROJ_VALOR, PROJETO.PROJ_OBS, PROJETO.PROJ_DTCAD ",
                        "     FROM  PROJETO  LEFT JOIN ACESSO ON (PROJETO.PROJ_COORDENADOR = ACESSO.ACS_MATRICULA)",
                        "     WHERE PROJETO.PROJ_TIPO =  :tipo "} +
            linhas + QStringList{"  , ACESSO.ACS_NOME NULLS LAST, PROJETO.PROJ_ANO, PROJETO.PROJ_NUM "};
        // Compared line by line, so the spacing inside each SQL line matters.
        QCOMPARE(q.sql().lines(), esperado);
        QStringList ligados;
        // Each parameter becomes NAME=value in binding order; the expected lists spell names in
        // capitals.
        for (int i = 0; i < q.paramCount(); ++i)
            ligados << q.paramAt(i).name() + QLatin1Char('=') + comoTexto(q.paramAt(i).value());
        QCOMPARE(ligados, valores);
        // The type band reads "Projetos de " plus the clicked radio button's label.
        QCOMPARE(impresso.textos(0, QStringLiteral("qtipo")),
                 QStringList{QStringLiteral("Projetos de ") + tipos[tipo]->text()});
    }

    void anoInvalido_data() {
        // Years the box lets through but that are not integers.
        QTest::addColumn<QString>("ano");
        QTest::newRow("letter") << "20a8";
        QTest::newRow("blank inside") << "20 08";
        QTest::newRow("only blanks") << "  ";
    }
    // Bad year text is refused with exactly one message in the integer-conversion wording, titled
    // "Varnel"; no query is opened, no override cursor is left behind, and a correct year then
    // prints normally.
    void anoInvalido() {
        QFETCH(QString, ano);
        ui()->anoprojeto->setText(ano);
        QVERIFY(!imprime());
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages.first().text, QStringLiteral("'%1' is not a valid integer value").arg(ano));
        QCOMPARE(dialogs->messages.first().title, QStringLiteral("Varnel"));
        QVERIFY(!principal->QrRelProjetos.isActive());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // The next press starts over.
        ui()->anoprojeto->setText(QStringLiteral("2009"));
        QVERIFY(imprime());
    }

    void vassouraMantemTipoEOrdem() {
        // Sets every filter and a non-default type and order before pressing SpeedButton3.
        ui()->rgTipo2->click();
        ui()->RgOrdena4->click();
        ui()->anoprojeto->setText(QStringLiteral("2009"));
        ui()->coordenador->setText(QStringLiteral("ANA"));
        ui()->DtCadInicio->setDate(QDate(2009, 1, 1));
        ui()->dtCadfim->setDate(QDate(2009, 2, 1));
        ui()->inicioprojeto->setDate(QDate(2009, 3, 1));
        ui()->fimprojeto->setDate(QDate(2009, 4, 1));
        ui()->SpeedButton3->click();
        // The date boxes are QLineEdits too, so all six boxes are checked the same way; the object
        // name is shown when one is not empty.
        for (QLineEdit* e : {static_cast<QLineEdit*>(ui()->anoprojeto), static_cast<QLineEdit*>(ui()->coordenador),
                             static_cast<QLineEdit*>(ui()->DtCadInicio), static_cast<QLineEdit*>(ui()->dtCadfim),
                             static_cast<QLineEdit*>(ui()->inicioprojeto), static_cast<QLineEdit*>(ui()->fimprojeto)})
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        // Type and order survive the clearing.
        QCOMPARE(janela->tipoEscolhido(), 2);
        QCOMPARE(janela->ordemEscolhida(), 4);
    }

    void portaFechaJanela() {
        // SpeedButton2 closes the window.
        ui()->SpeedButton2->click();
        QVERIFY(!janela->isVisible());
    }

    void filtros_data() {
        // nomes is the expected sequence of printed coordinator names; an empty entry is a project
        // whose coordinator is not in ACESSO.
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("coord");
        QTest::addColumn<QStringList>("datas");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QStringList>("nomes");
        const QStringList vazias{"", "", "", ""};
        // Kind 1 by year: 2008 MARIA, the two 2009 projects by number (ANAMARIA, then the imported
        // one with no name), 2010 MARCOS; the kind 2 project is left out.
        QTest::newRow("all of the kind by year") << "" << "" << vazias << 0
                                                 << QStringList{"MARIA LIMA", "ANAMARIA COSTA", "", "MARCOS REIS"};
        // Year 2008 and prefix MAR: only MARIA LIMA; ANAMARIA COSTA contains but does not start
        // with MAR.
        QTest::newRow("year and coordinator prefix") << "2008" << "MAR" << vazias << 0
                                                     << QStringList{"MARIA LIMA"};
        // Order index 1 sorts by name, so MARCOS REIS comes before MARIA LIMA.
        QTest::newRow("coordinator prefix, case counts") << "" << "MAR" << vazias << 1
                                                         << QStringList{"MARCOS REIS", "MARIA LIMA"};
        // The imported project has a NULL registration date, which fails both comparisons, so a
        // range covering every year still drops it.
        QTest::newRow("registration dates leave imported out")
            << "" << "" << QStringList{"01/01/2000", "31/12/2030", "", ""} << 0
            << QStringList{"MARIA LIMA", "ANAMARIA COSTA", "MARCOS REIS"};
        // Only projects starting and ending within 2009: ANAMARIA (Feb to Jun) and the imported
        // one (Mar to Dec); MARCOS starts in December 2008.
        QTest::newRow("project wholly inside the period")
            << "" << "" << QStringList{"", "", "01/01/2009", "31/12/2009"} << 0 << QStringList{"ANAMARIA COSTA", ""};
        // Values 9000.00, 2000.00, 1500.00 and 1.00 in descending order; the imported row's empty
        // name sits second.
        QTest::newRow("largest value first") << "" << "" << vazias << 4
                                             << QStringList{"MARCOS REIS", "", "MARIA LIMA", "ANAMARIA COSTA"};
    }
    // Seeds four coordinators and five projects, applies the data row's filters, and checks
    // printed names and total.
    void filtros() {
        QFETCH(QString, ano);
        QFETCH(QString, coord);
        QFETCH(QStringList, datas);
        QFETCH(int, ordem);
        QFETCH(QStringList, nomes);
        coordenador(QStringLiteral("0000001"), QStringLiteral("MARIA LIMA"));
        coordenador(QStringLiteral("0000002"), QStringLiteral("ANAMARIA COSTA"));
        coordenador(QStringLiteral("0000003"), QStringLiteral("MARCOS REIS"));
        coordenador(QStringLiteral("0000004"), QStringLiteral("maria minúscula"));
        projeto(2008, 1, 1, "0000001", "A", quando(2008, 3, 1), quando(2008, 12, 1), reais(150000), quando(2008, 2, 1));
        projeto(2009, 1, 1, "0000002", "B", quando(2009, 2, 1), quando(2009, 6, 30), reais(100), quando(2009, 1, 5));
        // Imported: no registration date, coordinator not in ACESSO.
        projeto(2009, 2, 1, "9999999", "C", quando(2009, 3, 1), quando(2009, 12, 31), reais(200000), Value());
        projeto(2010, 1, 1, "0000003", "D", quando(2008, 12, 1), quando(2009, 6, 1), reais(900000), quando(2010, 1, 2));
        projeto(2008, 2, 2, "0000001", "other kind", quando(2008, 3, 1), quando(2008, 4, 1), reais(1), quando(2008, 2, 1));

        // setText fills the boxes directly, unlike consulta, which types key by key.
        ui()->anoprojeto->setText(ano);
        ui()->coordenador->setText(coord);
        fw::DateBox* caixas[] = {ui()->DtCadInicio, ui()->dtCadfim, ui()->inicioprojeto, ui()->fimprojeto};
        for (int i = 0; i < 4; ++i)
            caixas[i]->setText(datas.at(i));
        QAbstractButton* ordens[] = {ui()->RgOrdena0, ui()->RgOrdena1, ui()->RgOrdena2, ui()->RgOrdena3, ui()->RgOrdena4};
        ordens[ordem]->click();
        QVERIFY(imprime());
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText2")), nomes);
        // The printed total must equal the number of names listed.
        QCOMPARE(impresso.textos(QStringLiteral("QRSysData1")), QStringList{QString::number(nomes.size())});
    }

    void semLinhas() {
        // Type index 3 has no projects in the empty database.
        ui()->rgTipo3->click();
        QVERIFY(imprime());
        // An empty report still gives one page with title, type, headings, a zero total and page
        // number 1, and no detail rows.
        QCOMPARE(impresso.paginas, 1);
        QCOMPARE(impresso.textos(0, QStringLiteral("QRLabel1")), QStringList{"Relação de Projetos Cadastrados"});
        QCOMPARE(impresso.textos(0, QStringLiteral("qtipo")), QStringList{"Projetos de Pós-Graduação"});
        QCOMPARE(impresso.textos(0, QStringLiteral("QRLabel3")), QStringList{"Coordenador"});
        QCOMPARE(impresso.textos(0, QStringLiteral("QRLabel9")), QStringList{"Total Projetos Listados:"});
        QCOMPARE(impresso.textos(0, QStringLiteral("QRSysData1")), QStringList{"0"});
        QCOMPARE(impresso.textos(0, QStringLiteral("QRSysData2")), QStringList{"1"});
        QVERIFY(impresso.coresDasLinhas().isEmpty());
    }

    void tresPaginas() {
        coordenador(QStringLiteral("0000001"), QStringLiteral("MARIA LIMA"));
        // 28 rows of 5 mm fill the first page, 34 each later page.
        for (int i = 1; i <= 70; ++i)
            projeto(2000 + i / 10, i, 1, "0000001", QStringLiteral("Projeto %1").arg(i), quando(2009, 1, 1),
                    quando(2009, 2, 1), reais(i * 100), quando(2009, 1, 1));
        QVERIFY(imprime());
        // 28 + 34 + 8 = 70 rows on three pages.
        QCOMPARE(impresso.paginas, 3);
        const QString cabecalhos[] = {"QRLabel2", "QRLabel3", "QRLabel4", "QRLabel5", "QRLabel6", "QRLabel7", "QRLabel8"};
        for (int p = 0; p < 3; ++p) {
            // Title and type print on the first page only, the headings on every page, the total
            // on the last page only, and each page shows its own number.
            QCOMPARE(impresso.textos(p, QStringLiteral("QRLabel1")).size(), p == 0 ? 1 : 0);
            QCOMPARE(impresso.textos(p, QStringLiteral("qtipo")).size(), p == 0 ? 1 : 0);
            for (const QString& c : cabecalhos)
                QCOMPARE(impresso.textos(p, c).size(), 1);
            QCOMPARE(impresso.textos(p, QStringLiteral("QRLabel9")).size(), p == 2 ? 1 : 0);
            QCOMPARE(impresso.textos(p, QStringLiteral("QRSysData2")), QStringList{QString::number(p + 1)});
        }
        QCOMPARE(impresso.textos(0, QStringLiteral("QRDBText3")).size(), 28);
        QCOMPARE(impresso.textos(1, QStringLiteral("QRDBText3")).size(), 34);
        QCOMPARE(impresso.textos(2, QStringLiteral("QRDBText3")).size(), 8);
        QCOMPARE(impresso.textos(QStringLiteral("QRSysData1")), QStringList{"70"});
        // Rows stay in the query's order across pages.
        QCOMPARE(impresso.textos(1, QStringLiteral("QRDBText3")).first(), QStringLiteral("Projeto 29"));
        // The summary follows the last row; the footer ends the page.
        const PrintedItem* ultima = impresso.item(QStringLiteral("QRDBText3"), 7, 2);
        const PrintedItem* total = impresso.item(QStringLiteral("QRLabel9"), 0, 2);
        QVERIFY(ultima && total);
        QVERIFY(total->rect.top() > ultima->rect.bottom());
        // The page number's top must equal exactly 10 + 190 - 10.6 + 2.1 = 191.5.
        QCOMPARE(impresso.item(QStringLiteral("QRSysData2"), 0, 2)->rect.top(), 10 + 190 - 10.6 + 2.1);
    }

    void linhasEFormatos() {
        coordenador(QStringLiteral("0000001"), QStringLiteral("MARIA APARECIDA DOS SANTOS FERREIRA DA SILVA"));
        coordenador(QStringLiteral("0000002"), QStringLiteral("ANA"));
        // Three lines separated by CRLF; only the end date carries a time.
        projeto(2009, 1, 1, "0000001", QStringLiteral("Primeira linha\r\nSegunda linha\r\nTerceira"),
                quando(2009, 3, 1), quando(2009, 12, 31, 17, 30), reais(150000), quando(2010, 3, 4));
        // NULL dates print as empty cells.
        projeto(2010, 1, 1, "0000002", QStringLiteral("Uma só"), Value(), Value(), reais(5), Value());
        // A single line too long for the description column.
        projeto(2011, 1, 1, "0000002",
                QStringLiteral("Descrição muito longa que não cabe na largura do campo de descrição do relatório "
                               "de projetos e que portanto perde as últimas palavras"),
                quando(2011, 1, 1), quando(2011, 2, 1), reais(0), quando(2011, 1, 1, 9, 5, 7));
        QVERIFY(imprime());

        // Stripes: white, light grey, white.
        QCOMPARE(impresso.coresDasLinhas(),
                 (QList<QColor>{QColor(255, 255, 255), QColor(242, 242, 242), QColor(255, 255, 255)}));

        // Name: only the whole words that fit in 42.3 mm, on one line.
        const QStringList nome = impresso.textos(QStringLiteral("QRDBText2"));
        // One name per row; the long name is cut below its 44 characters.
        QCOMPARE(nome.size(), 3);
        QVERIFY(nome.at(0).size() < 44);
        // The cut falls between words: the printed part plus a space is a prefix of the full name.
        QVERIFY(QStringLiteral("MARIA APARECIDA DOS SANTOS FERREIRA DA SILVA").startsWith(nome.at(0) + QLatin1Char(' ')));
        QVERIFY(impresso.item(QStringLiteral("QRDBText2"))->rect.width() <= 42.3);

        // Description: one printed line per stored line; the long one keeps whole words.
        const QStringList desc = impresso.textos(QStringLiteral("QRDBText3"));
        // CRLF-separated lines print as separate lines; the three projects give five description
        // lines.
        QCOMPARE(desc.mid(0, 4), (QStringList{"Primeira linha", "Segunda linha", "Terceira", "Uma só"}));
        QCOMPARE(desc.size(), 5);
        // The cut line ends on a whole word with no trailing space.
        QVERIFY(desc.at(4).endsWith(QStringLiteral("de")) || !desc.at(4).endsWith(QLatin1Char(' ')));
        QVERIFY(QStringLiteral("Descrição muito longa que não cabe na largura do campo de descrição do relatório "
                               "de projetos e que portanto perde as últimas palavras")
                    .startsWith(desc.at(4) + QLatin1Char(' ')));
        const QList<double> alturas = impresso.alturasDasLinhas();
        // The three-line row is taller than 5 + 2 × 3.5 = 12, while single-line rows stay at 5.
        QVERIFY(alturas.at(0) > 5.0 + 2 * 3.5);
        QCOMPARE(alturas.at(1), 5.0);
        QCOMPARE(alturas.at(2), 5.0);
        const PrintedItem* terceira = impresso.item(QStringLiteral("QRDBText3"), 2);
        // The third line of the first row ends inside that row's height.
        QVERIFY(terceira->rect.bottom() <= impresso.item(QStringLiteral("QRDBText3"), 0)->rect.top() + alturas.at(0));

        // Dates in the short format, with the time only when stored; value in reais on its right edge.
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText4")), (QStringList{"01/03/2009", "", "01/01/2011"}));
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText5")), (QStringList{"31/12/2009 17:30:00", "", "01/02/2011"}));
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText7")), (QStringList{"04/03/2010", "", "01/01/2011 09:05:07"}));
        QStringList valores = impresso.textos(QStringLiteral("QRDBText6"));
        // Any no-break space in a printed amount is made a plain space before comparing.
        for (QString& v : valores)
            v.replace(QChar(0x00A0), QLatin1Char(' '));
        // 150000 cents is "1.500,00", 5 cents "0,05", zero "0,00".
        QCOMPARE(valores, (QStringList{"1.500,00", "0,05", "0,00"}));
        for (int i = 0; i < 3; ++i) {
            // Every amount is right-aligned with its right edge at 268.
            QCOMPARE(impresso.item(QStringLiteral("QRDBText6"), i)->rect.right(), 10 + 258.0);
            QVERIFY(impresso.item(QStringLiteral("QRDBText6"), i)->alignRight);
        }
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText1")), (QStringList{"2009", "2010", "2011"}));
        QCOMPARE(impresso.item(QStringLiteral("QRDBText1"))->rect.left(), 10.0);
        // The year column starts at the left margin 10; the registration date column at 268.8.
        QCOMPARE(impresso.item(QStringLiteral("QRDBText7"))->rect.left(), 10 + 258.8);
    }

    // Descriptions come in the rows' packets cut at 4000 characters; a longer
    // one is printed whole all the same, down to its last line. Rows equal in
    // the chosen order (the year) follow the coordinator's name, then the number.
    void descricoesLongasEEmpates() {
        coordenador(QStringLiteral("0000001"), QStringLiteral("BRUNO"));
        coordenador(QStringLiteral("0000002"), QStringLiteral("ANA"));
        QString longa;
        for (int i = 1; i <= 120; ++i)
            longa += QStringLiteral("Linha %1 de uma descrição comprida, com acentos: ação, pós.\r\n").arg(i, 3, 10, QLatin1Char('0'));
        longa += QStringLiteral("Última linha");
        QVERIFY(longa.size() > 4000 + 2000);
        // Same year and coordinator as the next project, so number decides: number 1 ("Curta")
        // prints before number 2 (the long one).
        projeto(2009, 2, 1, "0000001", longa, Value(), Value(), reais(1), Value());
        projeto(2009, 1, 1, "0000001", QStringLiteral("Curta"), Value(), Value(), reais(2), Value());
        // 444 × 9 characters of "palavra\r\n" plus the 4 of "fim." makes exactly 4000, so this
        // description fits the cut column whole.
        const QString exata = QStringLiteral("palavra\r\n").repeated(444) + QStringLiteral("fim."); // 4000: all in the packet
        projeto(2009, 3, 1, "0000002", exata, Value(), Value(), reais(3), Value());
        QVERIFY(imprime());

        const QStringList desc = impresso.textos(QStringLiteral("QRDBText3"));
        // All 444 repetitions print, none lost at the 4000-character boundary.
        QCOMPARE(desc.join(QLatin1Char(' ')).count(QStringLiteral("palavra")), 444);
        QVERIFY(desc.contains(QStringLiteral("fim.")));
        QCOMPARE(desc.filter(QStringLiteral("Curta")).size(), 1);
        // The short project, number 1, precedes the long one's first line.
        QVERIFY(desc.indexOf(QStringLiteral("Curta")) < desc.indexOf(QStringLiteral("Linha 001 de uma descrição comprida, com acentos: ação, pós.")));
        QCOMPARE(desc.filter(QStringLiteral("Linha ")).size(), 120);
        QCOMPARE(desc.last(), QStringLiteral("Última linha"));
        // Equal years are ordered by name: ANA's project first, then BRUNO's two.
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText2")), (QStringList{"ANA", "BRUNO", "BRUNO"}));
    }

    // A control character in a text (pasted, or from the research database)
    // moves no column: each field keeps its own text, printed with a space
    // for the character, and the export has the values where they belong.
    void caractereDeControleNaoMoveColunas() {
        // The unit separator sits between first and last name.
        coordenador(QStringLiteral("0000001"), QStringLiteral("ANA\x1fMARIA"));
        projeto(2010, 1, 1, "0000001", QStringLiteral("fim\x1f\x01meio\tfim"), quando(2010, 3, 1), quando(2010, 12, 31),
                reais(842015), quando(2010, 1, 5));
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("controle.csv"));
        // While the preview is open it also exports a CSV, checked below.
        naPrevia = [&](fw::ReportPreview& previa) { QVERIFY(previa.exportTo(arquivo)); };
        QVERIFY(imprime());
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText2")), QStringList{"ANA MARIA"});
        // \x1f and \x01 each become a space, and so does the tab, giving two spaces before "meio"
        // and one after.
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText3")), QStringList{"fim  meio fim"});
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText4")), QStringList{"01/03/2010"});
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText5")), QStringList{"31/12/2010"});
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText6")), QStringList{"8.420,15"});
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText7")), QStringList{"05/01/2010"});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"));
        // mid(3) skips year, coordinator and description, so the remaining cells must be the dates
        // and value, unshifted by the control characters.
        QCOMPARE(linhas.value(1).split(QLatin1Char(';')).mid(3),
                 (QStringList{"01/03/2010", "31/12/2010", "8420,15", "05/01/2010"}));
    }

    // What the preview's buttons do: "Imprimir" asks printer, pages and copies
    // first and prints nothing on Cancel; "Configurar impressora" only sets the
    // page; the zoom is named once; the whole bar fits a 1280-pixel screen.
    void botoesDaPrevia() {
        coordenador(QStringLiteral("0000001"), QStringLiteral("MARIA LIMA"));
        projeto(2009, 1, 1, "0000001", "A", quando(2009, 1, 1), quando(2009, 2, 1), reais(100), quando(2009, 1, 1));
        naPrevia = [&](fw::ReportPreview& previa) {
            QStringList abertas;
            // Replaces the handler while the preview is open, recording each dialog's object name
            // and rejecting it as a Cancel would.
            dialogs->onExec = [&](QDialog* d) {
                abertas << d->objectName();
                return int(QDialog::Rejected);
            };
            // Looks the preview's actions up by object name.
            auto acao = [&](const QString& nome) {
                QAction* a = previa.findChild<QAction*>(nome);
                return a;
            };
            QVERIFY(acao(QStringLiteral("Imprimir")));
            acao(QStringLiteral("Imprimir"))->trigger();
            acao(QStringLiteral("Configurar impressora"))->trigger();
            // Imprimir opened its own dialog first; Configurar impressora opened only the page
            // setup.
            QCOMPARE(abertas, (QStringList{"Imprimir", "ConfigurarImpressora"}));
            // No action is named "100%", so the zoom level is not offered as a separate button.
            QVERIFY(!acao(QStringLiteral("100%")));
            // The whole bar fits a 1280-pixel screen, less the window's frame.
            auto* barra = previa.findChild<QToolBar*>();
            // The toolbar's preferred width must fit 1280 minus 16 pixels of window frame.
            QVERIFY2(barra->sizeHint().width() <= 1280 - 16, qPrintable(QString::number(barra->sizeHint().width())));
        };
        QVERIFY(imprime());
        QVERIFY(dialogs->messages.isEmpty());
    }

    void pdfDaPrevia() {
        coordenador(QStringLiteral("0000001"), QStringLiteral("MARIA LIMA"));
        // Two kind 2 projects, each on its own single-line row, fitting one page.
        projeto(2009, 1, 2, "0000001", "Pesquisa A", quando(2009, 1, 1), quando(2009, 2, 1), reais(100), quando(2009, 1, 1));
        projeto(2010, 1, 2, "0000001", "Pesquisa B", quando(2010, 1, 1), quando(2010, 2, 1), reais(100), quando(2010, 1, 1));
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("relatorio.pdf"));
        naPrevia = [&](fw::ReportPreview& previa) {
            // The save dialog is answered with a file name.
            dialogs->onExec = [&](QDialog* d) {
                auto salvar = qobject_cast<QFileDialog*>(d);
                if (!salvar)
                    return int(QDialog::Rejected);
                salvar->selectFile(arquivo);
                return int(QDialog::Accepted);
            };
            // The suggested name joins the report type with today's ISO date.
            QCOMPARE(QFileInfo(previa.suggestedPdfPath()).fileName(),
                     QStringLiteral("Projetos de Pesquisa - %1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
            previa.savePdf();
            // The next save starts in the folder just used.
            QCOMPARE(QFileInfo(previa.suggestedPdfPath()).absolutePath(), QFileInfo(arquivo).absolutePath());
        };
        ui()->rgTipo1->click();
        QVERIFY(imprime());
        QVERIFY(dialogs->messages.isEmpty());
        // The last shown window is the save dialog, named SalvarPdf.
        QCOMPARE(dialogs->shownWindows.last(), QStringLiteral("SalvarPdf"));
        QFile pdf(arquivo);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // Exactly one page object, counted whichever separator follows "/Type /Page".
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
        // Read back by another program: the words, accents included, where
        // the page put them (millimetres from the paper's corner, in points).
        QProcess leitor;
        // pdftotext -bbox prints each word with its box in points; a missing tool or failure fails
        // the test with the message below.
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
        QVERIFY2(leitor.waitForFinished(20000) && leitor.exitCode() == 0, "pdftotext (poppler-utils) is needed");
        const QString lido = QString::fromUtf8(leitor.readAllStandardOutput());
        auto xDe = [&lido](const QString& palavra) {
            const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" "
                                                       "yMax=\"[0-9.]+\">%1</word>").arg(palavra));
            const auto m = re.match(lido);
            // Converts the word's left edge from points to millimetres: 68.03 pt / 72 × 25.4 ≈
            // 24.0 mm; -1 when the word is not found.
            return m.hasMatch() ? m.captured(1).toDouble() / 72.0 * 25.4 : -1.0;
        };
        QVERIFY2(xDe(QStringLiteral("Relação")) > 0, qPrintable(lido.left(2000)));
        // Heading, name and year columns must sit at 67.2, 24.0 and 10 mm from the paper's left
        // edge, within half a millimetre.
        QVERIFY(std::abs(xDe(QStringLiteral("Descrição")) - (10 + 57.2)) < 0.5);
        QVERIFY(std::abs(xDe(QStringLiteral("MARIA")) - (10 + 14.0)) < 0.5);
        QVERIFY(std::abs(xDe(QStringLiteral("2009")) - 10) < 0.5);
        QVERIFY(lido.contains(QStringLiteral(">2</word>"))); // the count of projects listed
        QCOMPARE(impresso.textos(0, QStringLiteral("qtipo")), QStringList{"Projetos de Pesquisa"});
        QCOMPARE(impresso.textos(QStringLiteral("QRDBText3")), (QStringList{"Pesquisa A", "Pesquisa B"}));
        QCOMPARE(impresso.textos(QStringLiteral("QRSysData1")), QStringList{"2"});
    }

    // A long report opens on its first page while later rows are still being
    // read; printing and saving wait for the whole report; Cancelar stops it.
    void previaEmPassos() {
        coordenador(QStringLiteral("0000001"), QStringLiteral("ANA"));
        // 90 rows, enough to need several pages.
        for (int i = 1; i <= 90; ++i)
            projeto(2010, i, 1, QStringLiteral("0000001"), QStringLiteral("P%1").arg(i), quando(2010, 1, 1),
                    quando(2010, 12, 31), reais(100), quando(2010, 1, 1));
        bool conferido = false;
        auto confere = [&](fw::ReportPreview& previa) {
            fw::BandReport& r = previa.report();
            QAction* salvar = previa.findChild<QAction*>(QStringLiteral("Salvar PDF"));
            auto* cancelar = previa.findChild<QPushButton*>(QStringLiteral("CancelarMontagem"));
            QVERIFY(!r.laidOut());
            // Lays out a partial step with argument 40; the report is still unfinished afterwards.
            r.layoutSome(40);
            QVERIFY(!r.laidOut());
            QVERIFY(r.pageCount() >= 1);
            QVERIFY(!r.pageItems(0).empty());
            // While layout is unfinished, saving is disabled and the cancel button is visible;
            // after finishLayout all 90 rows are placed, saving is enabled and the button is
            // hidden.
            QVERIFY(!salvar->isEnabled());
            QVERIFY(cancelar->isVisibleTo(&previa));
            previa.finishLayout();
            QCOMPARE(r.detailCount(), 90);
            QVERIFY(r.pageCount() >= 3);
            QVERIFY(salvar->isEnabled());
            QVERIFY(!cancelar->isVisibleTo(&previa));
            conferido = true;
        };
        // Replaces the default handler, so impresso is not filled in this test.
        dialogs->onExec = [&](QDialog* d) {
            if (auto previa = qobject_cast<fw::ReportPreview*>(d))
                confere(*previa);
            return int(QDialog::Accepted);
        };
        QVERIFY(imprime());
        QVERIFY(conferido);

        // Cancelar closes the preview before the report is whole.
        bool rejeitada = false;
        // Second press: clicks Cancelar while the report is still unfinished and returns whatever
        // result the dialog then holds.
        dialogs->onExec = [&](QDialog* d) {
            auto previa = qobject_cast<fw::ReportPreview*>(d);
            if (!previa)
                return int(QDialog::Rejected);
            // Records that the preview emitted rejected when cancelled.
            connect(previa, &QDialog::rejected, [&] { rejeitada = true; });
            previa->findChild<QPushButton*>(QStringLiteral("CancelarMontagem"))->click();
            return previa->result();
        };
        // Still true: the preview was shown before being cancelled.
        QVERIFY(imprime());
        QVERIFY(rejeitada);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A PDF is written whole or not at all: stopped half way, it leaves the
    // file that was there as it was and nothing beside it.
    void pdfInterrompidoNaoDeixaMeioArquivo() {
        coordenador(QStringLiteral("0000001"), QStringLiteral("ANA"));
        for (int i = 1; i <= 60; ++i)
            projeto(2010, i, 1, QStringLiteral("0000001"), QStringLiteral("P%1").arg(i), quando(2010, 1, 1),
                    quando(2010, 12, 31), reais(100), quando(2010, 1, 1));
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("relatorio.pdf"));
        naPrevia = [&](fw::ReportPreview& previa) {
            // An existing file with known contents that an interrupted write must leave untouched.
            QFile antigo(arquivo);
            QVERIFY(antigo.open(QIODevice::WriteOnly));
            antigo.write("antigo");
            antigo.close();
            int paginas = 0;
            // The progress callback returns whether to continue; after the first page feitas is 1,
            // so it returns false, the write stops and writePdf reports failure.
            QVERIFY(!fw::ReportOutput(previa.report()).writePdf(arquivo, [&](int feitas, int) {
                paginas = feitas;
                return feitas < 1;
            }));
            QCOMPARE(paginas, 1);
            QFile depois(arquivo);
            QVERIFY(depois.open(QIODevice::ReadOnly));
            QCOMPARE(depois.readAll(), QByteArray("antigo"));
            // The directory holds only the old file, so no partial or temporary file is left
            // beside it.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"relatorio.pdf"});
            // Without a callback the write runs to the end and replaces the file.
            QVERIFY(fw::ReportOutput(previa.report()).writePdf(arquivo));
            QVERIFY(QFileInfo(arquivo).size() > 1000);
        };
        QVERIFY(imprime());
        QVERIFY(dialogs->messages.isEmpty());
    }

    // The report's rows to a spreadsheet, each cell as the query gave it:
    // the amount as a number, the dates as dates.
    void exportaPlanilha() {
        // A name with quotes and a semicolon, which the CSV must quote.
        coordenador(QStringLiteral("0000001"), QStringLiteral("JOÃO \"ZÉ\"; SILVA"));
        projeto(2010, 1, 2, "0000001", "Linha 1\nLinha 2", quando(2010, 3, 1), quando(2011, 2, 28), reais(123456),
                Value(fw::CivilDateTime{QDate(2010, 1, 5), QTime(14, 30, 5)}));
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("relatorio.csv"));
        naPrevia = [&](fw::ReportPreview& previa) { QVERIFY(previa.exportTo(arquivo)); };
        ui()->rgTipo1->click();
        QVERIFY(imprime());
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Header row, then the data row: quotes doubled inside a quoted cell, the newline kept
        // inside quotes while records end with CRLF, the amount without grouping, and the
        // registration time kept.
        QCOMPARE(QString::fromUtf8(f.readAll().mid(3)),
                 QStringLiteral("Ano;Coordenador;Descrição Projeto;Início Proj.;Fim Proj.;Valor;Data Cadast.\r\n"
                                "2010;\"JOÃO \"\"ZÉ\"\"; SILVA\";\"Linha 1\nLinha 2\";01/03/2010;28/02/2011;1234,56;"
                                "05/01/2010 14:30:05\r\n"));
    }

    // "Resumo": projects and values per year and kind (and sector), against
    // a hand count; only the kinds the user may open.
    void resumoPorAnoETipo() {
        TestDatabases::exec(zel(), QStringLiteral("insert into setor (set_cod, set_sigla, set_desc) values ('1', 'PROPESQ', 'P')"));
        // ANA belongs to sector 1; BIA below has no sector.
        TestDatabases::exec(zel(), QStringLiteral("insert into acesso (acs_matricula, acs_nome, acs_setor) values ('0000001', 'ANA', '1')"));
        coordenador(QStringLiteral("0000002"), QStringLiteral("BIA")); // no sector
        projeto(2010, 1, 2, "0000001", "a", quando(2010, 1, 1), quando(2010, 2, 1), reais(10000), quando(2010, 1, 1));
        projeto(2010, 2, 2, "0000002", "b", quando(2010, 1, 1), quando(2010, 2, 1), reais(5050), quando(2010, 1, 1));
        // A NULL amount leaves that group's total empty.
        projeto(2010, 1, 1, "0000001", "c", quando(2010, 1, 1), quando(2010, 2, 1), Value(), quando(2010, 1, 1));
        projeto(2011, 1, 2, "0000001", "d", quando(2011, 1, 1), quando(2011, 2, 1), reais(1000), quando(2011, 1, 1));
        projeto(2009, 1, 2, "0000001", "e", quando(2009, 1, 1), quando(2009, 2, 1), reais(99900), quando(2009, 1, 1));
        // Formats each summary line as ano/tipo/setor: projetos total.
        auto texto = [](const std::vector<TFrmResumo::Linha>& linhas) {
            QStringList out;
            for (const auto& l : linhas)
                out << QStringLiteral("%1/%2/%3: %4 %5").arg(l.ano).arg(l.tipo).arg(l.setor).arg(l.projetos).arg(l.total);
            return out;
        };
        principal->Nivel = 0;
        // 2010 kind 2 sums 100.00 + 50.50 = 150.50 over two projects; the 2009 project is outside
        // the range.
        QCOMPARE(texto(TFrmResumo::linhas(*principal, 2010, 2011, false)),
                 (QStringList{"2010/1/: 1 ", "2010/2/: 2 150.50", "2011/2/: 1 10.00"}));
        // Split by sector, BIA's project falls under "(sem setor)".
        QCOMPARE(texto(TFrmResumo::linhas(*principal, 2010, 2011, true)),
                 (QStringList{"2010/1/PROPESQ: 1 ", "2010/2/(sem setor): 1 50.50", "2010/2/PROPESQ: 1 100.00",
                              "2011/2/PROPESQ: 1 10.00"}));
        principal->Nivel = 2;
        principal->Modulo = 1;
        // With Nivel 2 and Modulo 1 only kind 1 appears, even across 2000 to 2020.
        QCOMPARE(texto(TFrmResumo::linhas(*principal, 2000, 2020, false)), QStringList{"2010/1/: 1 "});

        // The window: table and chart from the same rows; exported as typed cells.
        principal->Nivel = 0;
        TFrmResumo resumo(*principal);
        // It opens showing every year that holds projects, and follows the boxes.
        auto* tabela = resumo.findChild<QTableWidget*>(QStringLiteral("tabela"));
        // Opens on every year with projects: 2009/2, 2010/1, 2010/2 and 2011/2.
        QCOMPARE(tabela->rowCount(), 4);
        resumo.anoDe()->setValue(2010);
        resumo.anoAte()->setValue(2011);
        // QTRY_COMPARE waits, because the table follows the year boxes without the refresh being
        // immediate.
        QTRY_COMPARE(tabela->rowCount(), 3);
        resumo.consulta();
        QCOMPARE(tabela->rowCount(), 3);
        QVERIFY(resumo.findChild<QWidget*>(QStringLiteral("grafico"))); // the chart module loaded
        QTemporaryDir dir;
        resumo.exportaPara(dir.filePath(QStringLiteral("resumo.csv")));
        QFile f(dir.filePath(QStringLiteral("resumo.csv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll().mid(3)),
                 QStringLiteral("Ano;Tipo;Projetos;Valor total\r\n2010;Ensino;1;\r\n2010;Pesquisa;2;150,50\r\n"
                                "2011;Pesquisa;1;10,00\r\n"));
        // Printed through the preview: a line per group, the kind by name.
        impresso = Impressao();
        resumo.imprime();
        QCOMPARE(impresso.textos(QStringLiteral("Tipo")), (QStringList{"Ensino", "Pesquisa", "Pesquisa"}));
        QCOMPARE(impresso.textos(QStringLiteral("Projetos")), (QStringList{"1", "2", "1"}));
        // The first group's value is empty (the NULL amount), so only the other two are compared.
        QCOMPARE(impresso.textos(QStringLiteral("Valor")).mid(1), (QStringList{"150,50", "10,00"}));
        QCOMPARE(impresso.textos(0, QStringLiteral("Subtitulo")), QStringList{"Anos de 2010 a 2011"});
        resumo.anoDe()->setValue(2012);
        // A starting year after the ending one throws fw::UserError from consulta.
        QVERIFY_THROWS_EXCEPTION(fw::UserError, resumo.consulta()); // the range upside down
    }

    void erroDoBancoNaoMostraPrevia() {
        // A closed connection makes the query fail when the report is requested.
        zel().close();
        QVERIFY(!imprime());
        // Exactly one error message, no preview, the window stays open and no override cursor is
        // left.
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY(janela->isVisible());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

// QTEST_MAIN creates the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(TstReport)
#include "tst_report.moc"
