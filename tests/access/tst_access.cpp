/*
 * Widget tests for the sign-in dialog, the default-password form and the change-password window,
 * each run against fresh test databases that are created for every test function. Each fixture
 * builds its data modules in init and frees them in cleanup, dependents first. DialogRecorder
 * records message boxes and shown windows, so tests read the text and title of what was said and
 * script modal dialogs through onExec. main runs the three test objects in turn and ORs their
 * results, so the process fails when any of them fails.
 */
#include "DialogRecorder.h"
#include "TestDatabases.h"

#include "access/UAcess.h"
#include "access/UAlteraSenha.h"
#include "framework/ui/MaskEdit.h"
#include "access/USenPad.h"
#include "app/Startup.h"
#include "app/UMenu.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "ui_UAcess.h"
#include "ui_UMenu.h"
#include "ui_USenPad.h"
#include "update/UnAtualiza.h"

#include <QPushButton>
#include <QtTest>
#include <memory>

using fw::Value;

// Drives TFrmAcess with a TFrmMenu following it. Three users are seeded: 1102387 (level 1, module
// 2, sector 1002, which has a setor row), ADM0001 (level 0, module 4, sector 4010, which has none)
// and 1374405, whose chave042 is treated as the default password and who carries a birth date and
// CPF.
class TstAccess : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    std::unique_ptr<TDtMdPrincipal> principal;
    std::unique_ptr<TDtMod> dtMod;
    std::unique_ptr<TFrmMenu> menu;
    std::unique_ptr<TFrmAcess> acesso;
    // Created after the windows and reset before them in cleanup.
    std::unique_ptr<DialogRecorder> dialogs;

    fw::Connection& zel() { return principal->DbZel; }

    // The password is stored through CodificaSenha, the same encoding the tests later compare
    // against; a null cpf is stored as a null Value.
    void usuario(const QString& matricula, const QString& senha, int nivel, int modulo, const QString& setor,
                 const Value& nascimento = Value(), const QString& cpf = QString()) {
        TestDatabases::exec(zel(),
                            QStringLiteral("insert into acesso (acs_matricula, acs_senha, acs_nome, acs_nivel, acs_modulo, "
                                           "acs_setor, acs_dtnasc, acs_cpf) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {matricula, TDtMdPrincipal::CodificaSenha(senha), QStringLiteral("NOME DE ") + matricula, nivel,
                             modulo, setor, nascimento, cpf.isNull() ? Value() : Value(cpf)});
    }

    // Deletes first, so bloqset holds exactly this one row.
    void bloqueio(const QString& bloqueado, int versao) {
        TestDatabases::exec(zel(), QStringLiteral("delete from bloqset"));
        TestDatabases::exec(zel(), QStringLiteral("insert into bloqset (bloq_material, bloq_setor, bloq_bloqueado, "
                                                  "bloq_vrsproj) values ('0', '0', ?, ?)"),
                            {bloqueado, versao});
    }

    // Types into the boxes and presses Ok; returns the message shown, if any.
    QString entra(const QString& login, const QString& senha) {
        // Cleared first because keyClicks appends to what the box holds; the password box is set
        // directly instead.
        acesso->ui()->EditLogin->clear();
        QTest::keyClicks(acesso->ui()->EditLogin, login);
        acesso->ui()->EditSenha->setValue(senha);
        // Counting first means only a message raised by this click is returned, and an empty
        // string means the click raised none.
        const int antes = int(dialogs->messages.size());
        acesso->ui()->BtnOk->click();
        return dialogs->messages.size() > antes ? dialogs->messages.last().text : QString();
    }

    QWidget* focado() const { return QApplication::focusWidget(); }

    // Midnight on the given day, the form birth dates are stored in here.
    static fw::Value data(int a, int m, int d) { return Value(fw::CivilDateTime{QDate(a, m, d), QTime(0, 0)}); }

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }

    // Order matters: the menu's constructor closes the connection, so the location is set and the
    // connection opened after it, and TFrmAcess needs both data modules.
    void init() {
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        menu = std::make_unique<TFrmMenu>(*principal); // closes the connection, as at start-up
        zel().setLocation(dbs->mainPath());
        zel().open();
        dtMod = std::make_unique<TDtMod>(*principal, dbs->researchPath());
        acesso = std::make_unique<TFrmAcess>(*principal, *dtMod);
        // Links the menu to the dialog, so a sign-in fills the menu's labels and title.
        menu->acompanhaEntrada(*acesso);
        dialogs = std::make_unique<DialogRecorder>();
        TestDatabases::exec(zel(), QStringLiteral("insert into setor (set_cod, set_sigla, set_desc) values "
                                                  "('1002', 'PROPESQ', 'Pró-Reitoria de Pesquisa')"));
        // Pins the database clock; entradaComSucesso expects 04/03/2010 in lb_data and this exact
        // time in acs_log.
        TestDatabases::pinClock(zel(), QStringLiteral("2010-03-04 09:05:07"));
        usuario(QStringLiteral("1102387"), QStringLiteral("senha1"), 1, 2, QStringLiteral("1002"));
        usuario(QStringLiteral("ADM0001"), QStringLiteral("admin1"), 0, 4, QStringLiteral("4010"));
        usuario(QStringLiteral("1374405"), QStringLiteral("chave042"), 2, 1, QStringLiteral("1002"), data(1966, 8, 31),
                QStringLiteral("23744051250"));
        // Version 1, not blocked, lets sign-in go ahead; version 2 is what
        // versaoDiferenteOfereceAtualizacao uses to differ.
        bloqueio(QStringLiteral("N"), 1);
        acesso->show();
        // Waits for activation so the focus checks see the dialog's own widgets.
        QVERIFY(QTest::qWaitForWindowActive(acesso.get()));
    }
    // Resets in reverse order of dependency, so nothing outlives the module or connection it
    // refers to.
    void cleanup() {
        dialogs.reset();
        acesso.reset();
        menu.reset();
        dtMod.reset();
        principal.reset();
        dbs.reset();
    }

    // The databases are reached once the window is drawn: told once per
    // showing, whether the platform asks for a paint or not.
    void desenhadaUmaVezPorExibicao() {
        // Hidden first, so the spy counts only the showings made in this loop.
        acesso->hide();
        QSignalSpy desenhada(acesso.get(), &TFrmAcess::desenhada);
        for (int vez = 1; vez <= 2; ++vez) {
            acesso->show();
            QTRY_COMPARE(desenhada.count(), vez);
            // Waits past the dialog's paint timeout, plus 100 ms, so a late second signal for the
            // same showing would show up in the count.
            QTest::qWait(TFrmAcess::kEsperaPeloDesenhoMs + 100);
            QCOMPARE(desenhada.count(), vez);
            acesso->hide();
        }
    }

    // matricula is what principal->Matricula should hold afterwards; the unknown user row expects
    // it emptied by the failed look-up.
    void recusas_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("matricula");
        QTest::newRow("empty password") << "9999999" << "" << "Senha Inválida !" << "EditSenha" << "";
        QTest::newRow("unknown user") << "9999999" << "x" << "Usuário não Cadastrado !" << "EditLogin" << "";
        QTest::newRow("wrong password") << "1102387" << "senha2" << "Senha não Corresponde! Verifique se a tecla CAPS LOCK está desativada!"
                                        << "EditSenha" << "1102387";
        QTest::newRow("case counts") << "1102387" << "SENHA1" << "Senha não Corresponde! Verifique se a tecla CAPS LOCK está desativada!"
                                     << "EditSenha" << "1102387";
    }
    void recusas() {
        QFETCH(QString, login);
        QFETCH(QString, senha);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        QFETCH(QString, matricula);
        // A sentinel, so the test can tell whether the dialog wrote Matricula at all.
        principal->Matricula = QStringLiteral("antes");
        QCOMPARE(entra(login, senha), mensagem);
        QCOMPARE(dialogs->messages.last().title, QStringLiteral("Varnel"));
        QCOMPARE(focado()->objectName(), foco);
        QVERIFY(acesso->isVisible());
        QVERIFY(!principal->LoginOk);
        // An empty password is refused before any read, so Matricula keeps the sentinel and Nivel
        // stays at 99.
        if (senha.isEmpty()) {
            QCOMPARE(principal->Matricula, QStringLiteral("antes")); // refused before the look-up
            QCOMPARE(principal->Nivel, 99);
        } else {
            QCOMPARE(principal->Matricula, matricula);
        }
    }

    // A wrong password still leaves the looked-up user's level, module, sector and name in
    // principal and in the menu.
    void senhaErradaMantemValoresDoUsuario() {
        entra(QStringLiteral("1102387"), QStringLiteral("errada"));
        QCOMPARE(principal->Nivel, 1);
        QCOMPARE(principal->Modulo, 2);
        QCOMPARE(principal->Setor, QStringLiteral("1002"));
        QCOMPARE(menu->ui()->lb_usuario->text(), QStringLiteral("Usuário: NOME DE 1102387"));
    }

    // A good password accepts and hides the dialog, fills the menu from the setor row, the pinned
    // clock and module 2, and stamps acs_log with the pinned time.
    void entradaComSucesso() {
        QCOMPARE(entra(QStringLiteral("1102387"), QStringLiteral("senha1")), QString());
        QVERIFY(principal->LoginOk);
        QVERIFY(!acesso->isVisible());
        QCOMPARE(acesso->result(), int(QDialog::Accepted));
        QCOMPARE(menu->ui()->lb_setor->text(), QStringLiteral("Setor: Pró-Reitoria de Pesquisa - PROPESQ"));
        QCOMPARE(menu->ui()->lb_data->text(), QStringLiteral("04/03/2010"));
        QCOMPARE(menu->windowTitle(), QStringLiteral("Projetos de Pesquisa"));
        QCOMPARE(TestDatabases::scalar(zel(), QStringLiteral("select acs_log from acesso where acs_matricula = '1102387'"))
                     .toDateTime(),
                 (fw::CivilDateTime{QDate(2010, 3, 4), QTime(9, 5, 7)}));
        // Exactly one row, the signed-in one, ends with acs_dtultlog equal to acs_log.
        QCOMPARE(TestDatabases::scalar(zel(), QStringLiteral("select count(*) from acesso where acs_log = acs_dtultlog"))
                     .toInt64(),
                 std::int64_t(1));
        // The tables used for the look-up are left closed after the sign-in.
        QVERIFY(!dtMod->TblAcesso.isActive());
        QVERIFY(!dtMod->TblSetor.isActive());
    }

    void matriculaMinusculaProcuradaEmMaiusculas() {
        QCOMPARE(entra(QStringLiteral("adm0001"), QStringLiteral("admin1")), QString());
        QCOMPARE(principal->Matricula, QStringLiteral("ADM0001"));
        QVERIFY(principal->LoginOk);
        // A sector without a row leaves the label as it was; module 4 gives no caption.
        QCOMPARE(menu->ui()->lb_setor->text(), QString());
        QCOMPARE(menu->windowTitle(), QString());
    }

    // Blanks around the password are dropped before it is compared.
    void senhaComBrancosEmVolta() {
        QCOMPARE(entra(QStringLiteral("1102387"), QStringLiteral(" senha1 ")), QString());
        QVERIFY(principal->LoginOk);
    }

    // Modules 1 to 3 give a caption; 0 and 4 leave the title empty.
    void tituloPorModulo_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("1") << 1 << "Projetos de Ensino";
        QTest::newRow("2") << 2 << "Projetos de Pesquisa";
        QTest::newRow("3") << 3 << "Projetos de Extensão";
        QTest::newRow("4") << 4 << "";
        QTest::newRow("0") << 0 << "";
    }
    void tituloPorModulo() {
        QFETCH(int, modulo);
        QFETCH(QString, titulo);
        // The module is changed in the row before signing in, so the caption comes from the
        // database value.
        TestDatabases::exec(zel(), QStringLiteral("update acesso set acs_modulo = ? where acs_matricula = '1102387'"), {modulo});
        QCOMPARE(entra(QStringLiteral("1102387"), QStringLiteral("senha1")), QString());
        QCOMPARE(menu->windowTitle(), titulo);
        QCOMPARE(principal->Modulo, modulo);
    }

    // A blocked system refuses even good credentials, and the update dialog is never shown.
    void sistemaBloqueado() {
        bloqueio(QStringLiteral("B"), 1);
        QCOMPARE(entra(QStringLiteral("1102387"), QStringLiteral("senha1")), QStringLiteral("O Sistema de Varnel está bloqueado!"));
        QVERIFY(!principal->LoginOk);
        QVERIFY(dialogs->shownWindows.isEmpty());
    }

    // vazia drops every bloqset row, which also counts as a different version; atualizou is what
    // the scripted update dialog reports.
    void versaoDiferenteOfereceAtualizacao_data() {
        QTest::addColumn<bool>("vazia");
        QTest::addColumn<bool>("atualizou");
        QTest::newRow("empty table, declined") << true << false;
        QTest::newRow("version 2, declined") << false << false;
        QTest::newRow("version 2, installed") << false << true;
    }
    void versaoDiferenteOfereceAtualizacao() {
        QFETCH(bool, vazia);
        QFETCH(bool, atualizou);
        if (vazia)
            TestDatabases::exec(zel(), QStringLiteral("delete from bloqset"));
        else
            bloqueio(QStringLiteral("N"), 2);
        // The dialog is always rejected, so the sign-in result hangs on the Atualizou flag alone,
        // not on the exec result.
        dialogs->onExec = [atualizou](QDialog* d) {
            auto* atualiza = qobject_cast<TFrmAtualiza*>(d);
            if (atualiza && atualizou)
                atualiza->Atualizou = true;
            return int(QDialog::Rejected);
        };
        const QString mensagem = entra(QStringLiteral("1102387"), QStringLiteral("senha1"));
        // Exactly one window is shown in every row: the update dialog.
        QCOMPARE(dialogs->shownWindows.size(), 1);
        QCOMPARE(mensagem, atualizou ? QString() : QStringLiteral("Versão desatualizada!"));
        QCOMPARE(principal->LoginOk, atualizou);
        // A declined update sends focus back to the login box and clears the password.
        if (!atualizou) {
            QCOMPARE(focado(), acesso->ui()->EditLogin);
            QVERIFY(acesso->ui()->EditSenha->value().isEmpty());
        }
    }

    // Signing in as 1374405 with chave042 opens TFrmSenPad before the sign-in completes.
    void senhaPadraoAbreCadastro_data() {
        QTest::addColumn<bool>("grava");
        QTest::newRow("closed unsaved") << false;
        QTest::newRow("replaced") << true;
    }
    void senhaPadraoAbreCadastro() {
        QFETCH(bool, grava);
        // Either leaves through Sair, or edits and saves a new password with the birth date and
        // CPF seeded in init, which the form checks against the row.
        dialogs->onExec = [grava](QDialog* d) {
            auto* cadastro = qobject_cast<TFrmSenPad*>(d);
            if (!cadastro)
                return int(QDialog::Rejected);
            if (!grava) {
                cadastro->BtnSairClick();
                return int(QDialog::Rejected);
            }
            cadastro->BtnEditarClick();
            cadastro->ui()->EditSenha->setValue(QStringLiteral("nova1"));
            cadastro->ui()->EditConfSenha->setValue(QStringLiteral("nova1"));
            cadastro->ui()->c_data->setValue(QStringLiteral("31/08/1966"));
            cadastro->ui()->c_cpf->setValue(QStringLiteral("23744051250"));
            cadastro->BtngravarClick();
            return int(QDialog::Accepted);
        };
        const QString mensagem = entra(QStringLiteral("1374405"), QStringLiteral("chave042"));
        QCOMPARE(dialogs->shownWindows.size(), 1);
        QCOMPARE(principal->LoginOk, grava);
        const QByteArray guardada =
            TestDatabases::scalar(zel(), QStringLiteral("select acs_senha from acesso where acs_matricula = '1374405'")).toBytes();
        if (grava) {
            QCOMPARE(mensagem, QString());
            QCOMPARE(guardada, TDtMdPrincipal::CodificaSenha(QStringLiteral("nova1")));
        } else {
            QCOMPARE(mensagem, QStringLiteral("Usuário precisa alterar senha padrão!"));
            QCOMPARE(guardada, TDtMdPrincipal::CodificaSenha(QStringLiteral("chave042")));
            QCOMPARE(focado(), acesso->ui()->EditLogin);
            QVERIFY(acesso->ui()->EditLogin->text().isEmpty());
            QVERIFY(acesso->ui()->EditSenha->value().isEmpty());
        }
    }

    // Enter moves focus from box to box and on to Ok, but never presses it.
    void enterPassaAoProximoControle() {
        acesso->ui()->EditLogin->setFocus();
        QTest::keyClick(acesso->ui()->EditLogin, Qt::Key_Return);
        QCOMPARE(focado(), acesso->ui()->EditSenha);
        QTest::keyClick(acesso->ui()->EditSenha, Qt::Key_Return);
        QCOMPARE(focado(), acesso->ui()->BtnOk);
        QVERIFY(dialogs->messages.isEmpty()); // Enter in a box never pressed Ok
    }

    // Cancel clears both boxes and keeps the dialog open, and Escape does not close it either.
    void cancelarESair() {
        QTest::keyClicks(acesso->ui()->EditLogin, QStringLiteral("1102387"));
        acesso->ui()->EditSenha->setValue(QStringLiteral("abc"));
        acesso->ui()->BtnCancel->click();
        QVERIFY(acesso->ui()->EditLogin->text().isEmpty());
        QVERIFY(acesso->ui()->EditSenha->value().isEmpty());
        QVERIFY(acesso->isVisible());
        QTest::keyClick(acesso.get(), Qt::Key_Escape);
        QVERIFY(acesso->isVisible());
        // Set true first, so the test proves that Fechar resets LoginOk to false.
        principal->LoginOk = true;
        acesso->ui()->BtnFechar->click();
        QVERIFY(!principal->LoginOk);
        QVERIFY(!acesso->isVisible());
    }
};

