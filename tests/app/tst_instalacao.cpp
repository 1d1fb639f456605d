// What an installed program needs around it: which Config.ini it reads, where
// its built-in databases live, and the demonstration databases it offers to
// create at the first start.
#include "DialogRecorder.h"
#include "TestDatabases.h"

#include "app/BancosDemo.h"
#include "app/ConfigIni.h"
#include "data/Schema.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/Connection.h"
#include "framework/platform/LoadableModule.h"
#include "reports/GraficoBarras.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// true only when the file opened and every byte went in; an existing file is overwritten.
bool escreve(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns an empty array when the file cannot be opened.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// raiz is a single temporary folder for the whole test object, shared by every test function and
// removed when the object is destroyed.
class TstInstalacao : public QObject {
    Q_OBJECT

    QTemporaryDir raiz;

private slots:
    // A module is taken from the first folder that holds it; one missing or
    // broken is a reason to show, never a crash.
    void modulos_data() {
        QTest::addColumn<QString>("pastas"); // "e": an empty folder, "m": the build's, "x": a file that is no module
        QTest::addColumn<bool>("achado");
        QTest::addColumn<QString>("motivo");
        // An empty motivo is contained in any string, so this row checks only that the module was
        // found.
        QTest::newRow("first folder without it") << "e,m" << true << "";
        QTest::newRow("in none") << "e" << false << "não foi encontrado em";
        QTest::newRow("not a library") << "x,m" << false << "não pôde ser carregado";
    }
    void modulos() {
        QFETCH(QString, pastas);
        QFETCH(bool, achado);
        QFETCH(QString, motivo);
        // The bar chart module serves as the sample; its factory symbol is what resolve looks for.
        const QString nome = QString::fromLatin1(GraficoBarras::kModulo);
        QVERIFY(QDir(raiz.path()).mkpath(QStringLiteral("vazia")));
        QVERIFY(QDir(raiz.path()).mkpath(QStringLiteral("quebrada")));
        // A file with the expected library name that holds text, so it is found but fails to load.
        QVERIFY(escreve(raiz.filePath(QStringLiteral("quebrada/lib%1.so").arg(nome)), "não é uma biblioteca"));
        QStringList lista;
        // Each letter of pastas becomes one folder, in order; any letter other than e and x means
        // the folder in VARNEL_MODULES, the build's.
        for (const QString& p : pastas.split(QLatin1Char(',')))
            lista << (p == QLatin1String("e")   ? raiz.filePath(QStringLiteral("vazia"))
                      : p == QLatin1String("x") ? raiz.filePath(QStringLiteral("quebrada"))
                                                : qEnvironmentVariable("VARNEL_MODULES"));
        QString erro;
        // Searches the folders in list order and stops at the first that holds the module; on
        // failure erro receives the reason.
        const QFunctionPointer f = fw::LoadableModule::resolve(nome, GraficoBarras::kFabrica, lista, &erro);
        QCOMPARE(f != nullptr, achado);
        QVERIFY2(erro.contains(motivo), qPrintable(erro));
    }

    // Looked for where the environment says, beside the executable, then
    // where an installed program keeps its modules.
    void pastasDosModulos() {
        // The variable is set only around folders() and put back at once, so later tests see it
        // unchanged.
        const QByteArray antes = qgetenv("VARNEL_MODULES");
        qputenv("VARNEL_MODULES", "/opt/modulos");
        const QStringList pastas = fw::LoadableModule::folders();
        qputenv("VARNEL_MODULES", antes);
        QCOMPARE(pastas.value(0), QStringLiteral("/opt/modulos"));
        QCOMPARE(pastas.value(1), QCoreApplication::applicationDirPath());
        // The third entry must be a lib folder ending in varnel/modules.
        QVERIFY2(pastas.value(2).endsWith(QLatin1String("/varnel/modules")) && pastas.value(2).contains(QLatin1String("/lib")),
                 qPrintable(pastas.value(2)));
    }

    // Folders a, b and c stand for the executable's, the user's and the machine's.
    void configIniEscolhido_data() {
        // A lowercase letter puts a Config.ini file in that folder; an uppercase one makes a
        // folder named Config.ini there.
        QTest::addColumn<QString>("comArquivo");
        QTest::addColumn<QString>("lido");
        QTest::newRow("none: beside the executable") << "" << "a";
        QTest::newRow("beside the executable first") << "abc" << "a";
        QTest::newRow("the user's before the machine's") << "bc" << "b";
        QTest::newRow("the machine's") << "c" << "c";
        // With only a folder named Config.ini in b there is no file anywhere, so the path beside
        // the executable is returned even though nothing is there.
        QTest::newRow("a folder named Config.ini is no file") << "B" << "a";
    }
    void configIniEscolhido() {
        QFETCH(QString, comArquivo);
        QFETCH(QString, lido);
        QTemporaryDir dir;
        QStringList pastas;
        // For "bc" the files are in b and c, and b is expected because the user's folder comes
        // before the machine's.
        for (const QString& p : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            QVERIFY(QDir(dir.path()).mkdir(p));
            pastas << dir.filePath(p);
            const QString config = dir.filePath(p + QStringLiteral("/Config.ini"));
            if (comArquivo.contains(p))
                QVERIFY(escreve(config, "[CONEXÃO]\n"));
            else if (comArquivo.contains(p.toUpper()))
                QVERIFY(QDir().mkdir(config));
        }
        QCOMPARE(ConfigIni::escolhe(pastas), dir.filePath(lido + QStringLiteral("/Config.ini")));
    }

    // The user's folders follow XDG_CONFIG_HOME and XDG_DATA_HOME.
    void pastasDoUsuario() {
        // Saves the variable's state when built: nome is declared first, so it is set before
        // existia and valor read it. The destructor puts the value back, or unsets the variable if
        // it was not set, even when a QCOMPARE returns early.
        struct Variavel {
            const char* nome;
            bool existia = qEnvironmentVariableIsSet(nome);
            QByteArray valor = qgetenv(nome);
            ~Variavel() { existia ? qputenv(nome, valor) : qunsetenv(nome); }
        } config{"XDG_CONFIG_HOME"}, dados{"XDG_DATA_HOME"};
        qputenv(config.nome, QFile::encodeName(raiz.filePath(QStringLiteral("cfg"))));
        qputenv(dados.nome, QFile::encodeName(raiz.filePath(QStringLiteral("dat"))));
        const QStringList pastas = ConfigIni::pastasPadrao();
        const QString pastaDados = schema::pastaDadosDoUsuario();
        QCOMPARE(pastas.value(0), QCoreApplication::applicationDirPath());
        // The user's config folder is XDG_CONFIG_HOME with varnel appended.
        QCOMPARE(pastas.value(1), raiz.filePath(QStringLiteral("cfg/varnel")));
#ifdef Q_OS_UNIX
        QCOMPARE(pastas.value(2), QStringLiteral("/etc/varnel"));
#endif
        // The data folder is XDG_DATA_HOME with varnel/dados appended.
        QCOMPARE(pastaDados, raiz.filePath(QStringLiteral("dat/varnel/dados")));
    }

    void pastaDados_data() {
        QTest::addColumn<QString>("aoLado"); // what "dados" beside the executable is
        QTest::addColumn<bool>("usaAoLado");
        QTest::newRow("a folder (./run)") << "pasta" << true;
        QTest::newRow("an empty folder: the engine says what is missing") << "vazia" << true;
        QTest::newRow("nothing (installed)") << "" << false;
        QTest::newRow("a file") << "arquivo" << false;
    }
    void pastaDados() {
        QFETCH(QString, aoLado);
        QFETCH(bool, usaAoLado);
        QTemporaryDir exe;
        const QString dados = exe.filePath(QStringLiteral("dados"));
        // Only a folder counts, empty or not: a plain file named dados sends the program to the
        // user's folder.
        if (aoLado == QLatin1String("pasta"))
            QVERIFY(QDir().mkdir(dados) && escreve(dados + QStringLiteral("/zel.fdb"), "x"));
        else if (aoLado == QLatin1String("vazia"))
            QVERIFY(QDir().mkdir(dados));
        else if (aoLado == QLatin1String("arquivo"))
            QVERIFY(escreve(dados, "x"));
        // Never created: escolhePastaDados only chooses a path.
        const QString usuario = raiz.filePath(QStringLiteral("usuario/dados"));
        QCOMPARE(schema::escolhePastaDados(exe.path(), usuario), usaAoLado ? dados : usuario);
    }

    void faltam_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<bool>("pastaDoUsuario");
        QTest::addColumn<QStringList>("existentes");
        QTest::addColumn<bool>("oferece");
        const QString zel = QStringLiteral("zel.fdb");
        const QString pesquisa = QStringLiteral("pesquisa.fdb");
        QTest::newRow("none in the user's folder") << "" << true << QStringList() << true;
        QTest::newRow("main only") << "" << true << QStringList{zel} << true;
        QTest::newRow("research only") << "" << true << QStringList{pesquisa} << true;
        QTest::newRow("both") << "" << true << QStringList{zel, pesquisa} << false;
        QTest::newRow("Config.ini names a server") << "srv:/zel.fdb" << true << QStringList() << false;
        // A data folder beside the executable means pastaDoUsuario is false, and nothing is
        // offered.
        QTest::newRow("dados beside the executable") << "" << false << QStringList() << false;
    }
    void faltam() {
        QFETCH(QString, servidor);
        QFETCH(bool, pastaDoUsuario);
        QFETCH(QStringList, existentes);
        QFETCH(bool, oferece);
        QTemporaryDir pasta;
        // Placeholder files, since faltam only checks which names exist.
        for (const QString& nome : existentes)
            QVERIFY(escreve(pasta.filePath(nome), "x"));
        // Offered only when Config.ini names no server, the data folder is the user's, and at
        // least one of the two databases is missing.
        QCOMPARE(BancosDemo::faltam(servidor, pasta.path(), pastaDoUsuario), oferece);
    }

    void oferece_data() {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("ferramenta");
        QTest::addColumn<bool>("principalExiste"); // a main database of the user's is there already
        QTest::addColumn<int>("resultado");
        // The tool that builds the demonstration databases from the source tree; a missing path
        // and /bin/false stand for a tool that cannot run and one that fails.
        const QString demo = QStringLiteral(VARNEL_SOURCE_DIR "/tools/make-demo-db");
        const int sim = int(fw::Dialogs::Result::Yes);
        const int nao = int(fw::Dialogs::Result::No);
        QTest::newRow("no") << nao << demo << false << int(BancosDemo::Resultado::Recusados);
        QTest::newRow("yes") << sim << demo << false << int(BancosDemo::Resultado::Prontos);
        QTest::newRow("yes, the user's main database kept") << sim << demo << true << int(BancosDemo::Resultado::Prontos);
        QTest::newRow("tool missing") << sim << raiz.filePath(QStringLiteral("nada")) << false
                                      << int(BancosDemo::Resultado::Falhou);
        QTest::newRow("tool fails") << sim << QStringLiteral("/bin/false") << false << int(BancosDemo::Resultado::Falhou);
    }
    void oferece() {
        QFETCH(int, resposta);
        QFETCH(QString, ferramenta);
        QFETCH(bool, principalExiste);
        QFETCH(int, resultado);
        QTemporaryDir base;
        // Not created unless principalExiste; the Recusados case checks it is still absent
        // afterwards.
        const QString pasta = base.filePath(QStringLiteral("varnel/dados"));
        const QString zel = pasta + QStringLiteral("/zel.fdb");
        const QString pesquisa = pasta + QStringLiteral("/pesquisa.fdb");
        if (principalExiste)
            QVERIFY(QDir().mkpath(pasta) && escreve(zel, "meu"));
        DialogRecorder dialogs;
        // The queued answer to the first question asked.
        dialogs.answers << fw::Dialogs::Result(resposta);

        QCOMPARE(int(BancosDemo::oferece(nullptr, pasta, ferramenta)), resultado);

        QVERIFY(!dialogs.messages.isEmpty());
        // The first message is a yes/no question that shows the target folder in native form.
        QCOMPARE(dialogs.messages.first().buttons, fw::Dialogs::Buttons::YesNo);
        QVERIFY(dialogs.messages.first().text.contains(QDir::toNativeSeparators(pasta)));
        switch (BancosDemo::Resultado(resultado)) {
        case BancosDemo::Resultado::Recusados:
            QCOMPARE(dialogs.messages.size(), 1);
            // Saying no leaves the folder uncreated.
            QVERIFY(!QFileInfo::exists(pasta));
            break;
        case BancosDemo::Resultado::Falhou:
            QCOMPARE(dialogs.messages.size(), 2);
            QCOMPARE(dialogs.messages.last().icon, fw::Dialogs::Icon::Error);
            QVERIFY(!dialogs.messages.last().detail.isEmpty());
            // A failure adds an error box with detail and leaves neither database file.
            QVERIFY(!QFileInfo::exists(zel) && !QFileInfo::exists(pesquisa));
            break;
        case BancosDemo::Resultado::Prontos: {
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY(QFileInfo::exists(pesquisa));
            if (principalExiste) {
                // An existing main database is kept byte for byte; only the research one is made.
                QCOMPARE(conteudo(zel), QByteArray("meu"));
            } else {
                // The demonstration users are there to sign in with.
                fw::Connection c(QStringLiteral("demo"));
                c.setLocation(zel);
                c.setUser(QString::fromLatin1(TDtMdPrincipal::kUsuario));
                c.setPassword(QString::fromLatin1(TDtMdPrincipal::kSenha));
                c.open();
                // The demo main database opens with the program's built-in user and password and
                // already has access rows.
                QVERIFY(TestDatabases::scalar(c, QStringLiteral("select count(*) from ACESSO")).toInt64() > 0);
                c.close();
            }
            // Nothing of the making is left beside them.
            QCOMPARE(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
            break;
        }
        }
    }
};

QTEST_MAIN(TstInstalacao)
#include "tst_instalacao.moc"
