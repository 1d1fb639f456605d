/*
 * Checks what the program does when its main database attachment is ended from outside at moments
 * a user can meet it. init builds fresh databases, opens the program's connection (DbZel inside
 * TDtMdPrincipal) and a separate SYSDBA connection, then seeds one sector, one access row for user
 * 1000001 and 300 projects. Each test opens a window or runs the import, calls derruba to end the
 * program's attachment through the admin connection, and triggers the action. It then reads back,
 * through admin, the project count, the logsetor audit rows and the error boxes DialogRecorder
 * captured. main uses GuardedApplication so exceptions escaping slots reach its default handler.
 */
#include "DialogRecorder.h"
#include "TestDatabases.h"

#include "app/Startup.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/db/Query.h"
#include "framework/db/Statement.h"
#include "framework/ui/DbGrid.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/GuardedApplication.h"
#include "import/ImportaProjetos.h"
#include "projects/UCadProjeto.h"
#include "projects/UCalend.h"
#include "projects/UConProjetos.h"
#include "reports/uFrmRelProjetos.h"
#include "ui_UCadProjeto.h"
#include "ui_UConProjetos.h"
#include "ui_uFrmRelProjetos.h"

#include <QScrollBar>
#include <QTimer>
#include <ibase.h>
#include <QtTest>
#include <memory>

using fw::Value;

// The text every lost-connection error box starts with: the tests match it with startsWith, and
// the default handler's message is this prefix followed by the driver's own text.
const QString kPerdida = QStringLiteral("A conexão com o banco de dados foi perdida. O que está na tela continua nela: "
                                        "quando a conexão voltar, repita a ação, que reconecta sozinha (um projeto em "
                                        "edição é gravado uma vez só ao pressionar Gravar de novo).\n\n");

