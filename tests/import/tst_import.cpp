/*
 * Exercises the import that copies research projects from the research office's PROJPQ into the
 * main database's PROJETO table. Each test gets fresh databases from init, fills them through
 * small helpers (users in ACESSO, researchers in RECURSOS, source rows, projects already
 * registered), then runs importa. A DialogRecorder captures the messages and windows the run
 * shows, and its onExec hook lets tests read the summary window. Results are read back from
 * PROJETO by research code, year and number. The tables write nulls as nulo, which the helpers at
 * the top turn into and back from database nulls.
 */
#include "DialogRecorder.h"
#include "TestDatabases.h"

#include "app/Startup.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/Query.h"
#include "framework/ui/ErrorGuard.h"
#include "import/ImportaProjetos.h"
#include "import/UResumoImportacao.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

using fw::Value;

namespace {

// How the tables below write a null.
const QString nulo = QStringLiteral("<null>");

// Turns the tables' null marker into a null Value; any other string is stored as text.
Value texto(const QString& s) {
    return s == nulo ? Value() : Value(s);
}

// Parses an ISO date or date-time and splits it into date and time for CivilDateTime. 20100002 is
// written with 08:30:00 and is expected back as "2010-03-01 08:30:00", so the time part is kept.
Value momento(const QString& iso) {
    if (iso == nulo)
        return Value();
    const QDateTime dt = QDateTime::fromString(iso, Qt::ISODate);
    return Value(fw::CivilDateTime{dt.date(), dt.time()});
}

// Each non-null value in these tables must be a decimal the parser accepts, since its result is
// dereferenced directly.
Value valor(const QString& s) {
    return s == nulo ? Value() : Value(*fw::Decimal::parse(s));
}

// Reads a field back as text, or as nulo when null, so expectations written in the tables' own
// format compare directly.
QString lido(const fw::Field& f) {
    return f.isNull() ? nulo : f.value().toString();
}

// A row of the research office's PROJPQ.
struct ProjetoPq {
    QString cod;
    QString coord;
    // Rows given only cod and coord keep these defaults. Their end date passes the source query's
    // pq_dtfim >= 1 January 2010 filter, so the import reads such rows.
    QString inicio = QStringLiteral("2010-03-01");
    QString fim = QStringLiteral("2012-12-31");
    QString desc = QStringLiteral("Projeto de pesquisa");
    QString previsto = QStringLiteral("1000.00");
    QString liberado = QStringLiteral("500.00");
    QString obs = QStringLiteral("Sem observações.");
};

// Notes how the progress window stands when the closing notice appears above it,
// and whether the user can get rid of it.
class ProgressoNoFim : public DialogRecorder {
public:
    // Only a message whose parent is a QProgressDialog is examined. Its state is noted, then Esc
    // and close() are tried and visibility is checked again, to see whether the window resists
    // being dismissed. The message still goes on to DialogRecorder, so it is recorded like any
    // other.
    fw::Dialogs::Result message(QWidget* parent, const fw::Dialogs::Message& message) override {
        if (auto* p = qobject_cast<QProgressDialog*>(parent)) {
            ++vezes;
            visivel = p->isVisible();
            modalidade = p->windowModality();
            botoes = int(p->findChildren<QPushButton*>().size());
            valor = p->value();
            maximo = p->maximum();
            rotulo = p->labelText();
            QTest::keyClick(p, Qt::Key_Escape);
            p->close();
            resiste = p->isVisible();
        }
        return DialogRecorder::message(parent, message);
    }

    // vezes counts messages shown over a progress window. The -1 defaults tell a window that was
    // never seen apart from a reading of zero.
    int vezes = 0;
    bool visivel = false;
    Qt::WindowModality modalidade = Qt::NonModal;
    int botoes = -1;
    int valor = -1;
    int maximo = -1;
    QString rotulo;
    bool resiste = false;
};

} // namespace

