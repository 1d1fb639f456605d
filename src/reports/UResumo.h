#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QSpinBox;
class QTimer;
class QTableWidget;
class TDtMdPrincipal;
namespace fw {
class Decimal;
class Query;
}
class GraficoBarras;

// "Resumo": how many projects and how much in value per year and kind (and
// per sector of the coordinator, when asked), for the kinds the user may
// open, over a range of years; as a table and as a bar chart of the counts.
// "Exportar..." saves the table as a spreadsheet.
class TFrmResumo : public QDialog {
    Q_OBJECT
public:
    struct Linha {
        int ano = 0;
        int tipo = 0;
        QString setor; // empty unless by sector; "(sem setor)" for a coordinator without one
        qint64 projetos = 0;
        QString total; // exact decimal, "1500.25"; empty when no value was given
    };

    TFrmResumo(TDtMdPrincipal& principal, QWidget* parent = nullptr);
    ~TFrmResumo() override;

    // One statement, grouped in the database: year, kind, the kind's name,
    // sector, projects and total value, for the kinds the user may open.
    static void montaConsulta(fw::Query& q, TDtMdPrincipal& principal, int anoDe, int anoAte, bool porSetor);
    static std::vector<Linha> linhas(TDtMdPrincipal& principal, int anoDe, int anoAte, bool porSetor);

    QSpinBox* anoDe() const { return de_; }
    QSpinBox* anoAte() const { return ate_; }
    QCheckBox* porSetor() const { return porSetor_; }
    // sayIfEmpty: the notice when no project falls in the range (Consultar
    // says it; the table following the boxes does not).
    void consulta(bool sayIfEmpty = true);
    void exportaPara(const QString& caminho);
    // "Imprimir...": the table as a report in the preview (print, PDF, spreadsheet).
    void imprime();
    const std::vector<Linha>& resultado() const { return linhas_; }

private:
    void exporta();
    // The boxes changed: the table follows once they rest, if the range holds.
    void acompanhaFiltro();

    TDtMdPrincipal& principal_;
    QSpinBox* de_;
    QSpinBox* ate_;
    QCheckBox* porSetor_;
    QTimer* acompanha_;
    QTableWidget* tabela_;
    GraficoBarras* grafico_; // null when the chart module is missing
    std::vector<Linha> linhas_;
};
