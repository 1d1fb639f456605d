#pragma once

#include "UConsulta.h"

#include <array>
#include <memory>

namespace Ui {
class TFrmConProjetos;
}

// "Consulta de Projetos": finds projects of the kind in use by up to five
// conditions; in look-up mode nothing can be picked.
class TFrmConProjetos : public TFrmConsulta {
    Q_OBJECT
public:
    explicit TFrmConProjetos(TDtMdPrincipal& principal, QWidget* parent = nullptr);
    ~TFrmConProjetos() override;

    Ui::TFrmConProjetos* ui() const { return ui_.get(); }

    void FormActivate() override;
    void BtnConsultar2Click() override;
    void BtnSair2Click() override;

protected:
    std::vector<ColunaExtra> montaExportacao(fw::Query& consulta) override;

private:
    // The search's statement with these select lines, under the conditions
    // of the last "Consultar".
    void montaConsulta(fw::Query& q, const QStringList& colunas);

    std::unique_ptr<Ui::TFrmConProjetos> ui_;
    // The boxes' texts at the last "Consultar": description, description,
    // coordinator's name, research code, coordinator's number.
    std::array<QString, 5> condicoes_;
};
