/*
 * Tests the update dialog TFrmAtualiza, the Downloader it uses and UpdateKey against a local HTTP
 * or HTTPS server that replays raw responses. initTestCase makes two Ed25519 key pairs with
 * tools/sign-update, signs fixed bytes with them, and makes a TLS certificate with openssl. init
 * then gives each test a fresh working folder, download folder and ServidorHttp. Most tests
 * publish answers at paths, open a dialog through novoDialogo and click the update button. They
 * then check the message boxes DialogRecorder saw, the paths the server was asked for, the files
 * left in the working folder and the callbacks recorded in acoes.
 */
#include "DialogRecorder.h"
#include "ServidorHttp.h"

#include "app/Startup.h"
#include "framework/platform/StandardFolders.h"
#include "ui_UnAtualiza.h"
#include "update/Downloader.h"
#include "update/UnAtualiza.h"
#include "update/UpdateKey.h"
#include "update/UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Path the installer is published at; the dialog's address points here in most tests.
const QByteArray kCaminho = "/atualizacao/Upbrivanto.exe";
// The signature is looked for at the installer's path plus ".sig"; the successful tests show it is
// requested before the installer.
const QByteArray kCaminhoAssinatura = "/atualizacao/Upbrivanto.exe.sig";
// Package path for the Debian form; its name ends in .deb, which that form requires.
const QByteArray kCaminhoPacote = "/atualizacao/varnel_1.1_amd64.deb";
// Status bar text after any failed attempt for the Windows installer.
const QString kFalha = QStringLiteral("Falha no download de Upbrivanto.exe!!");
// Contents of a stale installer, and also a file signed with the institution's key so there is a
// valid signature of the wrong file.
const QByteArray kAntigo = "instalador antigo";

// A few hundred KB of bytes of every value, the same in every run.
const QByteArray& instalador() {
    // The lambda runs once, on the first call, and every later call returns the same buffer.
    static const QByteArray corpo = [] {
        // 300 * 1024 + 7 = 307207 bytes, so halves and thirds of it are worked out below with
        // integer division.
        QByteArray b(300 * 1024 + 7, Qt::Uninitialized);
        // A fixed seed gives the same sequence each run; bounded(256) yields 0 to 255, so every
        // byte value can occur.
        QRandomGenerator gerador(2008);
        for (char& c : b)
            c = char(gerador.bounded(256));
        return b;
    }();
    return corpo;
}

// Builds a whole raw response with Content-Length taken from the body. Each header in extras must
// end in \r\n. For example, http("200 OK", "ab") gives "HTTP/1.1 200 OK\r\nContent-Length:
// 2\r\nConnection: close\r\n\r\nab".
QByteArray http(const QByteArray& status, const QByteArray& corpo, const QByteArray& extras = {}) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(corpo.size()) +
           "\r\nConnection: close\r\n" + extras + "\r\n" + corpo;
}

// A 302 whose Location is the given path on the same server; the small HTML body is never the
// expected content.
QByteArray redireciona(const QByteArray& para) {
    return http("302 Found", "<html>movido</html>", "Location: " + para + "\r\n");
}

// A file that cannot be opened reads as empty, so a missing file compares unequal to any non-empty
// expected content.
QByteArray leArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; an existing file is truncated first.
bool escreveArquivo(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Runs a program to its end; its standard error when it fails.
QString executa(const QString& programa, const QStringList& argumentos) {
    // The process's standard error is read only after it stops, and only on failure.
    QProcess p;
    p.start(programa, argumentos);
    // A timeout after 60 seconds, a program that cannot start, a crash or a nonzero exit code all
    // count as failure.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programa + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    // An empty string means success, which is why callers compare the result to QString().
    return QString();
}

} // namespace

// One QTest object; QtTest calls initTestCase first, then init, each test (once per data row) and
// cleanup.
class TstUpdate : public QObject {
    Q_OBJECT

    // Made once for the run: the institution's key pair and another, what
    // they signed, and a certificate for an HTTPS server on 127.0.0.1.
    QTemporaryDir material;
    // PEM of the institution's public key, written by sign-update --new-key and handed to every
    // dialog made by novoDialogo.
    QByteArray chavePublica;
    QByteArray assinatura;             // the institution's, of instalador()
    QByteArray assinaturaOutraChave;   // another key's, of instalador()
    QByteArray assinaturaOutroArquivo; // the institution's, of another file
    QSslCertificate certificado;
    QSslConfiguration tlsServidor;