// The main database's attachment ended from outside (as an administrator or a
// restarted server does) at each moment a user can meet it: the error is said
// in the error box, the program goes on, and nothing is half-written.
class TstConexaoPerdida : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    // Holds the program's connection DbZel, which derruba ends; every window and the import under
    // test work through it.
    std::unique_ptr<TDtMdPrincipal> principal;
    // Captures the dialogs the program would show, so erro() can read their icon and text without
    // a user answering.
    std::unique_ptr<DialogRecorder> dialogs;
    // A second attachment that survives derruba, so the tests can still end the program's
    // attachment and count what reached the database.
    std::unique_ptr<fw::Connection> admin;

    fw::Connection& zel() { return principal->DbZel; }

    // Ends the program's attachment from another one, as "delete from mon$attachments" does.
    void derruba() {
        // The program's own attachment id has to be read over that attachment, so this runs while
        // it is still alive; deleting its row in mon$attachments ends exactly that attachment and
        // no other.
        const Value id = TestDatabases::scalar(zel(), QStringLiteral("select current_connection from rdb$database"));
        TestDatabases::exec(*admin, QStringLiteral("delete from mon$attachments where mon$attachment_id = ?"), {id});
    }
    // Research projects of the given codes, all coordinated by user 1000001.
    void fontePesquisa(const QStringList& codigos) {
        // A connection of its own to the research database, closed when it leaves scope, so the
        // import later reads committed data only.
        fw::Connection pesquisa(QStringLiteral("PESQ"));
        pesquisa.setLocation(dbs->researchPath());
        pesquisa.setUser(QStringLiteral("SYSDBA"));
        pesquisa.open();
        // The coordinator every inserted project points to.
        TestDatabases::exec(pesquisa, QStringLiteral("insert into recursos (rh_cod, rh_nome) values ('1000001', 'MARIA')"));
        // One prepared insert run once per code inside a single transaction, so the import sees
        // either all the codes or none.
        fw::Statement insere(pesquisa);
        insere.prepare(QStringLiteral("insert into projpq (pq_cod, pq_coord, pq_dtini, pq_dtfim, pq_desc) "
                                      "values (?, '1000001', '2010-01-01', '2012-12-31', 'X')"));
        pesquisa.startTransaction();
        for (const QString& codigo : codigos)
            insere.execute({codigo});
        pesquisa.commit();
    }
    // Goes through admin, so it still answers after the program's attachment is gone; the query's
    // first column is read as a 64-bit integer.
    std::int64_t conta(const QString& sql) { return TestDatabases::scalar(*admin, sql).toInt64(); }
    QString erro() {
        QTest::qWait(20); // errors met while painting or scrolling are shown once the event is over
        // Returns the first message shown with the error icon and skips any other kind; an empty
        // string means no error box appeared.
        for (const auto& m : dialogs->messages)
            if (m.icon == fw::Dialogs::Icon::Error)
                return m.text;
        return QString();
    }

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }

    // Fresh databases for every test function, so the counts and the audit table always start from
    // the same seed.
    void init() {
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        zel().setLocation(dbs->mainPath());
        zel().open();
        admin = std::make_unique<fw::Connection>(QStringLiteral("ADMIN"));
        admin->setLocation(dbs->mainPath());
        admin->setUser(QStringLiteral("SYSDBA"));
        admin->open();
        dialogs = std::make_unique<DialogRecorder>();
        // The user and project type match the access row and the seeded projects, so the windows
        // find data to show.
        principal->Matricula = QStringLiteral("1000001");
        principal->TipoProjeto = 2;
        TestDatabases::exec(*admin, QStringLiteral("insert into setor (set_cod, set_sigla, set_desc) values ('1', 'P', 'P')"));
        TestDatabases::exec(*admin, QStringLiteral("insert into acesso (acs_matricula, acs_nome, acs_setor, acs_nivel, "
                                                   "acs_modulo) values ('1000001', 'MARIA', '1', 1, 2)"));
        fw::Statement insere(*admin);
        insere.prepare(QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, proj_desc, "
                                      "proj_dtini, proj_dtfim) values (2010, ?, 2, '1000001', ?, '2010-01-01', '2010-12-31')"));
        admin->startTransaction();
        // The inserts run in one transaction and are committed once.
        for (int i = 1; i <= 300; ++i) // more than a grid's first batch
            insere.execute({i, QStringLiteral("Projeto %1").arg(i)});
        admin->commit();
    }
    void cleanup() {
        // Torn down in this order so the dialogs and both connections are gone before the
        // databases object goes.
        dialogs.reset();
        principal.reset();
        admin.reset();
        dbs.reset();
    }

    // "attaches again": the program reattaches before its next statement and
    // the action completes; otherwise the action fails with the error box
    // and nothing of it is stored.
    void momentos_data() {
        QTest::addColumn<QString>("momento");
        // true: no error box is expected and the action must complete; false: the error must start
        // with kPerdida.
        QTest::addColumn<bool>("recupera");
        QTest::newRow("opening the registration list") << "lista" << true;
        QTest::newRow("scrolling a search grid past its first batch") << "grade" << false;
        QTest::newRow("Gravar") << "gravar" << true;
        QTest::newRow("Excluir") << "excluir" << true;
        QTest::newRow("running the report") << "relatorio" << true;
        QTest::newRow("the import's insert") << "importacao" << true;
    }
    void momentos() {
        QFETCH(QString, momento);
        QFETCH(bool, recupera);
        TFrmCalend calendario;
        // Counted before the action; each branch adjusts it by what the action should store, for
        // example Excluir takes it to 299 and the import to 301.
        std::int64_t projetos = conta(QStringLiteral("select count(*) from projeto"));
        // The log types the action should leave in logsetor, in order: "A" for a stored edit, "E"
        // for a delete, nothing for the others.
        QStringList auditoria;

        if (momento == QLatin1String("lista")) {
            // Built before the cut and shown after it, so the list is read over an attachment that
            // has already ended.
            TFrmCadProjeto janela(*principal, calendario);
            derruba();
            janela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&janela));
            // Project 1 on screen shows the list was read, so the program attached again before
            // reading it.
            QCOMPARE(janela.ui()->PROJ_NUM->text(), QStringLiteral("1"));
            janela.ui()->BtnNovo->click(); // the window answers
            QVERIFY(janela.ui()->BtnCancelar->isEnabled());
        } else if (momento == QLatin1String("grade")) {
            TFrmConProjetos consulta(*principal);
            consulta.show();
            QVERIFY(QTest::qWaitForWindowExposed(&consulta));
            // The search runs while attached; the grid holds only its first batch until it is
            // scrolled.
            consulta.ui()->BtnConsultar2->click();
            derruba();
            auto* grade = consulta.ui()->DBGridCon;
            // Each scroll to the bottom asks for the next batch; the loop stops at the first error
            // box, or after 20 tries of 10 ms.
            for (int i = 0; i < 20 && erro().isEmpty(); ++i) {
                grade->verticalScrollBar()->setValue(grade->verticalScrollBar()->maximum());
                QTest::qWait(10);
            }
            QVERIFY(grade->model()->rowCount() > 0); // the rows read so far stay
            // After the failure the model asks for no more rows, so further scrolling cannot raise
            // the error again.
            QVERIFY(!grade->model()->canFetchMore(QModelIndex()));
            consulta.ui()->BtnConsultar2->click(); // and a new search reads them all again
            // All 300 projects, so a new search attaches again and reads everything.
            QCOMPARE(principal->QrConProjetos.recordCount(), 300);
        } else if (momento == QLatin1String("gravar") || momento == QLatin1String("excluir")) {
            TFrmCadProjeto janela(*principal, calendario);
            janela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&janela));
            if (momento == QLatin1String("gravar")) {
                janela.ui()->BtnEditar->click();
                janela.ui()->PROJ_DESC->setPlainText(QStringLiteral("mudado"));
                derruba();
                janela.ui()->BtnGravar->click();
                auditoria << QStringLiteral("A");
                // Exactly one row with the new text: Gravar stored the edit once even though the
                // attachment was cut between editing and saving.
                QCOMPARE(conta(QStringLiteral("select count(*) from projeto where proj_desc = 'mudado'")), std::int64_t(1));
            } else {
                derruba();
                // Enabled by hand before the click.
                janela.ui()->BtnExcluir->setEnabled(true);
                janela.ui()->BtnExcluir->click();
                auditoria << QStringLiteral("E");
                --projetos;
            }
            // The dataset is back in Browse: no edit or insert is left open after the action.
            QCOMPARE(principal->QrProjetos.state(), fw::Dataset::State::Browse);
        } else if (momento == QLatin1String("relatorio")) {
            TFrmRelProjetos relatorio(*principal);
            relatorio.show();
            QVERIFY(QTest::qWaitForWindowExposed(&relatorio));
            derruba();
            relatorio.ui()->SpeedButton1->click();
            // The preview is the only window the report opens.
            QCOMPARE(dialogs->shownWindows.size(), 1); // the preview
        } else {
            // The import reads the research database through TDtMod and writes through principal's
            // connection.
            TDtMod mod(*principal, dbs->researchPath());
            principal->Nivel = 1;
            principal->Modulo = 2;
            fontePesquisa({QStringLiteral("20100001")});
            derruba();
            // A null parent for guarded; any exception the import lets out ends up as an error box
            // rather than ending the test.
            fw::guarded(nullptr, [&] { ImportaProjetos::executa(*principal, mod, nullptr); });
            ++projetos;
        }
        if (recupera) {
            QCOMPARE(erro(), QString());
        } else {
            QVERIFY2(erro().startsWith(kPerdida), qPrintable(erro()));
        }
        // Counted through admin, which never lost its attachment.
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto")), projetos); // nothing half-written, nothing twice
        QStringList tipos;
        fw::Query log(*admin);
        log.sql().add(QStringLiteral("select log_tipo from logsetor"));
        log.open();
        // Every logsetor row is read; comparing the list with auditoria means a failed action
        // leaves no audit row and a stored one leaves exactly one.
        for (; !log.eof(); log.next())
            tipos << log.field(QStringLiteral("LOG_TIPO")).asString();
        QCOMPARE(tipos, auditoria);
    }

    // The import commits its projects in batches. Stopped by the lost
    // connection after a batch, it keeps the batches committed before (none
    // half-stored), and the next run takes over the rest, each project once.
    void importacaoInterrompidaRetomada() {
        // 450 research projects, enough for the import to commit more than one batch.
        constexpr int kFonte = 450;
        TDtMod mod(*principal, dbs->researchPath());
        principal->Nivel = 1;
        principal->Modulo = 2;
        QStringList codigos;
        for (int i = 1; i <= kFonte; ++i)
            codigos << QStringLiteral("2011%1").arg(i, 4, 10, QLatin1Char('0'));
        fontePesquisa(codigos);
        // Only imported projects carry a research code; the 300 seeded in init leave it null.
        const QString importados = QStringLiteral("select count(*) from projeto where proj_codpesquisa is not null");
        // Once a batch is stored, the attachment is ended while the next one is open.
        bool loteGuardado = false;
        bool derrubada = false;
        QTimer vigia;
        // A zero-interval timer fires each time the event loop runs, so these checks run only
        // while the import processes events. loteGuardado is updated after the check, so the cut
        // comes on a later tick than the one that first saw stored rows, while the next batch is
        // open; derrubada makes it happen once.
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (loteGuardado && !derrubada) {
                derruba();
                derrubada = true;
            }
            loteGuardado = loteGuardado || conta(importados) > 0;
        });
        vigia.start(0);
        fw::guarded(nullptr, [&] { ImportaProjetos::executa(*principal, mod, nullptr); });
        vigia.stop();
        QVERIFY(derrubada);
        QVERIFY2(erro().startsWith(kPerdida), qPrintable(erro()));
        const std::int64_t guardados = conta(importados);
        // Some projects but not all: earlier batches stayed committed and the failing batch left
        // none of its rows.
        QVERIFY2(guardados > 0 && guardados < kFonte, qPrintable(QString::number(guardados)));

        // Cleared so erro() judges the second run only.
        dialogs->messages.clear();
        fw::guarded(nullptr, [&] { ImportaProjetos::executa(*principal, mod, nullptr); });
        QCOMPARE(erro(), QString());
        // The second run stores the rest: 450 imported in all, each research code once.
        QCOMPARE(conta(importados), std::int64_t(kFonte));
        QCOMPARE(conta(QStringLiteral("select count(distinct proj_codpesquisa) from projeto")), std::int64_t(kFonte));
        // The 2011 numbers go up to 450, matching the 450 rows, so numbering goes on from where
        // the first run stopped.
        QCOMPARE(conta(QStringLiteral("select max(proj_num) from projeto where proj_ano = 2011 and proj_tipo = 2")),
                 std::int64_t(kFonte));
    }

    // What a handler lets through reaches the application's default handler,
    // which says it and lets the program go on.
    void manipuladorPadraoDaAplicacao() {
        QPushButton botao;
        // The exception carries isc_att_shutdown, the engine's code for an attachment shut down,
        // which is what turns on the lost-connection prefix.
        connect(&botao, &QPushButton::clicked,
                [] { throw fw::DbError(QStringLiteral("connection shutdown"), {isc_att_shutdown}); });
        botao.show();
        QTest::mouseClick(&botao, Qt::LeftButton);
        // No handler in the slot: only the application's default handler can have shown this text.
        QCOMPARE(erro(), kPerdida + QStringLiteral("connection shutdown"));
        // The button is still shown, so the program went on after the exception.
        QVERIFY(botao.isVisible());
    }
};

int main(int argc, char** argv) {
    // GuardedApplication takes QTEST_MAIN's place so an exception escaping a slot reaches its
    // default handler.
    fw::GuardedApplication app(argc, argv);
    TstConexaoPerdida t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_conexaoperdida.moc"
