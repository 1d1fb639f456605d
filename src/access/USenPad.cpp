/*
 * Replaces the default password on whichever TblAcesso row is current when the dialog opens.
 * estadoEdicao switches the buttons and the password panel between browsing and editing, and each
 * showing returns to browsing. Editar puts the row into edit. Gravar checks the two passwords, the
 * birth date and the CPF against the row before it writes the encoded password, posts the row,
 * sets SenhaAlterada and accepts. Cancelar drops the edit, and Sair rejects without saving.
 */
#include "USenPad.h"

#include "framework/ui/Refusal.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/UpperCaseValidator.h"
#include "ui_USenPad.h"

#include <QRegularExpression>

TFrmSenPad::TFrmSenPad(TDtMod& dtMod, QWidget* parent) : fw::FixedDialog(parent), ui_(new Ui::TFrmSenPad), dtMod_(dtMod) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FrmSenPad"));
    setFixedClientSize(QSize(456, 182));
    ui_->EditSenha->setEditMask(QStringLiteral("aaaaaaaa;0;_"));
    ui_->EditSenha->setPasswordEcho();
    ui_->EditConfSenha->setEditMask(QStringLiteral("aaaaaaaa;0;_"));
    ui_->EditConfSenha->setPasswordEcho();
    // The checks in BtngravarClick expect the date's value with its slashes, both in the blank
    // test and in the dd/MM/yyyy pattern.
    ui_->c_data->setEditMask(QStringLiteral("99/99/9999;1;_"));
    ui_->c_cpf->setEditMask(QStringLiteral("999.999.999-99;0;_"));
    ui_->ACS_MATRICULA->setValidator(new fw::UpperCaseValidator(ui_->ACS_MATRICULA));
    connect(ui_->ACS_MATRICULA, &QLineEdit::textChanged, this, [this] { ACS_MATRICULAChange(); });
    ui_->ACS_MATRICULA->bind(&dtMod_.TblAcesso, QStringLiteral("ACS_MATRICULA"));
    // Called once directly, so Edit_login shows the current row's ACS_NOME even if no text change
    // fired during binding.
    ACS_MATRICULAChange();

    fw::onClick(this, ui_->BtnEditar, [this] { BtnEditarClick(); });
    fw::onClick(this, ui_->Btngravar, [this] { BtngravarClick(); });
    fw::onClick(this, ui_->Btncancelar, [this] { BtncancelarClick(); });
    fw::onClick(this, ui_->Btnsair, [this] { BtnSairClick(); });
    FormActivate();
}

TFrmSenPad::~TFrmSenPad() = default;

void TFrmSenPad::showEvent(QShowEvent* event) {
    fw::FixedDialog::showEvent(event);
    // Each showing returns to the browsing state, whatever state the previous showing left.
    FormActivate();
}

void TFrmSenPad::estadoEdicao(bool editando) {
    // Editar is offered only outside editing and only while a Matricula is shown. For example,
    // editando false with an empty box leaves only Sair enabled.
    ui_->BtnEditar->setEnabled(!editando && !ui_->ACS_MATRICULA->text().isEmpty());
    ui_->Btngravar->setEnabled(editando);
    ui_->Btncancelar->setEnabled(editando);
    ui_->Btnsair->setEnabled(!editando);
    ui_->Pnl_senha->setEnabled(editando);
}

void TFrmSenPad::FormActivate() {
    estadoEdicao(false);
}

void TFrmSenPad::ACS_MATRICULAChange() {
    fw::Table& acesso = dtMod_.TblAcesso;
    // ACS_NOME is read only while the table is open; a closed table shows an empty name.
    ui_->Edit_login->setText(acesso.isActive() ? acesso.field(QStringLiteral("ACS_NOME")).asString() : QString());
}

void TFrmSenPad::BtnEditarClick() {
    estadoEdicao(true);
    dtMod_.TblAcesso.edit();
    // The boxes start empty: filling them with the stored encoding would save
    // the encoding of the encoding on a Gravar without retyping.
    ui_->EditSenha->clear();
    ui_->EditConfSenha->clear();
    ui_->EditSenha->setFocus();
}

void TFrmSenPad::BtngravarClick() {
    fw::Table& acesso = dtMod_.TblAcesso;
    const QString senha = ui_->EditSenha->value();
    // The raw values are compared before trimming, so a stray space in only one box counts as a
    // mismatch; the saved password is the trimmed one.
    if (senha != ui_->EditConfSenha->value())
        fw::refuse(ui_->EditConfSenha, QStringLiteral("Senha Incompatível !"));
    // An empty password could never be typed at the sign-in again.
    if (senha.trimmed().isEmpty())
        fw::refuse(ui_->EditSenha, QStringLiteral("Informe a nova senha!"));
    const QString dataDigitada = ui_->c_data->value();
    // An untouched date box is caught here by its literals-only value, before the pattern check.
    if (dataDigitada == QLatin1String("  /  /    "))
        fw::refuse(ui_->c_data, QStringLiteral("Informe sua data de nascimento!"));
    const QString cpf = ui_->c_cpf->value();
    if (cpf.isEmpty())
        fw::refuse(ui_->c_cpf, QStringLiteral("Informe o seu CPF!"));

    // Day, month and a four-digit year, as the mask shows them; anything short of that is no date.
    static const QRegularExpression completa(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    const QDate nascimento = completa.match(dataDigitada).hasMatch()
                                 ? QLocale().toDate(dataDigitada, QStringLiteral("dd/MM/yyyy"))
                                 : QDate();
    // For example, 12/03/1990 matches the pattern and parses. 31/02/1990 matches the pattern but
    // yields an invalid date, so it is refused here just like a short entry.
    if (!nascimento.isValid())
        fw::refuse(nullptr, QStringLiteral("'%1' is not a valid date").arg(dataDigitada));
    const QDate guardada = acesso.field(QStringLiteral("ACS_DTNASC")).asDate();
    // A row with no valid stored birth date can never pass this check.
    if (!guardada.isValid() || nascimento != guardada)
        fw::refuse(nullptr, QStringLiteral("Sua data de nascimento está errada!"));
    // The CPF is compared with ACS_CPF as exact text.
    if (cpf != acesso.field(QStringLiteral("ACS_CPF")).asString())
        fw::refuse(nullptr, QStringLiteral("Seu CPF está errado!"));

    acesso.field(QStringLiteral("ACS_SENHA")).setBytes(TDtMdPrincipal::CodificaSenha(senha.trimmed()));
    // The row was put into edit by Editar, so a plain post saves it, and SenhaAlterada then lets
    // the sign-in go on.
    acesso.post();
    estadoEdicao(false);
    dtMod_.SenhaAlterada = true;
    finish(QDialog::Accepted);
}

void TFrmSenPad::BtncancelarClick() {
    // Drops the row edit begun by Editar and returns to browsing; the dialog stays open.
    dtMod_.TblAcesso.cancel();
    estadoEdicao(false);
}

void TFrmSenPad::BtnSairClick() {
    finish(QDialog::Rejected);
}
