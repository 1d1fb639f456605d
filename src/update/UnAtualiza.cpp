#include "UnAtualiza.h"

#include "Downloader.h"
#include "framework/db/DbError.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "ui_UnAtualiza.h"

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
    connect(ui_->BitBtn1, &QPushButton::clicked, this, [this] { fw::guarded(this, [this] { BitBtn1Click(); }); });
    connect(ui_->BbCancela, &QPushButton::clicked, this, [this] { fw::guarded(this, [this] { BbCancelaClick(); }); });
}

TFrmAtualiza::~TFrmAtualiza() = default;

void TFrmAtualiza::mostraStatus(const QString& texto) {
    ui_->SbStatus->showMessage(texto);
    // The download holds the event loop: paint now so the text is seen meanwhile.
    ui_->SbStatus->repaint();
}

bool TFrmAtualiza::BaixaArquivo(const QString& caminho) {
    try {
        return Downloader().fetch(QUrl(endereco_), caminho);
    } catch (const std::exception&) {
        return false;
    }
}

void TFrmAtualiza::BitBtn1Click() {
    if (fw::Dialogs::askOkCancel(this, QStringLiteral("O programa será encerrado para que a atualização seja efetivada.\n"
                                                      "Deseja continuar?")) != fw::Dialogs::Result::Ok)
        return;

    mostraStatus(QStringLiteral("Baixando arquivo da internet!!"));
    // Saved in the working folder, which need not be the executable's.
    const QString caminho = QDir::current().absoluteFilePath(QLatin1String(kArquivo));
    if (!BaixaArquivo(caminho)) {
        mostraStatus(QStringLiteral("Falha no download de Upbrivanto.exe!!"));
        QString pagina = endereco_;
        if (pagina.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            pagina.chop(4);
        throw fw::UserError(QStringLiteral("Não foi possível conectar com o servidor de Web!!\n"
                                           "Tente novamente mais tarde ou acesse \n\"") +
                            pagina + QStringLiteral("\"."));
    }

    encerraAplicacao_();
    iniciaInstalador_(caminho);
    Atualizou = true;
    accept();
}

void TFrmAtualiza::BbCancelaClick() {
    reject();
}