// Drives TFrmSenPad over the current TblAcesso row, with one user whose stored password is the
// default one.
class TstSenPad : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    std::unique_ptr<TDtMdPrincipal> principal;
    std::unique_ptr<TDtMod> dtMod;
    std::unique_ptr<TFrmSenPad> cadastro;
    std::unique_ptr<DialogRecorder> dialogs;
    // Encoding of the default password, seeded by abre and expected to survive every refused save.
    const QByteArray padrao = TDtMdPrincipal::CodificaSenha(QStringLiteral("chave042"));

    // The table holds a single row, so no where clause is needed.
    QByteArray senhaGuardada() {
        return TestDatabases::scalar(principal->DbZel, QStringLiteral("select acs_senha from acesso")).toBytes();
    }

    // The form shows the table's current row, so the table is opened and positioned on the user
    // before the form is built.
    void abre(const Value& nascimento) {
        TestDatabases::exec(principal->DbZel,
                            QStringLiteral("insert into acesso (acs_matricula, acs_senha, acs_nome, acs_dtnasc, acs_cpf) "
                                           "values ('1374405', ?, 'RAIMUNDO NONATO PEREIRA', ?, '23744051250')"),
                            {padrao, nascimento});
        dtMod->TblAcesso.open();
        QVERIFY(dtMod->TblAcesso.findKey({Value(QStringLiteral("1374405"))}));
        cadastro = std::make_unique<TFrmSenPad>(*dtMod);
        cadastro->show();
        QVERIFY(QTest::qWaitForWindowActive(cadastro.get()));
    }

    // A null date leaves the masked date box as it was, unlike an empty string, which would be
    // set.
    void preenche(const QString& senha, const QString& conf, const QString& data, const QString& cpf) {
        cadastro->ui()->EditSenha->setValue(senha);
        cadastro->ui()->EditConfSenha->setValue(conf);
        if (!data.isNull())
            cadastro->ui()->c_data->setValue(data);
        cadastro->ui()->c_cpf->setValue(cpf);
    }

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }

    // No menu and no sign-in here: the connection is opened directly.
    void init() {
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        principal->DbZel.setLocation(dbs->mainPath());
        principal->DbZel.open();
        dtMod = std::make_unique<TDtMod>(*principal, dbs->researchPath());
        dialogs = std::make_unique<DialogRecorder>();
    }
    void cleanup() {
        cadastro.reset();
        dialogs.reset();
        dtMod.reset();
        principal.reset();
        dbs.reset();
    }

    // Before Editar only Editar is enabled, and an empty date shows the bare mask.
    void mostraOUsuario() {
        abre(Value());
        QCOMPARE(cadastro->ui()->ACS_MATRICULA->text(), QStringLiteral("1374405"));
        QCOMPARE(cadastro->ui()->Edit_login->text(), QStringLiteral("RAIMUNDO NONATO PEREIRA"));
        QVERIFY(cadastro->ui()->BtnEditar->isEnabled());
        QVERIFY(!cadastro->ui()->Btngravar->isEnabled());
        QVERIFY(!cadastro->ui()->Pnl_senha->isEnabled());
        QVERIFY(cadastro->ui()->c_data->value() == QStringLiteral("  /  /    "));
    }

    // Each row breaks one check while the other inputs stay valid; the seeded birth date is
    // 31/08/1966 and the CPF 23744051250. A partial date is reported padded with the mask's blanks
    // to ten characters.
    void verificacoesEmOrdem_data() {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("data"); // null: the box untouched
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco"); // empty: the focus stays
        QTest::newRow("different") << "nova1" << "nova2" << "31/08/1966" << "23744051250" << "Senha Incompatível !" << "EditConfSenha";
        QTest::newRow("different case") << "nova1" << "NOVA1" << "31/08/1966" << "23744051250" << "Senha Incompatível !" << "EditConfSenha";
        QTest::newRow("empty password") << "" << "" << "31/08/1966" << "23744051250" << "Informe a nova senha!" << "EditSenha";
        QTest::newRow("no date") << "nova1" << "nova1" << QString() << "23744051250" << "Informe sua data de nascimento!" << "c_data";
        QTest::newRow("no cpf") << "nova1" << "nova1" << "31/08/1966" << "" << "Informe o seu CPF!" << "c_cpf";
        QTest::newRow("partial date") << "nova1" << "nova1" << "31/08/19" << "23744051250" << "'31/08/19  ' is not a valid date" << "";
        QTest::newRow("impossible date") << "nova1" << "nova1" << "31/02/1966" << "23744051250" << "'31/02/1966' is not a valid date" << "";
        QTest::newRow("wrong date") << "nova1" << "nova1" << "30/08/1966" << "23744051250" << "Sua data de nascimento está errada!" << "";
        QTest::newRow("partial cpf") << "nova1" << "nova1" << "31/08/1966" << "237440" << "Seu CPF está errado!" << "";
        QTest::newRow("wrong cpf") << "nova1" << "nova1" << "31/08/1966" << "23744051251" << "Seu CPF está errado!" << "";
    }
    void verificacoesEmOrdem() {
        QFETCH(QString, senha);
        QFETCH(QString, conf);
        QFETCH(QString, data);
        QFETCH(QString, cpf);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        abre(Value(fw::CivilDateTime{QDate(1966, 8, 31), QTime(0, 0)}));
        cadastro->ui()->BtnEditar->click();
        preenche(senha, conf, data, cpf);
        // antes records where focus actually landed, which rows with an empty foco compare
        // against.
        cadastro->ui()->BtnEditar->setFocus(); // a button that is disabled: focus lands elsewhere
        QWidget* antes = QApplication::focusWidget();
        cadastro->ui()->Btngravar->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].text, mensagem);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco.isEmpty() ? antes->objectName() : foco);
        // A refused save keeps the row in Edit with Gravar enabled, sets no SenhaAlterada flag and
        // leaves the stored password as it was.
        QCOMPARE(dtMod->TblAcesso.state(), fw::Dataset::State::Edit);
        QVERIFY(cadastro->ui()->Btngravar->isEnabled());
        QVERIFY(!dtMod->SenhaAlterada);
        QCOMPARE(senhaGuardada(), padrao);
    }

    // The form accepts the default password itself, unlike TFrmAlteraSenha, which refuses it.
    void gravaASenhaCodificada() {
        abre(Value(fw::CivilDateTime{QDate(1966, 8, 31), QTime(0, 0)}));
        cadastro->ui()->BtnEditar->click();
        // The boxes start empty, never holding the stored encoding.
        QVERIFY(cadastro->ui()->EditSenha->value().isEmpty());
        QVERIFY(cadastro->ui()->EditConfSenha->value().isEmpty());
        preenche(QStringLiteral("chave042"), QStringLiteral("chave042"), QStringLiteral("31/08/1966"),
                 QStringLiteral("23744051250"));
        cadastro->ui()->Btngravar->click();
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dtMod->SenhaAlterada);
        QVERIFY(!cadastro->isVisible());
        QCOMPARE(senhaGuardada(), padrao); // the default password itself is allowed
        // A successful save posts the row back to Browse and hides the form.
        QCOMPARE(dtMod->TblAcesso.state(), fw::Dataset::State::Browse);
    }

    // A user with no stored birth date fails the date check whatever date is typed.
    void semDataDeNascimentoNuncaPassa() {
        abre(Value());
        cadastro->ui()->BtnEditar->click();
        preenche(QStringLiteral("nova1"), QStringLiteral("nova1"), QStringLiteral("31/08/1966"), QStringLiteral("23744051250"));
        cadastro->ui()->Btngravar->click();
        QCOMPARE(dialogs->messages.value(0).text, QStringLiteral("Sua data de nascimento está errada!"));
    }

    // Cancel returns to Browse and disables the panel but leaves the typed text; Sair afterwards
    // saves nothing.
    void cancelarMantemASenha() {
        abre(Value(fw::CivilDateTime{QDate(1966, 8, 31), QTime(0, 0)}));
        cadastro->ui()->BtnEditar->click();
        preenche(QStringLiteral("nova1"), QStringLiteral("nova1"), QStringLiteral("31/08/1966"), QStringLiteral("23744051250"));
        cadastro->ui()->Btncancelar->click();
        QCOMPARE(dtMod->TblAcesso.state(), fw::Dataset::State::Browse);
        QVERIFY(!cadastro->ui()->Pnl_senha->isEnabled());
        QVERIFY(cadastro->ui()->Btnsair->isEnabled());
        QCOMPARE(cadastro->ui()->EditSenha->value(), QStringLiteral("nova1")); // the boxes keep what they hold
        cadastro->ui()->Btnsair->click();
        QVERIFY(!dtMod->SenhaAlterada);
        QCOMPARE(senhaGuardada(), padrao);
    }
};

