/*
 * Qt Test suites drive a calendar dialog, a coordinator search window and a project search window
 * against throwaway databases. TstCalendario works TFrmCalend through its step buttons, its day
 * grid and its Ok/Cancel keys. TstConCoordenador and TstConProjetos inherit ComDados: monta fills
 * sectors, users and projects before each test, and desmonta tears them down in reverse order.
 * Each search test fills the boxes and clicks the consult button. It then compares the generated
 * SQL lines, the rows of the shared query on TDtMdPrincipal, the messages caught by DialogRecorder
 * and the widget with focus. main runs the three suites in turn and ORs their results into one
 * exit code.
 */
#include "DialogRecorder.h"
#include "TestDatabases.h"

#include "app/Startup.h"
#include "app/UMenu.h"
#include "data/UdtmdPrinc.h"
#include "framework/ui/DbGrid.h"
#include "projects/UCalend.h"
#include "projects/UConCoordenador.h"
#include "projects/UConProjetos.h"
#include "ui_UCalend.h"
#include "ui_UConCoordenador.h"
#include "ui_UConProjetos.h"
#include "ui_UMenu.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using fw::Value;

// Checks date stepping, the month label, the day grid, and how the dialog opens and closes.
class TstCalendario : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { preparaAplicacao(*qApp); }

    // Each row gives a start date, the objectName of a step button and the expected date. When the
    // target month is shorter, the day is clamped to its last day: 31 Jan 2012 plus NextMonth
    // gives 29 Feb because 2012 is a leap year, and 2011 gives 28 Feb.
    void passos_data() {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QString>("passo");
        QTest::addColumn<QDate>("para");
        QTest::newRow("31 Jan forward, leap") << QDate(2012, 1, 31) << "NextMonth" << QDate(2012, 2, 29);
        QTest::newRow("31 Jan forward, common") << QDate(2011, 1, 31) << "NextMonth" << QDate(2011, 2, 28);
        QTest::newRow("31 Mar back, leap") << QDate(2012, 3, 31) << "PrevMonth" << QDate(2012, 2, 29);
        QTest::newRow("31 Mar back, common") << QDate(2010, 3, 31) << "PrevMonth" << QDate(2010, 2, 28);
        QTest::newRow("15 Mar back") << QDate(2010, 3, 15) << "PrevMonth" << QDate(2010, 2, 15);
        QTest::newRow("December forward") << QDate(2010, 12, 31) << "NextMonth" << QDate(2011, 1, 31);
        QTest::newRow("January back") << QDate(2010, 1, 10) << "PrevMonth" << QDate(2009, 12, 10);
        QTest::newRow("29 Feb 2012 year on") << QDate(2012, 2, 29) << "NextYear" << QDate(2013, 2, 28);
        QTest::newRow("29 Feb 2012 year back") << QDate(2012, 2, 29) << "PrevYear" << QDate(2011, 2, 28);
        QTest::newRow("plain year on") << QDate(2010, 7, 14) << "NextYear" << QDate(2011, 7, 14);
    }
    // Checks the date after one click, and the label, which is the locale month name, a comma with
    // no blank, then the year.
    void passos() {
        QFETCH(QDate, de);
        QFETCH(QString, passo);
        QFETCH(QDate, para);
        TFrmCalend cal;
        cal.setData(de);
        // The button is found by objectName, so each passo value must match a button name on the
        // form.
        cal.findChild<QPushButton*>(passo)->click();
        QCOMPARE(cal.data(), para);
        QCOMPARE(cal.ui()->Label1->text(), QLocale().monthName(para.month()) + QLatin1Char(',') + QString::number(para.year()));
    }

    // Row 0 of the grid holds weekday headers starting on Sunday, and weeks start at row 1. For
    // March 2010 the 1st is Monday, in row 1 column 1, so Wednesday of row 2 is 7 + 3 = 10 March.
    void rotuloEGrade() {
        TFrmCalend cal;
        cal.setData(QDate(2010, 3, 17));
        // Holds only when the default QLocale gives Portuguese month names.
        QCOMPARE(cal.ui()->Label1->text(), QStringLiteral("março,2010"));
        QTableWidget* grade = cal.ui()->Calendar1;
        QCOMPARE(grade->item(0, 0)->text(), QLocale().dayName(7, QLocale::ShortFormat)); // Sunday first
        // 1 March 2010 was a Monday: the Sunday before it is blank and cannot be chosen.
        QCOMPARE(grade->item(1, 0)->text(), QString());
        QVERIFY(!(grade->item(1, 0)->flags() & Qt::ItemIsSelectable));
        QCOMPARE(grade->item(1, 1)->text(), QStringLiteral("1"));
        QCOMPARE(grade->currentItem()->text(), QStringLiteral("17"));
        grade->setCurrentCell(1, 0); // a blank cell keeps the date
        QCOMPARE(cal.data(), QDate(2010, 3, 17));
        grade->setCurrentCell(2, 3); // Wednesday of the second week: 10 March
        QCOMPARE(cal.data(), QDate(2010, 3, 10));
    }

    // Checks that exec shows today whatever setData gave, and that Escape does not close the
    // dialog while Cancel rejects. Return on the grid only moves focus to Ok, and Return on Ok
    // accepts.
    void abreSempreEmHojeEOkCancelar() {
        TFrmCalend cal;
        cal.setData(QDate(2001, 1, 1));
        // Starts at -1 so an exec that never set it cannot pass for Rejected, which is 0.
        int resultado = -1;
        // A zero-delay timer queues the lambda, so it runs inside exec's own event loop instead of
        // before the blocking call. A failing QCOMPARE in here returns from the lambda only,
        // though the failure is still recorded.
        QTimer::singleShot(0, &cal, [&] {
            QCOMPARE(cal.data(), QDate::currentDate());
            QTest::keyClick(cal.ui()->Calendar1, Qt::Key_Escape); // no Esc
            QVERIFY(cal.isVisible());
            cal.ui()->BtnCancel->click();
        });
        resultado = cal.exec();
        QCOMPARE(resultado, int(QDialog::Rejected));
        QTimer::singleShot(0, &cal, [&] {
            cal.ui()->Calendar1->setFocus();
            QTest::keyClick(cal.ui()->Calendar1, Qt::Key_Return); // Enter moves to Ok...
            QCOMPARE(QApplication::focusWidget(), cal.ui()->BtnOk);
            QTest::keyClick(cal.ui()->BtnOk, Qt::Key_Return); // ...and confirms there
        });
        resultado = cal.exec();
        QCOMPARE(resultado, int(QDialog::Accepted));
        QCOMPARE(cal.data(), QDate::currentDate());
    }
};