// TDtMdPrincipal holds the main connection and the session's user, level and module. TDtMod holds
// the research connection and is built from principal. Both are rebuilt for every test.
class TstImport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    std::unique_ptr<TDtMdPrincipal> principal;
    std::unique_ptr<TDtMod> mod;

    // DbZel is the main database and Dbprav the research office's; each helper writes to whichever
    // one owns its table.
    fw::Connection& zel() { return principal->DbZel; }
    fw::Connection& pesquisa() { return mod->Dbprav; }

    // Adds an ACESSO row with level 2 and module 2. The tests take over a source project only when
    // its coordinator has such a row.
    void usuario(const QString& matricula) {
        TestDatabases::exec(zel(),
                            QStringLiteral("insert into acesso (acs_matricula, acs_nome, acs_nivel, acs_modulo) "
                                           "values (?, ?, 2, 2)"),
                            {matricula, QStringLiteral("NOME DE ") + matricula});
    }

    // Adds a RECURSOS row. The source read joins PROJPQ to it, so a coordinator without one is
    // never read. Two rows for the same code make the source return each of that coordinator's
    // projects twice.
    void pesquisador(const QString& cod) {
        TestDatabases::exec(pesquisa(), QStringLiteral("insert into recursos (rh_cod, rh_nome) values (?, ?)"),
                            {cod, QStringLiteral("PESQUISADOR ") + cod});
    }

    // Each column goes through texto, momento or valor, so a nulo in the row becomes a database
    // null.
    void fonte(const ProjetoPq& p) {
        TestDatabases::exec(pesquisa(),
                            QStringLiteral("insert into projpq (pq_cod, pq_coord, pq_dtini, pq_dtfim, pq_desc, "
                                           "pq_totprev, pq_totlib, pq_obs) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {p.cod, p.coord, momento(p.inicio), momento(p.fim), texto(p.desc), valor(p.previsto),
                             valor(p.liberado), texto(p.obs)});
    }

    // A project registered here, not taken over.
    void projeto(int ano, int num, int tipo) {
        // Leaves proj_codpesquisa null, so the project takes up a number within its year and type
        // but never appears in importados().
        TestDatabases::exec(zel(),
                            QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador) "
                                           "values (?, ?, ?, '0904417')"),
                            {ano, num, tipo});
    }

    // Reads the single value of a one-row query as an integer. It is used both for counts and for
    // one proj_num.
    std::int64_t conta(fw::Connection& c, const QString& sql) {
        return TestDatabases::scalar(c, sql).toInt64();
    }

    // Research projects 1 to 5 of 2010, a teaching project of 2010 and an
    // extension project of 2011 already here; a source with one project of
    // each kind the import meets.
    void fixturaPrincipal() {
        // 1229012 is a user but gets no RECURSOS row; 1450031 gets a RECURSOS row but is no user.
        for (const char* m : {"1203344", "1374405", "1312456", "1229012"})
            usuario(QString::fromLatin1(m));
        // 1312456 is listed twice on purpose, which doubles its project in the source.
        for (const char* r : {"1203344", "1374405", "1312456", "1312456", "1450031"})
            pesquisador(QString::fromLatin1(r));
        // Research projects take 2010 numbers 1 to 5, so the imported 20100002 must get 6. The
        // teaching project 2010/9 and the extension project 2011/4 are of other types and do not
        // move the research numbers.
        for (int num = 1; num <= 5; ++num)
            projeto(2010, num, 2);
        projeto(2010, 9, 1);
        projeto(2011, 4, 3);

        // Its code starts with 2009 though it begins in 2010, which shows the imported year comes
        // from the code. Planned total 132600.50 is kept and released 98000.00 is dropped.
        fonte({QStringLiteral("20090021"), QStringLiteral("1203344"), QStringLiteral("2010-02-01"),
               QStringLiteral("2012-01-31"),
               QStringLiteral("Restauração de matas ciliares no médio Jaguaribe.\nProdução de mudas nativas."),
               QStringLiteral("132600.50"), QStringLiteral("98000.00"), QStringLiteral("Início adiado para 2010.")});
        fonte({QStringLiteral("20100002"), QStringLiteral("1374405"), QStringLiteral("2010-03-01T08:30:00"),
               QStringLiteral("2012-12-31"), QStringLiteral("Recarga de aquíferos cársticos."),
               QStringLiteral("145300.00"), QStringLiteral("80000.00"), QStringLiteral("Segunda parcela em 2011.")});
        // Two RECURSOS rows for its coordinator: the source returns it twice.
        fonte({QStringLiteral("20110003"), QStringLiteral("1312456"), nulo, QStringLiteral("2013-03-31"), nulo, nulo,
               nulo, nulo});
        // Ends exactly on 1 January 2010, the boundary the source query keeps with >=.
        fonte({QStringLiteral("20080015"), QStringLiteral("1203344"), QStringLiteral("2008-09-01"),
               QStringLiteral("2010-01-01"), QStringLiteral("Simulação de fluxo subterrâneo."),
               QStringLiteral("56200.75"), QStringLiteral("50800.00"), QStringLiteral("Saldo devolvido.")});
        // Skipped: coordinator without ACESSO row; ended in 2009; no end;
        // coordinator who is a user but has no RECURSOS row.
        fonte({QStringLiteral("20100009"), QStringLiteral("1450031"), QStringLiteral("2010-04-01"),
               QStringLiteral("2011-12-31")});
        // The row ended in 2009 and the row with no end are dropped by the source query's own
        // end-date filter, since a null end fails the >= comparison. The last row fails the join
        // with RECURSOS.
        fonte({QStringLiteral("20080007"), QStringLiteral("1374405"), QStringLiteral("2008-03-01"),
               QStringLiteral("2009-12-31")});
        fonte({QStringLiteral("20120010"), QStringLiteral("1203344"), QStringLiteral("2012-08-01"), nulo});
        fonte({QStringLiteral("20110022"), QStringLiteral("1229012"), QStringLiteral("2011-09-01"),
               QStringLiteral("2012-09-28")});
    }

    // fw::guarded reports whether the import went through. The permission test expects false, with
    // a single error message, for a refused module, and true otherwise. A null parent is passed
    // for the import's windows.
    bool importa() {
        return fw::guarded(nullptr, [this] { ImportaProjetos::executa(*principal, *mod, nullptr); });
    }

    // Keeps only the message texts, so whole lists of messages can be compared in one go.
    QStringList textos(const QList<fw::Dialogs::Message>& mensagens) {
        QStringList out;
        for (const auto& m : mensagens)
            out << m.text;
        return out;
    }

    // The codes taken over so far, in code order.
    QStringList importados() {
        // Sorted by code, so the result does not depend on the order in which the import inserted
        // rows.
        fw::Query q(zel());
        q.sql().add(QStringLiteral("select proj_codpesquisa from projeto where proj_codpesquisa is not null "
                                   "order by proj_codpesquisa"));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(QStringLiteral("PROJ_CODPESQUISA")).asString();
        return out;
    }

    // The source rows in the order the server returns them to the import.
    QStringList ordemDaOrigem() {
        // Repeats the join and end-date filter without ORDER BY, so the list follows the server's
        // own order, duplicates included. janelaDeProgresso uses its size as the number of rows
        // read.
        fw::Query q(pesquisa());
        q.sql().add(QStringLiteral("select * from projpq,recursos  "));
        q.sql().add(QStringLiteral("where pq_coord=rh_cod  and pq_dtfim>='01/01/2010' "));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(QStringLiteral("PQ_COD")).asString();
        return out;
    }

    // True while any top-level QProgressDialog still exists. It is used to check that the import
    // leaves no progress window behind.
    static bool restaJanelaDeProgresso() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(w))
                return true;
        return false;
    }