// "Alterar Senha" of the signed-in user.
class TstAlteraSenha : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    std::unique_ptr<TDtMdPrincipal> principal;
    std::unique_ptr<TDtMod> dtMod;
    std::unique_ptr<DialogRecorder> dialogs;

    // The stored value goes through TDtMdPrincipal::SenhaGuardada before it is compared with
    // CodificaSenha's output.
    QByteArray senhaGuardada(const QString& matricula) {
        return TDtMdPrincipal::SenhaGuardada(TestDatabases::scalar(
            principal->DbZel, QStringLiteral("select acs_senha from acesso where acs_matricula = ?"), {matricula}));
    }

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }
    void init() {
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        principal->DbZel.setLocation(dbs->mainPath());
        principal->DbZel.open();
        dtMod = std::make_unique<TDtMod>(*principal, dbs->researchPath());
        dialogs = std::make_unique<DialogRecorder>();
        for (const char* m : {"1102387", "1374405"})
            TestDatabases::exec(principal->DbZel,
                                QStringLiteral("insert into acesso (acs_matricula, acs_senha, acs_nome) values (?, ?, ?)"),
                                {QString::fromLatin1(m), TDtMdPrincipal::CodificaSenha(QStringLiteral("senha1")),
                                 QStringLiteral("NOME DE ") + QString::fromLatin1(m)});
        principal->Matricula = QStringLiteral("1102387");
    }
    void cleanup() {
        dialogs.reset();
        dtMod.reset();
        principal.reset();
        dbs.reset();
    }

    // guardada is the password expected in the row afterwards; blanks are dropped around the
    // current password and the confirmation alike.
    void alteraSenha_data() {
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("nova");
        QTest::addColumn<QString>("confirmacao");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("guardada"); // the password stored afterwards
        QTest::newRow("changed") << "senha1" << "nova2" << "nova2" << "Senha alterada!" << "nova2";
        QTest::newRow("blanks around, as at the sign-in") << " senha1 " << "nova2" << "nova2 " << "Senha alterada!"
                                                          << "nova2";
        QTest::newRow("wrong current") << "senha2" << "nova2" << "nova2"
                                       << "Senha atual não confere! Verifique se a tecla CAPS LOCK está desativada!"
                                       << "senha1";
        QTest::newRow("no new one") << "senha1" << "" << "" << "Informe a nova senha!" << "senha1";
        QTest::newRow("confirmation differs") << "senha1" << "nova2" << "nova3" << "Senha Incompatível !" << "senha1";
        QTest::newRow("the default password") << "senha1" << "chave042" << "chave042"
                                              << "A nova senha não pode ser a senha padrão!" << "senha1";
    }
    void alteraSenha() {
        QFETCH(QString, atual);
        QFETCH(QString, nova);
        QFETCH(QString, confirmacao);
        QFETCH(QString, mensagem);
        QFETCH(QString, guardada);
        // A fresh window for each row, destroyed when the row ends.
        TFrmAlteraSenha janela(*principal, *dtMod);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.senhaAtual()->setValue(atual);
        janela.senhaNova()->setValue(nova);
        janela.confirmacao()->setValue(confirmacao);
        // Found by object name, since the window offers no accessor for the button.
        janela.findChild<QPushButton*>(QStringLiteral("BtnGravar"))->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].text, mensagem);
        QCOMPARE(senhaGuardada(QStringLiteral("1102387")), TDtMdPrincipal::CodificaSenha(guardada));
        // Nothing else and no one else changed.
        QCOMPARE(senhaGuardada(QStringLiteral("1374405")), TDtMdPrincipal::CodificaSenha(QStringLiteral("senha1")));
        QCOMPARE(TestDatabases::scalar(principal->DbZel,
                                       QStringLiteral("select acs_nome from acesso where acs_matricula = '1102387'"))
                     .toString(),
                 QStringLiteral("NOME DE 1102387"));
        // The window closes only after a save; every refusal leaves it open with senha1 still
        // stored.
        QCOMPARE(janela.isVisible(), guardada == QLatin1String("senha1")); // closed once saved
    }
};

// One QApplication serves all three objects, which run in turn with the same arguments.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TstAccess access;
    TstSenPad senPad;
    TstAlteraSenha alteraSenha;
    return QTest::qExec(&access, argc, argv) | QTest::qExec(&senPad, argc, argv) | QTest::qExec(&alteraSenha, argc, argv);
}
#include "tst_access.moc"