    // Recreated by init and destroyed by cleanup, so no test sees another's files.
    std::unique_ptr<QTemporaryDir> pasta;     // the working folder
    // pastaDePacotes names a Downloads subfolder that does not exist when a test starts, so the
    // dialog has to create it itself.
    std::unique_ptr<QTemporaryDir> downloads; // holds the user's download folder, not made yet
    // Restored in cleanup before the temporary folders are removed, so the folder being deleted is
    // no longer the current one.
    QString pastaOriginal;
    std::unique_ptr<ServidorHttp> servidor;
    QStringList acoes; // what a successful download asked for, in order
    // Contents of the started file at the moment the start callback runs; this proves the file was
    // complete by then.
    QByteArray arquivoAoIniciar;

    // The institution signs as README says, with tools/sign-update.
    QByteArray assina(const QString& chavePrivada, const QByteArray& conteudo, const QString& nome) {
        // Writes the content under a chosen name in the material folder; sign-update then leaves
        // the signature beside it with ".sig" appended.
        const QString arquivo = material.filePath(nome);
        // When the content cannot be written the result is empty, and the size check in
        // initTestCase then fails.
        if (!escreveArquivo(arquivo, conteudo))
            return QByteArray();
        // VARNEL_SOURCE_DIR is a string literal joined to the tool's path at compile time.
        const QString erro = executa(QStringLiteral(VARNEL_SOURCE_DIR "/tools/sign-update"), {chavePrivada, arquivo});
        // A signing error is only warned about; the missing .sig then reads as empty.
        if (!erro.isEmpty())
            qWarning().noquote() << erro;
        return leArquivo(arquivo + QStringLiteral(".sig"));
    }

    std::unique_ptr<TFrmAtualiza> novoDialogo(const QString& endereco,
                                              TFrmAtualiza::Forma forma = TFrmAtualiza::Forma::InstaladorWindows) {
        // Version 1, so the dialog shows "Versão do Sistema: 1.1".
        auto d = std::make_unique<TFrmAtualiza>(1);
        d->setEndereco(endereco);
        d->setChavePublica(chavePublica);
        d->setForma(forma);
        d->setPastaPacote(pastaDePacotes());
        // Both callbacks are replaced so a test neither closes the application nor runs anything;
        // each only appends to acoes.
        d->setEncerraAplicacao([this] { acoes << QStringLiteral("encerra"); });
        d->setIniciaInstalador([this](const QString& caminho) {
            acoes << QStringLiteral("inicia ") + caminho;
            arquivoAoIniciar = leArquivo(caminho);
        });
        // Shown so the tests can check that success hides the dialog and failure leaves it
        // visible.
        d->show();
        return d;
    }

    // The installer's answer and the signature beside it.
    void publica(const QByteArray& resposta, const QByteArray& respostaAssinatura) {
        // A later call for the same path replaces the earlier answer, as
        // novaTentativaDepoisDeFalha relies on.
        servidor->responde(kCaminho, resposta);
        // An empty signature answer leaves that path without any registered answer.
        if (!respostaAssinatura.isEmpty())
            servidor->responde(kCaminhoAssinatura, respostaAssinatura);
    }
    // The normal case: the full installer and the institution's signature of it.
    void publica() { publica(http("200 OK", instalador()), http("200 OK", assinatura)); }

    // The Windows installer is saved under this name in the current folder, which init sets to the
    // temporary working folder.
    QString salvo() const { return QDir::current().absoluteFilePath(QStringLiteral("Upbrivanto.exe")); }
    QString pastaDePacotes() const { return downloads->filePath(QStringLiteral("Downloads")); }

