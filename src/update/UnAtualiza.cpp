#include "UnAtualiza.h"

#include "Downloader.h"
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
#include <algorithm>
#include <cctype>
#include <exception>

namespace {

void encerraAoVoltarAoLaco() {
    // Queued, so that the click and the sign-in that opened this dialog run to
    // their end first. exit() rather than quit(): quit() first asks every window
    // to close and gives up when one refuses, as the sign-in does; exit() ends
    // every running event loop, the program's own included.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// The digest a ".sha256" file gives: its first 64 hex digits, as sha256sum
// writes them; empty when it does not start with them.
QByteArray somaSha256(const QByteArray& arquivo) {
    const QByteArray texto = arquivo.trimmed();
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (texto.size() < 64 || !std::all_of(texto.begin(), texto.begin() + 64, hex) ||
        (texto.size() > 64 && hex(texto[64])))
        return QByteArray();
    return QByteArray::fromHex(texto.left(64));
}

void abreComOSistema(const QString& caminho) {
    // The shell's default action on the file, as a double-click would do; whether
    // it starts is not checked, the program ends all the same.
    QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

} // namespace

TFrmAtualiza::TFrmAtualiza(int versaoSistema, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(new Ui::TFrmAtualiza),
      endereco_(QStringLiteral(VARNEL_UPDATE_URL)),
      encerraAplicacao_(encerraAoVoltarAoLaco),
      iniciaInstalador_(abreComOSistema) {
    ui_->setupUi(this);
    ui_->LbVersao->setText(QStringLiteral("Versão do Sistema: 1.") + QString::number(versaoSistema));
    if (const QScreen* tela = screen()) {
        QRect r(QPoint(), size());
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
    fw::onClick(this, ui_->BitBtn1, [this] { BitBtn1Click(); });
    fw::onClick(this, ui_->BbCancela, [this] { BbCancelaClick(); });
}

TFrmAtualiza::~TFrmAtualiza() = default;

void TFrmAtualiza::mostraStatus(const QString& texto) {
    ui_->SbStatus->showMessage(texto);
    // The download holds the event loop: paint now so the text is seen meanwhile.
    ui_->SbStatus->repaint();
}

QString TFrmAtualiza::falhaDeConexao() const {
    QString pagina = endereco_;
    if (pagina.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        pagina.chop(4);
    return QStringLiteral("Não foi possível conectar com o servidor de Web!!\n"
                          "Tente novamente mais tarde ou acesse \n\"") +
           pagina + QStringLiteral("\".");
}

QString TFrmAtualiza::BaixaArquivo(const QString& caminho) {
    Downloader downloader;
    try {
        // A server without the checksum file (404) is trusted as before; any
        // other failure to read it leaves the installer unverified, so unused.
        QByteArray soma;
        QByteArray publicada;
        if (downloader.fetchSmall(QUrl(endereco_ + QStringLiteral(".sha256")), publicada)) {
            soma = somaSha256(publicada);
            if (soma.isEmpty())
                return QStringLiteral("A soma de verificação (SHA-256) publicada pelo servidor para %1 não pôde ser lida; "
                                      "o arquivo não será executado.\nTente novamente mais tarde.")
                    .arg(QLatin1String(kArquivo));
        } else if (downloader.failure() != Downloader::Failure::NotFound) {
            return falhaDeConexao();
        }
        if (downloader.fetch(QUrl(endereco_), caminho, soma))
            return QString();
    } catch (const std::exception&) {
        return falhaDeConexao();
    }
    switch (downloader.failure()) {
    case Downloader::Failure::Local:
        return downloader.errorString();
    case Downloader::Failure::Checksum:
        return QStringLiteral("O arquivo %1 baixado não confere com a soma de verificação (SHA-256) publicada pelo "
                              "servidor e não será executado.\nTente novamente mais tarde.")
            .arg(QLatin1String(kArquivo));
    default:
        return falhaDeConexao();
    }
}

void TFrmAtualiza::BitBtn1Click() {
    if (fw::Dialogs::askOkCancel(this, QStringLiteral("O programa será encerrado para que a atualização seja efetivada.\n"
                                                      "Deseja continuar?")) != fw::Dialogs::Result::Ok)
        return;

    mostraStatus(QStringLiteral("Baixando arquivo da internet!!"));
    // Saved in the working folder, which need not be the executable's. When
    // that folder is gone its path is unknown: the name alone then fails to
    // be written, where QDir would make it a file at the root.
    const QString pasta = QDir::currentPath();
    const QString caminho =
        pasta.isEmpty() ? QString::fromLatin1(kArquivo) : QDir(pasta).absoluteFilePath(QLatin1String(kArquivo));
    const QString falha = BaixaArquivo(caminho);
    if (!falha.isEmpty()) {
        mostraStatus(QStringLiteral("Falha no download de Upbrivanto.exe!!"));
        throw fw::UserError(falha);
    }

    encerraAplicacao_();
    iniciaInstalador_(caminho);
    Atualizou = true;
    accept();
}

void TFrmAtualiza::BbCancelaClick() {
    reject();
}
