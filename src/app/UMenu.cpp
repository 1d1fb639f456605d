/*
 * Builds the main window and drives the run through it. Activation rereads Config.ini, attaches
 * the main database and runs the sign-in callback. The menu actions then open the project windows
 * as modal dialogs on the shared TDtMdPrincipal. terminando_ and statusSaida_ record why the
 * window closed, so that activation stops retrying and executaVarnel can return status 1. setDtMod
 * must run before the entry, import and password actions are triggered.
 */
#include "UMenu.h"
#include "framework/ui/HelpKey.h"

#include "access/UAcess.h"

#include "ConfigIni.h"
#include "access/UAlteraSenha.h"
#include "framework/db/Query.h"
#include "data/Schema.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "import/ImportaProjetos.h"
#include "projects/UCadProjeto.h"
#include "projects/UCalend.h"
#include "projects/UConProjetos.h"
#include "reports/UResumo.h"
#include "reports/uFrmRelProjetos.h"
#include "framework/db/DbError.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/Help.h"
#include "ui_UMenu.h"
#include "framework/ui/UserError.h"

#include <QApplication>
#include <QDebug>
#include <QScreen>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>


TFrmMenu::TFrmMenu(TDtMdPrincipal& principal, QWidget* parent)
    : QMainWindow(parent), ui_(new Ui::TFrmMenu), principal_(principal), caminhoConfig_(ConfigIni::caminhoPadrao()) {
    ui_->setupUi(this);
    // Each footer label keeps its designed y as a property. resizeEvent offsets from that value,
    // not from the position it last moved the label to.
    for (QWidget* rodape : {static_cast<QWidget*>(ui_->lb_usuario), static_cast<QWidget*>(ui_->lb_setor),
                            static_cast<QWidget*>(ui_->Lb_Versao)})
        rodape->setProperty("topoNoForm", rodape->y());
    setWindowTitle(QStringLiteral("Projetos de Ensino,Pesquisa e Extensão"));
    QPalette fundo = ui_->fundo->palette();
    fundo.setColor(QPalette::Window, fundo.color(QPalette::Light));
    ui_->fundo->setPalette(fundo);
    setCentralWidget(ui_->fundo);
    // screen() may be null before the window is placed, and then the form's own geometry is kept.
    if (const QScreen* tela = screen()) {
        QRect r(QPoint(), QSize(957, 726));
        r.moveCenter(tela->availableGeometry().center());
        setGeometry(r);
    }
    conectaMenu();
    // The first activation always finds the connection closed.
    principal_.DbZel.close();
}

TFrmMenu::~TFrmMenu() = default;

TFrmCalend& TFrmMenu::calendario() {
    // The calendar is made lazily, and owned here, only when none was handed over through
    // setCalendario.
    if (!calendario_) {
        calendarioProprio_ = std::make_unique<TFrmCalend>(this);
        calendario_ = calendarioProprio_.get();
    }
    return *calendario_;
}

void TFrmMenu::acompanhaEntrada(TFrmAcess& acesso) {
    // The sign-in's signals go straight to the labels and the caption, so this window needs to
    // know nothing of how the sign-in works.
    connect(&acesso, &TFrmAcess::usuarioIdentificado, lbUsuario(), &QLabel::setText);
    connect(&acesso, &TFrmAcess::setorIdentificado, lbSetor(), &QLabel::setText);
    connect(&acesso, &TFrmAcess::dataDoServidor, lbData(), &QLabel::setText);
    connect(&acesso, &TFrmAcess::tituloDoModulo, this, &QWidget::setWindowTitle);
}

QLabel* TFrmMenu::lbUsuario() const {
    return ui_->lb_usuario;
}

QLabel* TFrmMenu::lbSetor() const {
    return ui_->lb_setor;
}

QLabel* TFrmMenu::lbData() const {
    return ui_->lb_data;
}

void TFrmMenu::conectaMenu() {
    fw::onTriggered(this, ui_->cadensino, [this] { cadensinoClick(); });
    fw::onTriggered(this, ui_->cadpesquisa, [this] { cadpesquisaClick(); });
    fw::onTriggered(this, ui_->cadextensao, [this] { cadextensaoClick(); });
    fw::onTriggered(this, ui_->PsGraduao1, [this] { PsGraduao1Click(); });
    fw::onTriggered(this, ui_->consulta, [this] { consultaClick(); });
    fw::onTriggered(this, ui_->Importarprojetosdooutrosistema1, [this] { Importarprojetosdooutrosistema1Click(); });
    fw::onTriggered(this, ui_->Sair2, [this] { Sair2Click(); });
    fw::onTriggered(this, ui_->Projetos1, [this] { Projetos1Click(); });
    fw::onTriggered(this, ui_->AlterarSenha1, [this] { AlterarSenha1Click(); });
    fw::onTriggered(this, ui_->EncerrarLogin1, [this] { EncerrarLogin1Click(); });
    fw::onTriggered(this, ui_->Sobre1, [this] { Sobre1Click(); });
    // The summary is a stack-local modal dialog, built and destroyed on each trigger.
    fw::onTriggered(this, ui_->Resumo1, [this] { TFrmResumo resumo(principal_, this); fw::Dialogs::exec(&resumo); });
    fw::onTriggered(this, ui_->Ajuda1, [this] { fw::Help::show(this, principal_.ArquivoAjuda, QString()); });
    // F1 in any window opens the manual at that window's topic.
    fw::HelpKey::install(this, [this] { return principal_.ArquivoAjuda; });
    fw::HelpKey::setTopic(this, QString());
}