    QStringList arquivosNaPasta() const {
        // Hidden and system entries are listed too, so a leftover temporary or partial file would
        // be noticed.
        return QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    void criaAntigo() { QVERIFY(escreveArquivo(salvo(), kAntigo)); }

    // The failure text for an installer at /atualizacao/Upbrivanto.exe on this loopback port.
    static QString mensagemDeFalha(quint16 porta, const QString& esquema = QStringLiteral("http")) {
        return QStringLiteral("Não foi possível conectar com o servidor de Web!!\n"
                              "Tente novamente mais tarde ou acesse \n"
                              "\"%1://127.0.0.1:%2/atualizacao/Upbrivanto\".")
            .arg(esquema)
            .arg(porta);
    }

    // Expected text when a downloaded file fails its signature check; %1 is the file's bare name.
    static QString naoConfere(const QString& arquivo) {
        return QStringLiteral("O arquivo %1 baixado não confere com a assinatura da instituição e foi descartado: "
                              "ele foi alterado ou não foi publicado por ela.\n"
                              "Tente novamente mais tarde ou fale com o administrador.")
            .arg(arquivo);
    }

private slots:
    void initTestCase() {
        preparaAplicacao(*qApp);
        // A proxy from the environment must not stand between the test and its server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        pastaOriginal = QDir::currentPath();

        QVERIFY(material.isValid());
        const QString assinador = QStringLiteral(VARNEL_SOURCE_DIR "/tools/sign-update");
        // Each call creates a folder holding atualizacao.pem and atualizacao-privada.pem; both are
        // read by these paths below.
        for (const QString& dono : {QStringLiteral("instituicao"), QStringLiteral("outra")})
            QCOMPARE(executa(assinador, {QStringLiteral("--new-key"), material.filePath(dono)}), QString());
        const QString privada = material.filePath(QStringLiteral("instituicao/atualizacao-privada.pem"));
        chavePublica = leArquivo(material.filePath(QStringLiteral("instituicao/atualizacao.pem")));
        assinatura = assina(privada, instalador(), QStringLiteral("instalador"));
        // The same bytes signed with the other key: a well-formed signature that the institution's
        // key must refuse.
        assinaturaOutraChave = assina(material.filePath(QStringLiteral("outra/atualizacao-privada.pem")), instalador(),
                                      QStringLiteral("instalador-outra"));
        assinaturaOutroArquivo = assina(privada, kAntigo, QStringLiteral("antigo"));
        // Each signature must have exactly kSignatureBytes, so a failed signing (an empty result)
        // stops the run here.
        for (const QByteArray* a : {&assinatura, &assinaturaOutraChave, &assinaturaOutroArquivo})
            QCOMPARE(a->size(), UpdateSignature::kSignatureBytes);

        const QString chaveTls = material.filePath(QStringLiteral("tls.key"));
        const QString certificadoTls = material.filePath(QStringLiteral("tls.crt"));
        QCOMPARE(executa(QStringLiteral("openssl"),
                         {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                          QStringLiteral("-nodes"), QStringLiteral("-keyout"), chaveTls, QStringLiteral("-out"),
                          certificadoTls, QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                          QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                          QStringLiteral("subjectAltName=IP:127.0.0.1")}),
                 QString());
        certificado = QSslCertificate(leArquivo(certificadoTls), QSsl::Pem);
        QVERIFY(!certificado.isNull());
        tlsServidor = QSslConfiguration::defaultConfiguration();
        tlsServidor.setLocalCertificate(certificado);
        tlsServidor.setPrivateKey(QSslKey(leArquivo(chaveTls), QSsl::Rsa, QSsl::Pem));
        // The server asks no certificate of the client; checking happens only on the client side,
        // in the https test.
        tlsServidor.setPeerVerifyMode(QSslSocket::VerifyNone);
    }

    void init() {
        pasta = std::make_unique<QTemporaryDir>();
        downloads = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid() && downloads->isValid());
        // Makes salvo() and arquivosNaPasta() refer to this test's fresh folder.
        QVERIFY(QDir::setCurrent(pasta->path()));
        servidor = std::make_unique<ServidorHttp>();
        // A server that failed to start would turn every later check into a confusing failure, so
        // the test stops here.
        QVERIFY(servidor->ouvindo());
        acoes.clear();
        arquivoAoIniciar.clear();
    }

    void cleanup() {
        // The server goes first, so no connection is still open when the folders are removed.
        servidor.reset();
        QDir::setCurrent(pastaOriginal);
        pasta.reset();
        downloads.reset();
    }

