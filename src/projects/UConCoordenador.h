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

    void FormActivate();
    void BtnConsultar2Click();
    void BtnSair2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TFrmConCoordenador> ui_;
};
