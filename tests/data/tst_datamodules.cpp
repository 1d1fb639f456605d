/*
 * Tests the two data modules, TDtMdPrincipal and TDtMod, against a fresh pair of test databases
 * for each case. init builds a TestDatabases and a TDtMdPrincipal, then opens the module's DbZel
 * connection on the main database; cleanup resets them in the reverse order. The helpers write and
 * read logsetor rows directly, so a case can set up rows before calling GravaLog, ProximoNumero,
 * DescricaoSetor, DataServidor or CodificaSenha, and then check what reached the database.
 * outraEstacao opens a second attachment that acts as another workstation whenever a case needs
 * concurrent transactions or an administrator's action.
 */
#include "DialogRecorder.h"
#include "TestDatabases.h"

#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/db/Query.h"
#include "framework/db/Transaction.h"

#include <QtTest>
#include <memory>

using fw::Value;

class TstDataModules : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    // Rebuilt by init for every case, so a Matricula or query state set in one case never carries
    // into the next.
    std::unique_ptr<TDtMdPrincipal> principal;

    // The module's own main-database attachment; codigosDoAno reads through it, in the same
    // attachment GravaLog writes with.
    fw::Connection& zel() { return principal->DbZel; }

    // Each call makes an independent attachment named ZEL on the same main database, as a second
    // workstation would; the caller owns the returned connection.
    std::unique_ptr<fw::Connection> outraEstacao() {
        auto c = std::make_unique<fw::Connection>(QStringLiteral("ZEL"));
        c->setLocation(dbs->mainPath());
        c->setUser(QStringLiteral("SYSDBA"));
        c->open();
        return c;
    }

    // The server clock pinned to a moment, so the audit row's date and time are known.
    void fixaRelogio(const QString& momento) { TestDatabases::pinClock(zel(), momento); }

    // Takes the connection as a parameter, so a case can occupy a code either committed through
    // the module or inside another station's open transaction.
    void insereLog(fw::Connection& c, int ano, int cod) {
        TestDatabases::exec(c, QStringLiteral("insert into logsetor (log_ano, log_cod) values (?, ?)"), {ano, cod});
    }

    // Returns the codes of one year in ascending order, which shows how GravaLog numbered its rows
    // within that year.
    QList<int> codigosDoAno(int ano) {
        fw::Query q(zel());
        q.sql().add(QStringLiteral("select log_cod from logsetor where log_ano = :ano order by log_cod"));
        q.param(QStringLiteral("ano")).setInt(ano);
        q.open();
        QList<int> out;
        for (; !q.eof(); q.next())
            out << q.field(QStringLiteral("LOG_COD")).asInt();
        return out;
    }

