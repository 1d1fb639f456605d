#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmRelProjetos;
}
class TDtMdPrincipal;
class QAbstractButton;

// "Relatório de Projetos Cadastrados": the kind, year, coordinator, date
// ranges and order of the project report. The printer button rebuilds the
// report query, opens it and previews the report until the preview closes.
class TFrmRelProjetos : public QDialog {
    Q_OBJECT
public:

    TFrmRelProjetos(TDtMdPrincipal& principal, QWidget* parent = nullptr);
    ~TFrmRelProjetos() override;

    Ui::TFrmRelProjetos* ui() const { return ui_.get(); }

    // Position of the chosen item of each radio group.
    int tipoEscolhido() const;
    int ordemEscolhida() const;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

private:
    // The coordinator's name as the users' table keeps it: 80 characters.
    static constexpr int kTamanhoNome = 80;
    void confereFiltro();
    QAbstractButton* itemTipo(int i) const;
    QAbstractButton* itemOrdem(int i) const;

    std::unique_ptr<Ui::TFrmRelProjetos> ui_;
    TDtMdPrincipal& principal_;
};
