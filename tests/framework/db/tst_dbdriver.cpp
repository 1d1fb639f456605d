/*
 * Tests the fw database layer directly against the main test database. It covers error kinds,
 * named-parameter parsing, decimal text, exact value round trips, declared precision, fetching on
 * demand, Table, CachedQuery with cached updates, transaction guards and stored procedures. init
 * makes fresh TestDatabases and opens conn through connect; cleanup drops the connection before
 * the databases. Cases that need a second workstation call connect again for an independent
 * attachment, which lets them hold row locks, change rows behind a cached dataset, or see what
 * another transaction committed.
 */
#include "TestDatabases.h"

#include "framework/db/CachedQuery.h"
#include "framework/db/Connection.h"
#include "framework/db/DbError.h"
#include "framework/db/Decimal.h"
#include "framework/db/Query.h"
#include "framework/db/SqlParams.h"
#include "framework/db/StoredProc.h"
#include "framework/db/Table.h"
#include "framework/db/Transaction.h"

#include <QtTest>
#include <ibase.h>
#include <memory>

using namespace fw;

class TstDbDriver : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    std::unique_ptr<Connection> conn;

    // Each call opens a new attachment named ZEL on the main database, so two results of connect
    // behave as two separate stations.
    std::unique_ptr<Connection> connect() {
        auto c = std::make_unique<Connection>(QStringLiteral("ZEL"));
        c->setLocation(dbs->mainPath());
        c->setUser(QStringLiteral("SYSDBA"));
        c->setPassword(QStringLiteral("x"));
        c->open();
        return c;
    }

    // A null desc binds as a default Value, which is stored as SQL NULL, while a non-null string
    // is stored as text. proj_valor is always 10.50.
    void insertProject(int ano, int num, int tipo, const QString& desc = QString()) {
        TestDatabases::exec(*conn,
                            QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_desc, proj_valor) "
                                           "values (?, ?, ?, ?, 10.50)"),
                            {ano, num, tipo, desc.isNull() ? Value() : Value(desc)});
    }

    // The select reads type 2 only, ordered by year and number. The update statements name new
    // values by column, and the key as it was read with the OLD_ prefix, so a row whose key was
    // edited is still found. Year, number and type together identify the row in each where clause.
    void setUpProjectCache(CachedQuery& q) {
        q.sql().add(QStringLiteral("select proj_ano, proj_num, proj_tipo, proj_desc, proj_valor from projeto"));
        q.sql().add(QStringLiteral("where proj_tipo = :tipo order by proj_ano, proj_num"));
        q.param(QStringLiteral("tipo")).setInt(2);
        UpdateSql& u = q.updateObject();
        u.modifySql.setText({QStringLiteral("update projeto set proj_ano = :PROJ_ANO, proj_num = :PROJ_NUM,"),
                             QStringLiteral(" proj_desc = :PROJ_DESC, proj_valor = :PROJ_VALOR"),
                             QStringLiteral("where proj_ano = :OLD_PROJ_ANO and proj_num = :OLD_PROJ_NUM and "
                                            "proj_tipo = :OLD_PROJ_TIPO")});
        u.insertSql.setText({QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_desc, proj_valor)"),
                             QStringLiteral("values (:PROJ_ANO, :PROJ_NUM, :PROJ_TIPO, :PROJ_DESC, :PROJ_VALOR)")});
        u.deleteSql.setText({QStringLiteral("delete from projeto where proj_ano = :OLD_PROJ_ANO and "
                                            "proj_num = :OLD_PROJ_NUM and proj_tipo = :OLD_PROJ_TIPO")});
    }

    int countProjects() {
        return int(TestDatabases::scalar(*conn, QStringLiteral("select count(*) from projeto")).toInt64());
    }