private slots:
    // Prepares the application once, before any test runs.
    void initTestCase() { preparaAplicacao(*qApp); }

    // principal is created and its connection opened before TDtMod, which takes principal and the
    // research path. The session user is 1102387 at level 1 with module 2, a module that may
    // import.
    void init() {
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        zel().setLocation(dbs->mainPath());
        zel().open();
        mod = std::make_unique<TDtMod>(*principal, dbs->researchPath());
        principal->Matricula = QStringLiteral("1102387");
        principal->Nivel = 1;
        principal->Modulo = 2;
    }
    // Tears down in reverse of init: mod first, since it was built from principal, and the
    // databases last.
    void cleanup() {
        mod.reset();
        principal.reset();
        dbs.reset();
    }

    // Only module 2 grants access, whatever the level. Levels 0 and 3 pass with module 2, while
    // level 2 fails with modules 1 and 4.
    void permissaoSoPeloModulo_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("modulo");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("level 0 module 1") << 0 << 1 << false;
        QTest::newRow("level 1 module 3") << 1 << 3 << false;
        QTest::newRow("level 2 module 4") << 2 << 4 << false;
        QTest::newRow("level 2 module 1") << 2 << 1 << false;
        QTest::newRow("level 0 module 2") << 0 << 2 << true;
        QTest::newRow("level 2 module 2") << 2 << 2 << true;
        QTest::newRow("level 3 module 2") << 3 << 2 << true;
    }
    // There is one importable row. An allowed run must take exactly 20100001, and a refused one
    // must leave PROJETO without imported rows.
    void permissaoSoPeloModulo() {
        QFETCH(int, nivel);
        QFETCH(int, modulo);
        QFETCH(bool, permitido);
        usuario(QStringLiteral("1203344"));
        pesquisador(QStringLiteral("1203344"));
        fonte({QStringLiteral("20100001"), QStringLiteral("1203344")});
        principal->Nivel = nivel;
        principal->Modulo = modulo;
        DialogRecorder dialogs;
        QCOMPARE(importa(), permitido);
        // Either way exactly one message appears: the closing notice or the permission error.
        QCOMPARE(dialogs.messages.size(), 1);
        if (permitido) {
            QCOMPARE(dialogs.messages[0].text, QStringLiteral("Operação Finalizada"));
            QCOMPARE(dialogs.messages[0].icon, fw::Dialogs::Icon::None);
            QCOMPARE(importados(), QStringList{QStringLiteral("20100001")});
        } else {
            QCOMPARE(dialogs.messages[0].text, QStringLiteral("Usuário não tem permissão para acessar esse módulo!"));
            QCOMPARE(dialogs.messages[0].icon, fw::Dialogs::Icon::Error);
            QCOMPARE(dialogs.messages[0].title, QStringLiteral("Varnel"));
            QVERIFY(importados().isEmpty());
            QVERIFY(!mod->QrProjetosPq.isActive()); // the source was not even read
        }
    }

    // Expectations for the four rows fixturaPrincipal makes importable. ano is the code's first
    // four characters, and num is one past the highest project of type 2 in that year.
    void projetoImportado_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("num");
        QTest::addColumn<QString>("coordenador");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("obs");
        QTest::newRow("year from the code, not the start; planned total")
            << "20090021" << 2009 << 1 << "1203344"
            << QStringLiteral("Restauração de matas ciliares no médio Jaguaribe.\nProdução de mudas nativas.")
            << "2010-02-01" << "2012-01-31" << "132600.50" << QStringLiteral("Início adiado para 2010.");
        QTest::newRow("after the research projects of its year, teaching ones not counted")
            << "20100002" << 2010 << 6 << "1374405" << QStringLiteral("Recarga de aquíferos cársticos.")
            << "2010-03-01 08:30:00" << "2012-12-31" << "145300.00" << "Segunda parcela em 2011.";
        // 2011 holds only extension project 4, so 20110003 starts at 1. Its nulls stay null, and
        // PROJ_VALOR is null because pq_totprev is.
        QTest::newRow("missing values stay null; extension projects not counted")
            << "20110003" << 2011 << 1 << "1312456" << nulo << nulo << "2013-03-31" << nulo << nulo;
        QTest::newRow("ends on 1 January 2010")
            << "20080015" << 2008 << 1 << "1203344" << QStringLiteral("Simulação de fluxo subterrâneo.")
            << "2008-09-01" << "2010-01-01" << "56200.75" << "Saldo devolvido.";
    }
    // Looks the imported row up by its research code. Exactly one row is expected, even for
    // 20110003, which the source returns twice. The registration date and process number are left
    // null.
    void projetoImportado() {
        QFETCH(QString, codigo);
        QFETCH(int, ano);
        QFETCH(int, num);
        QFETCH(QString, coordenador);
        QFETCH(QString, descricao);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, valor);
        QFETCH(QString, obs);
        fixturaPrincipal();
        DialogRecorder dialogs;
        QVERIFY(importa());

        fw::Query q(zel());
        q.sql().add(QStringLiteral("select * from projeto where proj_codpesquisa = :cod"));
        q.param(QStringLiteral("cod")).setString(codigo);
        q.open();
        QCOMPARE(q.recordCount(), 1);
        q.first();
        QCOMPARE(q.field(QStringLiteral("PROJ_ANO")).asInt(), ano);
        QCOMPARE(q.field(QStringLiteral("PROJ_NUM")).asInt(), num);
        // Each imported row here is stored as type 2, the research type.
        QCOMPARE(q.field(QStringLiteral("PROJ_TIPO")).asInt(), 2);
        QCOMPARE(lido(q.field(QStringLiteral("PROJ_COORDENADOR"))), coordenador);
        QCOMPARE(lido(q.field(QStringLiteral("PROJ_DESC"))), descricao);
        QCOMPARE(lido(q.field(QStringLiteral("PROJ_DTINI"))), inicio);
        QCOMPARE(lido(q.field(QStringLiteral("PROJ_DTFIM"))), fim);
        QCOMPARE(lido(q.field(QStringLiteral("PROJ_VALOR"))), valor);
        QCOMPARE(lido(q.field(QStringLiteral("PROJ_OBS"))), obs);
        QCOMPARE(lido(q.field(QStringLiteral("PROJ_DTCAD"))), nulo);
        QCOMPARE(lido(q.field(QStringLiteral("PROJ_PROCESSO"))), nulo);
    }

    // Of fixturaPrincipal's eight source rows, four come in. The skipped ones raise no message
    // beyond the closing notice.
    void soOQueAtendeAsRegras() {
        fixturaPrincipal();
        DialogRecorder dialogs;
        QVERIFY(importa());
        QCOMPARE(textos(dialogs.messages), QStringList{QStringLiteral("Operação Finalizada")});
        // Each once, the one coming twice included; the skipped ones absent.
        QCOMPARE(importados(), (QStringList{QStringLiteral("20080015"), QStringLiteral("20090021"),
                                            QStringLiteral("20100002"), QStringLiteral("20110003")}));
        // The seven projects made by projeto() (five research, one teaching, one extension) remain
        // the only ones without a research code.
        QCOMPARE(conta(zel(), QStringLiteral("select count(*) from projeto where proj_codpesquisa is null")), 7);
        // The import writes nothing to LOGSETOR.
        QCOMPARE(conta(zel(), QStringLiteral("select count(*) from logsetor")), 0);
    }

    // Each of the four coordinators gets both a user row and a researcher row. The codes are
    // inserted out of code order, to show that numbers follow the order the source returns rows,
    // not the codes.
    void numerosSeguemAOrdemDaOrigem() {
        for (const char* m : {"1203344", "1374405", "1312456", "1341278"}) {
            usuario(QString::fromLatin1(m));
            pesquisador(QString::fromLatin1(m));
        }
        // 2012 holds research projects 1 and 2 and teaching project 3. The new research projects
        // take 3 to 6, because numbering counts only type 2.
        projeto(2012, 1, 2);
        projeto(2012, 2, 2);
        projeto(2012, 3, 1);
        fonte({QStringLiteral("20120004"), QStringLiteral("1203344")});
        fonte({QStringLiteral("20120001"), QStringLiteral("1374405")});
        fonte({QStringLiteral("20120003"), QStringLiteral("1312456")});
        fonte({QStringLiteral("20120002"), QStringLiteral("1341278")});
        DialogRecorder dialogs;
        QVERIFY(importa());

        fw::Query q(zel());
        q.sql().add(QStringLiteral("select proj_codpesquisa, proj_num from projeto "
                                   "where proj_ano = :ano and proj_tipo = :tipo and proj_codpesquisa is not null "
                                   "order by proj_num"));
        q.param(QStringLiteral("ano")).setInt(2012);
        q.param(QStringLiteral("tipo")).setInt(2);
        q.open();
        QStringList codigos;
        QList<int> numeros;
        for (; !q.eof(); q.next()) {
            codigos << q.field(QStringLiteral("PROJ_CODPESQUISA")).asString();
            numeros << q.field(QStringLiteral("PROJ_NUM")).asInt();
        }
        // Codes sorted by number must match the server's order, so the nth row returned got number
        // 2 + n.
        QCOMPARE(codigos, ordemDaOrigem());
        QCOMPARE(numeros, (QList<int>{3, 4, 5, 6}));
    }

    // The second run finds every code already present. Nothing is added, the row count stays the
    // same, and the same closing notice is shown again.
    void segundaExecucaoNaoTrazNada() {
        fixturaPrincipal();
        DialogRecorder dialogs;
        QVERIFY(importa());
        const QStringList primeira = importados();
        const std::int64_t linhas = conta(zel(), QStringLiteral("select count(*) from projeto"));
        QVERIFY(importa());
        QCOMPARE(importados(), primeira);
        QCOMPARE(conta(zel(), QStringLiteral("select count(*) from projeto")), linhas);
        QCOMPARE(textos(dialogs.messages),
                 (QStringList{QStringLiteral("Operação Finalizada"), QStringLiteral("Operação Finalizada")}));
    }

    // A row whose coordinator lacks an ACESSO row is passed over on each run and is not marked as
    // handled. Once the user exists, the next run takes the row, as number 2 after the existing
    // 2010/1.
    void coordenadorCadastradoDepois() {
        pesquisador(QStringLiteral("1450031"));
        fonte({QStringLiteral("20100009"), QStringLiteral("1450031")});
        projeto(2010, 1, 2);
        DialogRecorder dialogs;
        QVERIFY(importa());
        QVERIFY(importados().isEmpty());
        QVERIFY(importa());
        QVERIFY(importados().isEmpty());
        usuario(QStringLiteral("1450031"));
        QVERIFY(importa());
        QCOMPARE(importados(), QStringList{QStringLiteral("20100009")});
        // conta reads this single proj_num.
        QCOMPARE(conta(zel(), QStringLiteral("select proj_num from projeto where proj_codpesquisa is not null")), 2);
        // One closing notice per run, three runs.
        QCOMPARE(dialogs.messages.size(), 3);
    }

    // Rows the import cannot take over because of their own data are refused
    // and reported, and never stop the good ones after them; a second run
    // takes over nothing new and reports the same refusals.
    void linhasRuinsNaoParamAsBoas() {
        // The research office's columns may be wider than the project's.
        TestDatabases::exec(pesquisa(), QStringLiteral("alter table projpq alter pq_obs type varchar(400)"));
        // A rule of the main database the source knows nothing of.
        TestDatabases::exec(zel(), QStringLiteral("alter table projeto add constraint valor_positivo check (proj_valor >= 0)"));
        // 1203344 coordinates both the good rows and the bad ones. 120334400001 is a researcher
        // but no user, and is the one row counted as a coordinator without a user record.
        usuario(QStringLiteral("1203344"));
        pesquisador(QStringLiteral("1203344"));
        pesquisador(QStringLiteral("120334400001"));
        const QString longa = QString(300, QLatin1Char('x'));
        fonte({QStringLiteral("20100001"), QStringLiteral("1203344")});
        fonte({QStringLiteral("20100002"), QStringLiteral("120334400001")});
        // A letter O stands where a zero would be, so the first four characters are no year. The
        // refusal quotes those four characters, or the whole code when it is shorter, as with X9.
        fonte({QStringLiteral("2O100005"), QStringLiteral("1203344")});
        fonte({QStringLiteral("20 10006"), QStringLiteral("1203344")});
        fonte({QStringLiteral("X9"), QStringLiteral("1203344")});
        // 300 characters fit the widened source column but exceed the 255 the project keeps.
        ProjetoPq obs{QStringLiteral("20100007"), QStringLiteral("1203344")};
        obs.obs = longa;
        fonte(obs);
        // A negative planned total breaks valor_positivo only when the main database inserts the
        // row, so this refusal carries the engine's own message.
        ProjetoPq valor{QStringLiteral("20100008"), QStringLiteral("1203344")};
        valor.previsto = QStringLiteral("-5.00");
        fonte(valor);
        // Read after the bad rows, this row still comes in, which shows refusals do not stop the
        // run.
        fonte({QStringLiteral("20100003"), QStringLiteral("1203344")});
        // Two research-office records of its coordinator: read twice, listed once.
        usuario(QStringLiteral("1374405"));
        pesquisador(QStringLiteral("1374405"));
        pesquisador(QStringLiteral("1374405"));
        fonte({QStringLiteral("2O100009"), QStringLiteral("1374405")});
        const QMap<QString, QString> recusas{
            {QStringLiteral("2O100009"), QStringLiteral("O código não começa pelo ano do projeto (\"2O10\").")},
            {QStringLiteral("2O100005"), QStringLiteral("O código não começa pelo ano do projeto (\"2O10\").")},
            {QStringLiteral("20 10006"), QStringLiteral("O código não começa pelo ano do projeto (\"20 1\").")},
            {QStringLiteral("X9"), QStringLiteral("O código não começa pelo ano do projeto (\"X9\").")},
            {QStringLiteral("20100007"), QStringLiteral("A observação tem 300 caracteres; o projeto guarda até 255.")},
            {QStringLiteral("20100008"), QStringLiteral("O banco principal recusou o projeto: Operation violates CHECK "
                                                        "constraint VALOR_POSITIVO on view or table PROJETO")},
        };

        // Runs the import twice. The second run imports 0, finds 2 already imported and reports
        // the same six refusals. The 10 rows read are 2 imported or already imported, 1 without a
        // user, 6 refused, plus 2O100009 read a second time for its second RECURSOS row.
        for (int vez = 1; vez <= 2; ++vez) {
            DialogRecorder dialogs;
            QStringList contagens;
            QMap<QString, QString> recusados;
            // Runs in place of exec for each dialog. For the summary window it copies the counts
            // and the "recusados" table, then answers Accepted so the import continues without a
            // user.
            dialogs.onExec = [&](QDialog* d) {
                if (auto* r = qobject_cast<TFrmResumoImportacao*>(d)) {
                    contagens = r->contagens();
                    auto* tabela = r->findChild<QTableWidget*>(QStringLiteral("recusados"));
                    for (int i = 0; i < tabela->rowCount(); ++i)
                        recusados.insert(tabela->item(i, 0)->text(), tabela->item(i, 1)->text());
                }
                return int(QDialog::Accepted);
            };
            QVERIFY(importa());
            // Refusals bring up the summary window, and it is the only window shown.
            QCOMPARE(dialogs.shownWindows, QStringList{QStringLiteral("FrmResumoImportacao")});
            QCOMPARE(textos(dialogs.messages), QStringList{QStringLiteral("Operação Finalizada")});
            QCOMPARE(importados(), (QStringList{QStringLiteral("20100001"), QStringLiteral("20100003")}));
            QCOMPARE(recusados, recusas);
            QCOMPARE(contagens, (QStringList{QStringLiteral("Projetos lidos do sistema de pesquisa: 10"),
                                             QStringLiteral("Projetos importados: %1").arg(vez == 1 ? 2 : 0),
                                             QStringLiteral("Já importados antes: %1").arg(vez == 1 ? 0 : 2),
                                             QStringLiteral("Coordenador sem cadastro de usuário: 1"),
                                             QStringLiteral("Recusados: 6")}));
        }
    }

    // Rows the main database refuses for what they hold: each refusal is told
    // apart by the engine's codes, not its wording, and said in words.
    void recusasDoBancoPrincipal() {
        // A main database whose columns are narrower than the source's: an
        // older shared one, or a research office that grew its own.
        TestDatabases::exec(zel(), QStringLiteral("alter table projeto drop proj_valor"));
        // numeric(9,2) keeps at most seven digits before the point, so 123456789.00 cannot fit.
        TestDatabases::exec(zel(), QStringLiteral("alter table projeto add proj_valor numeric(9,2)"));
        // Research descriptions kept in Unicode, read as Unicode.
        TestDatabases::exec(pesquisa(), QStringLiteral("alter table projpq drop pq_desc"));
        // The description becomes a text blob in UTF8, so characters outside the main database's
        // set can be stored in the source.
        TestDatabases::exec(pesquisa(), QStringLiteral("alter table projpq add pq_desc blob sub_type text character set utf8"));
        // The connection is closed, given the UTF8 charset and reopened, so the description
        // reaches the import as Unicode.
        mod->Dbprav.close();
        mod->Dbprav.setCharset(QStringLiteral("UTF8"));
        mod->Dbprav.open();
        usuario(QStringLiteral("1203344"));
        pesquisador(QStringLiteral("1203344"));
        ProjetoPq grande{QStringLiteral("20100001"), QStringLiteral("1203344")};
        grande.previsto = QStringLiteral("123456789.00");
        fonte(grande);
        ProjetoPq unicode{QStringLiteral("20100003"), QStringLiteral("1203344")};
        unicode.desc = QStringLiteral("Estudo do 漢字");
        fonte(unicode);
        // A plain row that must still come in after both refusals.
        fonte({QStringLiteral("20100004"), QStringLiteral("1203344")});

        DialogRecorder dialogs;
        QMap<QString, QString> recusados;
        dialogs.onExec = [&](QDialog* d) {
            if (auto* r = qobject_cast<TFrmResumoImportacao*>(d)) {
                auto* tabela = r->findChild<QTableWidget*>(QStringLiteral("recusados"));
                for (int i = 0; i < tabela->rowCount(); ++i)
                    recusados.insert(tabela->item(i, 0)->text(), tabela->item(i, 1)->text());
            }
            return int(QDialog::Accepted);
        };
        // On failure, the captured messages are printed to show why the run stopped.
        QVERIFY2(importa(), qPrintable(textos(dialogs.messages).join(QLatin1Char('\n'))));
        QCOMPARE(importados().join(QLatin1Char(' ')), QStringLiteral("20100004"));
        const QMap<QString, QString> esperados{
            {QStringLiteral("20100001"), QStringLiteral("Um valor do projeto é maior do que o banco principal comporta.")},
            {QStringLiteral("20100003"), QStringLiteral("O caractere \"漢\" (U+6F22) não existe no conjunto de caracteres do "
                                                        "banco de dados (Windows-1252) e não pode ser gravado.")},
        };
        // The overflow is given in a fixed sentence, and the unrepresentable character is named
        // together with its code point.
        QCOMPARE(recusados, esperados);
    }

    // A number another station takes between the look-up and the insert is
    // not the row's fault: the project goes in under the next one.
    void numeroTomadoPorOutraEstacao() {
        usuario(QStringLiteral("1203344"));
        pesquisador(QStringLiteral("1203344"));
        // With 2010/1 present, the import's look-up finds 2 as the next number.
        projeto(2010, 1, 2);
        fonte({QStringLiteral("20100004"), QStringLiteral("1203344")});
        // The sequence lets the trigger act on the first imported insert only. Later inserts, the
        // retry included, pass through untouched.
        TestDatabases::exec(zel(), QStringLiteral("create sequence outra_estacao"));
        // Before the import's insert, an autonomous transaction commits a project with the same
        // year, number and type, as another station would. Being committed on its own, it stays
        // whatever happens to the import's insert.
        TestDatabases::exec(zel(), QStringLiteral(
            "create trigger outra_estacao for projeto before insert as begin "
            "  if (new.proj_codpesquisa is not null and gen_id(outra_estacao, 1) = 1) then "
            "    in autonomous transaction do "
            "      insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador) "
            "      values (new.proj_ano, new.proj_num, new.proj_tipo, '0904417'); "
            "end"));
        DialogRecorder dialogs;
        QVERIFY(importa());
        QCOMPARE(importados(), QStringList{QStringLiteral("20100004")});
        // The import ends up at 3: 1 already existed and 2 was taken by the trigger.
        QCOMPARE(conta(zel(), QStringLiteral("select proj_num from projeto where proj_codpesquisa = '20100004'")), 3);
        // There are three 2010 projects: the original, the trigger's and the import's. The retry
        // leaves no extra row.
        QCOMPARE(conta(zel(), QStringLiteral("select count(*) from projeto where proj_ano = 2010")), 3);
    }

    // A coordinator code longer than a registration number is no user: the
    // row is passed over like any other such row, and the run goes on.
    void coordenadorComCodigoLongo() {
        usuario(QStringLiteral("1203344"));
        pesquisador(QStringLiteral("1203344"));
        pesquisador(QStringLiteral("120334400001"));
        // 120334400001 is a researcher without an ACESSO row, so its project is skipped and
        // 20100002 after it still comes in.
        fonte({QStringLiteral("20100001"), QStringLiteral("120334400001")});
        fonte({QStringLiteral("20100002"), QStringLiteral("1203344")});
        DialogRecorder dialogs;
        QVERIFY(importa());
        QCOMPARE(importados(), QStringList{QStringLiteral("20100002")});
        // Only the closing notice appears for the skipped row.
        QCOMPARE(textos(dialogs.messages), QStringList{QStringLiteral("Operação Finalizada")});
    }

    // Kept as a text or CSV file: counts and refusals, CSV as pt_BR
    // spreadsheets open it.
    void resultadoSalvo() {
        // The summary is built by hand, so the window's saving is tested without running an
        // import.
        ImportaProjetos::Resumo resumo;
        resumo.lidos = 3;
        resumo.importados = 1;
        resumo.semUsuario = 1;
        resumo.recusados.push_back({QStringLiteral("2O100005"), QStringLiteral("O código \"2O10\"; sem ano.")});
        TFrmResumoImportacao janela(resumo);
        QTemporaryDir dir;
        DialogRecorder dialogs;
        // The file extension chooses the format: CSV here, plain text next.
        janela.salvaEm(dir.filePath(QStringLiteral("r.csv")));
        janela.salvaEm(dir.filePath(QStringLiteral("r.txt")));
        // Each time it says where the file went.
        QCOMPARE(dialogs.messages.size(), 2);
        QVERIFY(dialogs.messages.at(0).text.contains(dir.filePath(QStringLiteral("r.csv"))));
        QVERIFY(dialogs.messages.at(1).text.contains(dir.filePath(QStringLiteral("r.txt"))));
        QFile csv(dir.filePath(QStringLiteral("r.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray c = csv.readAll();
        // The CSV opens with the UTF-8 byte order mark.
        QVERIFY(c.startsWith("\xEF\xBB\xBF"));
        // Fields are separated by a semicolon and lines end in CRLF.
        QVERIFY(c.contains("Projetos importados;1\r\n"));
        // A reason holding a semicolon or quotes is wrapped in quotes, with its inner quotes
        // doubled.
        QVERIFY(c.contains(QStringLiteral("2O100005;\"O código \"\"2O10\"\"; sem ano.\"\r\n").toUtf8()));
        QFile txt(dir.filePath(QStringLiteral("r.txt")));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        const QString t = QString::fromUtf8(txt.readAll());
        // The text file ends lines with LF and writes refusals as "code: reason".
        QVERIFY(t.contains(QStringLiteral("Recusados: 1\n")));
        QVERIFY(t.contains(QStringLiteral("2O100005: O código \"2O10\"; sem ano.\n")));
    }

    void janelaDeProgresso() {
        fixturaPrincipal();
        // fixturaPrincipal's source gives six rows here, 20110003 among them twice.
        const int lidas = int(ordemDaOrigem().size());
        ProgressoNoFim dialogs;
        QVERIFY(importa());
        // The closing notice appears once, shown over the progress window.
        QCOMPARE(dialogs.vezes, 1);
        QVERIFY(dialogs.visivel);
        QCOMPARE(dialogs.modalidade, Qt::ApplicationModal);
        // With no buttons there is no way to cancel while the import runs.
        QCOMPARE(dialogs.botoes, 0);
        QCOMPARE(dialogs.maximo, lidas);
        // At the notice, value equals maximum, so every row read was counted, the duplicate
        // included.
        QCOMPARE(dialogs.valor, lidas);
        QVERIFY2(dialogs.rotulo.contains(QStringLiteral("%1 de %1").arg(lidas)), qPrintable(dialogs.rotulo));
        // Four projects are taken over, as in soOQueAtendeAsRegras.
        QVERIFY2(dialogs.rotulo.contains(QStringLiteral("importados: 4")), qPrintable(dialogs.rotulo));
        QVERIFY(dialogs.resiste); // neither Esc nor closing takes it away mid-run
        // Once the import returns, no progress window is left.
        QVERIFY(!restaJanelaDeProgresso());
    }
};

// Creates the application object the widgets and dialogs need and runs each private slot as a
// test.
QTEST_MAIN(TstImport)
#include "tst_import.moc"
