/*
 * Runs the sign-in dialog: it checks the typed login and password against TblAcesso, fills the
 * shared TDtMdPrincipal values and emits the texts the main window shows. showEvent clears the
 * boxes and sets desenhoPendente_. The first paint after a showing, or the timer if no paint comes
 * first, calls avisaDesenhada, which emits desenhada and clears the flag. BtnOkClick runs, in
 * order, the password check, the sector look-up, the server date, the default-password and
 * block/version checks, and then stamps the user's row. Only at its end does it set LoginOk and
 * accept. The default-password and update dialogs run modally from inside it, and after each one
 * FormActivate is called again.
 */
#include "UAcess.h"
#include "framework/ui/HelpKey.h"

#include "framework/ui/Refusal.h"
#include "framework/ui/StandardIcons.h"
#include "USenPad.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/KeyPreview.h"
#include "framework/ui/UpperCaseValidator.h"
#include "ui_UAcess.h"
#include "update/UnAtualiza.h"

#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QTimer>

TFrmAcess::TFrmAcess(TDtMdPrincipal& principal, TDtMod& dtMod, QWidget* parent)
    : fw::FixedDialog(parent), ui_(new Ui::TFrmAcess), principal_(principal), dtMod_(dtMod) {
    fw::HelpKey::setTopic(this, QStringLiteral("acesso"));
    ui_->setupUi(this);
    setFixedClientSize(QSize(273, 154));
    ui_->EditLogin->setValidator(new fw::UpperCaseValidator(ui_->EditLogin));
    ui_->EditSenha->setEditMask(QStringLiteral("aaaaaaaa;0;_"));
    ui_->EditSenha->setPasswordEcho();
    ui_->BtnOk->setIcon(fw::standardIcon(QStyle::SP_DialogOkButton));
    ui_->BtnCancel->setIcon(fw::standardIcon(QStyle::SP_DialogCancelButton));
    ui_->BtnFechar->setIcon(fw::standardIcon(QStyle::SP_DialogCloseButton));
    fw::KeyPreview::install(this);
    // The filter lets eventFilter see the password box lose focus, which is when the typed
    // password gets trimmed.
    ui_->EditSenha->installEventFilter(this);

    fw::onClick(this, ui_->BtnOk, [this] { BtnOkClick(); });
    fw::onClick(this, ui_->BtnCancel, [this] { BtnCancelClick(); });
    fw::onClick(this, ui_->BtnFechar, [this] { BtnFecharClick(); });
}

TFrmAcess::~TFrmAcess() = default;

void TFrmAcess::showEvent(QShowEvent* event) {
    fw::FixedDialog::showEvent(event);
    // Each showing empties both boxes and focuses the login before desenhada is armed, so the flag
    // set next starts a new once-per-showing notice.
    fw::guarded(this, [this] { FormActivate(); });
    desenhoPendente_ = true;
    // A window the platform never asks to draw (covered, minimised at once)
    // still gets its databases.
    QTimer::singleShot(kEsperaPeloDesenhoMs, this, [this] { avisaDesenhada(); });
}

// The base class handles the event first. A paint schedules the notice only while one is pending,
// so paints that come after it was sent do nothing.
bool TFrmAcess::event(QEvent* event) {
    const bool tratado = fw::FixedDialog::event(event);
    // Told after the paint has reached the screen, not from inside it.
    if (event->type() == QEvent::Paint && desenhoPendente_)
        QTimer::singleShot(0, this, [this] { avisaDesenhada(); });
    return tratado;
}

void TFrmAcess::avisaDesenhada() {
    // Either the timer or the deferred paint call can arrive second. This flag makes the later one
    // return here, so desenhada goes out once per showing.
    if (!desenhoPendente_)
        return;
    desenhoPendente_ = false;
    fw::guarded(this, [this] { emit desenhada(); });
}

// Only a focus loss on the password box is acted on. Every event still goes on to the base filter,
// so nothing is swallowed here.
bool TFrmAcess::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->EditSenha && event->type() == QEvent::FocusOut)
        EditSenhaExit();
    return fw::FixedDialog::eventFilter(watched, event);
}

// The users' table is opened by the first look-up: at the first showing the
// main database is reached only once the window is drawn.
void TFrmAcess::FormActivate() {
    ui_->EditLogin->setFocus();
    ui_->EditLogin->clear();
    ui_->EditSenha->clear();
}

// Trims the password when the box is left, writing it back only when something was typed.
void TFrmAcess::EditSenhaExit() {
    const QString texto = ui_->EditSenha->value();
    if (!texto.isEmpty())
        ui_->EditSenha->setValue(texto.trimmed());
}

