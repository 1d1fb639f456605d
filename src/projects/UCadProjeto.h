#pragma once

#include "framework/ui/FixedDialog.h"

#include <memory>

namespace Ui {
class TFrmCadProjeto;
}
class TDtMdPrincipal;
class TFrmCalend;

// "Cadastro de Projetos": browse, create, edit and delete the projects of the
// kind in TipoProjeto. Every control is bound to QrProjetos; a save posts the
// row into its cache, applies it and writes the audit row in one transaction.
class TFrmCadProjeto : public fw::FixedDialog {
    Q_OBJECT
public:
    static constexpr const char* kCoordenadorPendente = "9999999";
    static constexpr const char* kPalavraAjuda = "Rorerorov Orazozozido";

    TFrmCadProjeto(TDtMdPrincipal& principal, TFrmCalend& calendario, QWidget* parent = nullptr);
    ~TFrmCadProjeto() override;

    Ui::TFrmCadProjeto* ui() const { return ui_.get(); }

    // One pair of flags for the whole program, as the layouts expect.
    static bool NovoPedido;
    static bool EmEdicao;

    void AbreProjetos(int ano, int num);
    void AlternaEstado();
    void AtualizaBotoes();
    // The key as the audit log writes it: year-number-kind.
    QString ChaveProjeto();

    void FormActivate();
    void PROJ_COORDENADORChange();
    void Btn_cordClick();
    void BtnData1Click();
    void BtnData2Click();
    void BtnConsultarClick();
    void BtnSairClick();
    void BtnNovoClick();
    void BtnEditarClick();
    void BtnCancelarClick();
    void BtnGravarClick();
    void BtnExcluirClick();
    // "Histórico": the audit rows of the current project.
    void BtnHistoricoClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void escapePressed() override;

private:
    enum class Layout { Browse, Insert, Edit };
    void mostraLayout(Layout layout);
    void escolheData(const char* campo);
    void mostraCoordenador(const QString& nome, const QString& descricao, const QString& sigla);

    std::unique_ptr<Ui::TFrmCadProjeto> ui_;
    TDtMdPrincipal& principal_;
    TFrmCalend& calendario_;
};
