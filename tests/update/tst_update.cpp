#include "DialogRecorder.h"
#include "ServidorHttp.h"

#include "app/Startup.h"
#include "ui_UnAtualiza.h"
#include "update/Downloader.h"
#include "update/UnAtualiza.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QByteArray kCaminho = "/atualizacao/Upbrivanto.exe";
const QByteArray kCaminhoSoma = "/atualizacao/Upbrivanto.exe.sha256";
const QString kFalha = QStringLiteral("Falha no download de Upbrivanto.exe!!");
const QByteArray kAntigo = "instalador antigo";

// A few hundred KB of bytes of every value, the same in every run.
const QByteArray& instalador() {
    static const QByteArray corpo = [] {
        QByteArray b(300 * 1024 + 7, Qt::Uninitialized);
        QRandomGenerator gerador(2008);
        for (char& c : b)
            c = char(gerador.bounded(256));
        return b;
    }();
    return corpo;
}

QByteArray http(const QByteArray& status, const QByteArray& corpo, const QByteArray& extras = {}) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(corpo.size()) +
           "\r\nConnection: close\r\n" + extras + "\r\n" + corpo;
}

QByteArray redireciona(const QByteArray& para) {
    return http("302 Found", "<html>movido</html>", "Location: " + para + "\r\n");
}

// A checksum file as sha256sum writes it.
QByteArray somaDe(const QByteArray& corpo) {
    return QCryptographicHash::hash(corpo, QCryptographicHash::Sha256).toHex() + "  Upbrivanto.exe\n";
}

QByteArray leArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstUpdate : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> pasta;
    QString pastaOriginal;
    std::unique_ptr<ServidorHttp> servidor;
    QStringList acoes; // what a successful download asked for, in order
    QByteArray arquivoAoIniciar;

    std::unique_ptr<TFrmAtualiza> novoDialogo(const QString& endereco) {
        auto d = std::make_unique<TFrmAtualiza>(1);
        d->setEndereco(endereco);
        d->setEncerraAplicacao([this] { acoes << QStringLiteral("encerra"); });
        d->setIniciaInstalador([this](const QString& caminho) {
            acoes << QStringLiteral("inicia ") + caminho;
            arquivoAoIniciar = leArquivo(caminho);
        });
        d->show();
        return d;
    }

    QString salvo() const { return QDir::current().absoluteFilePath(QStringLiteral("Upbrivanto.exe")); }

    QStringList arquivosNaPasta() const {
        return QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    void criaAntigo() {
        QFile f(salvo());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kAntigo);
    }

    // The failure text for an installer at /atualizacao/Upbrivanto.exe on this loopback port.
    static QString mensagemDeFalha(quint16 porta) {
        return QStringLiteral("Não foi possível conectar com o servidor de Web!!\n"
                              "Tente novamente mais tarde ou acesse \n"
                              "\"http://127.0.0.1:%1/atualizacao/Upbrivanto\".")
            .arg(porta);
    }