private slots:
    void init() {
        dbs = std::make_unique<TestDatabases>();
        conn = connect();
    }
    void cleanup() {
        conn.reset();
        dbs.reset();
    }

    // What the engine's codes say an error is, for errors the engine really
    // raises: code decides by kind (and by the key a violation names), never
    // by the wording.
    void errorKinds_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("constraint");
        // The first five values are spliced in by arg for each row, and proj_desc is the bound
        // parameter. The same statement can therefore carry a key clash, a year of 40000, a
        // coordinator code that is too long, or a character the database cannot store.
        const QString insert = QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, "
                                              "proj_codpesquisa, proj_desc) values (%1, ?)");
        // Clashes with the row errorKinds inserts first (2010, 1, 2), so the primary key is the
        // constraint named.
        QTest::newRow("primary key") << insert.arg("2010, 1, 2, '1', 'B'") << "x"
                                     << int(DbError::Kind::KeyViolation) << "PK_PROJETO";
        // A new key but the research code 'A' already stored, so the unique index on
        // proj_codpesquisa is named instead.
        QTest::newRow("research code held") << insert.arg("2010, 2, 2, '1', 'A'") << "x"
                                            << int(DbError::Kind::KeyViolation) << "UX_PROJETO_CODPESQUISA";
        QTest::newRow("number out of range") << insert.arg("40000, 1, 2, '1', 'C'") << "x"
                                             << int(DbError::Kind::OutOfRange) << "";
        QTest::newRow("text too long") << insert.arg("2010, 3, 2, '12345678', 'D'") << "x"
                                       << int(DbError::Kind::Truncation) << "";
        // The character arrives through the parameter, so the refusal comes from converting it to
        // the database's character set.
        QTest::newRow("character the set lacks") << insert.arg("2010, 4, 2, '1', 'E'") << QStringLiteral("漢")
                                                 << int(DbError::Kind::MissingCharacter) << "";
        // Project 1 is under the other connection's uncommitted update, so this update meets that
        // lock.
        QTest::newRow("row held by another station") << QStringLiteral("update projeto set proj_desc = ? where proj_num = 1")
                                                     << "y" << int(DbError::Kind::LockConflict) << "";
        // An unknown column falls in none of the kinds above.
        QTest::newRow("anything else") << QStringLiteral("update projeto set no_such_column = ?") << "y"
                                       << int(DbError::Kind::Other) << "";
    }
    // Each row's statement runs after row (2010, 1, 2, 'A') exists and while a second connection
    // holds an uncommitted update of it. The kind and constraint of the DbError thrown must match
    // the row.
    void errorKinds() {
        QFETCH(QString, sql);
        QFETCH(QString, parameter);
        QFETCH(int, kind);
        QFETCH(QString, constraint);
        TestDatabases::exec(*conn, QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_codpesquisa) "
                                                  "values (2010, 1, 2, 'A')"));
        auto other = connect();
        other->startTransaction();
        TestDatabases::exec(*other, QStringLiteral("update projeto set proj_desc = 'x' where proj_num = 1"));
        try {
            TestDatabases::exec(*conn, sql, {Value(parameter)});
            QFAIL("the statement was not refused");
        } catch (const DbError& e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.constraint(), constraint);
        }
        // Released after the check, so the other attachment holds no lock when cleanup runs.
        other->rollback();
        // A DbError built only from the network read error code counts as LostConnection, with no
        // real connection needing to be cut.
        QCOMPARE(int(DbError(QStringLiteral("x"), {isc_net_read_err}).kind()), int(DbError::Kind::LostConnection));
    }

    // SqlParams::parse turns each :name into ? and records the name upper-cased, once per
    // occurrence, so ":x + :X" gives X twice. Text inside single quotes (even with a doubled
    // quote), line comments and block comments stays as written. A colon with no name after it
    // stays a colon.
    void namedParameters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "where a = :ano and b= :tipo  " << "where a = ? and b= ?  "
                               << QStringList{"ANO", "TIPO"};
        QTest::newRow("repeated") << ":x + :X" << "? + ?" << QStringList{"X", "X"};
        QTest::newRow("quoted colon") << "where a = ':nao' and b = :sim" << "where a = ':nao' and b = ?"
                                      << QStringList{"SIM"};
        QTest::newRow("doubled quote") << "'it''s :x' || :y" << "'it''s :x' || ?" << QStringList{"Y"};
        QTest::newRow("comment") << "-- :a\nselect :b /* :c */" << "-- :a\nselect ? /* :c */" << QStringList{"B"};
        QTest::newRow("lone colon") << "select ':' from t" << "select ':' from t" << QStringList{};
    }
    void namedParameters() {
        QFETCH(QString, text);
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        const SqlParams p = SqlParams::parse(text);
        QCOMPARE(p.sql, sql);
        QCOMPARE(p.names, names);
    }

    // Decimal::parse with the Brazilian locale takes the comma as the decimal mark. It accepts
    // points only as thousands separators: a first group of one to three digits, then groups of
    // exactly three. So "12.34,5" fails on its two-digit group and "1500.250" on its four-digit
    // first group. plain is toString with a point and no grouping; shown is the locale form to two
    // places.
    void decimalText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped") << "1.500,25" << true << "1500.25" << "1.500,25";
        QTest::newRow("ungrouped") << "1500,2" << true << "1500.2" << "1.500,20";
        QTest::newRow("cents") << "0,57" << true << "0.57" << "0,57";
        QTest::newRow("negative") << "-12,05" << true << "-12.05" << "-12,05";
        QTest::newRow("millions") << "1234567,891" << true << "1234567.891" << "1.234.567,89";
        // Half a cent rounds up at two places: 0,005 shows as 0,01, while plain keeps all three
        // digits.
        QTest::newRow("round half up") << "0,005" << true << "0.005" << "0,01";
        QTest::newRow("letters") << "12a" << false << "" << "";
        QTest::newRow("two commas") << "1,2,3" << false << "" << "";
        QTest::newRow("empty") << "" << false << "" << "";
        QTest::newRow("whole") << "1500" << true << "1500" << "1.500,00";
        QTest::newRow("half") << "0,5" << true << "0.5" << "0,50";
        QTest::newRow("grouped whole") << "1.500" << true << "1500" << "1.500,00";
        QTest::newRow("grouped millions") << "-12.345.678,9" << true << "-12345678.9" << "-12.345.678,90";
        // A point that is no group separator is refused, never read as one.
        QTest::newRow("point as decimal") << "1500.25" << false << "" << "";
        QTest::newRow("short group") << "1.5" << false << "" << "";
        QTest::newRow("group of two") << "12.34,5" << false << "" << "";
        QTest::newRow("long first group") << "1500.250" << false << "" << "";
        QTest::newRow("leading point") << ".500" << false << "" << "";
        QTest::newRow("point after comma") << "1,500.25" << false << "" << "";
        QTest::newRow("trailing point") << "1500." << false << "" << "";
    }
    void decimalText() {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, plain);
        QFETCH(QString, shown);
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const auto d = Decimal::parse(typed, br);
        QCOMPARE(d.has_value(), valid);
        if (!valid)
            return;
        // toString keeps every digit typed, so 1234567,891 stays 1234567.891, while toString(br,
        // 2) groups and rounds.
        QCOMPARE(d->toString(), plain);
        QCOMPARE(d->toString(br, 2), shown);
    }

    // Decimal(150025, 2) is 150025 scaled by two places, that is 1500.25. A negative amount puts
    // the minus sign before the currency symbol.
    void currencyText() {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        QCOMPARE(Decimal(150025, 2).toCurrencyString(br), QStringLiteral("R$ 1.500,25"));
        QCOMPARE(Decimal(-5, 2).toCurrencyString(br), QStringLiteral("-R$ 0,05"));
    }

    // A failed open must carry the driver's text, which names the missing file, and leave the
    // connection unconnected.
    void openFailureCarriesDriverText() {
        Connection c(QStringLiteral("ZEL"));
        c.setLocation(dbs->dir() + QStringLiteral("/nao-existe.fdb"));
        c.setUser(QStringLiteral("SYSDBA"));
        try {
            c.open();
            QFAIL("opened a missing database");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("nao-existe.fdb")), qPrintable(e.message()));
        }
        QVERIFY(!c.connected());
    }

    void valuesRoundTripExactly() {
        // Accented letters, a newline and the euro sign must come back unchanged through the
        // column's character set.
        const QString desc = QStringLiteral("Linha um: ação\nLinha dois: pós-graduação €");
        insertProject(2010, 1, 2, desc);
        TestDatabases::exec(*conn,
                            QStringLiteral("update projeto set proj_valor = ?, proj_dtini = ?, proj_processo = ?"),
                            {Decimal(57, 2), CivilDateTime{QDate(2010, 10, 17), QTime(0, 0)},
                             QStringLiteral("2310045200911")});
        Query q(*conn);
        q.sql().add(QStringLiteral("select * from projeto where proj_ano = :ano and proj_tipo = :tipo"));
        q.param(QStringLiteral("ano")).setInt(2010);
        q.param(QStringLiteral("tipo")).setString(QStringLiteral("2")); // the server converts the text
        q.open();
        QVERIFY(!q.isEmpty());
        // Read as decimal text, so 0.57 must come back exact, with no binary rounding.
        QCOMPARE(q.field(QStringLiteral("PROJ_VALOR")).asDecimal().toString(), QStringLiteral("0.57"));
        QCOMPARE(q.field(QStringLiteral("PROJ_DESC")).asString(), desc);
        // A midnight that does not exist in some local zones is held as stored.
        QCOMPARE(q.field(QStringLiteral("PROJ_DTINI")).asDate(), QDate(2010, 10, 17));
        QCOMPARE(q.field(QStringLiteral("PROJ_DTINI")).asCivil().time, QTime(0, 0));
        QCOMPARE(q.field(QStringLiteral("PROJ_PROCESSO")).asString(), QStringLiteral("2310045200911"));
        QVERIFY(q.field(QStringLiteral("PROJ_OBS")).isNull());
        QCOMPARE(q.field(QStringLiteral("PROJ_NUM")).asInt(), 1);
        // Only one row matches, so a single next reaches eof.
        q.next();
        QVERIFY(q.eof());
    }

    // A decimal field carries the digits its column was declared with, read
    // from the catalogue (the statement's description gives only the storage
    // and the scale); an expression has the most its storage holds.
    void declaredPrecision_data() {
        // An alias does not hide the column behind it, and a domain column reports the domain's
        // numeric(12,2). An expression stored in a bigint reports 18 digits, in an integer 9 and
        // in a smallint 4, whatever its cast declared.
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("scale");
        QTest::newRow("numeric(15,2)") << "n15_2" << 15 << 2;
        QTest::newRow("numeric(9,3)") << "n9_3" << 9 << 3;
        QTest::newRow("decimal(18,4)") << "d18_4" << 18 << 4;
        // The column's declared 3 is reported even though smallint storage could hold 4; the same
        // type produced by a cast in the last row reports 4.
        QTest::newRow("numeric(3,1), kept in a smallint") << "n3_1" << 3 << 1;
        QTest::newRow("of a domain") << "dinheiro" << 12 << 2;
        QTest::newRow("under another name") << "n9_3 as valor" << 9 << 3;
        QTest::newRow("expression kept in a bigint") << "n15_2 * 2 as valor" << 18 << 2;
        QTest::newRow("expression kept in an integer") << "cast(n15_2 as numeric(7,2)) as valor" << 9 << 2;
        QTest::newRow("expression kept in a smallint") << "cast(n15_2 as numeric(3,1)) as valor" << 4 << 1;
    }
    void declaredPrecision() {
        QFETCH(QString, column);
        QFETCH(int, precision);
        QFETCH(int, scale);
        // The domain and table are created anew on every data row, because init gives each row
        // fresh databases.
        TestDatabases::exec(*conn, QStringLiteral("create domain dinheiro_d as numeric(12,2)"));
        TestDatabases::exec(*conn, QStringLiteral("create table valores (n15_2 numeric(15,2), n9_3 numeric(9,3), "
                                                  "d18_4 decimal(18,4), n3_1 numeric(3,1), dinheiro dinheiro_d)"));
        auto fresh = connect(); // a connection that has not yet seen the table
        Query q(*fresh);
        q.sql().add(QStringLiteral("select %1 from valores").arg(column));
        q.open();
        // Only the field definition is checked; the table is empty, so no row is read.
        const FieldDef& def = q.fieldDef(0);
        QCOMPARE(int(def.type), int(FieldType::Decimal));
        QCOMPARE(def.precision, precision);
        QCOMPARE(def.scale, scale);
    }

    // The catalogue is asked inside a save's transaction too, and a view
    // shows the digits of the column it takes.
    void declaredPrecisionInTransactionAndView() {
        TestDatabases::exec(*conn, QStringLiteral("create view valores_projeto as select proj_valor from projeto"));
        auto fresh = connect();
        // The transaction starts before the query opens, so the catalogue lookup runs inside it.
        fresh->startTransaction();
        Query q(*fresh);
        q.sql().add(QStringLiteral("select proj_valor from valores_projeto"));
        q.open();
        // Through the view, the field reports the 15 digits proj_valor has in the catalogue.
        QCOMPARE(q.fieldDef(0).precision, 15);
        fresh->commit();
    }

    // The bytes are bound both as the stored value and in the where clause, so a zero byte at the
    // start or in the middle must neither end the value nor break the match.
    void passwordBytesKeepZeroBytes() {
        const QByteArray encoded = QByteArray::fromHex("00c4648100c4649d");
        TestDatabases::exec(*conn, QStringLiteral("insert into acesso (acs_matricula, acs_senha) values ('1', ?)"),
                            {encoded});
        Query q(*conn);
        q.sql().add(QStringLiteral("select acs_senha from acesso where acs_senha = :s"));
        q.param(QStringLiteral("s")).setBytes(encoded);
        q.open();
        QVERIFY(!q.isEmpty());
        QCOMPARE(q.field(QStringLiteral("ACS_SENHA")).asBytes(), encoded);
    }

    void textTooWideForColumnIsRefusedByServer() {
        try {
            // 31 characters exceed set_sigla's width; the server refuses it, and the message must
            // say truncation.
            TestDatabases::exec(*conn,
                                QStringLiteral("insert into setor (set_cod, set_sigla) values ('X', ?)"),
                                {QString(31, QLatin1Char('A'))});
            QFAIL("accepted a text wider than the column");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("truncation")), qPrintable(e.message()));
        }
    }

    // open fetches only the first row. locate reads forward until it finds 20, leaving
    // fetchedCount at 20, and last fetches the rest. After last the cursor stands on row 50 with
    // eof already true, and a locate for a value that is not there returns false.
    void rowsAreReadAsNeeded() {
        for (int i = 1; i <= 50; ++i)
            insertProject(2011, i, 1);
        Query q(*conn);
        q.sql().add(QStringLiteral("select proj_num from projeto order by proj_num"));
        q.open();
        QCOMPARE(q.fetchedCount(), 1);
        QVERIFY(q.locate({QStringLiteral("PROJ_NUM")}, {Value(20)}));
        QCOMPARE(q.fetchedCount(), 20);
        q.last();
        QCOMPARE(q.field(QStringLiteral("PROJ_NUM")).asInt(), 50);
        QVERIFY(q.eof());
        QVERIFY(!q.locate({QStringLiteral("PROJ_NUM")}, {Value(51)}));
    }

    // A result read once from start to end is not held whole: each row is let
    // go when the cursor passes it, and going back is refused, not misread.
    void unidirectionalLetsRowsGo() {
        for (int i = 1; i <= 5; ++i)
            insertProject(2011, i, 1);
        Query q(*conn);
        q.sql().add(QStringLiteral("select proj_num, proj_desc from projeto order by proj_num"));
        q.open();
        // Switched on after open; from then on each row is released once the cursor moves past it.
        q.setUnidirectional(true);
        QList<int> lidos;
        for (q.first(); !q.eof(); q.next())
            lidos << q.field(QStringLiteral("PROJ_NUM")).asInt();
        QCOMPARE(lidos, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(q.field(QStringLiteral("PROJ_NUM")).asInt(), 5); // the row it stands on stays
        // first and valueAt of row 0 both need rows already released, so both throw DbError.
        QVERIFY_THROWS_EXCEPTION(fw::DbError, q.first());
        QVERIFY_THROWS_EXCEPTION(fw::DbError, q.valueAt(0, 0));
        q.close();
        // Closing and opening again restarts the result from its first row, even in unidirectional
        // mode.
        q.open(); // opened again, it reads from the start
        QCOMPARE(q.field(QStringLiteral("PROJ_NUM")).asInt(), 1);
    }

    // A memo left out of a list is read by the row's key when first asked
    // for: what another station changed or deleted before that is what shows,
    // and a row edited without its memo ever shown still writes the stored one.
    void fieldsReadByKeyWhenAsked() {
        for (int i = 1; i <= 3; ++i)
            insertProject(2012, i, 2, QStringLiteral("descrição %1").arg(i));
        CachedQuery q(*conn);
        setUpProjectCache(q);
        // The select from setUpProjectCache is replaced by one without proj_desc, but its update
        // statements stay, so edits still write through them.
        q.sql().clear();
        q.sql().add(QStringLiteral("select proj_ano, proj_num, proj_tipo, proj_valor from projeto"));
        q.sql().add(QStringLiteral("where proj_tipo = :tipo order by proj_ano, proj_num"));
        q.param(QStringLiteral("tipo")).setInt(2);
        // Run with the row's key fields as parameters when PROJ_DESC is first asked for on that
        // row; its column is added as the last field.
        q.readByKeySql().setText({QStringLiteral("select proj_desc from projeto where proj_ano = :PROJ_ANO and"),
                                  QStringLiteral("  proj_num = :PROJ_NUM and proj_tipo = :PROJ_TIPO")});
        q.open();
        QCOMPARE(q.fieldNames().last(), QStringLiteral("PROJ_DESC"));
        // All three rows are fetched now, before the other station acts, so only PROJ_DESC can
        // show its changes.
        q.recordCount();
        auto other = connect();
        TestDatabases::exec(*other, QStringLiteral("update projeto set proj_desc = 'mudada' where proj_num = 2"), {});
        TestDatabases::exec(*other, QStringLiteral("delete from projeto where proj_num = 3"), {});
        // Project 1 was never changed by the other station. Project 2 shows its update, and
        // project 3, now deleted, gives null.
        QCOMPARE(q.field(QStringLiteral("PROJ_DESC")).asString(), QStringLiteral("descrição 1"));
        QCOMPARE(q.valueAt(1, q.fieldIndex(QStringLiteral("PROJ_DESC"))).toString(), QStringLiteral("mudada"));
        QVERIFY(q.valueAt(2, q.fieldIndex(QStringLiteral("PROJ_DESC"))).isNull());

        // Project 1's description has already been read, so this later change is never fetched.
        TestDatabases::exec(*other, QStringLiteral("update projeto set proj_desc = 'nunca vista' where proj_num = 1"),
                            {});
        q.last();
        q.prior();
        q.prior(); // back on project 1: its description was read and is kept
        QCOMPARE(q.field(QStringLiteral("PROJ_DESC")).asString(), QStringLiteral("descrição 1"));

        TestDatabases::exec(*other, QStringLiteral("update projeto set proj_desc = 'antes da edição' where proj_num = 2"),
                            {});
        // Reopening drops the descriptions read so far, so project 2's is unread when it is
        // edited. The save must leave 'antes da edição' in place.
        q.close();
        q.open();
        q.next(); // project 2, its description not shown yet
        q.edit();
        q.field(QStringLiteral("PROJ_VALOR")).setDecimal(Decimal(99, 0));
        q.post();
        {
            Transaction t(*conn);
            q.applyUpdates();
            t.commit();
        }
        q.commitUpdates();
        QCOMPARE(TestDatabases::scalar(*conn, QStringLiteral("select proj_desc from projeto where proj_num = 2")).toString(),
                 QStringLiteral("antes da edição"));
    }

    // Table::post commits at once: the other connection sees the insert, and then the edit, with
    // no transaction ever opened on conn. findKey moves to the row with the given key, or returns
    // false when there is none.
    void tablePostCommitsAtOnce() {
        Table t(*conn, QStringLiteral("SETOR"), {QStringLiteral("SET_COD")});
        t.open();
        QVERIFY(t.isEmpty());
        t.append();
        t.field(QStringLiteral("SET_COD")).setString(QStringLiteral("1001"));
        t.field(QStringLiteral("SET_DESC")).setString(QStringLiteral("Pró-Reitoria"));
        t.post();
        auto other = connect();
        QCOMPARE(TestDatabases::scalar(*other, QStringLiteral("select set_desc from setor")).toString(),
                 QStringLiteral("Pró-Reitoria"));

        QVERIFY(t.findKey({Value(QStringLiteral("1001"))}));
        t.edit();
        t.field(QStringLiteral("SET_SIGLA")).setString(QStringLiteral("PROGRAD"));
        t.post();
        QCOMPARE(TestDatabases::scalar(*other, QStringLiteral("select set_sigla from setor")).toString(),
                 QStringLiteral("PROGRAD"));
        QVERIFY(!t.findKey({Value(QStringLiteral("9999"))}));
    }

    // The second append repeats SET_COD 1, so post throws and the dataset stays in Insert; cancel
    // then returns it to Browse.
    void tablePostFailureKeepsInsertState() {
        Table t(*conn, QStringLiteral("SETOR"), {QStringLiteral("SET_COD")});
        t.open();
        for (int attempt = 0; attempt < 2; ++attempt) {
            t.append();
            t.field(QStringLiteral("SET_COD")).setString(QStringLiteral("1"));
            if (attempt == 0) {
                t.post();
                continue;
            }
            QVERIFY_THROWS_EXCEPTION(DbError, t.post());
            QCOMPARE(t.state(), Dataset::State::Insert);
            t.cancel();
            QCOMPARE(t.state(), Dataset::State::Browse);
        }
    }

    // The edit, the delete and the append stay in the dataset until applyUpdates runs inside a
    // Transaction; commitUpdates afterwards empties the pending list. The count is 2 before (two
    // inserted) and after (one moved, one deleted, one added), and the queries below check each
    // change.
    void cachedUpdatesApplyInsertModifyDelete() {
        insertProject(2010, 1, 2);
        insertProject(2010, 2, 2, QStringLiteral("apagar"));
        CachedQuery q(*conn);
        setUpProjectCache(q);
        q.open();
        // Move project 1 to another key.
        q.edit();
        q.field(QStringLiteral("PROJ_NUM")).setInt(7);
        q.field(QStringLiteral("PROJ_DESC")).setString(QStringLiteral("movido"));
        q.post();
        // next moves to project 2, the row to delete.
        q.next();
        q.deleteRow();
        q.append();
        q.field(QStringLiteral("PROJ_ANO")).setInt(2011);
        q.field(QStringLiteral("PROJ_NUM")).setInt(1);
        q.field(QStringLiteral("PROJ_TIPO")).setInt(2);
        q.field(QStringLiteral("PROJ_VALOR")).setDecimal(Decimal(150025, 2));
        q.post();
        QCOMPARE(countProjects(), 2); // nothing reached the server yet
        QVERIFY(q.updatesPending());
        {
            Transaction t(*conn);
            q.applyUpdates();
            t.commit();
        }
        q.commitUpdates();
        QVERIFY(!q.updatesPending());
        QCOMPARE(countProjects(), 2);
        QCOMPARE(TestDatabases::scalar(*conn, QStringLiteral("select proj_desc from projeto where proj_num = 7"))
                     .toString(),
                 QStringLiteral("movido"));
        QCOMPARE(TestDatabases::scalar(*conn, QStringLiteral("select proj_valor from projeto where proj_ano = 2011"))
                     .toDecimal(),
                 Decimal(150025, 2));
        QCOMPARE(TestDatabases::scalar(*conn, QStringLiteral("select count(*) from projeto where proj_num = 2"))
                     .toInt64(),
                 std::int64_t(0));
    }

    void cachedUpdateOfVanishedRowFails_data() {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("modify") << false;
        QTest::newRow("delete") << true;
    }
    // The other connection deletes the row after the change is cached, so the update or delete
    // finds no row and applyUpdates throws "Update failed".
    void cachedUpdateOfVanishedRowFails() {
        QFETCH(bool, deleting);
        insertProject(2010, 1, 2, QStringLiteral("texto"));
        CachedQuery q(*conn);
        setUpProjectCache(q);
        q.open();
        if (deleting) {
            q.deleteRow();
        } else {
            q.edit();
            q.field(QStringLiteral("PROJ_DESC")).setString(QStringLiteral("novo"));
            q.post();
        }
        auto other = connect();
        TestDatabases::exec(*other, QStringLiteral("delete from projeto"));
        Transaction t(*conn);
        try {
            q.applyUpdates();
            QFAIL("applied a change to a row that is gone");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("Update failed"));
        }
        // The test rolls back the server side; the checks below show the dataset undid its own
        // apply.
        t.rollback();
        // The dataset restored itself: nothing pending rides along with a
        // later apply; an edit is back as typed, a deleted row back in the list.
        QVERIFY(!q.updatesPending());
        QCOMPARE(q.fetchedCount(), 1);
        if (!deleting) {
            QCOMPARE(q.state(), Dataset::State::Edit);
            QCOMPARE(q.field(QStringLiteral("PROJ_DESC")).asString(), QStringLiteral("novo"));
            q.cancel();
        }
        QCOMPARE(q.state(), Dataset::State::Browse);
        QCOMPARE(q.field(QStringLiteral("PROJ_DESC")).asString(), QStringLiteral("texto"));
    }

    // A lock held by another transaction must fail at once as a DbError with isLockConflict, its
    // message naming a concurrent update. 2000 ms is the limit taken to mean no wait happened.
    void lockedRowFailsAtOnce() {
        insertProject(2010, 1, 2);
        auto other = connect();
        other->startTransaction();
        TestDatabases::exec(*other, QStringLiteral("update projeto set proj_obs = 'ocupado'"));
        // A waiting transaction would block here until the other one ends.
        QElapsedTimer relogio;
        relogio.start();
        try {
            TestDatabases::exec(*conn, QStringLiteral("update projeto set proj_obs = 'eu'"));
            QFAIL("updated a row another transaction holds");
        } catch (const DbError& e) {
            QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("concurrent")), qPrintable(e.message()));
        }
        QVERIFY2(relogio.elapsed() < 2000, "the update waited for the other transaction instead of failing at once");
        other->rollback();
    }

    // A Transaction that goes out of scope without commit rolls back what it started and leaves
    // the connection with no transaction.
    void transactionGuardRollsBackWhenLeftUncommitted() {
        {
            Transaction t(*conn);
            insertProject(2010, 1, 2);
            QCOMPARE(countProjects(), 1);
        }
        QVERIFY(!conn->inTransaction());
        QCOMPARE(countProjects(), 0);

        // Inside a larger transaction the guard joins it: neither its commit
        // nor its end without one decides what the larger one holds.
        Transaction outer(*conn);
        {
            Transaction inner(*conn);
            // The connection already has the outer transaction, so the guard joins it instead of
            // starting one.
            QVERIFY(inner.joined());
            insertProject(2010, 2, 2);
            // This commit does not end the outer transaction.
            inner.commit();
        }
        {
            Transaction inner(*conn);
            insertProject(2010, 3, 2);
        }
        // Both inserts are still there: the second guard ended without a commit, yet did not roll
        // back the outer transaction.
        QVERIFY(conn->inTransaction());
        QCOMPARE(countProjects(), 2);
        outer.rollback();
        QVERIFY(!conn->inTransaction());
        QCOMPARE(countProjects(), 0);
    }

    // The query opens inside an explicit transaction with rows still unfetched, then the
    // transaction commits; recordCount must still read all five rows afterwards.
    void cursorOfTransactionSurvivesCommit() {
        for (int i = 1; i <= 5; ++i)
            insertProject(2010, i, 3);
        Query q(*conn);
        q.sql().add(QStringLiteral("select proj_num from projeto"));
        conn->startTransaction();
        q.open();
        conn->commit();
        QCOMPARE(q.recordCount(), 5);
    }

    // DATASISTEMA returns the server's clock in its DATA output parameter. The date must lie
    // within one day of the test machine's date, which tolerates a run near midnight or a server
    // in another zone.
    void storedProcedureGivesServerClock() {
        StoredProc sp(*conn, QStringLiteral("DATASISTEMA"));
        sp.execProc();
        const QDateTime now = sp.param(QStringLiteral("DATA")).asDateTime();
        QVERIFY(now.isValid());
        QVERIFY(qAbs(now.date().daysTo(QDate::currentDate())) <= 1);
    }
};

// No window is opened here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TstDbDriver)
#include "tst_dbdriver.moc"