private slots:
    void init() {
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        // The location must be set before open, so the module works on this case's copy of the
        // main database.
        zel().setLocation(dbs->mainPath());
        zel().open();
    }
    void cleanup() {
        principal.reset();
        dbs.reset();
    }

    void codificaSenha_data() {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QByteArray>("codificada");
        QTest::newRow("abc") << "abc" << QByteArray::fromHex("C2C4C6CCC0C464CC");
        QTest::newRow("empty") << "" << QByteArray::fromHex("C0C464CCC0C464CC");
        QTest::newRow("digits") << "12345678" << QByteArray::fromHex("C4C866D0D4D86EE0");
        // QByteArray::fromHex skips characters that are not hex digits, so the spaces only group
        // the bytes for reading.
        QTest::newRow("capitals") << "ABCDEFGH" << QByteArray::fromHex("0408 0C10 1418 1C20");
        QTest::newRow("default password") << "chave042" << QByteArray::fromHex("C6D0C2D8CAC068C8");
        // Expects the same bytes as the digits row, so a ninth character makes no difference to
        // the encoding.
        QTest::newRow("cut at eight") << "123456789" << QByteArray::fromHex("C4C866D0D4D86EE0");
        // À is 0xC0 in Windows-1252: times 4 leaves a zero byte in position 2.
        QTest::newRow("zero byte") << QStringLiteral("AÀ") << QByteArray::fromHex("0400 64CC C0C4 64CC");
    }
    void codificaSenha() {
        QFETCH(QString, senha);
        QFETCH(QByteArray, codificada);
        // Both sides are compared as hex text, so a failure prints readable bytes, zero bytes
        // included.
        QCOMPARE(TDtMdPrincipal::CodificaSenha(senha).toHex(), codificada.toHex());
    }

    // An encoding that holds a zero byte must be stored in ACS_SENHA and read back whole through
    // TDtMod's TblAcesso.
    void senhaComByteZeroGuardadaEComparada() {
        const QByteArray codificada = TDtMdPrincipal::CodificaSenha(QStringLiteral("AÀ"));
        TDtMod mod(*principal, dbs->researchPath());
        mod.TblAcesso.open();
        mod.TblAcesso.append();
        mod.TblAcesso.field(QStringLiteral("ACS_MATRICULA")).setString(QStringLiteral("1000001"));
        mod.TblAcesso.field(QStringLiteral("ACS_SENHA")).setBytes(codificada);
        mod.TblAcesso.post();
        // The table is closed and the row found again by key, so the value compared is the one
        // read back from the database rather than the row held in memory.
        mod.TblAcesso.close();
        QVERIFY(mod.TblAcesso.findKey({Value(QStringLiteral("1000001"))}));
        QCOMPARE(mod.TblAcesso.field(QStringLiteral("ACS_SENHA")).asBytes().toHex(), codificada.toHex());
        // A password differing only after the zero byte is another password.
        QVERIFY(mod.TblAcesso.field(QStringLiteral("ACS_SENHA")).asBytes() !=
                TDtMdPrincipal::CodificaSenha(QStringLiteral("AÀB")));
    }

    // The next number is one past the highest proj_num for that year and type, or 1 when there are
    // none. Type 2 of 2010 holds 1, 2 and 5, so it gives 6 and the gaps are not filled. Type 1
    // holds only 9, so it gives 10. The 2011 row numbered 9 does not count for 2010.
    void proximoNumero() {
        QCOMPARE(principal->ProximoNumero(2010, 2), 1);
        for (int num : {1, 2, 5})
            TestDatabases::exec(zel(), QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo) values (2010, ?, 2)"),
                                {num});
        TestDatabases::exec(zel(), QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo) values (2010, 9, 1)"));
        TestDatabases::exec(zel(), QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo) values (2011, 9, 2)"));
        QCOMPARE(principal->ProximoNumero(2010, 2), 6);
        QCOMPARE(principal->ProximoNumero(2010, 3), 1);
        QCOMPARE(principal->ProximoNumero(2010, 1), 10);
        // The highest number comes from the descending index, not from
        // reading the whole year (the registration window and the import
        // number through here).
        QVERIFY2(principal->QrNextReg.plan().contains(QLatin1String("IX_PROJETO_ANO_TIPO_NUM")),
                 qPrintable(principal->QrNextReg.plan()));
    }

    void gravaLogPrimeiraLinhaDoAnoEHoraSemZeros() {
        // At 09:05:07 the stored hour reads 9:5:7, with no padding. The 2009 row with code 41
        // shows that numbering starts again at 1 in each year and leaves other years alone.
        fixaRelogio(QStringLiteral("2010-03-04 09:05:07"));
        insereLog(zel(), 2009, 41);
        principal->Matricula = QStringLiteral("1102387");
        principal->GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), QStringLiteral("2010-3-2"),
                            QStringLiteral("Projetos de "));
        // 200 characters, more than the column holds, to show the text is cut rather than refused.
        principal->GravaLog(QStringLiteral("E"), QStringLiteral("MATERIAL"), QStringLiteral("2010-3-2"),
                            QString(200, QLatin1Char('x')));
        QCOMPARE(codigosDoAno(2010), (QList<int>{1, 2}));
        fw::Query q(zel());
        q.sql().add(QStringLiteral("select * from logsetor where log_ano = 2010 order by log_cod"));
        q.open();
        QCOMPARE(q.field(QStringLiteral("LOG_HORA")).asString(), QStringLiteral("9:5:7"));
        // LOG_DATA keeps only the date of the pinned moment, with midnight as its time.
        QCOMPARE(q.field(QStringLiteral("LOG_DATA")).asCivil(), (fw::CivilDateTime{QDate(2010, 3, 4), QTime(0, 0)}));
        QCOMPARE(q.field(QStringLiteral("LOG_LOGIN")).asString(), QStringLiteral("1102387"));
        QCOMPARE(q.field(QStringLiteral("LOG_TIPO")).asString(), QStringLiteral("I"));
        QCOMPARE(q.field(QStringLiteral("LOG_TABELA")).asString(), QStringLiteral("Projeto"));
        QCOMPARE(q.field(QStringLiteral("LOG_CHAVE")).asString(), QStringLiteral("2010-3-2"));
        QCOMPARE(q.field(QStringLiteral("LOG_OBS")).asString(), QStringLiteral("Projetos de "));
        q.next();
        QCOMPARE(q.field(QStringLiteral("LOG_OBS")).asString().size(), 150); // cut to the column's width
        QCOMPARE(codigosDoAno(2009), (QList<int>{41}));
    }

    // The other station's uncommitted number 2 cannot be seen from the module's transaction, yet
    // GravaLog takes 3 without clashing with it. Once both commit, the year holds 1, 2 and 3.
    void gravaLogPassaAlemDaLinhaDeOutraEstacao() {
        // The last second of 2011 gives a two-digit hour, minute and second, and the row still
        // falls in 2011.
        fixaRelogio(QStringLiteral("2011-12-31 23:59:59"));
        insereLog(zel(), 2011, 1);
        // Another station holds number 2 in a transaction it has not committed.
        auto outra = outraEstacao();
        outra->startTransaction();
        insereLog(*outra, 2011, 2);
        {
            fw::Transaction t(zel());
            principal->GravaLog(QStringLiteral("A"), QStringLiteral("Projeto"), QStringLiteral("2011-1-1"), QString());
            t.commit();
        }
        outra->commit();
        QCOMPARE(codigosDoAno(2011), (QList<int>{1, 2, 3}));
        fw::Query q(zel());
        q.sql().add(QStringLiteral("select log_hora from logsetor where log_cod = 3"));
        q.open();
        QCOMPARE(q.field(QStringLiteral("LOG_HORA")).asString(), QStringLiteral("23:59:59"));
    }

    // A cut attachment must surface from GravaLog as a DbError whose isConnectionLost is true,
    // never as success.
    void gravaLogDesisteComConexaoPerdida() {
        DialogRecorder dialogs;
        auto outra = outraEstacao();
        // The administrator ends our attachment in the middle of a save: every
        // later call of that transaction fails.
        zel().startTransaction();
        // Run from the second station, this removes every attachment except its own, so the
        // module's connection is cut while its transaction is open.
        TestDatabases::exec(*outra, QStringLiteral("delete from mon$attachments where mon$attachment_id <> current_connection"));
        try {
            principal->GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), QStringLiteral("2010-1-1"), QString());
            QFAIL("GravaLog reported success on a lost connection");
        } catch (const fw::DbError& e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        }
        // Rolling back on a cut connection may itself throw; that error is ignored, because only
        // the stored rows are checked next.
        try {
            zel().rollback();
        } catch (const fw::DbError&) {
        }
        // Counted through the surviving connection: no logsetor row was left behind.
        QCOMPARE(TestDatabases::scalar(*outra, QStringLiteral("select count(*) from logsetor")).toInt64(), std::int64_t(0));
    }

    // A code with no setor row gives an empty string rather than an error, and the lookup query
    // QrConSetor is closed after each call.
    void descricaoSetor() {
        TestDatabases::exec(zel(), QStringLiteral("insert into setor (set_cod, set_sigla, set_desc) values "
                                                  "('1001', 'PROGRAD', 'Pró-Reitoria de Graduação')"));
        TestDatabases::exec(zel(), QStringLiteral("insert into setor (set_cod, set_sigla, set_desc) values "
                                                  "('3001', 'NTI', 'Núcleo de Tecnologia da Informação')"));
        TDtMod mod(*principal, dbs->researchPath());
        QCOMPARE(mod.DescricaoSetor(QStringLiteral("1001")), QStringLiteral("Pró-Reitoria de Graduação"));
        QCOMPARE(mod.DescricaoSetor(QStringLiteral("3001")), QStringLiteral("Núcleo de Tecnologia da Informação"));
        QCOMPARE(mod.DescricaoSetor(QStringLiteral("4010")), QString());
        QVERIFY(!mod.QrConSetor.isActive());
    }

    void moduloSecundarioNaoNasceSemBancoDePesquisa() {
        // The constructor throws when the research database file does not exist, so no TDtMod
        // object comes into being.
        QVERIFY_THROWS_EXCEPTION(fw::DbError, TDtMod(*principal, dbs->dir() + QStringLiteral("/sem/pesquisa.fdb")));
    }

    void dataServidor() {
        // A leap-day moment, returned by DataServidor exactly as pinned, as a UTC QDateTime.
        fixaRelogio(QStringLiteral("2012-02-29 13:14:15"));
        QCOMPARE(principal->DataServidor(), QDateTime(QDate(2012, 2, 29), QTime(13, 14, 15), Qt::UTC));
    }
};

QTEST_MAIN(TstDataModules)
#include "tst_datamodules.moc"