void TFrmMenu::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The user's and sector's lines and the version keep their distance from
    // the bottom (and the version from the right) edge, whatever the window's
    // size and the screen's scale: placed for the form's 704-pixel height.
    const QWidget* fundo = ui_->fundo;
    // For example, a background 804 pixels high gives deBaixo 100, so a label designed at y 680
    // moves to 780. A shorter window moves the labels up, but never above 0.
    const int deBaixo = fundo->height() - 704;
    for (QWidget* w : {static_cast<QWidget*>(ui_->lb_usuario), static_cast<QWidget*>(ui_->lb_setor)})
        w->move(w->x(), std::max(0, w->property("topoNoForm").toInt() + deBaixo));
    // The version label is right-aligned to the background's edge, and clamped at 0 when it is
    // wider than the window.
    ui_->Lb_Versao->move(std::max(0, fundo->width() - ui_->Lb_Versao->width()),
                         std::max(0, ui_->Lb_Versao->property("topoNoForm").toInt() + deBaixo));
}

void TFrmMenu::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Some platforms never report activation of a window shown without a window manager.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TFrmMenu::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The call is queued, so it runs outside the handling of this event.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TFrmMenu::FormActivate() {
    // ativando_ stops re-entry while the sign-in's modal loop makes this window active again.
    // terminando_ stops any activation after a failed open or sign-in, while the close is under
    // way.
    if (ativando_ || terminando_)
        return;
    ativando_ = true;
    // Fim clears ativando_ on every return and on an exception.
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{ativando_};

    const ConfigIni config = ConfigIni::ler(caminhoConfig_);
    // An empty help key keeps the help file already set. The update address is overwritten even
    // when it is empty.
    if (!config.arquivoHelp.isEmpty())
        principal_.ArquivoAjuda = config.arquivoHelp;
    principal_.EnderecoAtualizacao = config.enderecoAtualizacao;

    if (!principal_.DbZel.connected()) {
        // With PelaEntrada the sign-in opens the database itself once it is drawn, so the open is
        // skipped here. With AntesDaEntrada, a failed open has already closed the window.
        if (conexao_ == Conexao::AntesDaEntrada && !abreBanco())
            return;
        MostraLogin();
        if (terminando_)
            return;
    }

    // These actions are reached only with the database open and after any needed sign-in left the
    // program running.
    for (QAction* a : {ui_->cadprojeto->menuAction(), ui_->cadensino, ui_->cadpesquisa, ui_->cadextensao,
                       ui_->consulta, ui_->Sair2, ui_->Help1->menuAction()})
        a->setEnabled(true);
    ui_->Help1->setEnabled(true);
}

bool TFrmMenu::abreBanco() {
    if (principal_.DbZel.connected())
        return true;
    const ConfigIni config = ConfigIni::ler(caminhoConfig_);
    principal_.DbZel.close();
    QString motivo;
    try {
        config.principal.aplica(principal_.DbZel, QString::fromLatin1(TDtMdPrincipal::kUsuario),
                                ConfigIni::senhaPara(config.principal.servidor));
        principal_.DbZel.open();
        return true;
    } catch (const fw::DbError& e) {
        motivo = e.message();
    } catch (const fw::UserError& e) {
        motivo = e.message();
    }
    const QString texto = QStringLiteral("Erro durante a abertura do Banco de Dados.");
    // The driver's reason, or why the password was refused, is what lets
    // someone fix the location, the file, the password or the server.
    qCritical().noquote() << texto << motivo;
    // While the sign-in's modal dialog is open, the box is parented to it so it appears above that
    // dialog.
    QWidget* sobre = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    fw::Dialogs::message(sobre, {QStringLiteral("Atenção"), texto, fw::Dialogs::Icon::Error, fw::Dialogs::Buttons::Ok,
                                 fw::Dialogs::Result::Ok, motivo});
    // executaVarnel returns this status once the loop ends. terminando_ keeps the queued
    // activations from trying again.
    statusSaida_ = 1;
    terminando_ = true;
    close();
    return false;
}

