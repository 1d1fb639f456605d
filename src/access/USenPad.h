#pragma once

#include "framework/ui/FixedDialog.h"

#include <memory>

namespace Ui {
class TFrmSenPad;
}
class TDtMod;

// "Cadastro": a user who signed in with the default password sets one of
// their own, repeating the birth date and CPF the user table holds. Works on
// the current row of TblAcesso; SenhaAlterada tells the sign-in it was saved.
class TFrmSenPad : public fw::FixedDialog {
    Q_OBJECT
public:
    explicit TFrmSenPad(TDtMod& dtMod, QWidget* parent = nullptr);
    ~TFrmSenPad() override;

    Ui::TFrmSenPad* ui() const { return ui_.get(); }

    void FormActivate();
    void ACS_MATRICULAChange();
    void BtnEditarClick();
    void BtngravarClick();
    void BtncancelarClick();
    void BtnSairClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void estadoEdicao(bool editando);

    std::unique_ptr<Ui::TFrmSenPad> ui_;
    TDtMod& dtMod_;
};
