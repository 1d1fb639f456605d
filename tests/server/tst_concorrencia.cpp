/*
 * Checks that project saves stay correct when several stations save at once, and that hostile text
 * typed into search and registration boxes neither changes statements nor damages rows. One
 * executable plays two roles: main either runs the TstConcorrencia slots under QTest or, given
 * --escritor arguments, becomes a writer child that saves projects through the registration
 * window. The concurrent test starts four such children, adds up the collision counts they print,
 * then checks numbering and audit rows directly in the database. Before every slot, init builds
 * fresh databases, seeds a coordinator and clears the static TFrmCadProjeto flags.
 */
#include "DialogRecorder.h"
#include "EstacaoCadastro.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include "app/Startup.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/Connection.h"
#include "framework/db/DbError.h"
#include "framework/db/Query.h"
#include "framework/ui/DbEdit.h"
#include "framework/ui/DateBox.h"
#include "projects/UCadProjeto.h"
#include "projects/UCalend.h"
#include "projects/UConCoordenador.h"
#include "projects/UConProjetos.h"
#include "reports/uFrmRelProjetos.h"
#include "ui_UCadProjeto.h"
#include "ui_UConCoordenador.h"
#include "ui_UConProjetos.h"
#include "ui_uFrmRelProjetos.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <cstdio>
#include <memory>

using fw::Value;

namespace {

using Estacao = EstacaoCadastro;

// A writer process: saves projects through the registration window, pressing
// Gravar again when another station took the number first.
int escritor(const QString& local, int quantos, int semente) {
    // Every message a dialog shows lands here, so a click that adds a message counts as a save
    // that was refused.
    DialogRecorder dialogs;
    QRandomGenerator aleatorio{quint32(semente)};
    int colisoes = 0;
    int gravados = 0;
    // One station per kind, created on first use and reused, so a writer keeps at most two windows
    // open; index tipo - 1 maps kind 1 to slot 0 and kind 2 to slot 1.
    std::unique_ptr<Estacao> estacoes[2];
    for (int i = 0; i < quantos; ++i) {
        // bounded(2) yields 0 or 1, so tipo is 1 or 2.
        const int tipo = 1 + int(aleatorio.bounded(2));
        if (!estacoes[tipo - 1])
            estacoes[tipo - 1] = std::make_unique<Estacao>(local, tipo, QStringLiteral("W%1").arg(semente));
        Estacao& e = *estacoes[tipo - 1];
        // The year falls in 2010..2012, so the four writers keep landing on the same six year and
        // kind pairs.
        e.preenche(2010 + int(aleatorio.bounded(3)), QStringLiteral("Projeto %1 do escritor %2").arg(i).arg(semente));
        // A click with no new message ends the loop as a success; each click that adds one is a
        // collision and is retried. After tentativa passes 200 (202 clicks), the writer stops with
        // exit code 2.
        for (int tentativa = 0;; ++tentativa) {
            const int antes = int(dialogs.messages.size());
            e.ui()->BtnGravar->click();
            if (int(dialogs.messages.size()) == antes)
                break;
            ++colisoes;
            if (tentativa > 200) {
                std::fprintf(stderr, "gave up: %s\n", qPrintable(dialogs.messages.last().text));
                return 2;
            }
        }
        ++gravados;
    }
    // The parent reads the fourth space-separated word of this line, so the wording must keep the
    // collision count in that place.
    std::printf("saved %d collisions %d\n", gravados, colisoes);
    return 0;
}

} // namespace

class TstConcorrencia : public QObject {
    Q_OBJECT

    TestServer servidor = TestServer::shared();
    std::unique_ptr<ServerDatabases> dbs;
    std::unique_ptr<DialogRecorder> dialogs;

