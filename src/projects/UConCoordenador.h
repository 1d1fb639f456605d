#pragma once

#include "UConsulta.h"

#include <memory>

namespace Ui {
class TFrmConCoordenador;
}

// "Consulta de Coordenadores": finds users by name; a pick leaves
// QrConcoordenador on the chosen coordinator and sets Selecionado.
class TFrmConCoordenador : public TFrmConsulta {
    Q_OBJECT
public:
    explicit TFrmConCoordenador(TDtMdPrincipal& principal, QWidget* parent = nullptr);
    ~TFrmConCoordenador() override;

    Ui::TFrmConCoordenador* ui() const { return ui_.get(); }

    void FormActivate() override;
    void BtnConsultar2Click() override;
    void BtnSair2Click() override;

private:
    std::unique_ptr<Ui::TFrmConCoordenador> ui_;
};
