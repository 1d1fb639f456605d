#pragma once

#include "framework/ui/FixedDialog.h"

#include <memory>

namespace Ui {
class TFrmAcess;
}
class TDtMdPrincipal;
class TDtMod;
class TFrmMenu;

// The sign-in dialog "Acesso": created once at start-up, shown once by the
// main window. A sign-in fills the shared run-time values and the main
// window's labels and caption, and stamps the user's row.
class TFrmAcess : public fw::FixedDialog {
    Q_OBJECT
public:
    static constexpr const char* kSenhaPadrao = "chave042";

    TFrmAcess(TDtMdPrincipal& principal, TDtMod& dtMod, TFrmMenu& menu, QWidget* parent = nullptr);
    ~TFrmAcess() override;

    Ui::TFrmAcess* ui() const { return ui_.get(); }

    void FormActivate();
    void EditSenhaExit();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnFecharClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void abreCadastroSenha();
    void abreAtualizacao();

    std::unique_ptr<Ui::TFrmAcess> ui_;
    TDtMdPrincipal& principal_;
    TDtMod& dtMod_;
    TFrmMenu& menu_;
};
