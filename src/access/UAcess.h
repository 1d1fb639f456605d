#pragma once

#include "framework/ui/FixedDialog.h"

#include <memory>

namespace Ui {
class TFrmAcess;
}
class TDtMdPrincipal;
class TDtMod;

// The sign-in dialog "Acesso": created once at start-up, shown once by the
// main window. A sign-in fills the shared run-time values, says who signed
// in (the main window shows it in its labels and caption) and stamps the
// user's row.
class TFrmAcess : public fw::FixedDialog {
    Q_OBJECT
public:
    static constexpr const char* kSenhaPadrao = "chave042";
    // How long desenhada waits for a paint the platform may never ask for.
    static constexpr int kEsperaPeloDesenhoMs = 300;

    TFrmAcess(TDtMdPrincipal& principal, TDtMod& dtMod, QWidget* parent = nullptr);
    ~TFrmAcess() override;

    Ui::TFrmAcess* ui() const { return ui_.get(); }

    void FormActivate();
    void EditSenhaExit();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnFecharClick();

signals:
    // The texts the main window shows, each as soon as the sign-in knows it.
    void usuarioIdentificado(const QString& texto);
    void setorIdentificado(const QString& texto);
    void dataDoServidor(const QString& texto);
    void tituloDoModulo(const QString& titulo);
    // Once after each showing, when the window has been drawn: what the
    // sign-in needs but its drawing does not (the databases) is reached then,
    // so the person sees the window without waiting for the engine.
    void desenhada();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void abreCadastroSenha();
    void abreAtualizacao();
    void avisaDesenhada();

    std::unique_ptr<Ui::TFrmAcess> ui_;
    TDtMdPrincipal& principal_;
    TDtMod& dtMod_;
    bool desenhoPendente_ = false;
};
