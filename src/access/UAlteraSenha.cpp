/*
 * Builds the password-change dialog in code and saves a new password for the user whose Matricula
 * the sign-in stored. The constructor makes the three masked boxes from one lambda, lays them out
 * above the Gravar and Cancelar buttons and fixes the dialog's size. BtnGravarClick reopens
 * TblAcesso, finds the user's row and checks the current password by comparing encodings. It then
 * validates the new password, writes its encoding and closes the table.
 */
#include "UAlteraSenha.h"
#include "framework/ui/HelpKey.h"

#include "framework/ui/Refusal.h"
#include "UAcess.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/KeyPreview.h"
#include "framework/ui/MaskEdit.h"
#include "framework/ui/StandardIcons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAlteraSenha::TFrmAlteraSenha(TDtMdPrincipal& principal, TDtMod& dtMod, QWidget* parent)
    : fw::FixedDialog(parent), principal_(principal), dtMod_(dtMod) {
    fw::HelpKey::setTopic(this, QStringLiteral("alterar-senha"));
    setObjectName(QStringLiteral("FrmAlteraSenha"));
    setWindowTitle(QStringLiteral("Alterar Senha"));
    // The same boxes as the sign-in's and the default-password change's.
    auto caixa = [this](const char* nome) {
        // Each box is parented to the dialog, so Qt deletes it along with the dialog; the raw
        // pointers kept in the fields stay valid for the dialog's lifetime.
        auto* e = new fw::MaskEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setEditMask(QStringLiteral("aaaaaaaa;0;_"));
        e->setPasswordEcho();
        e->setFixedWidth(110);
        return e;
    };
    atual_ = caixa("EditSenhaAtual");
    nova_ = caixa("EditSenhaNova");
    confirmacao_ = caixa("EditConfSenha");
    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Senha atual:"), atual_);
    formulario->addRow(QStringLiteral("Nova senha:"), nova_);
    formulario->addRow(QStringLiteral("Confirme a nova senha:"), confirmacao_);

    auto* gravar = new QPushButton(fw::standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Gravar"), this);
    gravar->setObjectName(QStringLiteral("BtnGravar"));
    auto* cancelar = new QPushButton(fw::standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // With auto-default off, neither button becomes the dialog's default button when it takes
    // focus.
    for (QPushButton* b : {gravar, cancelar})
        b->setAutoDefault(false);
    fw::onClick(this, gravar, [this] { BtnGravarClick(); });
    // Cancelar rejects directly and touches no table.
    connect(cancelar, &QPushButton::clicked, this, [this] { finish(QDialog::Rejected); });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(gravar);
    botoes->addWidget(cancelar);

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(formulario);
    corpo->addLayout(botoes);
    // The width is at least 320 and the height follows the layout; for example, a 280 by 150 hint
    // gives 320 by 150.
    setFixedClientSize(corpo->sizeHint().expandedTo(QSize(320, 0)));
    fw::KeyPreview::install(this);
    atual_->setFocus();
}

TFrmAlteraSenha::~TFrmAlteraSenha() = default;

void TFrmAlteraSenha::BtnGravarClick() {
    // Both values are trimmed before any check, so spaces around a password count for nothing.
    const QString atual = atual_->value().trimmed();
    const QString nova = nova_->value().trimmed();
    fw::Table& acesso = dtMod_.TblAcesso;
    // The sign-in closes TblAcesso when it finishes, so the table is opened again here and the row
    // is found by the Matricula kept in principal_.
    acesso.open();
    if (!acesso.findKey({fw::Value(principal_.Matricula)}))
        fw::refuse(nullptr, QStringLiteral("Usuário não Cadastrado !"));
    // Only encodings are compared, as at the sign-in.
    if (TDtMdPrincipal::CodificaSenha(atual) !=
        TDtMdPrincipal::SenhaGuardada(acesso.field(QStringLiteral("ACS_SENHA")).value()))
        fw::refuse(atual_, QStringLiteral("Senha atual não confere! Verifique se a tecla CAPS LOCK está desativada!"));
    // An empty password could never be typed at the sign-in again.
    if (nova.isEmpty())
        fw::refuse(nova_, QStringLiteral("Informe a nova senha!"));
    // The confirmation is trimmed before comparing, just like the new password.
    if (nova != confirmacao_->value().trimmed())
        fw::refuse(confirmacao_, QStringLiteral("Senha Incompatível !"));
    // The default password would send the user to its replacement at the next sign-in.
    if (nova == QLatin1String(TFrmAcess::kSenhaPadrao))
        fw::refuse(nova_, QStringLiteral("A nova senha não pode ser a senha padrão!"));
    acesso.edit();
    // The encoding written here is what the sign-in's CodificaSenha produces again from the same
    // trimmed text. The table is closed once the row is saved.
    acesso.field(QStringLiteral("ACS_SENHA")).setBytes(TDtMdPrincipal::CodificaSenha(nova));
    acesso.postOrCancel();
    acesso.close();
    fw::Dialogs::notice(this, QStringLiteral("Senha alterada!"));
    finish(QDialog::Accepted);
}
