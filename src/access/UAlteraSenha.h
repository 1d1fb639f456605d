#pragma once

#include "framework/ui/FixedDialog.h"

class TDtMdPrincipal;
class TDtMod;
namespace fw {
class MaskEdit;
}

// "Alterar Senha": the signed-in user changes their own password, typing the
// current one, the new one and the new one again. The password is stored
// encoded as at the sign-in; only ACS_SENHA is written.
class TFrmAlteraSenha : public fw::FixedDialog {
    Q_OBJECT
public:
    TFrmAlteraSenha(TDtMdPrincipal& principal, TDtMod& dtMod, QWidget* parent = nullptr);
    ~TFrmAlteraSenha() override;

    fw::MaskEdit* senhaAtual() const { return atual_; }
    fw::MaskEdit* senhaNova() const { return nova_; }
    fw::MaskEdit* confirmacao() const { return confirmacao_; }

    void BtnGravarClick();

private:

    TDtMdPrincipal& principal_;
    TDtMod& dtMod_;
    fw::MaskEdit* atual_;
    fw::MaskEdit* nova_;
    fw::MaskEdit* confirmacao_;
};