void TFrmAcess::BtnOkClick() {
    // Nivel holds 99 until the user's row is found and its ACS_NIVEL is copied over it.
    principal_.Nivel = 99;
    const QString senha = ui_->EditSenha->value();
    if (senha.isEmpty())
        fw::refuse(ui_->EditSenha, "Senha Inválida !");

    // The identity fields are emptied before the look-up, so no previous user's values carry into
    // this attempt.
    principal_.Matricula.clear();
    principal_.NomeUsuario.clear();
    principal_.Setor.clear();
    const QString login = ui_->EditLogin->text();
    // The search uses the login as typed, which the validator has already upper-cased. The row
    // found here stays current for every read below and for the final edit.
    if (!dtMod_.TblAcesso.findKey({fw::Value(login)}))
        fw::refuse(ui_->EditLogin, "Usuário não Cadastrado !");

    fw::Table& acesso = dtMod_.TblAcesso;
    principal_.Matricula = login;
    principal_.NomeUsuario = acesso.field(QStringLiteral("ACS_NOME")).asString();
    principal_.Nivel = acesso.field(QStringLiteral("ACS_NIVEL")).asInt();
    emit usuarioIdentificado(QStringLiteral("Usuário: ") + acesso.field(QStringLiteral("ACS_NOME")).asString());
    principal_.Modulo = acesso.field(QStringLiteral("ACS_MODULO")).asInt();
    principal_.Setor = acesso.field(QStringLiteral("ACS_SETOR")).asString();

    // Only encodings are compared; the stored password is never decoded.
    if (TDtMdPrincipal::CodificaSenha(senha.trimmed()) !=
        TDtMdPrincipal::SenhaGuardada(acesso.field(QStringLiteral("ACS_SENHA")).value()))
        fw::refuse(ui_->EditSenha, "Senha não Corresponde! Verifique se a tecla CAPS LOCK está desativada!");

    dtMod_.TblSetor.open();
    if (dtMod_.TblSetor.findKey({fw::Value(principal_.Setor)}))
        emit setorIdentificado(QStringLiteral("Setor: ") + dtMod_.TblSetor.field(QStringLiteral("SET_DESC")).asString() +
                               QStringLiteral(" - ") + dtMod_.TblSetor.field(QStringLiteral("SET_SIGLA")).asString());

    // The date shown is the server's, from DataServidor, in the locale's short format.
    emit dataDoServidor(QLocale().toString(principal_.DataServidor().date(), QLocale::ShortFormat));

    // The untrimmed typed value is compared. Only the change dialog's Gravar sets SenhaAlterada to
    // true, so leaving it through Sair keeps the sign-in from going on.
    if (senha == QLatin1String(kSenhaPadrao)) {
        dtMod_.SenhaAlterada = false;
        abreCadastroSenha();
        if (!dtMod_.SenhaAlterada)
            fw::refuse(ui_->EditLogin, "Usuário precisa alterar senha padrão!");
    }

    // The running version is set to 1 here and compared with BLOQ_VRSPROJ below. For example, a
    // stored 2 opens the update dialog.
    dtMod_.VersaoSistema = 1;
    fw::Query& bloq = dtMod_.QrBloqSet;
    bloq.close();
    bloq.sql().clear();
    bloq.sql().add(QStringLiteral("select * from bloqset"));
    bloq.prepare();
    bloq.open();
    // Only the current row of bloqset after opening is read. A B in BLOQ_BLOQUEADO refuses the
    // sign-in whichever user is signing in.
    if (bloq.field(QStringLiteral("BLOQ_BLOQUEADO")).asString() == QLatin1String("B"))
        fw::refuse(nullptr, "O Sistema de Varnel está bloqueado!");

    if (bloq.field(QStringLiteral("BLOQ_VRSPROJ")).asInt() != dtMod_.VersaoSistema) {
        abreAtualizacao();
    }

    // A Modulo of 1, 2 or 3 picks the title; any other value emits an empty title.
    switch (principal_.Modulo) {
    case 1:
        emit tituloDoModulo(QStringLiteral("Projetos de Ensino"));
        break;
    case 2:
        emit tituloDoModulo(QStringLiteral("Projetos de Pesquisa"));
        break;
    case 3:
        emit tituloDoModulo(QStringLiteral("Projetos de Extensão"));
        break;
    default:
        emit tituloDoModulo(QString());
        break;
    }

    dtMod_.TblSetor.close();

    // The row found at the look-up is stamped with the server time in ACS_LOG, and ACS_DTULTLOG is
    // copied from it, so both hold the same instant. The table is then closed, and later users
    // such as the password change must open it again.
    acesso.edit();
    acesso.field(QStringLiteral("ACS_LOG")).setDateTime(principal_.DataServidor());
    acesso.field(QStringLiteral("ACS_DTULTLOG")).setValue(acesso.field(QStringLiteral("ACS_LOG")).value());
    acesso.postOrCancel();
    acesso.close();

    // LoginOk is set only here and in BtnFecharClick.
    principal_.LoginOk = true;
    finish(QDialog::Accepted);
}

void TFrmAcess::abreCadastroSenha() {
    // The change dialog is a local object run modally, and it works on the TblAcesso row this
    // sign-in found.
    TFrmSenPad cadastro(dtMod_, this);
    fw::Dialogs::exec(&cadastro);
    // Coming back from a dialog opened here activates the sign-in again.
    FormActivate();
}

// Opens the update dialog for VersaoSistema, passing EnderecoAtualizacao only when one is set.
void TFrmAcess::abreAtualizacao() {
    TFrmAtualiza atualiza(dtMod_.VersaoSistema, this);
    if (!principal_.EnderecoAtualizacao.isEmpty())
        atualiza.setEndereco(principal_.EnderecoAtualizacao);
    atualiza.Atualizou = false;
    fw::Dialogs::exec(&atualiza);
    // Atualizou is reset before the dialog runs and read before FormActivate clears the boxes. A
    // false result refuses the sign-in.
    const bool atualizou = atualiza.Atualizou;
    FormActivate();
    if (!atualizou)
        fw::refuse(ui_->EditLogin, "Versão desatualizada!");
}

// Clears both boxes and keeps the dialog open; LoginOk and the dialog result are left as they
// were.
void TFrmAcess::BtnCancelClick() {
    ui_->EditLogin->clear();
    ui_->EditSenha->clear();
    ui_->EditLogin->setFocus();
}

// Closing marks the sign-in as failed and rejects the dialog.
void TFrmAcess::BtnFecharClick() {
    principal_.LoginOk = false;
    finish(QDialog::Rejected);
}
