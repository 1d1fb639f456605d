/*
 * Shared base of the search dialogs. A subclass constructor passes in its query and key field,
 * then calls preparaJanela once its controls exist. That call binds the grid's model to the query,
 * wires Consultar and Sair to the subclass's handlers, and adds an Exportar button that is enabled
 * only while the query is open. A subclass's Consultar rebuilds the SQL and calls abreConsulta. A
 * pick through escolhe sets principal_.Selecionado, and fecha turns that flag into the dialog's
 * result.
 */
#include "UConsulta.h"
#include "framework/ui/HelpKey.h"

#include "framework/export/ExportNotice.h"
#include "framework/ui/SaveFileDialog.h"
#include "framework/ui/StandardIcons.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/Query.h"
#include "framework/ui/DbGrid.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/KeyPreview.h"
#include "framework/ui/WaitCursor.h"
#include "framework/export/SheetExport.h"
#include "framework/ui/ProgressRun.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>

TFrmConsulta::TFrmConsulta(TDtMdPrincipal& principal, fw::Query& consulta, const QString& campoChave, QWidget* parent)
    : fw::FixedDialog(parent), principal_(principal), consulta_(consulta), campoChave_(campoChave) {}

void TFrmConsulta::preparaJanela(const QSize& tamanho, fw::DbGrid* grade, std::vector<fw::DatasetModel::Column> colunas,
                                 QPushButton* consultar, QPushButton* sair) {
    fw::HelpKey::setTopic(this, QStringLiteral("consultas"));
    setFixedClientSize(tamanho);
    grade_ = grade;
    modelo_.setDataset(&consulta_);
    modelo_.setColumns(std::move(colunas));
    grade_->setDatasetModel(&modelo_);
    QPalette texto = grade_->palette();
    texto.setColor(QPalette::Text, QColor(0x80, 0, 0));
    grade_->setPalette(texto);
    QPalette titulos = grade_->horizontalHeader()->palette();
    titulos.setColor(QPalette::ButtonText, QColor(0, 0, 0x80));
    grade_->horizontalHeader()->setPalette(titulos);
    // Every pick request from the grid goes through escolhe, which refuses it in look-up mode or
    // when there is no usable row.
    fw::connectGuarded(this, grade_, &fw::DbGrid::pickRequested, [this] { escolhe(); });
    consultar->setIcon(fw::standardIcon(QStyle::SP_FileDialogContentsView));
    sair->setIcon(fw::standardIcon(QStyle::SP_DialogCloseButton));
    fw::onClick(this, consultar, [this] { BtnConsultar2Click(); });
    fw::onClick(this, sair, [this] { BtnSair2Click(); });
    // Beside "Sair", as far from it as it is from "Consultar".
    exportar_ = new QPushButton(QStringLiteral("E&xportar..."), sair->parentWidget());
    exportar_->setObjectName(QStringLiteral("BtnExportar"));
    exportar_->setAutoDefault(false);
    exportar_->setIcon(fw::standardIcon(QStyle::SP_DialogSaveButton));
    // Placed one button step past Sair: with Consultar at x=100 and Sair at x=200, Exportar goes
    // to x=300.
    exportar_->setGeometry(sair->geometry().translated(sair->x() - consultar->x(), 0));
    // Never narrower than Sair, and still wide enough for its own text and icon.
    exportar_->resize(std::max(sair->width(), exportar_->sizeHint().width()), sair->height());
    // Stays disabled until a search opens the query; the stateChanged connection below keeps it
    // matched to isActive.
    exportar_->setEnabled(false);
    fw::onClick(this, exportar_, [this] { exporta(); });
    connect(&consulta_, &fw::Dataset::stateChanged, exportar_, [this] { exportar_->setEnabled(consulta_.isActive()); });
    fw::KeyPreview::install(this);
}

void TFrmConsulta::showEvent(QShowEvent* event) {
    fw::FixedDialog::showEvent(event);
    FormActivate();
}

void TFrmConsulta::fecha() {
    // The dialog's result follows the flag: it is Accepted only after a pick.
    finish(principal_.Selecionado ? QDialog::Accepted : QDialog::Rejected);
}