    // Each slot calls this first and returns at once when it is false.
    bool disponivel() { return servidor.ready(__FILE__, __LINE__); }

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }

    void init() {
        QString motivo;
        // With no server, init returns and leaves dbs and dialogs null, so a slot may use them
        // only after disponivel holds.
        if (!servidor.available(&motivo))
            return;
        dbs = std::make_unique<ServerDatabases>(servidor);
        auto c = dbs->station();
        EstacaoCadastro::semeiaCoordenador(*c);
        dialogs = std::make_unique<DialogRecorder>();
        // These statics survive from one slot to the next in the same process, so each slot starts
        // them cleared.
        TFrmCadProjeto::NovoPedido = false;
        TFrmCadProjeto::EmEdicao = false;
    }
    void cleanup() {
        dialogs.reset();
        dbs.reset();
    }

    // Station A is half-way through its save (row applied, audit row and commit
    // still to come) when station B saves a project of the same year and kind:
    // B takes the next number at once, and both end stored with their audit rows.
    void duasEstacoesMesmoAnoETipo() {
        if (!disponivel())
            return;
        Estacao a(dbs->mainLocation(), 2, QStringLiteral("A"));
        Estacao b(dbs->mainLocation(), 2, QStringLiteral("B"));
        a.preenche(2010, QStringLiteral("da estação A"));
        b.preenche(2010, QStringLiteral("da estação B"));
        // A takes the next number itself (1 in a fresh year and kind), opens a transaction, then
        // posts and applies its row. The audit row and commit follow later by hand, which holds A
        // half-way through its save.
        a.q().field(QStringLiteral("PROJ_NUM")).setInt(a.principal.ProximoNumero(2010, 2));
        a.principal.DbZel.startTransaction();
        a.q().post();
        a.q().applyUpdates();

        // B's save passes over the number A holds uncommitted, at once.
        b.ui()->BtnGravar->click();
        QCOMPARE(dialogs->messages.size(), 0);
        QCOMPARE(b.q().state(), fw::Dataset::State::Browse);
        // A holds number 1 uncommitted, so B must get 2.
        QCOMPARE(b.q().field(QStringLiteral("PROJ_NUM")).asInt(), 2);

        // The key follows the year-number-kind pattern that escritoresConcorrentes matches against
        // log_chave.
        a.principal.GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), QStringLiteral("2010-1-2"), QStringLiteral("Projetos de "));
        a.principal.DbZel.commit();
        a.q().commitUpdates();

        auto c = dbs->station();
        fw::Query p(*c);
        p.sql().add(QStringLiteral("select proj_num, cast(proj_desc as varchar(40)) from projeto order by proj_num"));
        p.open();
        // Rows are ordered by proj_num, so the first is A's number 1.
        QCOMPARE(p.fieldAt(1).asString(), QStringLiteral("da estação A"));
        p.next();
        QCOMPARE(p.fieldAt(0).asInt(), 2);
        QCOMPARE(p.fieldAt(1).asString(), QStringLiteral("da estação B"));
        // Two insert audit rows: A's written by hand above and B's from its normal save.
        QCOMPARE(TestDatabases::scalar(*c, QStringLiteral("select count(*) from logsetor where log_tipo = 'I'")).toInt64(),
                 std::int64_t(2));
    }

    void escritoresConcorrentes() {
        if (!disponivel())
            return;
        constexpr int kEscritores = 4;
        constexpr int kPorEscritor = 100;
        std::vector<std::unique_ptr<QProcess>> filhos;
        for (int i = 0; i < kEscritores; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::SeparateChannels);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--escritor"), dbs->mainLocation(), QString::number(kPorEscritor), QString::number(i + 1)});
            filhos.push_back(std::move(p));
        }
        int colisoes = 0;
        for (auto& p : filhos) {
            // Allows up to 240000 ms, four minutes, per child.
            QVERIFY(p->waitForFinished(240000));
            const QString saida = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            QVERIFY2(p->exitCode() == 0, qPrintable(saida + QString::fromUtf8(p->readAllStandardError())));
            // For output "saved 100 collisions 7", section 3 is "7".
            colisoes += saida.section(QLatin1Char(' '), 3, 3).toInt();
        }
        qInfo("%d saves by %d writers, %d Gravar pressed again after another station took the number", kEscritores * kPorEscritor,
              kEscritores, colisoes);

        auto c = dbs->station();
        auto escalar = [&c](const char* sql) { return TestDatabases::scalar(*c, QString::fromUtf8(sql)).toInt64(); };
        QCOMPARE(escalar("select count(*) from projeto"), std::int64_t(kEscritores * kPorEscritor));
        // Every year and kind numbered 1..n without a gap (the key rules out duplicates).
        QCOMPARE(escalar("select count(*) from (select proj_ano, proj_tipo from projeto group by proj_ano, proj_tipo "
                         "having max(proj_num) <> count(*) or min(proj_num) <> 1)"),
                 std::int64_t(0));
        QCOMPARE(escalar("select count(*) from logsetor where log_tipo = 'I'"), std::int64_t(kEscritores * kPorEscritor));
        // One audit row per project, matched by its key.
        QCOMPARE(escalar("select count(*) from projeto p where not exists (select 1 from logsetor l where l.log_tipo = 'I' and "
                         "l.log_chave = p.proj_ano || '-' || p.proj_num || '-' || p.proj_tipo)"),
                 std::int64_t(0));
        // Audit codes within each log year must also run without a gap: the largest equals the
        // count.
        QCOMPARE(escalar("select count(*) from (select log_ano from logsetor group by log_ano "
                         "having max(log_cod) <> count(*))"),
                 std::int64_t(0));
    }

    // Hostile text through every box that reaches a statement: each search
    // runs with the text as typed, the statement text never changes, and
    // the database keeps its rows.
    void entradaHostilNasPesquisas_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("quote") << "O'NEIL";
        QTest::newRow("injection") << "'; DROP TABLE PROJETO; --";
        QTest::newRow("percent") << "%";
        QTest::newRow("underscore") << "_";
        QTest::newRow("10 000 characters") << QString(10000, QLatin1Char('A'));
        QTest::newRow("control characters") << QStringLiteral("A\x01\x02\tB");
        QTest::newRow("outside the code page") << QStringLiteral("漢字✓");
        QTest::newRow("80 characters") << QString(80, QLatin1Char('M'));
    }
    void entradaHostilNasPesquisas() {
        if (!disponivel())
            return;
        QFETCH(QString, texto);
        TDtMdPrincipal principal;
        principal.DbZel.setLocation(dbs->mainLocation());
        principal.DbZel.open();
        principal.TipoProjeto = 2;
        // One known row, so the final count of 1 shows that no search dropped or added rows.
        TestDatabases::exec(principal.DbZel, QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, "
                                                            "proj_desc) values (2010, 1, 2, '1000001', 'Estudo')"));
        {
            TFrmConCoordenador coord(principal);
            coord.show();
            coord.ui()->Edit_Condesc->setText(texto);
            coord.ui()->Edit_Condesc2->setText(texto);
            coord.ui()->BtnConsultar2->click();
        }
        {
            TFrmConProjetos proj(principal);
            proj.show();
            for (QLineEdit* e : {proj.ui()->editnome1, proj.ui()->editnome2, proj.ui()->editnome3, proj.ui()->matcord,
                                 proj.ui()->codpesquisa})
                e->setText(texto); // the boxes cut it to their own lengths
            proj.ui()->BtnConsultar2->click();
            // The search statement keeps its 10 lines for every data row, so the typed text never
            // adds lines to it.
            QCOMPARE(principal.QrConProjetos.sql().count(), 10);
        }
        {
            TFrmRelProjetos rel(principal);
            rel.show();
            rel.ui()->coordenador->setText(texto);
            rel.ui()->SpeedButton1->click(); // the printer: builds the statement and opens the preview
        }
        // Each box either found nothing (a notice), ran its report, or was refused in words.
        for (const fw::Dialogs::Message& m : dialogs->messages)
            QVERIFY2(m.text == QStringLiteral("Não foi encontrado nenhum dado!") || !m.text.trimmed().isEmpty(), qPrintable(m.text));
        QCOMPARE(TestDatabases::scalar(principal.DbZel, QStringLiteral("select count(*) from projeto")).toInt64(), std::int64_t(1));
    }

    void entradaHostilNoCadastro_data() {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("processo");
        QTest::addColumn<bool>("grava");
        // Rows with grava true must save with no message. Rows with false must be refused with
        // exactly one message.
        QTest::newRow("quote and injection") << "O'NEIL'; DROP TABLE PROJETO; --" << "10,00" << "1234567" << true;
        QTest::newRow("10 000 characters") << QString(10000, QLatin1Char('x')) << "" << "" << true;
        QTest::newRow("control characters") << QStringLiteral("A\x01\x02\tB") << "" << "" << true;
        QTest::newRow("percent and underscore") << "100% _concluído_" << "0,01" << "" << true;
        QTest::newRow("outside the code page") << QStringLiteral("漢字✓") << "" << "" << false;
        QTest::newRow("value too large") << "Título" << "99999999999999,99" << "" << false;
        QTest::newRow("value with letters") << "Título" << "12a" << "" << false;
    }
    void entradaHostilNoCadastro() {
        if (!disponivel())
            return;
        QFETCH(QString, titulo);
        QFETCH(QString, valor);
        QFETCH(QString, processo);
        QFETCH(bool, grava);
        Estacao e(dbs->mainLocation(), 2, QStringLiteral("1000001"));
        e.preenche(2010, titulo);
        if (!valor.isEmpty()) {
            e.ui()->PROJ_VALOR->setText(valor);
            // QLineEdit::setText does not emit textEdited, so the signal is sent by hand for
            // handlers that react only to user edits.
            emit e.ui()->PROJ_VALOR->textEdited(valor);
        }
        e.ui()->PROJ_PROCESSO->setValue(processo);
        emit e.ui()->PROJ_PROCESSO->textEdited(e.ui()->PROJ_PROCESSO->text());
        // A year beyond the field cannot even be typed.
        e.ui()->PROJ_ANO->setFocus();
        e.ui()->PROJ_ANO->selectAll();
        // Typing 99999 must leave a year no larger than 32767, the largest signed 16-bit value;
        // the year is then set back to 2010.
        QTest::keyClicks(e.ui()->PROJ_ANO, QStringLiteral("99999"));
        QVERIFY(e.ui()->PROJ_ANO->text().toInt() <= 32767);
        e.ui()->PROJ_ANO->setText(QStringLiteral("2010"));
        emit e.ui()->PROJ_ANO->textEdited(QStringLiteral("2010"));

        e.ui()->BtnGravar->click();
        auto c = dbs->station();
        const std::int64_t projetos = TestDatabases::scalar(*c, QStringLiteral("select count(*) from projeto")).toInt64();
        if (grava) {
            QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.value(0).text));
            QCOMPARE(projetos, std::int64_t(1));
            QCOMPARE(TestDatabases::scalar(*c, QStringLiteral("select proj_desc from projeto")).toString(), titulo);
        } else {
            // A refusal leaves the dataset in Insert with the title still in its box, and writes
            // neither a project nor any log row.
            QCOMPARE(dialogs->messages.size(), 1); // refused in words, the typing kept
            QCOMPARE(e.q().state(), fw::Dataset::State::Insert);
            QCOMPARE(e.ui()->PROJ_DESC->toPlainText(), titulo);
            QCOMPARE(projetos, std::int64_t(0));
            QCOMPARE(TestDatabases::scalar(*c, QStringLiteral("select count(*) from logsetor")).toInt64(), std::int64_t(0));
        }
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Five arguments: the program, --escritor, the location, the count and the seed.
    if (argc == 5 && QString::fromLatin1(argv[1]) == QLatin1String("--escritor")) {
        preparaAplicacao(app);
        try {
            return escritor(QString::fromUtf8(argv[2]), QString::fromLatin1(argv[3]).toInt(), QString::fromLatin1(argv[4]).toInt());
        } catch (const fw::DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            // A DbError leaving the writer exits with 3, apart from 2 for giving up; the parent
            // accepts only 0.
            return 3;
        }
    }
    // Without writer arguments, the process runs the test slots.
    TstConcorrencia t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_concorrencia.moc"
