#pragma once

#include "framework/ui/DatasetModel.h"

#include "framework/ui/FixedDialog.h"

class QPushButton;
class TDtMdPrincipal;
namespace fw {
class DbGrid;
class Query;
} // namespace fw

// What the two search dialogs share: a fixed window without border icons and
// without Esc, Enter moving like Tab, a grid over a query of the main data
// module, the search's empty-result notice, and picking a row by double-click
// or Space (never in look-up mode), which leaves the query on the picked row.
class TFrmConsulta : public fw::FixedDialog {
    Q_OBJECT
public:
    virtual void FormActivate() = 0;
    virtual void BtnConsultar2Click() = 0;
    virtual void BtnSair2Click() = 0;
    void DBGridConDblClick() { escolhe(); }
    void DBGridConKeyPress() { escolhe(); }
    // "Exportar...": every row of the search (not only those shown so far) to
    // an XLSX or CSV file chosen in a file dialog.
    void exporta();
    void exportaPara(const QString& caminho);

protected:
    TFrmConsulta(TDtMdPrincipal& principal, fw::Query& consulta, const QString& campoChave, QWidget* parent);

    // Called by the window once its controls exist: size, grid and its
    // columns, and the "&Consultar" and "&Sair" buttons wired to their handlers.
    void preparaJanela(const QSize& tamanho, fw::DbGrid* grade, std::vector<fw::DatasetModel::Column> colunas,
                       QPushButton* consultar, QPushButton* sair);
    void showEvent(QShowEvent* event) override;
    // A search whose spreadsheet carries columns its grid never reads: builds
    // into the query the statement the export reads instead of the grid's
    // rows (the grid's fields under their names, then the extra ones, with the
    // search's conditions) and gives the extra columns. None by default: the
    // export takes the grid's rows.
    struct ColunaExtra {
        QString campo;
        QString titulo;
        int largura = 12; // characters
    };
    virtual std::vector<ColunaExtra> montaExportacao(fw::Query& consulta);
    // Opens the query with a wait cursor; an empty result shows the notice and
    // gives the focus back, otherwise the grid takes it on its first row.
    void abreConsulta();
    void fecha();

    TDtMdPrincipal& principal_;
    fw::Query& consulta_;

private:
    void escolhe();

    QString campoChave_;
    fw::DbGrid* grade_ = nullptr;
    QPushButton* exportar_ = nullptr;
    fw::DatasetModel modelo_;
};
