/*
 * Runs the update dialog. The click first makes sure a usable public key is present and that the
 * address fits the platform, then asks for confirmation. It downloads the detached signature and
 * then the file, which Downloader keeps only when the signature checks, and finally asks the
 * program to end and starts the saved file. Failures reach the user as a notice or as
 * fw::UserError texts thrown from the click, and leave Atualizou false. Ending the program and
 * starting the file go through two replaceable functions, whose defaults queue the exit and use
 * the shell's default action.
 */
#include "UnAtualiza.h"

#include "Downloader.h"
#include "UpdateKey.h"
#include "UpdateSignature.h"
#include "framework/platform/StandardFolders.h"
#include "framework/db/DbError.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "ui_UnAtualiza.h"
#include "framework/ui/UserError.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMetaObject>
#include <QScreen>
#include <QUrl>
#include <exception>

namespace {

void encerraAoVoltarAoLaco() {
    // Queued, so that the click and the sign-in that opened this dialog run to
    // their end first. exit() rather than quit(): quit() first asks every window
    // to close and gives up when one refuses, as the sign-in does; exit() ends
    // every running event loop, the program's own included.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void abreComOSistema(const QString& caminho) {
    // The shell's default action on the file, as a double-click would do; whether
    // it starts is not checked, the program ends all the same.
    QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

// Appended to the refusals caused by a missing or unusable key.
const QString kPeloAdministrador = QStringLiteral("A atualização é instalada pelo administrador do sistema.");

} // namespace

// The window flags give a title bar without the window's own close button. erroChave_ is declared
// before chavePublica_, so it is already built when UpdateKey::installed writes the reason into
// it; reordering those members would break that.
TFrmAtualiza::TFrmAtualiza(int versaoSistema, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(new Ui::TFrmAtualiza),
      endereco_(QStringLiteral(VARNEL_UPDATE_URL)),
      chavePublica_(UpdateKey::installed(&erroChave_)),
#ifdef Q_OS_WIN
      forma_(Forma::InstaladorWindows),
#else
      forma_(Forma::PacoteDebian),
#endif
      pastaPacote_(fw::StandardFolders::userDownloads()),
      encerraAplicacao_(encerraAoVoltarAoLaco),
      iniciaInstalador_(abreComOSistema) {
    ui_->setupUi(this);
    // With version 42 the label reads "Versão do Sistema: 1.42".
    ui_->LbVersao->setText(QStringLiteral("Versão do Sistema: 1.") + QString::number(versaoSistema));
    // Centres the dialog on the screen's available area; without a screen it stays where it is.
    if (const QScreen* tela = screen()) {
        QRect r(QPoint(), size());
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
    fw::onClick(this, ui_->BitBtn1, [this] { BitBtn1Click(); });
    fw::onClick(this, ui_->BbCancela, [this] { BbCancelaClick(); });
}

TFrmAtualiza::~TFrmAtualiza() = default;

void TFrmAtualiza::setChavePublica(const QByteArray& pem) {
    chavePublica_ = pem;
    // A key given here replaces the machine's, so the reason that key could not be read no longer
    // blocks the click.
    erroChave_.clear();
}

QString TFrmAtualiza::nomeDoArquivo() const {
    // On Windows this is the fixed kArquivo. Otherwise it is the last segment of the address: one
    // ending in novo.deb saves novo.deb, and one ending in a slash gives an empty name, which the
    // click then refuses as not .deb.
    return forma_ == Forma::InstaladorWindows ? QString::fromLatin1(kArquivo) : QUrl(endereco_).fileName();
}

QString TFrmAtualiza::destino() const {
    if (forma_ == Forma::PacoteDebian)
        return QDir(pastaPacote_).absoluteFilePath(nomeDoArquivo());
    // Saved in the working folder, which need not be the executable's. When
    // that folder is gone its path is unknown: the name alone then fails to
    // be written, where QDir would make it a file at the root.
    const QString pasta = QDir::currentPath();
    return pasta.isEmpty() ? nomeDoArquivo() : QDir(pasta).absoluteFilePath(nomeDoArquivo());
}

void TFrmAtualiza::mostraStatus(const QString& texto) {
    ui_->SbStatus->showMessage(texto);
    // The download holds the event loop: paint now so the text is seen meanwhile.
    ui_->SbStatus->repaint();
}

QString TFrmAtualiza::falhaDeConexao() const {
    QString pagina = endereco_;
    // An address ending in .exe, in any letter case, loses those four characters, so the user is
    // shown the address without the installer's extension.
    if (pagina.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        pagina.chop(4);
    return QStringLiteral("Não foi possível conectar com o servidor de Web!!\n"
                          "Tente novamente mais tarde ou acesse \n\"") +
           pagina + QStringLiteral("\".");
}

// Fetches the signature first, which must be at most 1024 bytes and exactly kSignatureBytes long.
// It then fetches the file with confere as Downloader's check, and Downloader commits the file at
// caminho only when confere returns an empty text.
QString TFrmAtualiza::BaixaArquivo(const QString& caminho) {
    const QString nome = nomeDoArquivo();
    Downloader downloader;
    try {
        // The signature first: it is small, and without it the file is not wanted.
        const QString enderecoAssinatura = endereco_ + QStringLiteral(".sig");
        QByteArray assinatura;
        if (!downloader.fetchSmall(QUrl(enderecoAssinatura), assinatura, 1024)) {
            if (downloader.failure() == Downloader::Failure::NotFound)
                return QStringLiteral("O servidor não publica a assinatura de %1 (\"%2\"); sem ela o arquivo não será "
                                      "usado.\nTente novamente mais tarde ou fale com o administrador.")
                    .arg(nome, enderecoAssinatura);
            return falhaDeConexao();
        }
        if (assinatura.size() != UpdateSignature::kSignatureBytes)
            return QStringLiteral("A assinatura publicada pelo servidor para %1 não pôde ser lida; o arquivo não será "
                                  "usado.\nTente novamente mais tarde.")
                .arg(nome);
        // A copy of the key, read by confere, which runs inside fetch once the whole body has
        // arrived.
        const QByteArray chave = chavePublica_;
        auto confere = [&](const QByteArray& corpo) {
            QString porque;
            switch (UpdateSignature::verify(chave, corpo, assinatura, &porque)) {
            case UpdateSignature::Result::Valid:
                return QString();
            case UpdateSignature::Result::Invalid:
                return QStringLiteral("O arquivo %1 baixado não confere com a assinatura da instituição e foi descartado: "
                                      "ele foi alterado ou não foi publicado por ela.\n"
                                      "Tente novamente mais tarde ou fale com o administrador.")
                    .arg(nome);
            // BadKey and NoLibrary leave the switch and get the general text with verify's reason.
            case UpdateSignature::Result::BadKey:
            case UpdateSignature::Result::NoLibrary:
                break;
            }
            return QStringLiteral("Não foi possível conferir a assinatura de %1 (%2); o arquivo foi descartado.")
                .arg(nome, porque);
        };
        if (downloader.fetch(QUrl(endereco_), caminho, confere))
            return QString();
    } catch (const std::exception&) {
        return falhaDeConexao();
    }
    // Only a local write failure and the check's refusal carry texts meant for the user; NotFound
    // and Remote on the file fall back to the connection message.
    switch (downloader.failure()) {
    case Downloader::Failure::Local:
    case Downloader::Failure::Rejected:
        return downloader.errorString();
    default:
        return falhaDeConexao();
    }
}

void TFrmAtualiza::BitBtn1Click() {
    // Nothing is fetched that cannot be checked.
    if (!erroChave_.isEmpty())
        throw fw::UserError(erroChave_ + QLatin1Char('\n') + kPeloAdministrador);
    if (chavePublica_.isEmpty()) {
        fw::Dialogs::notice(this, QStringLiteral("Este computador não tem a chave pública da instituição para conferir "
                                                 "as atualizações do Varnel.\n") +
                                      kPeloAdministrador);
        return;
    }
    QString porque;
    // Valid and Invalid both let the click go on. Only BadKey and NoLibrary stop it, and NoLibrary
    // does so without the administrator's note.
    switch (UpdateSignature::checkKey(chavePublica_, &porque)) {
    case UpdateSignature::Result::Valid:
    case UpdateSignature::Result::Invalid:
        break;
    case UpdateSignature::Result::BadKey:
        throw fw::UserError(QStringLiteral("A chave pública de atualização %1.\n").arg(porque) + kPeloAdministrador);
    case UpdateSignature::Result::NoLibrary:
        throw fw::UserError(QStringLiteral("Não foi possível conferir a assinatura da atualização: %1.").arg(porque));
    }
    // A Debian install needs a file name ending in .deb, and this is checked before anything is
    // downloaded.
    if (forma_ == Forma::PacoteDebian && !nomeDoArquivo().endsWith(QLatin1String(".deb"), Qt::CaseInsensitive))
        throw fw::UserError(QStringLiteral("O endereço de atualização \"%1\" não aponta para um pacote .deb, que é como "
                                           "o Varnel é atualizado neste sistema; fale com o administrador.")
                                .arg(endereco_));

    if (fw::Dialogs::askOkCancel(this, QStringLiteral("O programa será encerrado para que a atualização seja efetivada.\n"
                                                      "Deseja continuar?")) != fw::Dialogs::Result::Ok)
        return;

    mostraStatus(QStringLiteral("Baixando arquivo da internet!!"));
    const QString caminho = destino();
    if (forma_ == Forma::PacoteDebian)
        QDir().mkpath(pastaPacote_); // a fresh account may not have it yet
    const QString falha = BaixaArquivo(caminho);
    // The status names the file that failed, and the thrown text gives the reason; Atualizou stays
    // false.
    if (!falha.isEmpty()) {
        mostraStatus(QStringLiteral("Falha no download de %1!!").arg(nomeDoArquivo()));
        throw fw::UserError(falha);
    }

    if (forma_ == Forma::PacoteDebian)
        fw::Dialogs::notice(this, QStringLiteral("O pacote %1 foi baixado e sua assinatura confere com a da instituição. "
                                                 "Ele está em\n\"%2\".\n"
                                                 "O instalador de pacotes do sistema será aberto para instalá-lo; se não "
                                                 "abrir, peça ao administrador que instale esse pacote.")
                                      .arg(nomeDoArquivo(), QDir::toNativeSeparators(caminho)));
    // With the default, ending is only queued, so the file is started, Atualizou is set and the
    // dialog is accepted before the program ends.
    encerraAplicacao_();
    iniciaInstalador_(caminho);
    Atualizou = true;
    accept();
}

void TFrmAtualiza::BbCancelaClick() {
    reject();
}