private slots:
    void initTestCase() {
        preparaAplicacao(*qApp);
        // A proxy from the environment must not stand between the test and its server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        pastaOriginal = QDir::currentPath();
    }

    void init() {
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        QVERIFY(QDir::setCurrent(pasta->path()));
        servidor = std::make_unique<ServidorHttp>();
        QVERIFY(servidor->ouvindo());
        acoes.clear();
        arquivoAoIniciar.clear();
    }

    void cleanup() {
        servidor.reset();
        QDir::setCurrent(pastaOriginal);
        pasta.reset();
    }

    void janela() {
        TFrmAtualiza d(1);
        QCOMPARE(d.windowTitle(), QStringLiteral("Atualização do Sistema"));
        QCOMPARE(d.size(), QSize(298, 162));
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(d.ui()->LbDtCompilacao->text(), QStringLiteral("Compilado em 08-Out-2008."));
        QCOMPARE(d.ui()->BitBtn1->text(), QStringLiteral("Atualizar "));
        QCOMPARE(d.ui()->BbCancela->text(), QStringLiteral("&Cancelar"));
        QVERIFY(d.ui()->SbStatus->currentMessage().isEmpty());
        QCOMPARE(d.endereco(), QStringLiteral(VARNEL_UPDATE_URL));
        QVERIFY(!d.Atualizou);
    }

    void versao_data() {
        QTest::addColumn<int>("versao");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("1") << 1 << "Versão do Sistema: 1.1";
        QTest::newRow("2") << 2 << "Versão do Sistema: 1.2";
        QTest::newRow("12") << 12 << "Versão do Sistema: 1.12";
    }
    void versao() {
        QFETCH(int, versao);
        QFETCH(QString, rotulo);
        TFrmAtualiza d(versao);
        QCOMPARE(d.ui()->LbVersao->text(), rotulo);
    }

    void cancelarNaConfirmacaoNadaFaz() {
        servidor->responde(kCaminho, http("200 OK", instalador()));
        DialogRecorder dialogs;
        dialogs.answers << fw::Dialogs::Result::Cancel;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        d->ui()->BitBtn1->click();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("O programa será encerrado para que a atualização seja efetivada.\n"
                                                          "Deseja continuar?"));
        QCOMPARE(dialogs.messages[0].buttons, fw::Dialogs::Buttons::OkCancel);
        QVERIFY(d->ui()->SbStatus->currentMessage().isEmpty());
        QVERIFY(servidor->pedidos.isEmpty());
        QVERIFY(arquivosNaPasta().isEmpty());
        QVERIFY(acoes.isEmpty());
        QVERIFY(!d->Atualizou);
        QVERIFY(d->isVisible());
    }

    void botaoCancelarFecha() {
        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        d->ui()->BbCancela->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(!d->Atualizou);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(servidor->pedidos.isEmpty());
    }

    void downloadQueFalha_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QByteArray>("redirecionado"); // the answer at /novo/Upbrivanto.exe
        QTest::addColumn<bool>("portaFechada");
        QTest::addColumn<bool>("comAntigo"); // an older Upbrivanto.exe is in the folder

        const QByteArray metade = instalador().left(instalador().size() / 2);
        const QByteArray cortado = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(instalador().size()) +
                                   "\r\nConnection: close\r\n\r\n" + metade;
        const QByteArray chunkCortado = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                                        QByteArray::number(metade.size(), 16) + "\r\n" + metade + "\r\n";
        const QByteArray naoAchado = http("404 Not Found", "<html>Arquivo não encontrado</html>");

        QTest::newRow("not found") << naoAchado << QByteArray() << false << false;
        QTest::newRow("not found, older file") << naoAchado << QByteArray() << false << true;
        QTest::newRow("server error") << http("500 Internal Server Error", "<html>erro</html>") << QByteArray() << false << false;
        QTest::newRow("closed port") << QByteArray() << QByteArray() << true << false;
        QTest::newRow("closed port, older file") << QByteArray() << QByteArray() << true << true;
        QTest::newRow("empty body") << http("200 OK", {}) << QByteArray() << false << false;
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n") << QByteArray()
                                    << false << false;
        QTest::newRow("body cut short") << cortado << QByteArray() << false << false;
        QTest::newRow("body cut short, older file") << cortado << QByteArray() << false << true;
        QTest::newRow("chunks cut short") << chunkCortado << QByteArray() << false << true;
        QTest::newRow("redirected to a missing file") << redireciona("/novo/Upbrivanto.exe") << naoAchado << false << true;
        QTest::newRow("redirected to a cut body") << redireciona("/novo/Upbrivanto.exe") << cortado << false << true;
        QTest::newRow("redirected in a loop") << redireciona(kCaminho) << QByteArray() << false << false;
    }
    void downloadQueFalha() {
        QFETCH(QByteArray, resposta);
        QFETCH(QByteArray, redirecionado);
        QFETCH(bool, portaFechada);
        QFETCH(bool, comAntigo);

        quint16 porta = servidor->porta();
        if (portaFechada) {
            QTcpServer fechado;
            QVERIFY(fechado.listen(QHostAddress::LocalHost, 0));
            porta = fechado.serverPort();
            fechado.close();
        }
        const QString endereco = QStringLiteral("http://127.0.0.1:%1/atualizacao/Upbrivanto.exe").arg(porta);
        servidor->responde(kCaminho, resposta);
        if (!redirecionado.isEmpty())
            servidor->responde("/novo/Upbrivanto.exe", redirecionado);
        if (comAntigo)
            criaAntigo();

        DialogRecorder dialogs;
        auto d = novoDialogo(endereco);
        d->ui()->BitBtn1->click();

        QCOMPARE(servidor->pedidos.isEmpty(), portaFechada);
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].title, QStringLiteral("Varnel"));
        QCOMPARE(dialogs.messages[1].icon, fw::Dialogs::Icon::Error);
        QCOMPARE(dialogs.messages[1].text, mensagemDeFalha(porta));
        QCOMPARE(d->ui()->SbStatus->currentMessage(), kFalha);
        if (comAntigo) {
            QCOMPARE(arquivosNaPasta(), QStringList{QStringLiteral("Upbrivanto.exe")});
            QCOMPARE(leArquivo(salvo()), kAntigo);
        } else {
            QCOMPARE(arquivosNaPasta(), QStringList());
        }
        QVERIFY(acoes.isEmpty());
        QVERIFY(!d->Atualizou);
        QVERIFY(d->isVisible());
    }

    void downloadComSucesso_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QByteArray>("redirecionado"); // the answer at /novo/Upbrivanto.exe
        QTest::addColumn<bool>("comAntigo");
        QTest::addColumn<QByteArray>("soma"); // the answer at .sha256; none: 404

        const QByteArray& corpo = instalador();
        const QByteArray semTamanho = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + corpo;
        const qsizetype meio = corpo.size() / 3;
        const QByteArray emPedacos = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                                     QByteArray::number(meio, 16) + "\r\n" + corpo.left(meio) + "\r\n" +
                                     QByteArray::number(corpo.size() - meio, 16) + "\r\n" + corpo.mid(meio) + "\r\n0\r\n\r\n";

        QTest::newRow("with length") << http("200 OK", corpo) << QByteArray() << false << QByteArray();
        QTest::newRow("replaces an older file") << http("200 OK", corpo) << QByteArray() << true << QByteArray();
        QTest::newRow("ended by closing") << semTamanho << QByteArray() << false << QByteArray();
        QTest::newRow("in chunks") << emPedacos << QByteArray() << false << QByteArray();
        QTest::newRow("redirected") << redireciona("/novo/Upbrivanto.exe") << http("200 OK", corpo) << true
                                    << QByteArray();
        QTest::newRow("matching checksum") << http("200 OK", corpo) << QByteArray() << true
                                           << http("200 OK", somaDe(corpo));
        QTest::newRow("matching checksum in capitals, digits only")
            << emPedacos << QByteArray() << false
            << http("200 OK", QCryptographicHash::hash(corpo, QCryptographicHash::Sha256).toHex().toUpper());
    }
    void downloadComSucesso() {
        QFETCH(QByteArray, resposta);
        QFETCH(QByteArray, redirecionado);
        QFETCH(bool, comAntigo);
        QFETCH(QByteArray, soma);
        servidor->responde(kCaminho, resposta);
        if (!soma.isEmpty())
            servidor->responde(kCaminhoSoma, soma);
        if (!redirecionado.isEmpty())
            servidor->responde("/novo/Upbrivanto.exe", redirecionado);
        if (comAntigo)
            criaAntigo();

        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        d->ui()->BitBtn1->click();

        QCOMPARE(dialogs.messages.size(), 1); // the confirmation only
        QCOMPARE(servidor->pedidos.first(), kCaminhoSoma);
        QVERIFY(leArquivo(salvo()) == instalador());
        QCOMPARE(arquivosNaPasta(), QStringList{QStringLiteral("Upbrivanto.exe")});
        // The end is asked for first; the installer starts from the complete file.
        QCOMPARE(acoes, QStringList({QStringLiteral("encerra"), QStringLiteral("inicia ") + salvo()}));
        QVERIFY(arquivoAoIniciar == instalador());
        QVERIFY(d->Atualizou);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
    }

    // An installer that cannot be checked against what the server publishes
    // is neither saved nor started.
    void somaRecusada_data() {
        QTest::addColumn<QByteArray>("soma"); // the answer at .sha256
        QTest::addColumn<bool>("comAntigo");
        QTest::addColumn<QString>("mensagem"); // "" for the text of a failed connection

        const QString naoConfere = QStringLiteral("O arquivo Upbrivanto.exe baixado não confere com a soma de verificação "
                                                  "(SHA-256) publicada pelo servidor e não será executado.\n"
                                                  "Tente novamente mais tarde.");
        const QString ilegivel = QStringLiteral("A soma de verificação (SHA-256) publicada pelo servidor para "
                                                "Upbrivanto.exe não pôde ser lida; o arquivo não será executado.\n"
                                                "Tente novamente mais tarde.");
        const QByteArray outra = somaDe(kAntigo);
        QTest::newRow("mismatch") << http("200 OK", outra) << false << naoConfere;
        QTest::newRow("mismatch, older file") << http("200 OK", outra) << true << naoConfere;
        QTest::newRow("not a checksum") << http("200 OK", "<html>página inicial</html>") << false << ilegivel;
        QTest::newRow("longer than a checksum") << http("200 OK", outra.left(64) + "0a") << false << ilegivel;
        QTest::newRow("checksum unreachable") << http("500 Internal Server Error", "<html>erro</html>") << true
                                              << QString();
    }
    void somaRecusada() {
        QFETCH(QByteArray, soma);
        QFETCH(bool, comAntigo);
        QFETCH(QString, mensagem);
        servidor->responde(kCaminho, http("200 OK", instalador()));
        servidor->responde(kCaminhoSoma, soma);
        if (comAntigo)
            criaAntigo();

        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        d->ui()->BitBtn1->click();

        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].icon, fw::Dialogs::Icon::Error);
        QCOMPARE(dialogs.messages[1].text, mensagem.isEmpty() ? mensagemDeFalha(servidor->porta()) : mensagem);
        QCOMPARE(d->ui()->SbStatus->currentMessage(), kFalha);
        QCOMPARE(arquivosNaPasta(), comAntigo ? QStringList{QStringLiteral("Upbrivanto.exe")} : QStringList());
        if (comAntigo)
            QCOMPARE(leArquivo(salvo()), kAntigo);
        QVERIFY(acoes.isEmpty());
        QVERIFY(!d->Atualizou);
        QVERIFY(d->isVisible());
    }

    // A file that cannot be written here is told in the downloader's words:
    // the server is not to blame.
    void falhaLocal_data() {
        QTest::addColumn<bool>("pastaNoLugar"); // a folder named Upbrivanto.exe; otherwise the working folder is gone
        QTest::addColumn<QString>("destino"); // the file named by the message; "" the one in the working folder
        QTest::newRow("a folder in its place") << true << "";
        QTest::newRow("working folder removed") << false << "Upbrivanto.exe";
    }
    void falhaLocal() {
        QFETCH(bool, pastaNoLugar);
        QFETCH(QString, destino);
        servidor->responde(kCaminho, http("200 OK", instalador()));
        if (destino.isEmpty())
            destino = salvo();
        if (pastaNoLugar)
            QVERIFY(QDir::current().mkdir(QStringLiteral("Upbrivanto.exe")));
        else
            QVERIFY(QDir(pasta->path()).removeRecursively());

        Downloader referencia;
        QVERIFY(!referencia.fetch(QUrl(servidor->endereco(kCaminho)), destino));
        QCOMPARE(referencia.failure(), Downloader::Failure::Local);
        QVERIFY2(referencia.errorString().startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\": ")
                                                         .arg(QDir::toNativeSeparators(destino))),
                 qPrintable(referencia.errorString()));

        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        d->ui()->BitBtn1->click();
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].text, referencia.errorString());
        QCOMPARE(d->ui()->SbStatus->currentMessage(), kFalha);
        QVERIFY(acoes.isEmpty());
        QVERIFY(!d->Atualizou);
    }

    void novaTentativaDepoisDeFalha() {
        servidor->responde(kCaminho, http("503 Service Unavailable", "<html>ocupado</html>"));
        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        d->ui()->BitBtn1->click();
        QCOMPARE(d->ui()->SbStatus->currentMessage(), kFalha);
        QVERIFY(!d->Atualizou);

        servidor->responde(kCaminho, http("200 OK", instalador()));
        d->ui()->BitBtn1->click();
        QCOMPARE(dialogs.messages.size(), 3); // confirmation, error, confirmation
        QVERIFY(leArquivo(salvo()) == instalador());
        QCOMPARE(acoes.size(), 2);
        QVERIFY(d->Atualizou);
    }
};

QTEST_MAIN(TstUpdate)
#include "tst_update.moc"