    // The defaults of a dialog built by its constructor alone, with no setters called.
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
        // With no setEndereco call, the address is the one fixed at build time.
        QCOMPARE(d.endereco(), QStringLiteral(VARNEL_UPDATE_URL));
        QVERIFY(!d.Atualizou);
#ifndef Q_OS_WIN
        // Here an update is the Debian package, kept where the user finds downloads.
        QCOMPARE(d.forma(), TFrmAtualiza::Forma::PacoteDebian);
        QCOMPARE(d.pastaPacote(), fw::StandardFolders::userDownloads());
#endif
    }

    // The label shows "1." followed by the number as given: 12 gives "1.12", not "2.2".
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
        publica();
        DialogRecorder dialogs;
        // The answer given to the confirmation box, the first and only box in this test.
        dialogs.answers << fw::Dialogs::Result::Cancel;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        d->ui()->BitBtn1->click();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("O programa será encerrado para que a atualização seja efetivada.\n"
                                                          "Deseja continuar?"));
        QCOMPARE(dialogs.messages[0].buttons, fw::Dialogs::Buttons::OkCancel);
        QVERIFY(d->ui()->SbStatus->currentMessage().isEmpty());
        // Cancelling at the confirmation happens before any request, so the server sees nothing
        // and no file appears.
        QVERIFY(servidor->pedidos.isEmpty());
        QVERIFY(arquivosNaPasta().isEmpty());
        QVERIFY(acoes.isEmpty());
        QVERIFY(!d->Atualizou);
        QVERIFY(d->isVisible());
    }

    void botaoCancelarFecha() {
        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        // The cancel button closes the dialog as Rejected, with no box and no request.
        d->ui()->BbCancela->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(!d->Atualizou);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(servidor->pedidos.isEmpty());
    }

    // Without a usable public key nothing is fetched: the administrator
    // installs the update.
    void semChaveNadaBaixa_data() {
        QTest::addColumn<QByteArray>("chave");
        QTest::addColumn<int>("icone");
        QTest::addColumn<QString>("mensagem");
        const QString peloAdministrador = QStringLiteral("A atualização é instalada pelo administrador do sistema.");
        // With no key at all the box carries no icon; every malformed key gets the error icon and
        // the same text.
        QTest::newRow("no key") << QByteArray() << int(fw::Dialogs::Icon::None)
                                << QStringLiteral("Este computador não tem a chave pública da instituição para conferir as "
                                                  "atualizações do Varnel.\n") +
                                       peloAdministrador;
        const QString naoEChave =
            QStringLiteral("A chave pública de atualização não é uma chave pública Ed25519 em PEM.\n") + peloAdministrador;
        QTest::newRow("not a key") << QByteArray("-----BEGIN PUBLIC KEY-----\nlixo\n-----END PUBLIC KEY-----\n")
                                   << int(fw::Dialogs::Icon::Error) << naoEChave;
        QTest::newRow("the private key") << leArquivo(material.filePath(QStringLiteral("instituicao/atualizacao-privada.pem")))
                                         << int(fw::Dialogs::Icon::Error) << naoEChave;
        // A valid PEM public key of the wrong algorithm is refused the same way as garbage.
        QTest::newRow("an RSA key") << certificado.publicKey().toPem() << int(fw::Dialogs::Icon::Error) << naoEChave;
    }
    void semChaveNadaBaixa() {
        QFETCH(QByteArray, chave);
        QFETCH(int, icone);
        QFETCH(QString, mensagem);
        publica();
        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        // Overrides the institution's key that novoDialogo set.
        d->setChavePublica(chave);
        d->ui()->BitBtn1->click();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(int(dialogs.messages[0].icon), icone);
        QCOMPARE(dialogs.messages[0].text, mensagem);
        QVERIFY(servidor->pedidos.isEmpty());
        QVERIFY(arquivosNaPasta().isEmpty());
        QVERIFY(acoes.isEmpty());
        QVERIFY(!d->Atualizou);
        QVERIFY(d->isVisible());
    }

    // The machine's key file, when there is one, wins over the built-in key;
    // one that others may change is not trusted.
    void chaveDaMaquina_data() {
        QTest::addColumn<QByteArray>("arquivo"); // none: no file
        QTest::addColumn<int>("permissoes");
        QTest::addColumn<QByteArray>("embutida");
        QTest::addColumn<QByteArray>("lida");
        // A piece of text the reason must contain; empty means the reason must stay empty.
        QTest::addColumn<QString>("erro"); // part of it
        const int soDono = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Read for all, write for the owner only (0644), which is accepted.
        const int todosLeem = soDono | int(QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QTest::newRow("no file: the built-in key") << QByteArray() << 0 << QByteArray("embutida") << QByteArray("embutida")
                                                   << "";
        QTest::newRow("neither") << QByteArray() << 0 << QByteArray() << QByteArray() << "";
        QTest::newRow("the machine's wins") << QByteArray("da maquina\n") << todosLeem << QByteArray("embutida")
                                            << QByteArray("da maquina") << "";
        QTest::newRow("others may change it") << QByteArray("da maquina") << (todosLeem | int(QFileDevice::WriteOther))
                                              << QByteArray("embutida") << QByteArray()
                                              << "pode ser alterada por outros usuários";
        QTest::newRow("its group may change it") << QByteArray("da maquina") << (soDono | int(QFileDevice::WriteGroup))
                                                 << QByteArray() << QByteArray() << "pode ser alterada por outros usuários";
    }
    void chaveDaMaquina() {
        QFETCH(QByteArray, arquivo);
        QFETCH(int, permissoes);
        QFETCH(QByteArray, embutida);
        QFETCH(QByteArray, lida);
        QFETCH(QString, erro);
        const QString caminho = pasta->filePath(QStringLiteral("atualizacao.pem"));
        // When the row has no file, nothing is written, so the path does not exist.
        if (!arquivo.isEmpty()) {
            QVERIFY(escreveArquivo(caminho, arquivo));
            QVERIFY(QFile::setPermissions(caminho, QFileDevice::Permissions(permissoes)));
        }
        QString motivo;
        QCOMPARE(UpdateKey::load(caminho, embutida, &motivo), lida);
        // The reason is printed when the check fails.
        QVERIFY2(erro.isEmpty() ? motivo.isEmpty() : motivo.contains(erro), qPrintable(motivo));
        if (!erro.isEmpty())
            QVERIFY2(motivo.contains(caminho), qPrintable(motivo));
    }

    void downloadQueFalha_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QByteArray>("redirecionado"); // the answer at /novo/Upbrivanto.exe
        QTest::addColumn<bool>("portaFechada");
        QTest::addColumn<bool>("comAntigo"); // an older Upbrivanto.exe is in the folder

        // The first 153603 of the installer's 307207 bytes.
        const QByteArray metade = instalador().left(instalador().size() / 2);
        // Declares the full 307207 bytes but sends only half before the connection closes.
        const QByteArray cortado = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(instalador().size()) +
                                   "\r\nConnection: close\r\n\r\n" + metade;
        // One whole chunk of the half, with no terminating zero-length chunk after it.
        const QByteArray chunkCortado = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                                        QByteArray::number(metade.size(), 16) + "\r\n" + metade + "\r\n";
        const QByteArray naoAchado = http("404 Not Found", "<html>Arquivo não encontrado</html>");

        QTest::newRow("not found") << naoAchado << QByteArray() << false << false;
        QTest::newRow("not found, older file") << naoAchado << QByteArray() << false << true;
        QTest::newRow("server error") << http("500 Internal Server Error", "<html>erro</html>") << QByteArray() << false << false;
        // No server listens on that port, so the connection is refused.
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
        // The installer's path redirects to itself.
        QTest::newRow("redirected in a loop") << redireciona(kCaminho) << QByteArray() << false << false;
    }
    void downloadQueFalha() {
        QFETCH(QByteArray, resposta);
        QFETCH(QByteArray, redirecionado);
        QFETCH(bool, portaFechada);
        QFETCH(bool, comAntigo);

        quint16 porta = servidor->porta();
        if (portaFechada) {
            // Borrows a free loopback port and closes it at once, so connecting there is refused.
            QTcpServer fechado;
            QVERIFY(fechado.listen(QHostAddress::LocalHost, 0));
            porta = fechado.serverPort();
            fechado.close();
        }
        const QString endereco = QStringLiteral("http://127.0.0.1:%1/atualizacao/Upbrivanto.exe").arg(porta);
        // The signature is valid in every row, so each failure comes from the installer's answer.
        publica(resposta, http("200 OK", assinatura));
        if (!redirecionado.isEmpty())
            servidor->responde("/novo/Upbrivanto.exe", redirecionado);
        if (comAntigo)
            criaAntigo();

        DialogRecorder dialogs;
        auto d = novoDialogo(endereco);
        d->ui()->BitBtn1->click();

        // The server gets a request in every row except the closed port.
        QCOMPARE(servidor->pedidos.isEmpty(), portaFechada);
        // Two boxes: the confirmation and then the error.
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].title, QStringLiteral("Varnel"));
        QCOMPARE(dialogs.messages[1].icon, fw::Dialogs::Icon::Error);
        // A chunked body cut after a whole chunk, the connection then closed,
        // is taken by Qt now as a failed download, now as a finished one;
        // then the signature refuses it. Either way nothing is kept or started.
        if (QByteArray(QTest::currentDataTag()) == "chunks cut short" &&
            dialogs.messages[1].text == naoConfere(QStringLiteral("Upbrivanto.exe"))) {
            // The older file is still intact after the refused download.
            QCOMPARE(leArquivo(salvo()), kAntigo);
            QVERIFY(acoes.isEmpty());
            return;
        }
        QCOMPARE(dialogs.messages[1].text, mensagemDeFalha(porta));
        // The older file is kept byte for byte and no partial file is left beside it or in its
        // place.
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

        const QByteArray& corpo = instalador();
        const QByteArray semTamanho = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + corpo;
        // 307207 / 3 = 102402 bytes (0x19002) in the first chunk and 204805 (0x32005) in the
        // second, then the zero-length chunk that ends the body.
        const qsizetype meio = corpo.size() / 3;
        const QByteArray emPedacos = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                                     QByteArray::number(meio, 16) + "\r\n" + corpo.left(meio) + "\r\n" +
                                     QByteArray::number(corpo.size() - meio, 16) + "\r\n" + corpo.mid(meio) + "\r\n0\r\n\r\n";

        QTest::newRow("with length") << http("200 OK", corpo) << QByteArray() << false;
        QTest::newRow("replaces an older file") << http("200 OK", corpo) << QByteArray() << true;
        // Without Content-Length, the end of the body is marked only by the server closing the
        // connection.
        QTest::newRow("ended by closing") << semTamanho << QByteArray() << false;
        QTest::newRow("in chunks") << emPedacos << QByteArray() << false;
        // The redirect is followed, and the older file is replaced by the installer.
        QTest::newRow("redirected") << redireciona("/novo/Upbrivanto.exe") << http("200 OK", corpo) << true;
    }
    void downloadComSucesso() {
        QFETCH(QByteArray, resposta);
        QFETCH(QByteArray, redirecionado);
        QFETCH(bool, comAntigo);
        publica(resposta, http("200 OK", assinatura));
        if (!redirecionado.isEmpty())
            servidor->responde("/novo/Upbrivanto.exe", redirecionado);
        if (comAntigo)
            criaAntigo();

        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        d->ui()->BitBtn1->click();

        QCOMPARE(dialogs.messages.size(), 1); // the confirmation only
        // The signature is the first request, so the installer is fetched only after a signature
        // was obtained.
        QCOMPARE(servidor->pedidos.first(), kCaminhoAssinatura);
        // The downloaded bytes overwrite an older file completely, with nothing left over from it.
        QVERIFY(leArquivo(salvo()) == instalador());
        QCOMPARE(arquivosNaPasta(), QStringList{QStringLiteral("Upbrivanto.exe")});
        // The end is asked for first; the installer starts from the complete file.
        QCOMPARE(acoes, QStringList({QStringLiteral("encerra"), QStringLiteral("inicia ") + salvo()}));
        QVERIFY(arquivoAoIniciar == instalador());
        QVERIFY(d->Atualizou);
        QVERIFY(!d->isVisible());
        // Success closes the dialog as Accepted.
        QCOMPARE(d->result(), int(QDialog::Accepted));
    }

    // A file that is not the one the institution signed is neither kept nor
    // started, and the box says why.
    void assinaturaRecusada_data() {
        QTest::addColumn<QByteArray>("resposta");           // the installer's answer
        QTest::addColumn<QByteArray>("respostaAssinatura"); // none: 404
        QTest::addColumn<bool>("comAntigo");
        QTest::addColumn<bool>("pedeInstalador"); // the installer is asked for at all
        QTest::addColumn<QString>("mensagem");    // "" for the text of a failed connection; %1: the signature's address

        const QByteArray original = http("200 OK", instalador());
        QByteArray trocado = instalador();
        // Flips the lowest bit of the byte at index 153603, so the file has the same length but is
        // no longer the signed content.
        trocado[trocado.size() / 2] = char(trocado[trocado.size() / 2] ^ 0x01);
        const QString semAssinatura = QStringLiteral("O servidor não publica a assinatura de Upbrivanto.exe (\"%1\"); "
                                                     "sem ela o arquivo não será usado.\n"
                                                     "Tente novamente mais tarde ou fale com o administrador.");
        const QString ilegivel = QStringLiteral("A assinatura publicada pelo servidor para Upbrivanto.exe não pôde ser lida; "
                                                "o arquivo não será usado.\nTente novamente mais tarde.");
        const QString recusado = naoConfere(QStringLiteral("Upbrivanto.exe"));

        // With no signature published, the installer is never requested.
        QTest::newRow("no signature") << original << QByteArray() << false << false << semAssinatura;
        QTest::newRow("no signature, older file") << original << QByteArray() << true << false << semAssinatura;
        QTest::newRow("not a signature") << original << http("200 OK", "<html>página inicial</html>") << false << false
                                         << ilegivel;
        // One extra byte after a valid signature is enough to make it unreadable.
        QTest::newRow("signature and a line end") << original << http("200 OK", assinatura + "\n") << false << false
                                                  << ilegivel;
        // A signature path that answers 500 is reported like a server that cannot be reached.
        QTest::newRow("signature unreachable") << original << http("500 Internal Server Error", "<html>erro</html>")
                                               << true << false << QString();
        QTest::newRow("signed with another key") << original << http("200 OK", assinaturaOutraChave) << false << true
                                                 << recusado;
        QTest::newRow("signature of another file") << original << http("200 OK", assinaturaOutroArquivo) << false
                                                   << true << recusado;
        QTest::newRow("installer replaced") << http("200 OK", trocado) << http("200 OK", assinatura) << false << true
                                            << recusado;
        // The bytes of the older file are served as the installer; the signature is the
        // institution's but of different bytes, and the older file stays.
        QTest::newRow("installer replaced, older file") << http("200 OK", kAntigo) << http("200 OK", assinatura) << true
                                                        << true << recusado;
    }
    void assinaturaRecusada() {
        QFETCH(QByteArray, resposta);
        QFETCH(QByteArray, respostaAssinatura);
        QFETCH(bool, comAntigo);
        QFETCH(bool, pedeInstalador);
        QFETCH(QString, mensagem);
        publica(resposta, respostaAssinatura);
        if (comAntigo)
            criaAntigo();

        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        d->ui()->BitBtn1->click();

        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[1].icon, fw::Dialogs::Icon::Error);
        // Empty means the connection failure text; otherwise %1, when present, becomes the
        // signature's full address.
        if (mensagem.isEmpty())
            mensagem = mensagemDeFalha(servidor->porta());
        else if (mensagem.contains(QLatin1String("%1")))
            mensagem = mensagem.arg(servidor->endereco(kCaminhoAssinatura));
        QCOMPARE(dialogs.messages[1].text, mensagem);
        QCOMPARE(d->ui()->SbStatus->currentMessage(), kFalha);
        // The installer is requested only once a readable signature was obtained.
        QCOMPARE(servidor->pedidos.contains(kCaminho), pedeInstalador);
        QCOMPARE(arquivosNaPasta(), comAntigo ? QStringList{QStringLiteral("Upbrivanto.exe")} : QStringList());
        if (comAntigo)
            QCOMPARE(leArquivo(salvo()), kAntigo);
        QVERIFY(acoes.isEmpty());
        QVERIFY(!d->Atualizou);
        QVERIFY(d->isVisible());
    }

    // On Linux the update is the Debian package: kept in the user's download
    // folder once its signature checks, the user told where it is, and handed
    // to the system's package installer. The working folder gets nothing.
    void pacoteDebian_data() {
        QTest::addColumn<bool>("assinado");
        QTest::newRow("signed") << true;
        QTest::newRow("replaced") << false;
    }
    void pacoteDebian() {
        QFETCH(bool, assinado);
        // As with the installer, the signature sits at the package path plus ".sig".
        QByteArray caminhoAssinatura = kCaminhoPacote + ".sig";
        // The unsigned case serves other bytes while the signature stays that of instalador().
        servidor->responde(kCaminhoPacote, http("200 OK", assinado ? instalador() : kAntigo));
        servidor->responde(caminhoAssinatura, http("200 OK", assinatura));
        const QString nome = QStringLiteral("varnel_1.1_amd64.deb");
        const QString pacote = QDir(pastaDePacotes()).filePath(nome);

        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminhoPacote), TFrmAtualiza::Forma::PacoteDebian);
        d->ui()->BitBtn1->click();

        // Exactly two requests, the signature first.
        QCOMPARE(servidor->pedidos, QList<QByteArray>({caminhoAssinatura, kCaminhoPacote}));
        QCOMPARE(dialogs.messages.size(), 2);
        // The package form writes nothing in the working folder, whatever the outcome.
        QVERIFY(arquivosNaPasta().isEmpty());
        if (assinado) {
            // On success an information box tells where the package was kept, then the
            // application's end and the package installer are asked for.
            QCOMPARE(dialogs.messages[1].icon, fw::Dialogs::Icon::None);
            QCOMPARE(dialogs.messages[1].text,
                     QStringLiteral("O pacote varnel_1.1_amd64.deb foi baixado e sua assinatura confere com a da "
                                    "instituição. Ele está em\n\"%1\".\nO instalador de pacotes do sistema será aberto "
                                    "para instalá-lo; se não abrir, peça ao administrador que instale esse pacote.")
                         .arg(pacote));
            QVERIFY(leArquivo(pacote) == instalador());
            QCOMPARE(acoes, QStringList({QStringLiteral("encerra"), QStringLiteral("inicia ") + pacote}));
            QVERIFY(arquivoAoIniciar == instalador());
            QVERIFY(d->Atualizou);
        } else {
            QCOMPARE(dialogs.messages[1].icon, fw::Dialogs::Icon::Error);
            QCOMPARE(dialogs.messages[1].text, naoConfere(nome));
            // The status bar names the package, not Upbrivanto.exe.
            QCOMPARE(d->ui()->SbStatus->currentMessage(), QStringLiteral("Falha no download de varnel_1.1_amd64.deb!!"));
            // A refused package leaves nothing in the package folder.
            QCOMPARE(QDir(pastaDePacotes()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
            QVERIFY(acoes.isEmpty());
            QVERIFY(!d->Atualizou);
        }
    }

    // An address that names no package is refused before anything is fetched.
    void pacoteDebianPedeUmDeb() {
        publica();
        DialogRecorder dialogs;
        // The address ends in .exe under the package form.
        auto d = novoDialogo(servidor->endereco(kCaminho), TFrmAtualiza::Forma::PacoteDebian);
        d->ui()->BitBtn1->click();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text,
                 QStringLiteral("O endereço de atualização \"%1\" não aponta para um pacote .deb, que é como o Varnel é "
                                "atualizado neste sistema; fale com o administrador.")
                     .arg(servidor->endereco(kCaminho)));
        // The address is refused before any request is made.
        QVERIFY(servidor->pedidos.isEmpty());
        QVERIFY(acoes.isEmpty());
    }

    // HTTPS with the server's certificate checked: trusted, the signed
    // installer is taken; not trusted, nothing is fetched.
    void https_data() {
        QTest::addColumn<bool>("confiavel");
        QTest::newRow("trusted certificate") << true;
        QTest::newRow("certificate not trusted") << false;
    }
    void https() {
        QFETCH(bool, confiavel);
        const QSslConfiguration antes = QSslConfiguration::defaultConfiguration();
        // Puts the process-wide default configuration back when the test ends, including an early
        // return from a failed check.
        struct Restaura {
            QSslConfiguration c;
            ~Restaura() { QSslConfiguration::setDefaultConfiguration(c); }
        } restaura{antes};
        // The self-signed certificate is trusted only by adding it as a CA to the default
        // configuration.
        if (confiavel) {
            QSslConfiguration comCertificado = antes;
            comCertificado.addCaCertificate(certificado);
            QSslConfiguration::setDefaultConfiguration(comCertificado);
        }
        // Replaces the plain server made by init with a TLS one.
        servidor = std::make_unique<ServidorHttp>(tlsServidor);
        QVERIFY(servidor->ouvindo());
        publica();

        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        // A TLS server reports an https address.
        QVERIFY(d->endereco().startsWith(QLatin1String("https://")));
        d->ui()->BitBtn1->click();

        QCOMPARE(d->Atualizou, confiavel);
        if (confiavel) {
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY(leArquivo(salvo()) == instalador());
            QCOMPARE(acoes.size(), 2);
        } else {
            QCOMPARE(dialogs.messages.size(), 2);
            // An untrusted certificate is reported like a server that cannot be reached, with
            // https in the address.
            QCOMPARE(dialogs.messages[1].text, mensagemDeFalha(servidor->porta(), QStringLiteral("https")));
            // The handshake fails before any request reaches the server.
            QVERIFY(servidor->pedidos.isEmpty());
            QVERIFY(arquivosNaPasta().isEmpty());
            QVERIFY(acoes.isEmpty());
        }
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
        publica();
        // Empty means the absolute path of the file in the working folder.
        if (destino.isEmpty())
            destino = salvo();
        // A folder with the file's name blocks the write; removing the working folder makes the
        // relative name impossible to write.
        if (pastaNoLugar)
            QVERIFY(QDir::current().mkdir(QStringLiteral("Upbrivanto.exe")));
        else
            QVERIFY(QDir(pasta->path()).removeRecursively());

        Downloader referencia;
        // fetch returns false and classifies the failure as local.
        QVERIFY(!referencia.fetch(QUrl(servidor->endereco(kCaminho)), destino));
        QCOMPARE(referencia.failure(), Downloader::Failure::Local);
        // The message begins with the destination in native separators, in quotes.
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
        // The first attempt gets 503; the same dialog is then tried again.
        publica(http("503 Service Unavailable", "<html>ocupado</html>"), http("200 OK", assinatura));
        DialogRecorder dialogs;
        auto d = novoDialogo(servidor->endereco(kCaminho));
        d->ui()->BitBtn1->click();
        QCOMPARE(d->ui()->SbStatus->currentMessage(), kFalha);
        QVERIFY(!d->Atualizou);

        // Replaces the 503 at the installer's path with the real installer.
        publica();
        d->ui()->BitBtn1->click();
        // Three boxes: a confirmation, the error, and a second confirmation; success adds none.
        QCOMPARE(dialogs.messages.size(), 3); // confirmation, error, confirmation
        QVERIFY(leArquivo(salvo()) == instalador());
        QCOMPARE(acoes.size(), 2);
        QVERIFY(d->Atualizou);
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class lives in this
// .cpp file.
QTEST_MAIN(TstUpdate)
#include "tst_update.moc"