// Users, sectors and projects the searches run over.
class ComDados {
public:
    // Owned in creation order. desmonta releases them in reverse, so the connection in principal
    // is gone before its databases.
    std::unique_ptr<TestDatabases> dbs;
    std::unique_ptr<TDtMdPrincipal> principal;
    std::unique_ptr<DialogRecorder> dialogs;

    // Only some rows survive the joins. User 1000004 points at sector 99, which has no setor row,
    // so the coordinator search never lists them. Project 2011-2 names coordinator 9999998, who
    // has no acesso row, so the project search drops it. Project 2010-1 of type 3 is left out
    // whenever the search asks for type 2.
    void monta() {
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        principal->DbZel.setLocation(dbs->mainPath());
        principal->DbZel.open();
        dialogs = std::make_unique<DialogRecorder>();
        exec("insert into setor (set_cod, set_sigla, set_desc) values ('1', 'PROGRAD', 'Graduação')");
        exec("insert into setor (set_cod, set_sigla, set_desc) values ('2', 'PROPESQ', 'Pesquisa')");
        usuario("1000001", "MARIA APARECIDA DOS SANTOS", "1");
        usuario("1000002", "JOSE MARIA DA SILVA", "2");
        // The trailing blank tests whether a typed blank must match literally.
        usuario("1000003", "ANA MARIA ", "2"); // a trailing blank
        usuario("1000004", "PEDRO SEM SETOR", "99");
        usuario("1000005", "CARLOS ALBERTO", "1");
        usuario("1000006", "JOAO SANTOS FILHO", "1");
        // A description with an embedded newline, stored as one value.
        projeto(2010, 1, 2, "1000002", "Estudo da seca no sertão\nsegunda linha", "20100001");
        projeto(2010, 2, 2, "1000001", "Estudo de solos", "");
        projeto(2011, 1, 2, "1000005", "Seca e solos do sertão", "20110009");
        projeto(2011, 2, 2, "9999998", "Coordenador sem cadastro sertão", "");
        projeto(2010, 1, 3, "1000001", "Extensão rural no sertão", "");
    }
    void desmonta() {
        dialogs.reset();
        principal.reset();
        dbs.reset();
    }
    // Converts the literal from UTF-8, so accented text such as "Graduação" reaches the database
    // intact.
    void exec(const char* sql, const std::vector<Value>& params = {}) {
        TestDatabases::exec(principal->DbZel, QString::fromUtf8(sql), params);
    }
    void usuario(const char* mat, const char* nome, const char* setor) {
        exec("insert into acesso (acs_matricula, acs_nome, acs_setor) values (?, ?, ?)",
             {QString::fromUtf8(mat), QString::fromUtf8(nome), QString::fromUtf8(setor)});
    }
    // Every project gets value 1500.25 and registration date 2010-03-04, the numbers the grid test
    // expects in local format. An empty cod, tested through its first character, is stored as a
    // null Value, not an empty string.
    void projeto(int ano, int num, int tipo, const char* coord, const char* desc, const char* cod) {
        exec("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, proj_desc, proj_valor, "
             "proj_codpesquisa, proj_dtcad) values (?, ?, ?, ?, ?, 1500.25, ?, '2010-03-04')",
             {ano, num, tipo, QString::fromUtf8(coord), QString::fromUtf8(desc),
              *cod ? Value(QString::fromUtf8(cod)) : Value()});
    }
    // Every value of one column of the query, in order.
    static QStringList coluna(fw::Query& q, const char* campo) {
        QStringList out;
        // An inactive query yields an empty list, so a closed query compares equal to an expected
        // empty result.
        if (!q.isActive())
            return out;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.valueAt(i, q.fieldIndex(QString::fromLatin1(campo))).toString();
        return out;
    }
};

