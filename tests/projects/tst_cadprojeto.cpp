/*
 * QtTest suite that drives the project registration window (TFrmCadProjeto) and the menu against a
 * fresh test database for each test. init() builds the databases and the TDtMdPrincipal data
 * module, opens its DbZel connection, pins the server clock and seeds one sector and three users.
 * Each test then calls abre() to set TipoProjeto and show the window, and works it through button
 * clicks, keystrokes and direct writes to the QrProjetos fields. Results are checked in the
 * dialogs captured by DialogRecorder, the projeto and logsetor tables, and the enabled state of
 * the buttons. A second connection from outraEstacao() plays another station whose commits and
 * locks meet the window's saves. cleanup() tears everything down in the reverse order of its
 * dependencies.
 */
#include "DialogRecorder.h"
#include "TestDatabases.h"

#include "app/Startup.h"
#include "app/UMenu.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/ui/DbNavigator.h"
#include "framework/ui/DbRadioGroup.h"
#include "projects/UCadProjeto.h"
#include "projects/UHistorico.h"
#include "projects/UCalend.h"
#include "projects/UConCoordenador.h"
#include "projects/UConProjetos.h"
#include "ui_UCadProjeto.h"
#include "ui_UCalend.h"
#include "ui_UConCoordenador.h"
#include "ui_UConProjetos.h"
#include "ui_UMenu.h"

#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

using fw::Value;

