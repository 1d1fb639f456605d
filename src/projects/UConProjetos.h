#pragma once

#include "UConsulta.h"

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

private:
    std::unique_ptr<Ui::TFrmConProjetos> ui_;
};