// Rebuilds the data and reopens the window for every test function, so tests never see each
// other's changes.
class TstConCoordenador : public QObject, ComDados {
    Q_OBJECT
    std::unique_ptr<TFrmConCoordenador> janela;

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }
    // Waits until the window is active, because the focus checks below mean nothing otherwise.
    void init() {
        monta();
        janela = std::make_unique<TFrmConCoordenador>(*principal);
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    }
    // Destroys the window before the data module it was given.
    void cleanup() {
        janela.reset();
        desmonta();
    }

    // The SQL always has a, b, c and o, with c1 added when the first box has text and c2 when the
    // second has. Rows come in acs_nome order: ANA MARIA, CARLOS ALBERTO, JOAO SANTOS FILHO, JOSE
    // MARIA DA SILVA, MARIA APARECIDA DOS SANTOS, with PEDRO missing because his sector has no
    // row.
    void combinacoes_data() {
        QTest::addColumn<QString>("nome1");
        QTest::addColumn<QString>("nome2");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("matriculas");
        // The double blanks inside these strings are part of the expected text, since lines are
        // compared exactly.
        const QString a = "Select acesso.*, set_desc, set_sigla", b = "from acesso, setor", c = "where  acs_setor=set_cod";
        const QString c1 = " and cast(acs_nome as varchar(80) character set win1252) collate win_ptbr containing  :cond1 ",
                      c2 = " and cast(acs_nome as varchar(80) character set win1252) collate win_ptbr containing  :cond2 ",
                      o = "order by acs_nome";
        QTest::newRow("both empty") << "" << "" << QStringList{a, b, c, o}
                                    << QStringList{"1000003", "1000005", "1000006", "1000002", "1000001"};
        QTest::newRow("first only") << "maria" << "" << QStringList{a, b, c, c1, o}
                                    << QStringList{"1000003", "1000002", "1000001"};
        QTest::newRow("second only") << "" << "silva" << QStringList{a, b, c, c2, o} << QStringList{"1000002"};
        QTest::newRow("both, either order") << "maria" << "jose" << QStringList{a, b, c, c1, c2, o} << QStringList{"1000002"};
        // "santos " with its blank matches only JOAO SANTOS FILHO, because in MARIA APARECIDA DOS
        // SANTOS the word ends the name.
        QTest::newRow("trailing blank as typed") << "santos " << "" << QStringList{a, b, c, c1, o} << QStringList{"1000006"};
    }
    // keyClicks types character by character, so the boxes' own handling of keystrokes applies.
    // After the search, focus must be on the grid and the grid must show as many rows as the query
    // returned.
    void combinacoes() {
        QFETCH(QString, nome1);
        QFETCH(QString, nome2);
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, matriculas);
        QTest::keyClicks(janela->ui()->Edit_Condesc, nome1);
        QTest::keyClicks(janela->ui()->Edit_Condesc2, nome2);
        janela->ui()->BtnConsultar2->click();
        QCOMPARE(principal->QrConcoordenador.sql().lines(), linhas);
        QCOMPARE(coluna(principal->QrConcoordenador, "ACS_MATRICULA"), matriculas);
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(QApplication::focusWidget(), janela->ui()->DBGridCon);
        QCOMPARE(janela->ui()->DBGridCon->model()->rowCount(), int(matriculas.size()));
    }

    // Accents and letter case do not matter, typed or stored.
    void nomeAcentuado_data() {
        QTest::addColumn<QString>("digitado"); // as the box turns it into capitals
        QTest::addColumn<QStringList>("matriculas");
        QTest::newRow("as stored") << "CONCEIÇÃO" << QStringList{"1000007"};
        QTest::newRow("without accents") << "CONCEICAO" << QStringList{"1000007"};
        QTest::newRow("two words without accents") << "SAO JOAO" << QStringList{"1000008"};
        QTest::newRow("accent typed, none stored") << "JOSÉ" << QStringList{"1000002"};
        QTest::newRow("plain, accent stored") << "JOAO" << QStringList{"1000006", "1000007", "1000008"};
    }
    void nomeAcentuado() {
        QFETCH(QString, digitado);
        QFETCH(QStringList, matriculas);
        usuario("1000007", "JOÃO DA CONCEIÇÃO", "1");
        usuario("1000008", "PEDRO DE SÃO JOÃO", "1");
        // setText skips the box's handling of typed keys, so each data row is already in capitals.
        janela->ui()->Edit_Condesc->setText(digitado);
        janela->ui()->BtnConsultar2->click();
        QCOMPARE(coluna(principal->QrConcoordenador, "ACS_MATRICULA"), matriculas);
    }

    // PEDRO matches only the user without a sector, and the second box adds "x", so nothing is
    // found. Exactly one message with no icon must appear, focus must stay on the box that had it,
    // and a double-click on the empty grid must neither pick a row nor close the window.
    void semResultado() {
        QTest::keyClicks(janela->ui()->Edit_Condesc, QStringLiteral("pedro")); // only a user without a sector
        QTest::keyClicks(janela->ui()->Edit_Condesc2, QStringLiteral("x"));
        janela->ui()->Edit_Condesc2->setFocus();
        janela->ui()->BtnConsultar2->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].text, QStringLiteral("Não foi encontrado nenhum dado!"));
        QCOMPARE(dialogs->messages[0].icon, fw::Dialogs::Icon::None);
        // Typed as "pedro" but read back as "PEDRO": the box turns typed letters into capitals.
        QCOMPARE(janela->ui()->Edit_Condesc->text(), QStringLiteral("PEDRO"));
        QCOMPARE(QApplication::focusWidget(), janela->ui()->Edit_Condesc2);
        janela->DBGridConDblClick(); // an empty grid picks nothing
        QVERIFY(!principal->Selecionado);
        QVERIFY(janela->isVisible());
    }

    // With "maria" the rows are 1000003, 1000002 and 1000001, so Down moves from the first row to
    // 1000002. Space picks it, hides the window and leaves the query on that row, whose sector 2
    // gives PROPESQ.
    void escolhaPorTeclado() {
        QTest::keyClicks(janela->ui()->Edit_Condesc, QStringLiteral("maria"));
        // Enter moves on like Tab until "&Consultar", and presses it there.
        for (QWidget* w : std::initializer_list<QWidget*>{janela->ui()->Edit_Condesc, janela->ui()->Edit_Condesc2,
                                                          janela->ui()->DBGridCon, janela->ui()->BtnConsultar2})
            QTest::keyClick(w, Qt::Key_Return);
        // Return on the consult button ran the search, which moves focus to the grid.
        QCOMPARE(QApplication::focusWidget(), janela->ui()->DBGridCon);
        QTest::keyClick(janela->ui()->DBGridCon, Qt::Key_Down);
        QTest::keyClick(janela->ui()->DBGridCon, Qt::Key_Space);
        QVERIFY(principal->Selecionado);
        QVERIFY(!janela->isVisible());
        QCOMPARE(principal->QrConcoordenador.field(QStringLiteral("ACS_MATRICULA")).asString(), QStringLiteral("1000002"));
        QCOMPARE(principal->QrConcoordenador.field(QStringLiteral("SET_SIGLA")).asString(), QStringLiteral("PROPESQ"));
    }

    // Return in a box only moves focus; the query stays closed until the button is pressed.
    void enterNuncaPesquisa() {
        QTest::keyClicks(janela->ui()->Edit_Condesc, QStringLiteral("maria"));
        QTest::keyClick(janela->ui()->Edit_Condesc, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), janela->ui()->Edit_Condesc2);
        QVERIFY(!principal->QrConcoordenador.isActive());
    }

    // Two refusals: look-up mode after a search, and a query that was never opened. Neither
    // double-click nor key press may select or close the window.
    void escolhaRecusada_data() {
        QTest::addColumn<bool>("soConsulta");
        QTest::addColumn<bool>("pesquisado");
        QTest::newRow("look-up mode") << true << true;
        QTest::newRow("closed query") << false << false;
    }
    void escolhaRecusada() {
        QFETCH(bool, soConsulta);
        QFETCH(bool, pesquisado);
        principal->SoConsulta = soConsulta;
        if (pesquisado)
            janela->ui()->BtnConsultar2->click();
        janela->DBGridConDblClick();
        janela->DBGridConKeyPress();
        QVERIFY(!principal->Selecionado);
        QVERIFY(janela->isVisible());
    }

    // Sair clears a Selecionado that was already set and hides the window. Unlike the project
    // window, it keeps the coordinator query open.
    void sairLimpaSelecionado() {
        janela->ui()->BtnConsultar2->click();
        principal->Selecionado = true;
        janela->ui()->BtnSair2->click();
        QVERIFY(!principal->Selecionado);
        QVERIFY(!janela->isVisible());
        QVERIFY(principal->QrConcoordenador.isActive()); // left as it was for the next opening
    }
};