// Per-test fixtures live in unique_ptr members so that init() can rebuild them and cleanup() can
// destroy them in a chosen order.
class TstCadProjeto : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    // The data module owns the connection and the QrProjetos dataset that the window edits. It
    // must outlive janela, which is built on a reference to it.
    std::unique_ptr<TDtMdPrincipal> principal;
    // Passed by reference to each window. The onExec handlers set its date to stand in for a date
    // the user picks.
    std::unique_ptr<TFrmCalend> calendario;
    std::unique_ptr<TFrmCadProjeto> janela;
    // Tests read its messages list, queue replies in answers and replace modal execution through
    // onExec.
    std::unique_ptr<DialogRecorder> dialogs;

    // The data module's connection, opened on the main test database in init(). Every helper's SQL
    // runs through it unless a test uses outraEstacao().
    fw::Connection& zel() { return principal->DbZel; }
    fw::CachedQuery& q() { return principal->QrProjetos; }
    Ui::TFrmCadProjeto* ui() { return janela->ui(); }

    // Runs a statement with positional '?' parameters. The parameter list defaults to empty.
    void exec(const QString& sql, const std::vector<Value>& params = {}) { TestDatabases::exec(zel(), sql, params); }
    // Returns the first column of the first row as a 64-bit integer. It is mostly used with
    // count(*), but also once to read a single proj_num.
    std::int64_t conta(const QString& sql, const std::vector<Value>& params = {}) {
        return TestDatabases::scalar(zel(), sql, params).toInt64();
    }
    // Inserts a row straight into the table, bypassing the window and its numbering. The number is
    // given by the caller, and the dates are fixed at 2010-01-01 to 2010-12-31.
    void projeto(int ano, int num, int tipo, const QString& coord = QStringLiteral("1000001"),
                 const QString& titulo = QStringLiteral("Projeto existente")) {
        exec(QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, proj_desc, proj_dtini, "
                            "proj_dtfim) values (?, ?, ?, ?, ?, '2010-01-01', '2010-12-31')"),
             {ano, num, tipo, coord, titulo});
    }
    // Research projects 1..n of 2010, each with a title of its own.
    void projetos(int n) {
        // Numbers run from 1 to n, so n = 0 inserts nothing and projetos(5) makes 2010/1 to 2010/5
        // of kind 2.
        for (int i = 1; i <= n; ++i)
            projeto(2010, i, 2, QStringLiteral("1000001"), QStringLiteral("Projeto %1").arg(i));
    }
    // The list as the dataset holds it, and as a fresh read of the same statement gives it.
    QList<int> numerosNaLista() {
        QList<int> out;
        // Reads by row index through valueAt instead of moving the cursor, so the current record
        // the window shows is left where it was.
        for (int r = 0; r < q().recordCount(); ++r)
            out << int(q().valueAt(r, q().field(QStringLiteral("PROJ_NUM")).index()).toInt64());
        return out;
    }
    // Reruns the dataset's own SQL text on a separate query with the same tipo parameter. The
    // result is the server's current order, and comparing it with numerosNaLista() exposes rows
    // that are duplicated, missing or out of place after a save or delete.
    QList<int> numerosNoServidor() {
        fw::Query l(zel());
        l.sql().setText(q().sql().lines());
        // The parameter comes from TipoProjeto, just as abre() sets it before the window opens.
        l.param(QStringLiteral("tipo")).setInt(principal->TipoProjeto);
        l.open();
        QList<int> out;
        for (; !l.eof(); l.next())
            out << l.field(QStringLiteral("PROJ_NUM")).asInt();
        return out;
    }
    // The window shows one project whole: its key and the title stored with it.
    void mostraUmSoProjeto() {
        // Takes the key from the PROJ_NUM edit and compares the shown title with the one stored
        // for that number in 2010 kind 2. A window that shows one row's key beside another row's
        // title fails here.
        const int num = ui()->PROJ_NUM->text().toInt();
        QCOMPARE(ui()->PROJ_DESC->toPlainText(),
                 TestDatabases::scalar(zel(), QStringLiteral("select proj_desc from projeto where proj_ano = 2010 and "
                                                             "proj_tipo = 2 and proj_num = ?"), {num})
                     .toString());
    }
    // Opens a second connection on the same main database file. Its transactions are its own, so
    // uncommitted work stays unseen by zel() and the locks it holds meet zel()'s writes.
    std::unique_ptr<fw::Connection> outraEstacao() {
        auto outra = std::make_unique<fw::Connection>(QStringLiteral("ZEL"));
        outra->setLocation(dbs->mainPath());
        outra->setUser(QStringLiteral("SYSDBA"));
        outra->open();
        return outra;
    }
    // TipoProjeto is set before the window is built. The default of 2 matches the kind that
    // projeto() and projetos() use by default.
    void abre(int tipo = 2) {
        principal->TipoProjeto = tipo;
        janela = std::make_unique<TFrmCadProjeto>(*principal, *calendario);
        janela->show();
        // Waiting for activation makes the focusWidget() checks in the tests meaningful.
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    }
    // A new project filled in as the user would, short of the coordinator search.
    void preencheNovo(const QString& ano) {
        // Novo puts the dataset into Insert. The year is then typed through the keyboard so the
        // edit's own handlers run.
        ui()->BtnNovo->click();
        QTest::keyClicks(ui()->PROJ_ANO, ano);
        // Writes the coordinator straight into the dataset field and skips the Btn_cord search
        // dialog.
        q().field(QStringLiteral("PROJ_COORDENADOR")).setString(QStringLiteral("1000001"));
        ui()->PROJ_DESC->setPlainText(QStringLiteral("Título"));
        q().field(QStringLiteral("PROJ_DTINI")).setDate(QDate(2010, 5, 1));
        q().field(QStringLiteral("PROJ_DTFIM")).setDate(QDate(2010, 4, 1)); // before the start: accepted
    }
    // Finds a navigator button by its tooltip and returns nullptr when none matches. Callers
    // dereference the result directly.
    QToolButton* botaoDoNavegador(const QString& dica) {
        for (QToolButton* b : ui()->BtnNavig->findChildren<QToolButton*>())
            if (b->toolTip() == dica)
                return b;
        return nullptr;
    }
    // Returns an empty QString when nothing was recorded, so tests compare against QString() to
    // assert that no dialog appeared.
    QString ultimaMensagem() const { return dialogs->messages.isEmpty() ? QString() : dialogs->messages.last().text; }
    // Returns each logsetor row in log_cod order as "type|table|key|obs", e.g.
    // "I|Projeto|2010-1-3|Projetos de ", where the key is year-number-kind.
    QStringList auditoria() {
        fw::Query l(zel());
        l.sql().add(QStringLiteral("select log_tipo, log_tabela, log_chave, log_obs from logsetor order by log_cod"));
        l.open();
        QStringList out;
        for (; !l.eof(); l.next())
            out << QStringList{l.fieldAt(0).asString(), l.fieldAt(1).asString(), l.fieldAt(2).asString(), l.fieldAt(3).asString()}
                       .join(QLatin1Char('|'));
        return out;
    }
    // Returns one character per widget, '1' for enabled, in this order: Novo, Editar, Gravar,
    // Cancelar, Excluir, Consultar, Sair, navigator, field panel. For example, "001100001" means
    // only Gravar, Cancelar and the fields are enabled.
    QString botoes() {
        QString s;
        for (QWidget* b : std::initializer_list<QWidget*>{ui()->BtnNovo, ui()->BtnEditar, ui()->BtnGravar, ui()->BtnCancelar,
                                                          ui()->BtnExcluir, ui()->BtnConsultar, ui()->BtnSair, ui()->BtnNavig,
                                                          ui()->PnlCampos})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

private slots:
    // The audit log's times are stored without leading zeros.
    void horaDoHistorico_data() {
        // Each row pairs a time as the audit log stores it with the text the history window should
        // show.
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("mostrada");
        QTest::newRow("small") << "9:5:3" << "09:05:03";
        QTest::newRow("padded already") << "23:59:59" << "23:59:59";
        QTest::newRow("blank around") << " 7:0:0 " << "07:00:00";
        QTest::newRow("no time") << "" << "";
        QTest::newRow("not a time: as stored") << "25:61:00" << "25:61:00";
        QTest::newRow("other text: as stored") << "manhã" << "manhã";
    }
    void horaDoHistorico() {
        QFETCH(QString, guardada);
        QFETCH(QString, mostrada);
        // Parts are padded to two digits and surrounding blanks trimmed. Text that is not a valid
        // time, such as "25:61:00", comes back unchanged, and an empty string stays empty.
        QCOMPARE(TFrmHistorico::horaLegivel(guardada), mostrada);
    }

    // Runs once, before any test, to set up the shared QApplication.
    void initTestCase() { preparaAplicacao(*qApp); }

    // NovoPedido and EmEdicao are statics that outlive a test's window, so they are reset before
    // every test.
    void init() {
        TFrmCadProjeto::NovoPedido = false;
        TFrmCadProjeto::EmEdicao = false;
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        zel().setLocation(dbs->mainPath());
        zel().open();
        calendario = std::make_unique<TFrmCalend>();
        dialogs = std::make_unique<DialogRecorder>();
        principal->Matricula = QStringLiteral("1000001");
        // Fixing the server clock makes PROJ_DTCAD and the history dates come out as 04/03/2010.
        TestDatabases::pinClock(zel(), QStringLiteral("2010-03-04 09:05:07"));
        // Sector 1 has a row. MARIA is in it, JOSE points to sector 99, which has no row, and
        // 9999999 is the placeholder coordinator.
        exec(QStringLiteral("insert into setor (set_cod, set_sigla, set_desc) values ('1', 'PROPESQ', 'Pesquisa')"));
        exec(QStringLiteral("insert into acesso (acs_matricula, acs_nome, acs_setor) values ('1000001', 'MARIA', '1')"));
        exec(QStringLiteral("insert into acesso (acs_matricula, acs_nome, acs_setor) values ('1000002', 'JOSE', '99')"));
        exec(QStringLiteral("insert into acesso (acs_matricula, acs_nome, acs_setor) values ('9999999', 'A DEFINIR', '1')"));
    }
    // The window goes first because it holds references to principal and calendario, and the
    // databases go last, after the connection's owner.
    void cleanup() {
        janela.reset();
        calendario.reset();
        dialogs.reset();
        principal.reset();
        dbs.reset();
    }

    // Each row gives the 2010 kind-2 numbers already stored and the number the next save must
    // take.
    void numeracao_data() {
        QTest::addColumn<QList<int>>("existentes"); // numbers of 2010, kind 2
        QTest::addColumn<int>("esperado");
        QTest::newRow("first of year and kind") << QList<int>{} << 1;
        QTest::newRow("after 7") << QList<int>{1, 2, 7} << 8;
        // The next number follows the highest one, so {1, 3} gives 4 and the gap at 2 is left
        // empty.
        QTest::newRow("gap not filled") << QList<int>{1, 3} << 4;
    }
    void numeracao() {
        QFETCH(QList<int>, existentes);
        QFETCH(int, esperado);
        for (int n : existentes)
            projeto(2010, n, 2);
        // These higher numbers in another kind and another year would raise the result if the
        // maximum were taken over the whole table.
        projeto(2010, 30, 1); // other kinds and years do not count
        projeto(2011, 40, 2);
        abre();
        preencheNovo(QStringLiteral("2010"));
        ui()->BtnGravar->click();
        // No dialog means every check passed and the save ran.
        QCOMPARE(ultimaMensagem(), QString());
        QCOMPARE(q().field(QStringLiteral("PROJ_NUM")).asInt(), esperado);
        // Exactly one row holds the expected key, so the number was used once.
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto where proj_ano = 2010 and proj_tipo = 2 and proj_num = ?"),
                       {esperado}),
                 std::int64_t(1));
    }

    // Deleting the highest number lets ProximoNumero hand that number out again. With {1, 2}
    // stored and 2 deleted, the next is 2.
    void excluirOMaiorLiberaONumero() {
        projeto(2010, 1, 2);
        projeto(2010, 2, 2);
        abre();
        QVERIFY(q().locate({QStringLiteral("PROJ_NUM")}, {Value(2)}));
        // Excluir is disabled right after opening (see estadosEBotoes), so the test enables it
        // directly.
        ui()->BtnExcluir->setEnabled(true);
        ui()->BtnExcluir->click();
        QCOMPARE(dialogs->messages.last().title, QStringLiteral("Confirm"));
        QCOMPARE(dialogs->messages.last().text, QStringLiteral("Deseja realmente excluir o Material?"));
        QCOMPARE(dialogs->messages.last().defaultButton, fw::Dialogs::Result::Yes);
        QCOMPARE(principal->ProximoNumero(2010, 2), 2);
        // The audit row for the deletion shows the delete went through after the confirmation
        // dialog.
        QCOMPARE(auditoria(), QStringList{"E|MATERIAL|2010-2-2|Material Fracionado..."});
    }

    // Each step fills one more required field and presses Gravar. The refusal must name the next
    // missing field and move focus to it, in the order year, coordinator, description, start, end.
    void verificacoesEmOrdem() {
        abre();
        ui()->BtnNovo->click();
        const struct {
            std::function<void()> preenche;
            QWidget* foco;
            const char* mensagem;
        } passos[] = {
            {[] {}, ui()->PROJ_ANO, "Informe o ano do Projeto!"},
            {[this] { QTest::keyClicks(ui()->PROJ_ANO, QStringLiteral("2010")); }, ui()->PROJ_COORDENADOR,
             "Informe o coordenador do Projeto!"},
            {[this] { q().field(QStringLiteral("PROJ_COORDENADOR")).setString(QStringLiteral("1000001")); }, ui()->PROJ_DESC,
             "Informe a descrição do Projeto!"},
            {[this] { ui()->PROJ_DESC->setPlainText(QStringLiteral("T")); }, ui()->PROJ_DTINI, "Informe o inicio do Projeto!"},
            {[this] { q().field(QStringLiteral("PROJ_DTINI")).setDate(QDate(2010, 1, 1)); }, ui()->PROJ_DTFIM,
             "Informe o fim do Projeto!"},
        };
        for (const auto& p : passos) {
            p.preenche();
            ui()->BtnGravar->click();
            QCOMPARE(ultimaMensagem(), QString::fromUtf8(p.mensagem));
            QCOMPARE(QApplication::focusWidget(), p.foco);
            // Each refusal leaves the row in Insert, so the user can go on filling it in.
            QCOMPARE(q().state(), fw::Dataset::State::Insert);
            QVERIFY(q().field(QStringLiteral("PROJ_NUM")).isNull()); // no number before the checks pass
        }
        // After all five refusals nothing has reached the table.
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto")), std::int64_t(0));
    }

    // Fourteen integer digits exceed the column, and the refusal comes with focus on the value
    // before any write. The corrected "1.500,25" is then stored as 1500.25 and shown back in its
    // grouped form.
    void valorInvalidoRecusadoSemIrAoServidor() {
        abre();
        preencheNovo(QStringLiteral("2010"));
        QTest::keyClicks(ui()->PROJ_VALOR, QStringLiteral("12345678901234,5"));
        ui()->BtnGravar->click();
        QVERIFY2(ultimaMensagem().startsWith(QStringLiteral("Valor do projeto inválido")), qPrintable(ultimaMensagem()));
        QCOMPARE(QApplication::focusWidget(), ui()->PROJ_VALOR);
        ui()->PROJ_VALOR->clear();
        QTest::keyClicks(ui()->PROJ_VALOR, QStringLiteral("1.500,25"));
        ui()->BtnGravar->click();
        // Decimal(150025, 2) is 1500.25.
        QCOMPARE(TestDatabases::scalar(zel(), QStringLiteral("select proj_valor from projeto")).toDecimal(),
                 fw::Decimal(150025, 2));
        QCOMPARE(ui()->PROJ_VALOR->text(), QStringLiteral("1.500,25"));
    }

    // Accepted input uses a comma for decimals and a point between groups of three. "1500.25" is
    // refused because the point reads as a group mark, as are the groups "5" and "34", which are
    // not three digits long.
    void valorDigitado_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado"); // empty: refused at Gravar
        QTest::newRow("grouped") << "1.500,25" << "1500.25";
        QTest::newRow("ungrouped") << "1500,25" << "1500.25";
        QTest::newRow("whole") << "1500" << "1500.00";
        QTest::newRow("half") << "0,5" << "0.50";
        QTest::newRow("point as decimal") << "1500.25" << "";
        QTest::newRow("short group") << "1.5" << "";
        QTest::newRow("group of two") << "12.34,5" << "";
    }
    void valorDigitado() {
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        abre();
        preencheNovo(QStringLiteral("2010"));
        QTest::keyClicks(ui()->PROJ_VALOR, digitado);
        ui()->BtnGravar->click();
        // An empty 'gravado' expects a refusal. The message quotes the typed text and gives the
        // default column's limits of 13 integer digits and 2 decimals.
        if (gravado.isEmpty()) {
            QCOMPARE(ultimaMensagem(), QStringLiteral("Valor do projeto inválido: \"%1\". Informe um valor com até 13 "
                                                      "dígitos e 2 casas decimais, como 1.500,25!")
                                           .arg(digitado));
            QCOMPARE(QApplication::focusWidget(), ui()->PROJ_VALOR);
            QCOMPARE(q().state(), fw::Dataset::State::Insert);
            QCOMPARE(conta(QStringLiteral("select count(*) from projeto")), std::int64_t(0));
        } else {
            QCOMPARE(ultimaMensagem(), QString());
            QCOMPARE(TestDatabases::scalar(zel(), QStringLiteral("select proj_valor from projeto")).toDecimal(),
                     *fw::Decimal::parse(gravado));
        }
    }

    // A keypad period typed into the value edit comes out as a comma. So "12", keypad '.', "5"
    // shows "12,5" and stores 12.50 (Decimal(1250, 2)).
    void tecladoNumericoDigitaVirgula() {
        abre();
        preencheNovo(QStringLiteral("2010"));
        QTest::keyClicks(ui()->PROJ_VALOR, QStringLiteral("12"));
        QTest::keyClick(ui()->PROJ_VALOR, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(ui()->PROJ_VALOR, QStringLiteral("5"));
        QCOMPARE(ui()->PROJ_VALOR->text(), QStringLiteral("12,5"));
        ui()->BtnGravar->click();
        QCOMPARE(TestDatabases::scalar(zel(), QStringLiteral("select proj_valor from projeto")).toDecimal(),
                 fw::Decimal(1250, 2));
    }

    // Gravar's refusal says the digits the column was declared with, and an
    // amount that fills them is stored whole.
    void valorComOsDigitosDaColuna() {
        // Widening the column to numeric(18,4) changes the limits in the refusal to 14 integer
        // digits (18 - 4) and 4 decimals. "1,23456" has five decimals, so it is refused.
        exec(QStringLiteral("alter table projeto alter proj_valor type numeric(18,4)"));
        abre();
        preencheNovo(QStringLiteral("2010"));
        QTest::keyClicks(ui()->PROJ_VALOR, QStringLiteral("1,23456"));
        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QStringLiteral("Valor do projeto inválido: \"1,23456\". Informe um valor com até 14 "
                                                  "dígitos e 4 casas decimais, como 1.500,25!"));
        const qsizetype mensagens = dialogs->messages.size();
        ui()->PROJ_VALOR->clear();
        QTest::keyClicks(ui()->PROJ_VALOR, QStringLiteral("12345678901234,5678"));
        // The edit regroups the integer part into threes while the digits are typed.
        QCOMPARE(ui()->PROJ_VALOR->text(), QStringLiteral("12.345.678.901.234,5678"));
        ui()->BtnGravar->click();
        // No new dialog means the save was accepted. Decimal(123456789012345678, 4) is
        // 12345678901234.5678, which fills the column exactly.
        QCOMPARE(dialogs->messages.size(), mensagens);
        QCOMPARE(TestDatabases::scalar(zel(), QStringLiteral("select proj_valor from projeto")).toDecimal(),
                 fw::Decimal(123456789012345678, 4));
    }

    // A year that is not digits gets its own message. A blank year falls back to the missing-year
    // message, and a valid year then saves.
    void anoQueNaoENumeroRecusado() {
        abre();
        preencheNovo(QStringLiteral("2010"));
        ui()->PROJ_ANO->selectAll();
        QTest::keyClicks(ui()->PROJ_ANO, QStringLiteral("-"));
        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QStringLiteral("Ano do projeto inválido: \"-\". Informe o ano com algarismos, como 2010!"));
        QCOMPARE(QApplication::focusWidget(), ui()->PROJ_ANO);
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto")), std::int64_t(0));
        ui()->PROJ_ANO->selectAll();
        QTest::keyClick(ui()->PROJ_ANO, Qt::Key_Delete);
        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QStringLiteral("Informe o ano do Projeto!"));
        QTest::keyClicks(ui()->PROJ_ANO, QStringLiteral("2011"));
        ui()->BtnGravar->click();
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto where proj_ano = 2011")), std::int64_t(1));
    }

    // 260 rows run past the size named in the row title, so the list spans more than one read from
    // the server.
    void listaSemRepeticoesAposGravarEExcluir_data() {
        QTest::addColumn<int>("existentes");
        QTest::newRow("5 projects") << 5;
        QTest::newRow("more than a fetch batch") << 260;
    }
    // Insert, edit and delete each leave the dataset's list equal to the server's, with no row
    // shown twice or lost.
    void listaSemRepeticoesAposGravarEExcluir() {
        QFETCH(int, existentes);
        projetos(existentes);
        abre();
        preencheNovo(QStringLiteral("2010"));
        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QString());
        // projetos() used 1 to n, so the new row takes n + 1, and it is the current row.
        QCOMPARE(q().field(QStringLiteral("PROJ_NUM")).asInt(), existentes + 1); // the saved row is current
        QCOMPARE(numerosNaLista(), numerosNoServidor());

        ui()->BtnEditar->click();
        ui()->PROJ_DESC->setPlainText(QStringLiteral("Editado"));
        ui()->BtnGravar->click();
        QCOMPARE(q().field(QStringLiteral("PROJ_NUM")).asInt(), existentes + 1);
        QCOMPARE(numerosNaLista(), numerosNoServidor());

        // The last message is the delete confirmation, and the count falls back to n.
        ui()->BtnExcluir->click();
        QCOMPARE(ultimaMensagem(), QStringLiteral("Deseja realmente excluir o Material?"));
        QCOMPARE(numerosNaLista(), numerosNoServidor());
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto")), std::int64_t(existentes));
    }

    // Deletes row 2 while the later rows' titles are not loaded. The window must then show
    // matching key and title, and a following edit of row 4 saves only that row.
    void exclusaoComTitulosNaoLidosEEdicaoSeguinte() {
        projetos(5);
        abre();
        QVERIFY(q().locate({QStringLiteral("PROJ_NUM")}, {Value(2)}));
        ui()->BtnExcluir->setEnabled(true);
        ui()->BtnExcluir->click(); // the next row's title is not read yet
        QCOMPARE(ultimaMensagem(), QStringLiteral("Deseja realmente excluir o Material?"));
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto where proj_num = 2")), std::int64_t(0));
        QCOMPARE(auditoria(), QStringList{"E|MATERIAL|2010-2-2|Material Fracionado..."});
        mostraUmSoProjeto();

        QVERIFY(q().locate({QStringLiteral("PROJ_NUM")}, {Value(4)}));
        mostraUmSoProjeto();
        ui()->BtnEditar->click();
        ui()->PROJ_DESC->setPlainText(QStringLiteral("Projeto 4 revisto"));
        ui()->BtnGravar->click();
        // The last message is still the delete confirmation, so Gravar showed no dialog of its
        // own.
        QCOMPARE(ultimaMensagem(), QStringLiteral("Deseja realmente excluir o Material?"));
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto")), std::int64_t(4));
        // Two audit rows: the deletion of 2 and the change of 4, keyed 2010-4-2.
        QCOMPARE(auditoria(), (QStringList{"E|MATERIAL|2010-2-2|Material Fracionado...", "A|Projeto|2010-4-2|Projetos de "}));
        mostraUmSoProjeto();
    }

    // A failed delete must not stay queued in the dataset. Otherwise the next successful save
    // would send it again and remove project 1.
    void exclusaoQueFalhaNaoFicaPendente() {
        projetos(3);
        abre();
        ui()->BtnExcluir->setEnabled(true);
        // Another station holds the project: the delete meets its lock and fails.
        auto outra = outraEstacao();
        outra->startTransaction();
        // An uncommitted update keeps a lock on row 1 until the rollback below.
        TestDatabases::exec(*outra, QStringLiteral("update projeto set proj_valor = 1 where proj_num = 1"));
        // Row 1 is current after opening, so Excluir targets the locked row.
        QCOMPARE(q().field(QStringLiteral("PROJ_NUM")).asInt(), 1);
        ui()->BtnExcluir->click();
        QVERIFY(ultimaMensagem() != QStringLiteral("Deseja realmente excluir o Material?"));
        outra->rollback();
        // After the failure the dataset holds no pending changes.
        QVERIFY(!q().updatesPending());
        QVERIFY(q().locate({QStringLiteral("PROJ_NUM")}, {Value(3)}));
        ui()->BtnEditar->click();
        ui()->PROJ_DESC->setPlainText(QStringLiteral("Projeto 3 revisto"));
        ui()->BtnGravar->click();
        // Project 1 survived the later save of 3, and only the change to 3 was audited.
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto")), std::int64_t(3)); // the first is still there
        QCOMPARE(auditoria(), QStringList{"A|Projeto|2010-3-2|Projetos de "});
    }

    // Each row is one column that another station changes and commits between the start of the
    // edit and Gravar.
    void edicaoConcorrente_data() {
        QTest::addColumn<QString>("outraMudanca"); // what another station commits meanwhile
        QTest::newRow("value") << "update projeto set proj_valor = 99";
        QTest::newRow("title") << "update projeto set proj_desc = 'Título da outra estação'";
        QTest::newRow("end date") << "update projeto set proj_dtfim = '2011-06-30'";
    }
    // A change committed elsewhere during an edit makes the first Gravar refuse with an
    // explanation. Nothing is written or audited, and the edit and the user's text are kept. A
    // second Gravar with no change in between then overwrites.
    void edicaoConcorrente() {
        QFETCH(QString, outraMudanca);
        projeto(2010, 1, 2);
        abre();
        ui()->BtnEditar->click();
        ui()->PROJ_DESC->setPlainText(QStringLiteral("Meu título"));
        auto outra = outraEstacao();
        TestDatabases::exec(*outra, outraMudanca);
        // Reads title, value and end date together, so the comparison covers every column the data
        // rows change.
        const auto guardado = [this] {
            return TestDatabases::scalar(zel(), QStringLiteral("select proj_desc || '|' || coalesce(proj_valor, 0) || '|' || "
                                                               "proj_dtfim from projeto"))
                .toString();
        };
        const QString daOutra = guardado();

        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QStringLiteral("Este projeto foi alterado em outra estação depois que você começou a "
                                                  "editá-lo. Cancele para ver os valores atuais, ou grave de novo para "
                                                  "manter os seus."));
        QCOMPARE(guardado(), daOutra); // nothing written
        QCOMPARE(conta(QStringLiteral("select count(*) from logsetor")), std::int64_t(0));
        QCOMPARE(q().state(), fw::Dataset::State::Edit);
        QCOMPARE(ui()->PROJ_DESC->toPlainText(), QStringLiteral("Meu título"));
        // Still editing: only Gravar, Cancelar and the fields are enabled.
        QCOMPARE(botoes(), QStringLiteral("001100001"));

        // A third change in between is caught again.
        TestDatabases::exec(*outra, QStringLiteral("update projeto set proj_processo = '1234567'"));
        // Message count before the next attempt, to tell whether Gravar added a dialog.
        const int mensagens = int(dialogs->messages.size());
        ui()->BtnGravar->click();
        QCOMPARE(int(dialogs->messages.size()), mensagens + 1);
        QCOMPARE(q().state(), fw::Dataset::State::Edit);

        // No change since the last refusal, so this click saves over the current values without a
        // dialog.
        ui()->BtnGravar->click(); // now over the values just found
        QCOMPARE(int(dialogs->messages.size()), mensagens + 1);
        QCOMPARE(q().state(), fw::Dataset::State::Browse);
        QCOMPARE(TestDatabases::scalar(zel(), QStringLiteral("select proj_desc from projeto")).toString(),
                 QStringLiteral("Meu título"));
        // A single alteration row, written only by the save that went through.
        QCOMPARE(auditoria(), QStringList{"A|Projeto|2010-1-2|Projetos de "});
    }

    // Cancelar after a conflict reloads the row and shows the other station's title, not the one
    // the edit began with.
    void cancelarAposConflitoMostraOsValoresAtuais() {
        projeto(2010, 1, 2);
        abre();
        ui()->BtnEditar->click();
        ui()->PROJ_DESC->setPlainText(QStringLiteral("Meu título"));
        // The temporary connection is closed at the end of this statement, after its change has
        // been made.
        TestDatabases::exec(*outraEstacao(), QStringLiteral("update projeto set proj_desc = 'Da outra estação'"));
        ui()->BtnGravar->click();
        ui()->BtnCancelar->click();
        QCOMPARE(ui()->PROJ_DESC->toPlainText(), QStringLiteral("Da outra estação"));
    }

    // What the sibling system reads: the bytes stored, whatever the column's character set.
    QByteArray bytesDoTitulo() {
        // Casting to the octets character set returns the raw stored bytes with no conversion, so
        // the test sees the exact encoding written.
        return TestDatabases::scalar(zel(), QStringLiteral("select cast(proj_desc as blob sub_type text character set octets) "
                                                           "from projeto"))
            .toBytes();
    }

    // A title and a coordinator name with accented and typographic characters must round-trip. The
    // stored bytes must equal a fixed sequence, and editing only the value must leave them
    // untouched.
    void acentosGuardadosEmWindows1252() {
        exec(QStringLiteral("insert into acesso (acs_matricula, acs_nome, acs_setor) values ('1000003', 'JOÃO DA CONCEIÇÃO', "
                            "'1')"));
        abre();
        preencheNovo(QStringLiteral("2010"));
        q().field(QStringLiteral("PROJ_COORDENADOR")).setString(QStringLiteral("1000003"));
        const QString titulo = QStringLiteral("Ação nos açudes — semiárido, “fase” 2 € ÀÉÎÕÜ");
        ui()->PROJ_DESC->setPlainText(titulo);
        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QString());
        // The expected stored bytes, in the encoding the test's name gives. They are compared as
        // hex so a failure shows which byte differs.
        const QByteArray windows1252 = QByteArray("A\xe7\xe3o nos a\xe7udes \x97 semi\xe1rido, \x93" "fase\x94 2 \x80 "
                                                  "\xc0\xc9\xce\xd5\xdc");
        QCOMPARE(bytesDoTitulo().toHex(' '), windows1252.toHex(' '));
        // The coordinator name with accents comes back from the database and appears as it was
        // stored.
        QCOMPARE(ui()->EditRH_nome->text(), QStringLiteral("JOÃO DA CONCEIÇÃO"));

        // Changing only the value leaves every byte of the title as it was.
        ui()->BtnEditar->click();
        // selectAll makes the typed text replace the value instead of adding to it.
        ui()->PROJ_VALOR->selectAll();
        QTest::keyClicks(ui()->PROJ_VALOR, QStringLiteral("10,5"));
        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QString());
        QCOMPARE(bytesDoTitulo().toHex(' '), windows1252.toHex(' '));
        QCOMPARE(ui()->PROJ_DESC->toPlainText(), titulo);

        // A character Windows-1252 lacks is refused in words; nothing is written.
        ui()->BtnEditar->click();
        // The arrow is outside the database character set. The refusal names the character and its
        // code point, the edit stays open with the text, nothing is written, and the audit keeps
        // its two rows.
        ui()->PROJ_DESC->setPlainText(titulo + QStringLiteral(" → ok"));
        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QStringLiteral("O caractere \"→\" (U+2192) não existe no conjunto de caracteres do banco "
                                                  "de dados (Windows-1252) e não pode ser gravado."));
        QCOMPARE(q().state(), fw::Dataset::State::Edit);
        QCOMPARE(ui()->PROJ_DESC->toPlainText(), titulo + QStringLiteral(" → ok"));
        QCOMPARE(bytesDoTitulo().toHex(' '), windows1252.toHex(' '));
        QCOMPARE(auditoria().size(), 2);
    }

    // A kind-3 insert stores the kind, the pinned date as PROJ_DTCAD at midnight, the process
    // number and a null PROJ_OBS, and writes an 'I' audit row keyed 2010-1-3. A later edit adds an
    // 'A' row, and the history lists both, plus the deletion.
    void novoGravadoComAuditoria() {
        abre(3);
        preencheNovo(QStringLiteral("2010"));
        ui()->PROJ_PROCESSO->setFocus();
        // The cursor is put at the start of the field before typing so all thirteen digits land in
        // order.
        ui()->PROJ_PROCESSO->setCursorPosition(0);
        QTest::keyClicks(ui()->PROJ_PROCESSO, QStringLiteral("2310045200911"));
        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QString());
        fw::Query p(zel());
        p.sql().add(QStringLiteral("select * from projeto"));
        p.open();
        QCOMPARE(p.field(QStringLiteral("PROJ_TIPO")).asInt(), 3);
        QCOMPARE(p.field(QStringLiteral("PROJ_DTCAD")).asCivil(), (fw::CivilDateTime{QDate(2010, 3, 4), QTime(0, 0)}));
        QCOMPARE(p.field(QStringLiteral("PROJ_PROCESSO")).asString(), QStringLiteral("2310045200911"));
        QCOMPARE(p.field(QStringLiteral("PROJ_DESC")).asString(), QStringLiteral("Título"));
        QVERIFY(p.field(QStringLiteral("PROJ_OBS")).isNull());
        QCOMPARE(auditoria(), QStringList{"I|Projeto|2010-1-3|Projetos de "});
        // Browse after a save: Excluir is now enabled, Gravar and Cancelar are off.
        QCOMPARE(botoes(), QStringLiteral("110011110"));
        QCOMPARE(q().field(QStringLiteral("PROJ_NUM")).asInt(), 1); // browse on the saved row
        // The radio index is the kind minus one here (kind 3 gives 2), as in the kind-4 test
        // (index 3).
        QCOMPARE(ui()->PROJ_TIPO->checkedIndex(), 2);

        ui()->BtnEditar->click();
        // The year is part of the key, so it becomes read-only when editing.
        QVERIFY(ui()->PROJ_ANO->isReadOnly());
        ui()->PROJ_DESC->setPlainText(QStringLiteral("Outro título\nsegunda linha"));
        ui()->BtnGravar->click();
        QCOMPARE(auditoria(), (QStringList{"I|Projeto|2010-1-3|Projetos de ", "A|Projeto|2010-1-3|Projetos de "}));
        QCOMPARE(TestDatabases::scalar(zel(), QStringLiteral("select proj_desc from projeto")).toString(),
                 QStringLiteral("Outro título\nsegunda linha"));
        // The single row still has number 1, so the edit did not renumber it.
        QCOMPARE(conta(QStringLiteral("select proj_num from projeto")), std::int64_t(1));

        // "Histórico": the project's audit rows in words, the deletion's too.
        auto historico = [this] {
            QStringList out;
            for (const TFrmHistorico::Linha& l : TFrmHistorico::linhas(*principal, QStringLiteral("2010-1-3")))
                out << l.operacao + QLatin1Char('|') + l.usuario + QLatin1Char('|') + l.data;
            return out;
        };
        // The user column reads "matricula - name", with the name taken from acesso.
        const QString quem = principal->Matricula + QStringLiteral(" - ") +
                             TestDatabases::scalar(zel(), QStringLiteral("select acs_nome from acesso where acs_matricula = ?"),
                                                   {principal->Matricula}).toString();
        QCOMPARE(historico(), (QStringList{"Inclusão|" + quem + "|04/03/2010", "Alteração|" + quem + "|04/03/2010"}));
        QVERIFY(ui()->BtnHistorico->isEnabled());
        // The deletion is added to the same key's history.
        ui()->BtnExcluir->click();
        QCOMPARE(historico().size(), 3);
        QCOMPARE(historico().last(), "Exclusão|" + quem + "|04/03/2010");
    }

    // Walks browse, insert and edit and checks the buttons at each step. Esc in browse starts an
    // edit and does nothing while editing, and Enter or Shift+Enter in the description moves focus
    // to the year instead of adding a line.
    void estadosEBotoes() {
        projeto(2010, 1, 2);
        abre();
        // Novo Editar Gravar Cancelar Excluir Consultar Sair navigator fields
        QCOMPARE(botoes(), QStringLiteral("110001110")); // Excluir off right after opening
        ui()->BtnNovo->click();
        QCOMPARE(botoes(), QStringLiteral("001100001"));
        QVERIFY(!ui()->PROJ_ANO->isReadOnly());
        QVERIFY(ui()->Btn_cord->isEnabled());
        ui()->BtnCancelar->click();
        QCOMPARE(botoes(), QStringLiteral("110011110"));
        // Cancelling the insert leaves only the one existing row.
        QCOMPARE(q().fetchedCount(), 1);
        QTest::keyClick(janela.get(), Qt::Key_Escape); // Esc starts an edit in browse
        QCOMPARE(q().state(), fw::Dataset::State::Edit);
        QCOMPARE(botoes(), QStringLiteral("001100001"));
        QVERIFY(!ui()->Btn_cord->isEnabled()); // only the placeholder coordinator can be changed
        QTest::keyClick(janela.get(), Qt::Key_Escape); // and does nothing while editing
        QCOMPARE(q().state(), fw::Dataset::State::Edit);
        QCOMPARE(QApplication::focusWidget(), ui()->PROJ_DESC);
        QTest::keyClick(ui()->PROJ_DESC, Qt::Key_Return); // Enter in the memo moves on to the year
        QCOMPARE(QApplication::focusWidget(), ui()->PROJ_ANO);
        ui()->PROJ_DESC->setFocus();
        QTest::keyClick(ui()->PROJ_DESC, Qt::Key_Return, Qt::ShiftModifier); // and so does Shift+Enter
        QCOMPARE(QApplication::focusWidget(), ui()->PROJ_ANO);
        // The Return keys left the description as stored.
        QCOMPARE(q().field(QStringLiteral("PROJ_DESC")).asString(), QStringLiteral("Projeto existente"));
        ui()->BtnCancelar->click();
    }

    // With no rows, only Novo, Consultar, Sair and the navigator are enabled, and Esc has no row
    // to edit, so the dataset stays in Browse.
    void semProjetos() {
        abre();
        QCOMPARE(botoes(), QStringLiteral("100001110"));
        QTest::keyClick(janela.get(), Qt::Key_Escape);
        QCOMPARE(q().state(), fw::Dataset::State::Browse);
    }

    // A project whose coordinator is the placeholder 9999999 opens Btn_cord during an edit. The
    // search dialog's pick fills the key, the name and "sector description - acronym", then moves
    // focus to the description.
    void coordenadorPendentePodeSerTrocado() {
        projeto(2010, 1, 4, QStringLiteral("9999999"));
        abre(4);
        QCOMPARE(ui()->PROJ_TIPO->checkedIndex(), 3);
        QCOMPARE(ui()->EditRH_nome->text(), QStringLiteral("A DEFINIR"));
        ui()->BtnEditar->click();
        QVERIFY(ui()->Btn_cord->isEnabled());
        // Stands in for the modal run. It types a search, runs it, takes the current grid row by
        // double-click and returns the dialog's result.
        dialogs->onExec = [](QDialog* d) {
            auto* c = qobject_cast<TFrmConCoordenador*>(d);
            c->show();
            QTest::keyClicks(c->ui()->Edit_Condesc, QStringLiteral("maria"));
            c->ui()->BtnConsultar2->click();
            c->DBGridConDblClick();
            return c->result();
        };
        ui()->Btn_cord->click();
        QCOMPARE(ui()->PROJ_COORDENADOR->text(), QStringLiteral("1000001"));
        QCOMPARE(ui()->EditRH_nome->text(), QStringLiteral("MARIA"));
        QCOMPARE(ui()->EditSub_desc->text(), QStringLiteral("Pesquisa - PROPESQ"));
        QCOMPARE(QApplication::focusWidget(), ui()->PROJ_DESC);
    }

    // A new project shows no coordinator until one is chosen, not the one of
    // the row it was started from; Cancelar shows that row's again.
    void novoNaoMostraOCoordenadorAnterior() {
        // A fresh project shows empty name and sector, and Cancelar brings back the current row's.
        projeto(2010, 1, 2, QStringLiteral("1000001"));
        abre();
        QCOMPARE(ui()->EditRH_nome->text(), QStringLiteral("MARIA"));
        ui()->BtnNovo->click();
        QCOMPARE(ui()->EditRH_nome->text(), QString());
        QCOMPARE(ui()->EditSub_desc->text(), QString());
        ui()->BtnCancelar->click();
        QCOMPARE(ui()->EditRH_nome->text(), QStringLiteral("MARIA"));
        QCOMPARE(ui()->EditSub_desc->text(), QStringLiteral("Pesquisa - PROPESQ"));
    }

    // Rows whose coordinator has no acesso row are left out of the list. The name and sector texts
    // follow the navigator. The list's order decides which coordinator is last, so the JOSE check
    // runs only when he is.
    void navegadorAtualizaNomeESetor() {
        projeto(2010, 1, 2, QStringLiteral("1000001"));
        projeto(2010, 2, 2, QStringLiteral("1000002")); // a sector without a row
        projeto(2010, 3, 2, QStringLiteral("7777777")); // no user: not in the list
        abre();
        QCOMPARE(q().recordCount(), 2);
        q().first();
        const int primeiro = q().field(QStringLiteral("PROJ_NUM")).asInt();
        ui()->BtnNavig->lastButton()->click();
        QVERIFY(q().field(QStringLiteral("PROJ_NUM")).asInt() != primeiro);
        const bool semSetor = q().field(QStringLiteral("PROJ_COORDENADOR")).asString() == QLatin1String("1000002");
        ui()->BtnNavig->firstButton()->click();
        QCOMPARE(ui()->EditRH_nome->text(), QStringLiteral("MARIA"));
        QCOMPARE(ui()->EditSub_desc->text(), QStringLiteral("Pesquisa - PROPESQ"));
        // JOSE's sector 99 has no row, and the test expects the previous texts to stay.
        if (semSetor) { // moving to JOSE keeps MARIA's texts
            ui()->BtnNavig->lastButton()->click();
            QCOMPARE(ui()->EditRH_nome->text(), QStringLiteral("MARIA"));
        }
    }

    // The list comes in year and number order whatever order the rows were
    // stored in (a delete's space reused, another system's rows), read by
    // walking the kind's index, not sorted after reading every row; a new
    // project takes its place in that order.
    void listaEmOrdemDeAnoENumero() {
        // Rows are inserted out of key order, so any order in the list must come from the query.
        projeto(2011, 1, 2);
        projeto(2010, 2, 2);
        projeto(2010, 10, 2);
        projeto(2010, 1, 3);
        projeto(2010, 1, 2);
        abre();
        // The list's plan must walk the kind's ordered index instead of sorting the rows it reads.
        QVERIFY2(q().plan().contains(QLatin1String("ORDER IX_PROJETO_TIPO_ANO_NUM,")), qPrintable(q().plan()));
        // Último, the rows before those shown and a project picked in a
        // search walk an index from their key: none sorts the kind's rows.
        for (const QString& plano : q().windowPlans())
            QVERIFY2(plano.contains(QLatin1String("ORDER ")) && !plano.contains(QLatin1String("SORT")), qPrintable(plano));
        // Walks the whole list from first to eof, which moves the dataset's cursor.
        auto lista = [this] {
            QStringList chaves;
            for (q().first(); !q().eof(); q().next())
                chaves << QStringLiteral("%1/%2").arg(q().field(QStringLiteral("PROJ_ANO")).asInt())
                              .arg(q().field(QStringLiteral("PROJ_NUM")).asInt());
            return chaves;
        };
        QCOMPARE(lista(), (QStringList{"2010/1", "2010/2", "2010/10", "2011/1"}));
        ui()->BtnNovo->click();
        ui()->PROJ_ANO->setText(QStringLiteral("2010"));
        // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to run what a
        // typed year would run.
        emit ui()->PROJ_ANO->textEdited(ui()->PROJ_ANO->text());
        q().field(QStringLiteral("PROJ_COORDENADOR")).setString(QStringLiteral("1000001"));
        ui()->PROJ_DESC->setPlainText(QStringLiteral("Novo"));
        q().field(QStringLiteral("PROJ_DTINI")).setDate(QDate(2010, 1, 1));
        q().field(QStringLiteral("PROJ_DTFIM")).setDate(QDate(2010, 12, 31));
        ui()->BtnGravar->click();
        // 2010 kind 2 holds 1, 2 and 10. The kind-3 and 2011 rows don't count, so the new number
        // is 11.
        QCOMPARE(q().field(QStringLiteral("PROJ_NUM")).asInt(), 11);
        // The new row sits in key order with rows before it, so Anterior is enabled.
        QVERIFY(botaoDoNavegador(QStringLiteral("Anterior"))->isEnabled()); // projects before it
        q().prior();
        QCOMPARE(q().field(QStringLiteral("PROJ_NUM")).asInt(), 10);
        QCOMPARE(lista(), (QStringList{"2010/1", "2010/2", "2010/10", "2010/11", "2011/1"}));
    }

    // From Último back to the first project with the navigator: each row
    // before those held is read by key as the person reaches it, and
    // Anterior stays on until the list's real first row.
    void navegadorDoFimAoInicio() {
        // Jumps to the last of 120 projects and steps back to the first, checking that a bounded
        // window of rows is held and that Anterior stays enabled until row 1.
        projetos(120);
        abre();
        auto botao = [this](const QString& dica) { return botaoDoNavegador(dica); };
        auto numero = [this] { return q().field(QStringLiteral("PROJ_NUM")).asInt(); };
        botao(QStringLiteral("Último"))->click();
        QCOMPARE(numero(), 120);
        // Reaching the end holds no more than kJanelaDaLista rows, not all 120.
        QVERIFY(q().fetchedCount() <= TDtMdPrincipal::kJanelaDaLista);
        q().last(); // again, at the end already: nothing more is read
        QCOMPARE(numero(), 120);
        QVERIFY(q().fetchedCount() <= TDtMdPrincipal::kJanelaDaLista);
        for (int esperado = 119; esperado >= 1; --esperado) {
            QVERIFY2(botao(QStringLiteral("Anterior"))->isEnabled(), qPrintable(QString::number(esperado)));
            botao(QStringLiteral("Anterior"))->click();
            QCOMPARE(numero(), esperado);
        }
        // At the real first row, Anterior and Primeiro turn off and Último stays on.
        QVERIFY(!botao(QStringLiteral("Anterior"))->isEnabled());
        QVERIFY(!botao(QStringLiteral("Primeiro"))->isEnabled());
        QVERIFY(botao(QStringLiteral("Último"))->isEnabled());
    }

    // The search dialog filters by coordinator, the 2011 row is located in QrConProjetos, and the
    // key-press handler takes it. The window then shows 2011/5 with Excluir enabled.
    void consultarLocalizaOProjeto() {
        projeto(2010, 1, 2);
        projeto(2011, 5, 2);
        abre();
        dialogs->onExec = [this](QDialog* d) {
            auto* c = qobject_cast<TFrmConProjetos*>(d);
            c->show();
            c->ui()->matcord->setText(QStringLiteral("1000001"));
            c->ui()->BtnConsultar2->click();
            principal->QrConProjetos.locate({QStringLiteral("PROJ_ANO")}, {Value(2011)});
            c->DBGridConKeyPress();
            return c->result();
        };
        ui()->BtnConsultar->click();
        QCOMPARE(q().field(QStringLiteral("PROJ_ANO")).asInt(), 2011);
        QCOMPARE(q().field(QStringLiteral("PROJ_NUM")).asInt(), 5);
        QVERIFY(ui()->BtnExcluir->isEnabled());
    }

    // Another station holds the next numbers between our numbering and our
    // insert (its save, or an import's rows not committed yet): the save
    // takes the next free number at once, with no error and no wait.
    void colisaoComOutraEstacao() {
        // Another station's uncommitted 2 and 3 sit between the window's numbering and its insert.
        // The save must take 4 with no error, and after that station commits all four rows exist.
        projeto(2010, 1, 2);
        abre();
        preencheNovo(QStringLiteral("2010"));
        auto outra = outraEstacao();
        outra->startTransaction();
        for (int num : {2, 3})
            TestDatabases::exec(*outra, QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, "
                                                       "proj_coordenador) values (2010, ?, 2, '1000002')"),
                                {num});
        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QString());
        QCOMPARE(q().state(), fw::Dataset::State::Browse);
        // Numbers 2 and 3 are held, so the saved row is the next free one, 4.
        QCOMPARE(q().field(QStringLiteral("PROJ_NUM")).asInt(), 4);
        outra->commit();
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto where proj_num = 4 and proj_coordenador = '1000001'")),
                 std::int64_t(1));
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto where proj_ano = 2010 and proj_tipo = 2")),
                 std::int64_t(4));
        QCOMPARE(auditoria(), QStringList{"I|Projeto|2010-4-2|Projetos de "});
    }

    // A row deleted elsewhere during an edit makes Gravar refuse with its own message. A repeated
    // Gravar inserts nothing, and Cancelar shows the dataset's old values.
    void edicaoDeProjetoApagadoFalha() {
        projeto(2010, 1, 2);
        abre();
        ui()->BtnEditar->click();
        ui()->PROJ_DESC->setPlainText(QStringLiteral("mudado"));
        TestDatabases::exec(*outraEstacao(), QStringLiteral("delete from projeto")); // another station deleted it
        ui()->BtnGravar->click();
        QCOMPARE(ultimaMensagem(), QStringLiteral("Este projeto foi excluído em outra estação depois que você começou a "
                                                  "editá-lo. Cancele para voltar à lista."));
        QCOMPARE(q().state(), fw::Dataset::State::Edit);
        QCOMPARE(ui()->PROJ_DESC->toPlainText(), QStringLiteral("mudado"));
        ui()->BtnGravar->click(); // still nothing inserted
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto")), std::int64_t(0));
        QCOMPARE(conta(QStringLiteral("select count(*) from logsetor")), std::int64_t(0));
        ui()->BtnCancelar->click();
        QCOMPARE(q().field(QStringLiteral("PROJ_DESC")).asString(), QStringLiteral("Projeto existente"));
    }

    // The row is deleted through the same connection before Excluir. The failure is reported as
    // "Update failed", the row stays in the dataset and no audit row is written.
    void exclusaoQueFalhaDevolveALinha() {
        projeto(2010, 1, 2);
        abre();
        ui()->BtnExcluir->setEnabled(true);
        exec(QStringLiteral("delete from projeto"));
        ui()->BtnExcluir->click();
        QCOMPARE(ultimaMensagem(), QStringLiteral("Update failed"));
        QCOMPARE(q().fetchedCount(), 1);
        QCOMPARE(conta(QStringLiteral("select count(*) from logsetor")), std::int64_t(0));
    }

    // Answering No to the confirmation re-reads the list and returns to the first row (recNo 0),
    // and both projects remain.
    void naoNaExclusaoReleALista() {
        projeto(2010, 1, 2);
        projeto(2010, 2, 2);
        abre();
        q().last();
        // The queued answer makes the confirmation return No.
        dialogs->answers << fw::Dialogs::Result::No;
        ui()->BtnExcluir->setEnabled(true);
        ui()->BtnExcluir->click();
        QCOMPARE(q().recNo(), 0);
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto")), std::int64_t(2));
    }

    // A rejected calendar leaves the start date as it was. An accepted one copies the calendar's
    // date into the end date, shown as dd/MM/yyyy; 29 Feb 2012 is a leap day.
    void calendarioDefineAsDatas() {
        projeto(2010, 1, 2);
        abre();
        ui()->BtnEditar->click();
        const fw::Value antes = q().field(QStringLiteral("PROJ_DTINI")).value();
        dialogs->onExec = [](QDialog*) { return int(QDialog::Rejected); };
        ui()->BtnData1->click();
        QCOMPARE(q().field(QStringLiteral("PROJ_DTINI")).value(), antes);
        dialogs->onExec = [this](QDialog*) {
            calendario->setData(QDate(2012, 2, 29));
            return int(QDialog::Accepted);
        };
        ui()->BtnData2->click();
        QCOMPARE(q().field(QStringLiteral("PROJ_DTFIM")).asDate(), QDate(2012, 2, 29));
        QCOMPARE(ui()->PROJ_DTFIM->text(), QStringLiteral("29/02/2012"));
    }

    // End-to-end run from the menu as a level-2, module-2 user. The handler fills the form through
    // the coordinator search and both calendar buttons, saves and leaves, and the stored row, its
    // audit login and the closed dataset are then checked.
    void pedidoTipicoPeloMenu() {
        exec(QStringLiteral("insert into acesso (acs_matricula, acs_nome, acs_setor, acs_nivel, acs_modulo) "
                            "values ('1102387', 'ANA PAULA', '1', 2, 2)"));
        DialogRecorder menuDialogs;
        TFrmMenu menu(*principal);
        // The connection is reopened here before the research-side data module is built on its own
        // path.
        zel().open(); // the menu closes it, as at start-up
        TDtMod dtMod(*principal, dbs->researchPath());
        menu.setDtMod(&dtMod);
        menu.setCalendario(calendario.get());
        principal->Nivel = 2;
        principal->Modulo = 2;
        principal->Setor = QStringLiteral("1");
        principal->Matricula = QStringLiteral("1102387");
        QString titulo;
        // Branches on the type of the dialog being run and captures titulo by reference, so the
        // window title can be checked once the menu returns.
        menuDialogs.onExec = [&](QDialog* d) {
            if (auto* coord = qobject_cast<TFrmConCoordenador*>(d)) {
                coord->show();
                QTest::keyClicks(coord->ui()->Edit_Condesc, QStringLiteral("ana"));
                coord->ui()->BtnConsultar2->click();
                // Space on the grid picks the row the 'ana' search found.
                QTest::keyClick(coord->ui()->DBGridCon, Qt::Key_Space);
                return coord->result();
            }
            if (qobject_cast<TFrmCalend*>(d)) {
                calendario->setData(QDate(2010, 9, 15));
                return int(QDialog::Accepted);
            }
            auto* cad = qobject_cast<TFrmCadProjeto*>(d);
            titulo = cad->windowTitle();
            cad->show();
            Ui::TFrmCadProjeto* u = cad->ui();
            u->BtnNovo->click();
            QTest::keyClicks(u->PROJ_ANO, QStringLiteral("2010"));
            u->Btn_cord->click();
            QTest::keyClicks(u->PROJ_DESC, QStringLiteral("Estudo do semiarido"));
            u->BtnData1->click();
            // Both date buttons get 15 Sep 2010 from the calendar branch. Only the start date is
            // checked below.
            u->BtnData2->click();
            QTest::keyClicks(u->PROJ_VALOR, QStringLiteral("12.345,67"));
            u->PROJ_PROCESSO->setFocus();
            u->PROJ_PROCESSO->setCursorPosition(0);
            QTest::keyClicks(u->PROJ_PROCESSO, QStringLiteral("2310045200911"));
            u->BtnGravar->click();
            u->BtnSair->click();
            return cad->result();
        };
        menu.ui()->cadpesquisa->trigger();
        // No dialog may appear during the whole flow. On failure, the first message's text is
        // printed.
        QVERIFY2(menuDialogs.messages.isEmpty(), qPrintable(menuDialogs.messages.value(0).text));
        QCOMPARE(titulo, QStringLiteral("Cadastro de Projetos   -   Pesquisa"));
        fw::Query p(zel());
        p.sql().add(QStringLiteral("select * from projeto"));
        p.open();
        QCOMPARE(p.field(QStringLiteral("PROJ_ANO")).asInt(), 2010);
        QCOMPARE(p.field(QStringLiteral("PROJ_NUM")).asInt(), 1);
        QCOMPARE(p.field(QStringLiteral("PROJ_TIPO")).asInt(), 2);
        QCOMPARE(p.field(QStringLiteral("PROJ_COORDENADOR")).asString(), QStringLiteral("1102387"));
        QCOMPARE(p.field(QStringLiteral("PROJ_DESC")).asString(), QStringLiteral("Estudo do semiarido"));
        QCOMPARE(p.field(QStringLiteral("PROJ_DTINI")).asDate(), QDate(2010, 9, 15));
        QCOMPARE(p.field(QStringLiteral("PROJ_VALOR")).asDecimal(), fw::Decimal(1234567, 2));
        QCOMPARE(p.field(QStringLiteral("PROJ_PROCESSO")).asString(), QStringLiteral("2310045200911"));
        fw::Query l(zel());
        l.sql().add(QStringLiteral("select * from logsetor"));
        l.open();
        // The key is year-number-kind, and the log records the logged-in user's matricula.
        QCOMPARE(l.field(QStringLiteral("LOG_CHAVE")).asString(), QStringLiteral("2010-1-2"));
        QCOMPARE(l.field(QStringLiteral("LOG_LOGIN")).asString(), QStringLiteral("1102387"));
        QVERIFY(!principal->QrProjetos.isActive()); // Sair closed it
    }

    // A user of module 3 who opens the teaching entry gets the permission message and no window.
    void menuRecusaTipoDeOutroModulo() {
        TFrmMenu menu(*principal);
        principal->Nivel = 2;
        principal->Modulo = 3;
        menu.ui()->cadensino->trigger();
        QCOMPARE(ultimaMensagem(), QStringLiteral("Usuário não tem permissão para acessar esse módulo!"));
        QVERIFY(dialogs->shownWindows.isEmpty());
    }
};

// Widgets need a QApplication. qExec runs each private slot, with init() and cleanup() around each
// one.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TstCadProjeto t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_cadprojeto.moc"