void TFrmMenu::MostraLogin() {
    // Without setLogin no sign-in runs, so LoginOk must already be true or the window closes.
    if (login_)
        login_(*this);
    if (!principal_.LoginOk) {
        terminando_ = true;
        close();
    }
}

void TFrmMenu::AlterarSenha1Click() {
    if (!dtMod_)
        return;
    TFrmAlteraSenha janela(principal_, *dtMod_, this);
    fw::Dialogs::exec(&janela);
}

void TFrmMenu::EncerrarLogin1Click() {
    // Every other window is modal: none is open while the menu is used, so
    // nothing unsaved is left behind.
    principal_.LoginOk = false;
    principal_.Matricula.clear();
    principal_.NomeUsuario.clear();
    principal_.Setor.clear();
    // Level 99 and module 0 lock the entry windows. PodeAbrirTipo needs a level of 1 or less, or a
    // module equal to the kind, and no kind 1 to 4 equals 0. Nothing opens until someone signs in
    // again.
    principal_.Nivel = 99;
    principal_.Modulo = 0;
    lbUsuario()->clear();
    lbSetor()->clear();
    setWindowTitle(QStringLiteral("Projetos de Ensino,Pesquisa e Extensão"));
    MostraLogin();
}

void TFrmMenu::Sobre1Click() {
    QString servidor;
    // The version is queried on the main connection, and a failure there propagates out of this
    // handler.
    fw::Query versao(principal_.DbZel);
    versao.sql().add(QStringLiteral("select rdb$get_context('SYSTEM', 'ENGINE_VERSION') as versao from rdb$database"));
    versao.open();
    servidor = versao.field(QStringLiteral("VERSAO")).asString();
    QStringList linhas{QStringLiteral("Varnel %1").arg(QStringLiteral(VARNEL_VERSION)),
                       QStringLiteral("Banco de dados principal: %1").arg(principal_.DbZel.location()),
                       QStringLiteral("Servidor: Firebird %1").arg(servidor)};
    if (!principal_.Matricula.isEmpty())
        linhas << QStringLiteral("Usuário: %1 - %2").arg(principal_.Matricula, principal_.NomeUsuario);
    fw::Dialogs::message(this, {QStringLiteral("Sobre"), linhas.join(QLatin1Char('\n')), fw::Dialogs::Icon::Information,
                                fw::Dialogs::Buttons::Ok, fw::Dialogs::Result::Ok, QString()});
}

bool TFrmMenu::PodeAbrirTipo(int nivel, int modulo, int tipo) {
    // For example, level 1 opens every kind. Level 2 with module 3 opens only kind 3, so
    // cadextensaoClick works and cadensinoClick throws.
    return nivel <= 1 || modulo == tipo;
}

void TFrmMenu::abreCadastro(int tipo) {
    // The refusal comes before any shared state changes, so SoConsulta and TipoProjeto keep their
    // values.
    if (!PodeAbrirTipo(principal_.Nivel, principal_.Modulo, tipo))
        throw fw::UserError(QString::fromUtf8(schema::kSemPermissao));
    principal_.SoConsulta = false;
    principal_.TipoProjeto = tipo;
    TFrmCadProjeto cadastro(principal_, calendario());
    // The sector's description is looked up through the secondary module and appended to the
    // form's own caption.
    cadastro.setWindowTitle(cadastro.windowTitle() + QStringLiteral("   -   ") + dtMod_->DescricaoSetor(principal_.Setor));
    fw::Dialogs::exec(&cadastro);
}

void TFrmMenu::cadensinoClick() {
    abreCadastro(1);
}

void TFrmMenu::cadpesquisaClick() {
    abreCadastro(2);
}

void TFrmMenu::cadextensaoClick() {
    abreCadastro(3);
}

void TFrmMenu::PsGraduao1Click() {
    abreCadastro(4);
}

void TFrmMenu::consultaClick() {
    principal_.SoConsulta = true;
    // Sets the shared state for the consultation: query-only, with the user's module taken as the
    // project kind.
    principal_.TipoProjeto = principal_.Modulo;
    TFrmConProjetos consulta(principal_);
    fw::Dialogs::exec(&consulta);
}

void TFrmMenu::Importarprojetosdooutrosistema1Click() {
    // The import refuses users of other modules itself.
    ImportaProjetos::executa(principal_, *dtMod_, this);
}

void TFrmMenu::Projetos1Click() {
    TFrmRelProjetos relatorio(principal_, this);
    fw::Dialogs::exec(&relatorio);
}

void TFrmMenu::Sair2Click() {
    close();
}
