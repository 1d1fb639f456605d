/*
 * Tests the menu window and the start-up configuration it reads. A fixture builds fresh databases,
 * a main data object and a menu for every test, and signs in through a replaceable callback. The
 * tests cover how Config.ini is parsed and how each section's connection keys are applied. They
 * also check the refusal and exit path when the database cannot be opened, which menu actions are
 * allowed for each level and module, the About text, and the bundled help manual. Dialogs are
 * captured by a recorder, so no box blocks a test.
 */
#include "DialogRecorder.h"
#include "TestDatabases.h"

#include "app/ConfigIni.h"
#include "app/Startup.h"
#include "app/UMenu.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/Connection.h"
#include "framework/ui/UserError.h"
#include "projects/UCalend.h"
#include "framework/text/Windows1252.h"
#include "ui_UMenu.h"
#include "framework/ui/Help.h"
#include "framework/ui/HelpBrowser.h"
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include "reports/uFrmRelProjetos.h"
#include "reports/UResumo.h"
#include <QTextBrowser>
#include <QLabel>
#include <QRegularExpression>

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Each test gets its own databases, data object and menu from init(), and cleanup() drops them.
// The temporary folder lives for the whole run, so files written in one test stay until they are
// removed.
class TstMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabases> dbs;
    // Main data object shared by the menu and the module data; the sign-in callbacks write level,
    // module and success into it.
    std::unique_ptr<TDtMdPrincipal> principal;
    std::unique_ptr<TFrmMenu> menu;
    // Built only after the first connected sign-in, by entraComo, and handed to the menu as a raw
    // pointer.
    std::unique_ptr<TDtMod> dtMod;
    std::unique_ptr<TFrmCalend> calendario;
    QTemporaryDir pasta;
    // Counts how many times the sign-in callback ran, so tests can tell a fresh sign-in from a
    // reused one.
    int logins = 0;

    // Config.ini lives in the shared temporary folder, so every test reads the file it wrote
    // itself or none at all.
    QString caminhoConfig() const { return pasta.filePath(QStringLiteral("Config.ini")); }

    // Truncate makes shorter content replace a longer earlier file completely, instead of leaving
    // its tail behind.
    void escreveConfig(const QByteArray& bytes) {
        QFile f(caminhoConfig());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The sign-in as a user of this level and module would pass it.
    void entraComo(int nivel, int modulo) {
        // The callback captures this, so it writes into whatever principal is current when the
        // menu runs it.
        menu->setLogin([this, nivel, modulo](TFrmMenu&) {
            ++logins;
            principal->Nivel = nivel;
            principal->Modulo = modulo;
            principal->LoginOk = true;
        });
        // Activation is what runs the sign-in; the connection is checked only after it, because a
        // failed opening leaves the main database closed.
        menu->FormActivate();
        // The module data and calendar need an open main database and are made only once. A later
        // call, or one after a refused opening, does not replace or create them.
        if (principal->DbZel.connected() && !dtMod) {
            dtMod = std::make_unique<TDtMod>(*principal, dbs->researchPath());
            calendario = std::make_unique<TFrmCalend>();
            menu->setDtMod(dtMod.get());
            menu->setCalendario(calendario.get());
        }
    }

private slots:
    // Runs once, with the application object that QTEST_MAIN created, before any test function.
    void initTestCase() { preparaAplicacao(*qApp); }

    // The menu is told where Config.ini is, so it never reads a file outside the test folder.
    void init() {
        // Files in the folder outlive a test, so a Config.ini left by an earlier test is removed
        // first.
        QFile::remove(caminhoConfig());
        dbs = std::make_unique<TestDatabases>();
        principal = std::make_unique<TDtMdPrincipal>();
        principal->DbZel.setLocation(dbs->mainPath());
        menu = std::make_unique<TFrmMenu>(*principal);
        menu->setCaminhoConfig(caminhoConfig());
        logins = 0;
    }
    // Objects go before those they were built from: calendar and module data first, then the menu,
    // then principal, which both were given, and the databases last.
    void cleanup() {
        calendario.reset();
        dtMod.reset();
        menu.reset();
        principal.reset();
        dbs.reset();
    }

    // Each row gives raw file bytes and the main server and help file expected from them; an empty
    // string means the key was not found.
    void configIni_data() {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("help");
        // The section name is encoded in Windows-1252, so the rows that use it check that the
        // reader accepts that legacy encoding as well as UTF-8.
        const QByteArray conexao1252 = fw::Windows1252::encode(QStringLiteral("[CONEXÃO]"));
        // CRLF line endings and a backslash path in the help value must come through unchanged.
        QTest::newRow("windows-1252") << conexao1252 + "\r\nServidor=srv:/dados/zel.gdb\r\n[HELP]\r\nArquivo HELP=C:\\a.hlp\r\n"
                                      << "srv:/dados/zel.gdb" << "C:\\a.hlp";
        QTest::newRow("utf-8") << QStringLiteral("[CONEXÃO]\nServidor=srv:/z.fdb\n").toUtf8() << "srv:/z.fdb" << "";
        // The leading three bytes are the UTF-8 byte-order mark; the section after them must still
        // be recognised.
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("[CONEXÃO]\nServidor=a:/b\n").toUtf8()
                                         << "a:/b" << "";
        // The blanks and tab around the key and value are trimmed, so the expected value has none.
        QTest::newRow("blanks around") << conexao1252 + "\nServidor =   srv:/z.fdb \t \n" << "srv:/z.fdb" << "";
        // A value made only of blanks trims to empty, the same as no value.
        QTest::newRow("blanks only") << conexao1252 + "\nServidor=    \n" << "" << "";
        // Section and key names match regardless of case, and the help value " h " is trimmed to
        // "h".
        QTest::newRow("names in other case") << QStringLiteral("[conexão]\nSERVIDOR=x:/y\n[help]\narquivo help= h \n").toUtf8()
                                             << "x:/y" << "h";
        // Case does not matter but the accent does: the unaccented section is not the same
        // section, so nothing is read.
        QTest::newRow("section without accent") << QByteArray("[CONEXAO]\nServidor=x:/y\n") << "" << "";
        QTest::newRow("no key") << conexao1252 + "\nOutro=1\n" << "" << "";
    }
    // Writes the row's bytes and reads them back through ConfigIni::ler; only the main server and
    // the help file are compared.
    void configIni() {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, servidor);
        QFETCH(QString, help);
        escreveConfig(conteudo);
        const ConfigIni c = ConfigIni::ler(caminhoConfig());
        QCOMPARE(c.principal.servidor, servidor);
        QCOMPARE(c.arquivoHelp, help);
    }

    // With no Config.ini at all, every value read comes back empty, for both connections, the help
    // file and the update address.
    void configIniAusente() {
        const ConfigIni c = ConfigIni::ler(caminhoConfig());
        QVERIFY(c.principal.servidor.isEmpty());
        QVERIFY(c.pesquisa.servidor.isEmpty());
        QVERIFY(c.arquivoHelp.isEmpty());
        QVERIFY(c.enderecoAtualizacao.isEmpty());
    }

    // Each connection's keys, as they reach a connection holding the built-in
    // values: a key missing keeps the built-in value; a location given brings
    // the built-in user and password with it; a password that cannot be had
    // as set up changes nothing and is refused in words.
    void conexaoConfigurada_data() {
        // An empty value in a row means the file is not written at all.
        QTest::addColumn<QByteArray>("conteudo"); // Config.ini; none: no file
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QByteArray>("arquivoSenha"); // senha.txt beside Config.ini; none: no file
        QTest::addColumn<int>("permissoes");
        QTest::addColumn<QByteArray>("variavel"); // VARNEL_TESTE_SENHA; none: not set
        QTest::addColumn<QStringList>("esperado"); // location, user, password; or the refusal's words

        // Owner read and write only, the 0600 mode the reader accepts for a password file.
        const int soDono = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QStringList embutidos{QStringLiteral("embutido.fdb"), QStringLiteral("EMBUTIDO"), QStringLiteral("senha embutida")};
        // The section name is written as a raw byte escape rather than through toUtf8.
        const QByteArray secaoPrincipal = "[CONEX\xC3O]\n";
        const QByteArray secaoPesquisa = "[PESQUISA]\n";
        // Opening words of every refusal; the rows add the reason, and %1 is later replaced with
        // the password file's path.
        const QString inicio = QStringLiteral("A senha da seção [%1] de Config.ini não pôde ser obtida: ");

        QTest::newRow("no Config.ini") << QByteArray() << "CONEXÃO" << QByteArray() << 0 << QByteArray() << embutidos;
        // With a location given, the user and password passed to aplica replace the built-in ones,
        // so SYSDBA comes in with it.
        QTest::newRow("main location only, as before")
            << secaoPrincipal + "Servidor=srv:/zel.fdb\n" << "CONEXÃO" << QByteArray() << 0 << QByteArray()
            << QStringList{"srv:/zel.fdb", "SYSDBA", "padrão"};
        QTest::newRow("research location")
            << secaoPesquisa + "Servidor = srv:/pesquisa.fdb \n" << "PESQUISA" << QByteArray() << 0 << QByteArray()
            << QStringList{"srv:/pesquisa.fdb", "SYSDBA", "padrão"};
        // Keys in the main section leave the research connection untouched, so all three built-in
        // values remain.
        QTest::newRow("each section its own") << secaoPrincipal + "Servidor=srv:/zel.fdb\nUsuario=VARNEL\n" << "PESQUISA"
                                              << QByteArray() << 0 << QByteArray() << embutidos;
        // A user without a location changes only the user; the built-in location and password
        // stay.
        QTest::newRow("user alone") << secaoPesquisa + "usuario=consulta\n" << "PESQUISA" << QByteArray() << 0 << QByteArray()
                                    << QStringList{"embutido.fdb", "consulta", "senha embutida"};
        QTest::newRow("location and user") << secaoPrincipal + "Servidor=srv:zel\nUsuario=VARNEL\n" << "CONEXÃO" << QByteArray()
                                           << 0 << QByteArray() << QStringList{"srv:zel", "VARNEL", "padrão"};
        QTest::newRow("password file") << secaoPrincipal + "Servidor=srv:zel\nArquivo Senha=senha.txt\n" << "CONEXÃO"
                                       << QByteArray("s3cr&t\n") << soDono << QByteArray()
                                       << QStringList{"srv:zel", "SYSDBA", "s3cr&t"};
        // Only the first line is the password: its CR is dropped, its blanks are kept, and the
        // second line is ignored.
        QTest::newRow("password file: first line, blanks kept")
            << secaoPesquisa + "Arquivo Senha=senha.txt\n" << "PESQUISA" << QByteArray(" a b \r\noutra\n") << soDono
            << QByteArray() << QStringList{"embutido.fdb", "EMBUTIDO", " a b "};
        // With group and others able to read, mode 0644, the file is refused, and the message
        // tells how to fix it with chmod.
        QTest::newRow("password file others may read")
            << secaoPrincipal + "Servidor=srv:zel\nArquivo Senha=senha.txt\n" << "CONEXÃO" << QByteArray("s3cr&t")
            << (soDono | int(QFileDevice::ReadGroup | QFileDevice::ReadOther)) << QByteArray()
            << QStringList{inicio.arg(QStringLiteral("CONEXÃO")) + "o arquivo \"%1\" pode ser lido ou alterado por outros "
                                                                   "usuários (permissões 0644); ele só é usado quando apenas o "
                                                                   "dono tem acesso a ele (chmod 600 \"%1\")."};
        // Only the start of the message is checked, so this row stops after the mode 0620.
        QTest::newRow("password file its group may change")
            << secaoPesquisa + "Arquivo Senha=senha.txt\n" << "PESQUISA" << QByteArray("s3cr&t")
            << (soDono | int(QFileDevice::WriteGroup)) << QByteArray()
            << QStringList{inicio.arg(QStringLiteral("PESQUISA")) + "o arquivo \"%1\" pode ser lido ou alterado por outros "
                                                                    "usuários (permissões 0620)"};
        // The reason after the colon comes from the failed open and is not compared.
        QTest::newRow("password file missing") << secaoPesquisa + "Arquivo Senha=senha.txt\n" << "PESQUISA" << QByteArray() << 0
                                               << QByteArray()
                                               << QStringList{inicio.arg(QStringLiteral("PESQUISA")) +
                                                              "o arquivo \"%1\" não pôde ser aberto: "};
        // An empty first line counts as no password, even with text on a later line.
        QTest::newRow("password file without a password")
            << secaoPesquisa + "Arquivo Senha=senha.txt\n" << "PESQUISA" << QByteArray("\nsegunda linha\n") << soDono
            << QByteArray()
            << QStringList{inicio.arg(QStringLiteral("PESQUISA")) + "o arquivo \"%1\" não tem senha na primeira linha."};
        // The password comes from the named environment variable; without a location, location and
        // user stay built in.
        QTest::newRow("environment variable") << secaoPrincipal + "Variavel Senha=VARNEL_TESTE_SENHA\n" << "CONEXÃO"
                                              << QByteArray() << 0 << QByteArray("da variável")
                                              << QStringList{"embutido.fdb", "EMBUTIDO", "da variável"};
        QTest::newRow("environment variable not set")
            << secaoPrincipal + "Servidor=srv:zel\nVariavel Senha=VARNEL_TESTE_SENHA\n" << "CONEXÃO" << QByteArray() << 0
            << QByteArray()
            << QStringList{inicio.arg(QStringLiteral("CONEXÃO")) +
                           "a variável de ambiente VARNEL_TESTE_SENHA não está definida."};
        // The file wins over the variable even though the variable's key comes first in the
        // section.
        QTest::newRow("the file before the variable")
            << secaoPesquisa + "Variavel Senha=VARNEL_TESTE_SENHA\nArquivo Senha=senha.txt\n" << "PESQUISA"
            << QByteArray("do arquivo") << soDono << QByteArray("da variável")
            << QStringList{"embutido.fdb", "EMBUTIDO", "do arquivo"};
    }
    // Sets up the row's files and variable, applies the chosen section to a connection that
    // already holds built-in values, and either catches the refusal or compares what the
    // connection holds afterwards.
    void conexaoConfigurada() {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, secao);
        QFETCH(QByteArray, arquivoSenha);
        QFETCH(int, permissoes);
        QFETCH(QByteArray, variavel);
        QFETCH(QStringList, esperado);
        const QString caminhoSenha = pasta.filePath(QStringLiteral("senha.txt"));
        // A password file left by the previous row must not be read by this one.
        QFile::remove(caminhoSenha);
        if (!conteudo.isEmpty())
            escreveConfig(conteudo);
        if (!arquivoSenha.isEmpty()) {
            QFile f(caminhoSenha);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(arquivoSenha) == arquivoSenha.size());
            f.close();
            // Permissions are set after closing, because the reader's answer depends on the file's
            // mode.
            QVERIFY(QFile::setPermissions(caminhoSenha, QFileDevice::Permissions(permissoes)));
        }
        // The destructor unsets the variable when the test function returns, even when a later
        // check fails and returns early, so no row leaks it into the next.
        struct Variavel {
            ~Variavel() { qunsetenv("VARNEL_TESTE_SENHA"); }
        } variavelDoCaso;
        if (!variavel.isEmpty())
            qputenv("VARNEL_TESTE_SENHA", variavel);

        const ConfigIni config = ConfigIni::ler(caminhoConfig());
        // Any section other than PESQUISA selects the main connection.
        const ConexaoConfigurada& c = secao == QLatin1String("PESQUISA") ? config.pesquisa : config.principal;
        fw::Connection conexao(QStringLiteral("teste"));
        conexao.setLocation(QStringLiteral("embutido.fdb"));
        conexao.setUser(QStringLiteral("EMBUTIDO"));
        conexao.setPassword(QStringLiteral("senha embutida"));
        // Stays empty unless aplica throws a UserError; the rows that expect success check it is
        // still empty.
        QString recusa;
        try {
            c.aplica(conexao, QStringLiteral("SYSDBA"), QStringLiteral("padrão"));
        } catch (const fw::UserError& e) {
            recusa = e.message();
        }
        // Removed before the checks, so a failing comparison does not leave the file behind.
        QFile::remove(caminhoSenha);
        // A single expected string is a refusal; the connection must then still hold all three
        // built-in values, because a refused password changes nothing.
        if (esperado.size() == 1) {
            // The path is put into the expected words here, because only the test knows the
            // temporary folder.
            const QString palavras = esperado[0].arg(caminhoSenha);
            QVERIFY2(recusa.startsWith(palavras), qPrintable(recusa));
            QCOMPARE(QStringList({conexao.location(), conexao.user(), conexao.password()}),
                     QStringList({QStringLiteral("embutido.fdb"), QStringLiteral("EMBUTIDO"),
                                  QStringLiteral("senha embutida")}));
        } else {
            QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
            QCOMPARE(QStringList({conexao.location(), conexao.user(), conexao.password()}), esperado);
        }
    }

    // A main database whose password is refused is not opened: the box of a
    // failed opening, with the refusal as its reason, and the program ends.
    void senhaRecusadaEncerra() {
        // The name matches no location in Config.ini, so only Arquivo Senha can bring this file
        // in.
        const QString caminhoSenha = pasta.filePath(QStringLiteral("senha-zel"));
        {
            QFile f(caminhoSenha);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("mzp38K&51\n") > 0);
        }
        // Readable by group and others, so the file is refused even though the password in it is
        // the right one.
        QVERIFY(QFile::setPermissions(caminhoSenha, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadGroup | QFileDevice::ReadOther));
        escreveConfig(QStringLiteral("[CONEXÃO]\nServidor=%1\nArquivo Senha=senha-zel\n").arg(dbs->mainPath()).toUtf8());
        DialogRecorder dialogs;
        menu->show();
        // The refusal is also logged as a critical message; declaring it stops the test from
        // failing on unexpected output.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Erro durante a abertura do Banco de Dados\\. "
                                                                              "A senha da seção \\[CONEXÃO\\]")));
        entraComo(0, 1);
        // Removed before the checks, for the same reason as in the table test above.
        QFile::remove(caminhoSenha);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Atenção"));
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Erro durante a abertura do Banco de Dados."));
        QVERIFY2(dialogs.messages[0].detail.contains(QStringLiteral("pode ser lido ou alterado por outros usuários")),
                 qPrintable(dialogs.messages[0].detail));
        // The refused password blocks the opening itself: no connection, no sign-in, and the
        // program marked to end with status 1.
        QVERIFY(!principal->DbZel.connected());
        QCOMPARE(logins, 0);
        QVERIFY(menu->terminando());
        QCOMPARE(menu->statusSaida(), 1);
    }

    // Each row maps a database location to the password ConfigIni::senhaPara chooses for it.
    void senhaPorArquivo_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("senha");
        QTest::newRow("upper") << "srv:C:\\BASES\\DBKORVEL.GDB" << "qorlex";
        QTest::newRow("lower") << "srv:/bases/dbkorvel.gdb" << "qorlex";
        QTest::newRow("mixed") << "srv:/bases/DbKorVel.Gdb" << "qorlex";
        QTest::newRow("other file") << "srv:/bases/zel.gdb" << "mzp38K&51";
        // The file name is matched as a case-insensitive substring anywhere in the location, so a
        // trailing extra character still matches.
        QTest::newRow("near miss") << "srv:/bases/dbkorvel.gdb2" << "qorlex"; // contained anywhere
        // One missing letter no longer matches, so the other password is returned.
        QTest::newRow("other name") << "srv:/bases/dbkorve.gdb" << "mzp38K&51";
    }
    void senhaPorArquivo() {
        QFETCH(QString, local);
        QFETCH(QString, senha);
        QCOMPARE(ConfigIni::senhaPara(local), senha);
    }

    // The string lists the kinds, out of 1 to 4, that the level and module may open.
    void regraDoTipo_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QString>("permitidos"); // kinds 1..4
        QTest::newRow("level 0") << 0 << 3 << "1234";
        QTest::newRow("level 1") << 1 << 0 << "1234";
        // In these rows, levels 2 and 5 may open only the kind equal to their module, and with
        // module 0 none at all.
        QTest::newRow("level 2 module 3") << 2 << 3 << "3";
        QTest::newRow("level 2 module 1") << 2 << 1 << "1";
        QTest::newRow("level 5 module 4") << 5 << 4 << "4";
        QTest::newRow("level 2 module 0") << 2 << 0 << "";
        // A negative level is treated like levels 0 and 1: every kind is allowed.
        QTest::newRow("negative level") << -1 << 0 << "1234";
    }
    // Builds the string by asking PodeAbrirTipo about each kind in turn; for example, level 2 with
    // module 3 yields "3".
    void regraDoTipo() {
        QFETCH(int, nivel);
        QFETCH(int, modulo);
        QFETCH(QString, permitidos);
        QString obtidos;
        for (int tipo = 1; tipo <= 4; ++tipo)
            if (TFrmMenu::PodeAbrirTipo(nivel, modulo, tipo))
                obtidos += QString::number(tipo);
        QCOMPARE(obtidos, permitidos);
    }

    // Signed in at level 2, module 3: the first action is refused with an error box and changes
    // nothing, and the second opens the project form as kind 3.
    void menuRecusaTipoSemPermissao() {
        DialogRecorder dialogs;
        entraComo(2, 3);
        // Set before the refused action, so the test can show that a refusal leaves it untouched.
        principal->SoConsulta = true;
        menu->ui()->cadensino->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Usuário não tem permissão para acessar esse módulo!"));
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Varnel"));
        QCOMPARE(dialogs.messages[0].icon, fw::Dialogs::Icon::Error);
        QVERIFY(principal->SoConsulta); // nothing changed
        // The count staying at 1 shows that this action brought no new box; opening the form
        // clears the consultation-only flag.
        menu->ui()->cadextensao->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.shownWindows, QStringList{"FrmCadProjeto"});
        QCOMPARE(principal->TipoProjeto, 3);
        QVERIFY(!principal->SoConsulta);
    }

    // Importing is allowed by module alone: module 2 passes at levels 0 and 2, other modules fail
    // even at level 0.
    void importacaoSoParaModulo2_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("modulo");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("level 1 module 1") << 1 << 1 << false;
        QTest::newRow("level 0 module 3") << 0 << 3 << false;
        QTest::newRow("level 2 module 2") << 2 << 2 << true;
        QTest::newRow("level 0 module 2") << 0 << 2 << true;
    }
    // Either way exactly one box appears: the finish notice or the refusal.
    void importacaoSoParaModulo2() {
        QFETCH(int, nivel);
        QFETCH(int, modulo);
        QFETCH(bool, permitido);
        DialogRecorder dialogs;
        entraComo(nivel, modulo);
        menu->ui()->Importarprojetosdooutrosistema1->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, permitido ? QStringLiteral("Operação Finalizada")
                                                     : QStringLiteral("Usuário não tem permissão para acessar esse módulo!"));
    }

    // Consultation marks the data object as consultation-only and takes the project kind from the
    // signed-in module, 4 here.
    void consultaUsaOModulo() {
        DialogRecorder dialogs;
        entraComo(0, 4);
        menu->ui()->consulta->trigger();
        QVERIFY(principal->SoConsulta);
        QCOMPARE(principal->TipoProjeto, 4);
        QCOMPARE(dialogs.shownWindows, QStringList{"TFrmConProjetos"});
    }

    // Help is disabled until someone signs in. Without a Config.ini, the connection keeps the
    // location given in init and gets the built-in password.
    void primeiraAtivacaoConectaEEntra() {
        QVERIFY(!menu->ui()->Help1->isEnabled());
        entraComo(0, 1);
        QVERIFY(principal->DbZel.connected());
        QCOMPARE(principal->DbZel.location(), dbs->mainPath());
        QCOMPARE(principal->DbZel.password(), QStringLiteral("mzp38K&51"));
        QCOMPARE(logins, 1);
        QCOMPARE(menu->statusSaida(), 0);
        QVERIFY(menu->ui()->Help1->isEnabled());
        QVERIFY(menu->ui()->cadensino->isEnabled());
        // Coming back from a dialog neither signs in again nor reconnects.
        menu->FormActivate();
        QCOMPARE(logins, 1);
    }

    // Config.ini overrides a location already set on the connection, and the value is trimmed of
    // the blanks around it. The help file from its HELP section reaches the data object.
    void configIniApontaOutroBanco() {
        escreveConfig(QStringLiteral("[CONEXÃO]\nServidor= %1 \n[HELP]\nArquivo HELP=ajuda.chm\n")
                          .arg(dbs->mainPath())
                          .toUtf8());
        principal->DbZel.setLocation(QStringLiteral("/nao/existe.fdb"));
        entraComo(1, 1);
        QVERIFY(principal->DbZel.connected());
        QCOMPARE(principal->DbZel.location(), dbs->mainPath());
        QCOMPARE(principal->ArquivoAjuda, QStringLiteral("ajuda.chm"));
    }

    // The box keeps its words; the driver's reason goes with it, as the box's
    // detail and on stderr, and the program ends with status 1.
    void bancoInacessivelEncerra_data() {
        // The Config.ini location points at this name in the test folder; an empty name means a
        // network location instead.
        QTest::addColumn<QString>("arquivo"); // in the test's folder, named by Config.ini
        QTest::addColumn<QByteArray>("conteudo"); // what the file holds; empty: no file
        QTest::addColumn<bool>("soLeitura");
        QTest::addColumn<QString>("motivo"); // a part of the driver's reason
        QTest::addColumn<QString>("senha"); // the password tried

        // The file is never created. Its name matches the special case of senhaPara, so that
        // password is the one tried.
        QTest::newRow("missing file") << "DbKorvel.gdb" << QByteArray() << false << "Error while trying to open file"
                                      << "qorlex";
        QTest::newRow("not a database") << "zel.fdb" << QByteArray("isto não é um banco de dados\n").repeated(3000)
                                        << false << "is not a valid database" << "mzp38K&51";
        QTest::newRow("read-only file") << "zel.fdb" << QByteArray("banco") << true
                                        << "no permission for read-write access" << "mzp38K&51";
        // A server address whose port nobody listens on.
        QTest::newRow("nothing listening") << "" << QByteArray() << false << "Unable to complete network request"
                                           << "mzp38K&51";
    }
    // Builds a location that cannot be opened, points Config.ini at it and signs in. The opening
    // must fail with one error box and the driver's reason, and the window must close with exit
    // status 1.
    void bancoInacessivelEncerra() {
        QFETCH(QString, arquivo);
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, soLeitura);
        QFETCH(QString, motivo);
        QFETCH(QString, senha);

        QString local;
        if (arquivo.isEmpty()) {
            // The server only reserves a free local port. It is destroyed at the end of this
            // block, so by the time the menu connects, nothing listens there.
            QTcpServer fechado;
            QVERIFY(fechado.listen(QHostAddress::LocalHost, 0));
            // The location takes the form host/port:path, so the driver tries that closed port.
            local = QStringLiteral("127.0.0.1/%1:/dados/zel.fdb").arg(fechado.serverPort());
        } else {
            local = pasta.filePath(arquivo);
            // A real database is copied so that the only thing wrong is the permission, which is
            // reduced to owner read below.
            if (soLeitura)
                QVERIFY(QFile::copy(dbs->mainPath(), local));
            else if (!conteudo.isEmpty()) {
                QFile f(local);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(conteudo);
            }
            if (soLeitura)
                QVERIFY(QFile::setPermissions(local, QFile::ReadOwner));
        }
        // The section name is written as a raw byte escape, and the location is appended as UTF-8.
        escreveConfig(QByteArray("[CONEX\xC3O]\nServidor=") + local.toUtf8() + "\n");
        DialogRecorder dialogs;
        menu->show();
        // The driver's reason may follow line breaks, so the dot matches newlines, and the reason
        // is escaped so that its text is matched literally.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^Erro durante a abertura do Banco de Dados\\. .*") +
                                                    QRegularExpression::escape(motivo),
                                                QRegularExpression::DotMatchesEverythingOption));
        entraComo(0, 1);
        // The network row created no file, so there is nothing to remove.
        if (!arquivo.isEmpty())
            QFile::remove(local);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Atenção"));
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Erro durante a abertura do Banco de Dados."));
        QCOMPARE(dialogs.messages[0].icon, fw::Dialogs::Icon::Error);
        QVERIFY2(dialogs.messages[0].detail.contains(motivo), qPrintable(dialogs.messages[0].detail));
        // Shows which password was tried, so the failure comes from the location and not from a
        // missing password.
        QCOMPARE(principal->DbZel.password(), senha);
        QCOMPARE(logins, 0);
        QVERIFY(!menu->isVisible());
        QVERIFY(menu->terminando());
        QCOMPARE(menu->statusSaida(), 1);
    }

    // "Encerrar Login": who was signed in is forgotten and the sign-in runs
    // again; another user signs in without restarting; no one: the program ends.
    void encerrarLogin() {
        // Signs in first, then fills in a registration number and a label, so the test can see
        // whether they survive into the next sign-in.
        menu->show();
        entraComo(1, 2);
        principal->Matricula = QStringLiteral("1102387");
        menu->lbUsuario()->setText(QStringLiteral("Usuário: ANA"));
        // Starts as a non-empty marker, so an empty value afterwards proves the new callback ran
        // and saw everything cleared.
        QString quemEntrava = QStringLiteral("-");
        // The callback records what was visible while signing in, then signs another user in
        // without restarting.
        menu->setLogin([&](TFrmMenu& m) {
            ++logins;
            quemEntrava = principal->Matricula + m.lbUsuario()->text();
            principal->Matricula = QStringLiteral("1374405");
            principal->LoginOk = true;
        });
        // Ending the sign-in clears who was signed in, then runs the sign-in again; the window
        // stays open because it succeeded.
        menu->ui()->EncerrarLogin1->trigger();
        QCOMPARE(logins, 2);
        QCOMPARE(quemEntrava, QString()); // nothing of the one before while signing in
        QCOMPARE(principal->Matricula, QStringLiteral("1374405"));
        QVERIFY(menu->isVisible());

        // A callback that never sets LoginOk, so the second ending finds nobody and the program
        // ends.
        menu->setLogin([this](TFrmMenu&) { ++logins; }); // no one signs in
        menu->ui()->EncerrarLogin1->trigger();
        QCOMPARE(logins, 3);
        QVERIFY(!menu->isVisible());
        QVERIFY(menu->terminando());
    }

    // The About box is one text with lines for the version, the main database path, the server
    // version and the signed-in user as number and name.
    void sobre() {
        DialogRecorder dialogs;
        entraComo(1, 2);
        principal->Matricula = QStringLiteral("1102387");
        principal->NomeUsuario = QStringLiteral("ANA PAULA");
        menu->ui()->Sobre1->trigger();
        QCOMPARE(dialogs.messages.size(), 1);
        // value() returns an empty string for a missing line, so a short text fails a comparison
        // instead of reading past the list.
        const QStringList linhas = dialogs.messages[0].text.split(QLatin1Char('\n'));
        QCOMPARE(linhas.value(0), QStringLiteral("Varnel 1.0"));
        QCOMPARE(linhas.value(1), QStringLiteral("Banco de dados principal: ") + dbs->mainPath());
        // Only the major version is fixed; the minor and patch numbers may be any digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^Servidor: Firebird 3\\.\\d+\\.\\d+")).match(linhas.value(2)).hasMatch(),
                 qPrintable(linhas.value(2)));
        QCOMPARE(linhas.value(3), QStringLiteral("Usuário: 1102387 - ANA PAULA"));
    }

    // "Ajuda" and F1 without a help file in Config.ini: the manual shipped
    // with the program, on the page of the window's keyword.
    void manualDoPrograma() {
        // A keyword known to the manual maps to its page, while an empty or unknown keyword falls
        // back to the index.
        QVERIFY(fw::Help::manualPage(QStringLiteral("Rorerorov Orazozozido")).endsWith(QLatin1String("/cadastro.html")));
        QVERIFY(fw::Help::manualPage(QString()).endsWith(QLatin1String("/index.html")));
        QVERIFY(fw::Help::manualPage(QStringLiteral("sem página")).endsWith(QLatin1String("/index.html")));
        // Every page and picture the pages name is there.
        const QDir pastaManual = QFileInfo(fw::Help::manualPage(QString())).dir();
        // Captures quoted src and href values that have no colon or hash, so schemes, absolute
        // links with a colon and links with fragments are not checked.
        const QRegularExpression ligacao(QStringLiteral("(?:src|href)=\"([^\":#]+)\""));
        for (const QString& nome : pastaManual.entryList({QStringLiteral("*.html")})) {
            QFile f(pastaManual.filePath(nome));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(f.readAll());
            // Every relative target named by any page must exist beside the pages.
            for (auto it = ligacao.globalMatch(html); it.hasNext();) {
                const QString alvo = it.next().captured(1);
                QVERIFY2(QFileInfo::exists(pastaManual.filePath(alvo)), qPrintable(nome + QStringLiteral(" names ") + alvo));
            }
        }
        // Without a HELP section in Config.ini, Ajuda opens the shipped manual in a browser window
        // that is a child of the menu.
        entraComo(1, 2);
        menu->ui()->Ajuda1->trigger();
        auto* ajuda = menu->findChild<fw::HelpBrowser*>();
        QVERIFY(ajuda);
        QCOMPARE(ajuda->browser()->source().fileName(), QStringLiteral("index.html"));
        QVERIFY(ajuda->browser()->toPlainText().contains(QStringLiteral("Cadastro de projetos")));

        // A search over every page: capitals and accents do not count; the
        // pages are listed and the first one opens; Voltar and Sumário.
        const std::vector<fw::HelpBrowser::Hit> achados =
            fw::HelpBrowser::search(pastaManual.path(), QStringLiteral("IMPORTACAO pesquisa"));
        QVERIFY(!achados.empty());
        QCOMPARE(achados.front().page, QStringLiteral("importacao.html"));
        // A search for words found on no page returns no hits.
        QVERIFY(fw::HelpBrowser::search(pastaManual.path(), QStringLiteral("xyzzy inexistente")).empty());
        ajuda->searchBox()->setText(QStringLiteral("importação"));
        // Return in the search box lists the hits, opens the first one, and selects the matching
        // text on it.
        QTest::keyClick(ajuda->searchBox(), Qt::Key_Return);
        QVERIFY(ajuda->hits()->isVisible());
        QVERIFY(ajuda->hits()->count() >= 1);
        QCOMPARE(ajuda->browser()->source().fileName(), achados.front().page);
        QVERIFY(ajuda->browser()->textCursor().hasSelection());
        // Looks up the browser's navigation actions by object name.
        auto acao = [ajuda](const char* nome) { return ajuda->findChild<QAction*>(QLatin1String(nome)); };
        QVERIFY(acao("Voltar")->isEnabled());
        acao("Voltar")->trigger();
        QCOMPARE(ajuda->browser()->source().fileName(), QStringLiteral("index.html"));
        // Going forward again and then using the contents action must also land on the index.
        acao("Avancar")->trigger();
        acao("Sumario")->trigger();
        QCOMPARE(ajuda->browser()->source().fileName(), QStringLiteral("index.html"));
        ajuda->close();
    }

    // F1 opens the page of the window that has the focus.
    void f1NaJanelaComFoco_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("pagina");
        QTest::newRow("main window") << "menu" << "index.html";
        QTest::newRow("summary") << "resumo" << "resumo.html";
        QTest::newRow("report filter") << "relatorio" << "relatorio.html";
    }
    // Opens the row's window, presses F1 on it, and expects the help browser as that window's
    // child, on the window's page, with no error box.
    void f1NaJanelaComFoco() {
        QFETCH(QString, janela);
        QFETCH(QString, pagina);
        entraComo(0, 2);
        DialogRecorder dialogs;
        std::unique_ptr<QWidget> aberta;
        // The menu is the default target; the other windows are created with the menu as parent
        // and are held in aberta until the test ends.
        QWidget* alvo = menu.get();
        if (janela == QLatin1String("resumo"))
            alvo = (aberta = std::make_unique<TFrmResumo>(*principal, menu.get())).get();
        else if (janela == QLatin1String("relatorio"))
            alvo = (aberta = std::make_unique<TFrmRelProjetos>(*principal, menu.get())).get();
        alvo->show();
        QTest::keyClick(alvo, Qt::Key_F1);
        // A box here would mean F1 failed; its text is printed to explain the failure.
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.value(0).text));
        auto* ajuda = alvo->findChild<fw::HelpBrowser*>();
        QVERIFY(ajuda);
        QCOMPARE(ajuda->browser()->source().fileName(), pagina);
        ajuda->close();
    }

    // At start-up the sign-in shows first and reaches the main database once
    // drawn: the menu does not attach it before; a database that will not
    // open gives the same box and status over the sign-in, and nothing of
    // the sign-in goes on.
    void bancoAbertoPelaEntrada_data() {
        QTest::addColumn<bool>("abre");
        QTest::newRow("database there") << true;
        QTest::newRow("database missing") << false;
    }
    // In the mode where the sign-in connects, the callback opens the database itself through
    // abreBanco, and succeeds only if that opening does.
    void bancoAbertoPelaEntrada() {
        QFETCH(bool, abre);
        if (!abre)
            escreveConfig(QStringLiteral("[CONEXÃO]\nServidor=%1\n").arg(pasta.filePath(QStringLiteral("nao-ha.fdb"))).toUtf8());
        DialogRecorder dialogs;
        // Starts true, so only a callback run while still disconnected can make the check below
        // pass.
        bool conectadoAoMostrar = true;
        menu->setLogin(
            [&](TFrmMenu& m) {
                ++logins;
                conectadoAoMostrar = principal->DbZel.connected();
                if (m.abreBanco())
                    principal->LoginOk = true;
            },
            TFrmMenu::Conexao::PelaEntrada);
        menu->show();
        // Only the failing row logs the critical message, so only that row declares it.
        if (!abre)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Erro durante a abertura do Banco de Dados\\.")));
        // Activation runs the sign-in exactly once. Its outcome decides the connection, the
        // visibility, the ending and the exit status, and one box appears only on failure.
        menu->FormActivate();
        QCOMPARE(logins, 1);
        QVERIFY(!conectadoAoMostrar);
        QCOMPARE(principal->DbZel.connected(), abre);
        QCOMPARE(menu->isVisible(), abre);
        QCOMPARE(menu->terminando(), !abre);
        QCOMPARE(menu->statusSaida(), abre ? 0 : 1);
        QCOMPARE(dialogs.messages.size(), abre ? 0 : 1);
        if (!abre)
            QCOMPARE(dialogs.messages[0].text, QStringLiteral("Erro durante a abertura do Banco de Dados."));
    }

    // A sign-in callback that never sets LoginOk leaves the data object unsigned and the window
    // hidden.
    void loginSemSucessoFechaAJanela() {
        menu->show();
        menu->setLogin([this](TFrmMenu&) { ++logins; });
        menu->FormActivate();
        QCOMPARE(logins, 1);
        QVERIFY(!principal->LoginOk);
        QVERIFY(!menu->isVisible());
    }
};

// The moc include is needed because the test class, with Q_OBJECT, is declared in this source
// file.
QTEST_MAIN(TstMenu)
#include "tst_menu.moc"