// Its helpers are declared above the slots section, so QtTest does not run them as tests.
class TstConProjetos : public QObject, ComDados {
    Q_OBJECT
    std::unique_ptr<TFrmConProjetos> janela;

    void abre() {
        janela = std::make_unique<TFrmConProjetos>(*principal);
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    }
    // "Exportar..." to a CSV file: its lines, without the byte-order mark.
    QStringList exportaCsv() {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("projetos.csv"));
        janela->exportaPara(arquivo);
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }
    void init() {
        monta();
        // Set before the window opens. With type 2, the fixture's type-3 project is left out of
        // every result.
        principal->TipoProjeto = 2;
        abre();
    }
    void cleanup() {
        janela.reset();
        desmonta();
    }

    // caixas follows the order of the boxes list in condicoes, and extras lists the condition
    // lines in the order the SQL must hold them. Rows come in coordinator name order: CARLOS
    // 2011-1, JOSE 2010-1, MARIA 2010-2. The research code and registration number are compared
    // for equality, so the partial "2010" and the short "100000" find nothing.
    void condicoes_data() {
        QTest::addColumn<QStringList>("caixas"); // editnome1, editnome2, editnome3, codpesquisa, matcord
        QTest::addColumn<QStringList>("extras");
        QTest::addColumn<QStringList>("chaves"); // year-number of the rows, in order
        const QString d1 = " and cast(proj_desc as blob sub_type text character set win1252) collate win_ptbr containing  :cond1 ",
                      d2 = " and cast(proj_desc as blob sub_type text character set win1252) collate win_ptbr containing  :cond2 ",
                      n3 = " and cast(acs_nome as varchar(80) character set win1252) collate win_ptbr containing  :cond3 ", cp = " and proj_codpesquisa= :pesquisa ",
                      mc = " and proj_coordenador= :cord ";
        QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << QStringList{}
                                   << QStringList{"2011-1", "2010-1", "2010-2"};
        QTest::newRow("first description") << QStringList{"sertão", "", "", "", ""} << QStringList{d1}
                                           << QStringList{"2011-1", "2010-1"};
        QTest::newRow("second description") << QStringList{"", "SOLOS", "", "", ""} << QStringList{d2}
                                            << QStringList{"2011-1", "2010-2"};
        QTest::newRow("coordinator name") << QStringList{"", "", "maria", "", ""} << QStringList{n3}
                                          << QStringList{"2010-1", "2010-2"};
        QTest::newRow("research code") << QStringList{"", "", "", "20100001", ""} << QStringList{cp} << QStringList{"2010-1"};
        QTest::newRow("partial research code") << QStringList{"", "", "", "2010", ""} << QStringList{cp} << QStringList{};
        QTest::newRow("registration number") << QStringList{"", "", "", "", "1000001"} << QStringList{mc}
                                             << QStringList{"2010-2"};
        QTest::newRow("short registration number") << QStringList{"", "", "", "", "100000"} << QStringList{mc}
                                                   << QStringList{};
        QTest::newRow("second description and name") << QStringList{"", "seca", "carlos", "", ""} << QStringList{d2, n3}
                                                     << QStringList{"2011-1"};
        // Only 2010-1 has both "seca" and "sertão" in its description, coordinator JOSE, code
        // 20100001 and registration 1000002.
        QTest::newRow("all five") << QStringList{"seca", "sertão", "jose", "20100001", "1000002"}
                                  << QStringList{d1, d2, n3, cp, mc} << QStringList{"2010-1"};
        // Accents and letter case do not matter, typed or stored.
        QTest::newRow("description without accents") << QStringList{"sertao", "", "", "", ""} << QStringList{d1}
                                                     << QStringList{"2011-1", "2010-1"};
        QTest::newRow("description, accent typed") << QStringList{"", "sólos", "", "", ""} << QStringList{d2}
                                                   << QStringList{"2011-1", "2010-2"};
    }
    // Capitals are applied here because setText skips the boxes' own handling. The containing test
    // ignores case, so "SERTÃO" still matches the stored lowercase text.
    void condicoes() {
        QFETCH(QStringList, caixas);
        QFETCH(QStringList, extras);
        QFETCH(QStringList, chaves);
        Ui::TFrmConProjetos* ui = janela->ui();
        const QList<QLineEdit*> boxes{ui->editnome1, ui->editnome2, ui->editnome3, ui->codpesquisa, ui->matcord};
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(caixas[i].toUpper());
        ui->BtnConsultar2->click();
        fw::Query& q = principal->QrConProjetos;
        QStringList linhas{"select projeto.*,acs_nome  ", " from projeto,acesso", "where proj_coordenador=acs_matricula  ",
                           " and proj_tipo=:tipo"};
        linhas << extras << "order by acs_nome";
        QCOMPARE(q.sql().lines(), linhas);
        QStringList obtidas;
        // Guarded by isActive, so a search that left the query closed yields an empty list.
        for (int i = 0; q.isActive() && i < q.recordCount(); ++i)
            obtidas << q.valueAt(i, q.fieldIndex("PROJ_ANO")).toString() + "-" + q.valueAt(i, q.fieldIndex("PROJ_NUM")).toString();
        QCOMPARE(obtidas, chaves);
        // Exactly one message appears when no row is found, and none otherwise.
        QCOMPARE(dialogs->messages.size(), chaves.isEmpty() ? 1 : 0);
    }

    // Row 0 is CARLOS ALBERTO's project, first by name. The fixed fixture values show as
    // 04/03/2010 and 1500,25, in day-first date and comma-decimal form.
    void gradeMostraOsValoresNoFormatoLocal() {
        janela->ui()->BtnConsultar2->click();
        QAbstractItemModel* m = janela->ui()->DBGridCon->model();
        QCOMPARE(m->columnCount(), 8);
        const QStringList titulos{"Ano", "Cód. Proj.", "Tipo", "Dt.Cad.", "Início", "Término", "Valor", "Nome"};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), titulos[c]);
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("04/03/2010"));
        QCOMPARE(m->index(0, 6).data().toString(), QStringLiteral("1500,25"));
        QCOMPARE(m->index(0, 7).data().toString(), QStringLiteral("CARLOS ALBERTO"));
    }

    // Row 2 is MARIA APARECIDA's 2010-2. The double-click goes to the center of that cell on the
    // viewport, and afterwards the query must still be open on that row, with PROJ_NUM 2.
    void escolhaDeixaAConsultaNaLinha() {
        janela->ui()->BtnConsultar2->click();
        janela->ui()->DBGridCon->setCurrentIndex(janela->ui()->DBGridCon->model()->index(2, 0));
        QTest::mouseDClick(janela->ui()->DBGridCon->viewport(), Qt::LeftButton, {},
                           janela->ui()->DBGridCon->visualRect(janela->ui()->DBGridCon->model()->index(2, 0)).center());
        QVERIFY(principal->Selecionado);
        QCOMPARE(principal->QrConProjetos.field(QStringLiteral("PROJ_NUM")).asInt(), 2);
        QVERIFY(principal->QrConProjetos.isActive());
    }

    // Here Sair closes the query, unlike in the coordinator window.
    void sairFechaAConsulta() {
        janela->ui()->BtnConsultar2->click();
        janela->ui()->BtnSair2->click();
        QVERIFY(!principal->Selecionado);
        QVERIFY(!principal->QrConProjetos.isActive());
    }

    // The menu gets its own DialogRecorder, whose onExec takes the place of the dialog's exec. In
    // it the test runs the search, tries both ways to pick a row and records the outcome, then
    // leaves with Sair. Module 3 must put the window in look-up mode with project type 3.
    void consultasDoMenuParaModulo3() {
        DialogRecorder menuDialogs;
        TFrmMenu menu(*principal);
        principal->DbZel.open(); // the menu closed it, as at start-up
        principal->Modulo = 3;
        principal->SoConsulta = false;
        QStringList tipos;
        bool ficouAberta = false;
        // Starts at the opposite of the expected value, like ficouAberta, so the checks pass only
        // if the lambda actually ran.
        bool selecionado = true;
        // Captures by reference; the captured values are compared after trigger returns.
        menuDialogs.onExec = [&](QDialog* d) {
            auto* consulta = qobject_cast<TFrmConProjetos*>(d);
            consulta->show();
            consulta->ui()->BtnConsultar2->click();
            consulta->DBGridConKeyPress();
            consulta->DBGridConDblClick();
            ficouAberta = consulta->isVisible();
            selecionado = principal->Selecionado;
            tipos = coluna(principal->QrConProjetos, "PROJ_TIPO");
            consulta->ui()->BtnSair2->click();
            return consulta->result();
        };
        menu.ui()->consulta->trigger();
        QCOMPARE(menuDialogs.shownWindows, QStringList{"TFrmConProjetos"});
        QCOMPARE(tipos, QStringList{"3"}); // only extension projects
        QVERIFY(ficouAberta); // nothing can be picked in look-up mode
        QVERIFY(!selecionado);
        QVERIFY(principal->SoConsulta);
        QCOMPARE(principal->TipoProjeto, 3);
    }

    // Rows 3 to 600 add 598 projects for CARLOS, on top of the 3 fixture rows the type filter
    // keeps: 601 in all. The query must not have fetched them all for the grid.
    void muitasLinhasMostramAsPrimeirasAoAbrir() {
        for (int i = 3; i <= 600; ++i)
            projeto(2012, i, 2, "1000005", "lote", "");
        janela->ui()->BtnConsultar2->click();
        QVERIFY(!principal->QrConProjetos.allFetched());
        QVERIFY(principal->QrConProjetos.fetchedCount() < 600);
        QVERIFY(janela->ui()->DBGridCon->model()->rowCount() > 0);

        // "Exportar..." takes every row, not only those the grid has read.
        QVERIFY(janela->findChild<QPushButton*>(QStringLiteral("BtnExportar"))->isEnabled());
        const QStringList linhas = exportaCsv();
        // One header line plus 598 + 3 data rows gives 602 lines.
        QCOMPARE(linhas.size(), 1 + 598 + 3);
        QVERIFY2(linhas.first().startsWith(QStringLiteral("Ano;")), qPrintable(linhas.first()));
    }

    // The spreadsheet carries each project's title, which the grid never
    // reads: whole however long, a formula-like one kept as text, and for
    // the rows the grid shows even when the boxes were changed since.
    void exportacaoLevaOTituloDoProjeto() {
        // The three new projects plus CARLOS's 2011-1 make 4 rows for coordinator 1000005, so the
        // export has 5 lines with its header. matcord is changed after the search to show that the
        // export follows the query, not the box.
        const QByteArray longo(5000, 'x');
        projeto(2012, 1, 2, "1000005", "=1+2", "");
        projeto(2012, 2, 2, "1000005", longo.constData(), "");
        projeto(2012, 3, 2, "1000005", "Água e sertão; \"seca\"", "");
        janela->ui()->matcord->setText(QStringLiteral("1000005"));
        janela->ui()->BtnConsultar2->click();
        janela->ui()->matcord->setText(QStringLiteral("1000001"));
        const QStringList linhas = exportaCsv();
        QCOMPARE(linhas.size(), 5);
        QVERIFY2(linhas.first().endsWith(QStringLiteral(";Nome;Título do Projeto")), qPrintable(linhas.first()));
        QStringList titulos;
        for (const QString& l : linhas.mid(1))
            titulos << l.section(QLatin1Char(';'), 8);
        // Every row has the same coordinator, so the name order does not fix their order; sorting
        // makes the compare independent of it.
        titulos.sort();
        QCOMPARE(titulos, (QStringList{QStringLiteral("\"Água e sertão; \"\"seca\"\"\""), QStringLiteral("'=1+2"),
                                       QStringLiteral("Seca e solos do sertão"), QString::fromLatin1(longo)}));
    }
};

// The QApplication must exist before any widget. Each suite gets the same arguments, and the exit
// code is nonzero when any suite failed.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TstCalendario calendario;
    TstConCoordenador coordenador;
    TstConProjetos projetos;
    int falhas = QTest::qExec(&calendario, argc, argv);
    falhas |= QTest::qExec(&coordenador, argc, argv);
    falhas |= QTest::qExec(&projetos, argc, argv);
    return falhas;
}
#include "tst_searches.moc"