void TFrmConsulta::abreConsulta() {
    // Saved before opening, so that on an empty result the focus can return to the control the
    // user was in after the notice closes.
    QWidget* focado = QApplication::focusWidget();
    {
        fw::WaitCursor espera;
        consulta_.prepare();
        consulta_.open();
    }
    if (consulta_.isEmpty()) {
        fw::Dialogs::notice(this, QStringLiteral("Não foi encontrado nenhum dado!"));
        if (focado)
            focado->setFocus();
        return;
    }
    consulta_.first();
    grade_->setFocus();
    // Makes the first row current in the grid, so a pick can follow at once.
    grade_->setCurrentIndex(modelo_.index(0, 0));
}

void TFrmConsulta::exporta() {
    const QString caminho = fw::askSpreadsheetFile(this, windowTitle());
    if (!caminho.isEmpty())
        exportaPara(caminho);
}

std::vector<TFrmConsulta::ColunaExtra> TFrmConsulta::montaExportacao(fw::Query&) {
    return {};
}

void TFrmConsulta::exportaPara(const QString& caminho) {
    // There is nothing to export until a search has opened the query.
    if (!consulta_.isActive())
        return;
    // The rows come from the grid's query, or from the search's own export
    // statement when it has columns the grid does not read.
    fw::Query propria(principal_.DbZel);
    // A local query on DbZel; when a search has no extra columns it stays unused and the grid's
    // own query supplies the rows.
    const std::vector<ColunaExtra> extras = montaExportacao(propria);
    fw::Query& linhas = extras.empty() ? consulta_ : propria;
    std::vector<fw::SheetExport::Column> colunas;
    std::vector<std::function<fw::Value(const fw::Value&)>> comoTexto;
    std::vector<QString> campos;
    for (const auto& v : modelo_.columns()) {
        // Types, scales and default widths come from the grid's query even when the rows come from
        // the export statement, which reads the grid's fields under the same names.
        const fw::FieldDef& def = consulta_.fieldDef(consulta_.fieldIndex(v.field));
        // A column shown through its own text (a code as a name) goes as that text.
        colunas.push_back({v.title, v.display ? fw::FieldType::String : def.type, def.scale,
                           v.widthChars > 0 ? v.widthChars : fw::DatasetModel::defaultWidthChars(def)});
        comoTexto.push_back(v.display);
        campos.push_back(v.field);
    }
    for (const ColunaExtra& e : extras) {
        colunas.push_back({e.titulo, fw::FieldType::Memo, 0, e.largura});
        comoTexto.emplace_back();
        campos.push_back(e.campo);
    }
    // Filled in by SheetExport::write and passed on to the notice.
    int cortados = 0;
    const bool feito = fw::runWithProgress(this, QStringLiteral("Exportar"), QStringLiteral("Exportando..."),
                        [&](const fw::Progress& progresso) {
                            // The export statement is opened inside the progress run, so that wait
                            // happens under the progress dialog.
                            if (!extras.empty())
                                propria.open();
                            std::vector<int> indices;
                            for (const QString& campo : campos)
                                indices.push_back(linhas.fieldIndex(campo));
                            // Every row, not only those the grid has shown.
                            while (!linhas.allFetched()) {
                                // A false return ends the run before any file is written, and the
                                // notice is then skipped.
                                if (!progresso(0, 0))
                                    return false;
                                linhas.fetchMore(500);
                            }
                            return fw::SheetExport::write(
                                caminho, colunas, linhas.fetchedCount(),
                                [&](int linha) {
                                    std::vector<fw::Value> valores;
                                    for (size_t c = 0; c < indices.size(); ++c) {
                                        // A field the rows' query lacks gives an empty value
                                        // rather than a failed lookup.
                                        const fw::Value v = indices[c] >= 0 ? linhas.valueAt(linha, indices[c]) : fw::Value();
                                        // Columns with a display function are written as that
                                        // function's text, which matches the String type given to
                                        // them above.
                                        valores.push_back(comoTexto[c] ? fw::Value(comoTexto[c](v)) : v);
                                    }
                                    return valores;
                                },
                                progresso, &cortados);
                        });
    // The notice appears only after a completed run, with the number of rows fetched and the
    // number that were cut.
    if (feito)
        fw::ExportNotice::show(this, caminho, linhas.fetchedCount(), cortados);
}

void TFrmConsulta::escolhe() {
    // Look-up mode lets the user browse the grid but never pick from it.
    if (principal_.SoConsulta)
        return;
    if (!consulta_.isActive() || consulta_.isEmpty())
        return;
    // A row whose key field is empty does not count as a pick.
    if (consulta_.field(campoChave_).asString().isEmpty())
        return;
    // Set before fecha, which reads it to end the dialog as Accepted.
    principal_.Selecionado = true;
    fecha();
}
