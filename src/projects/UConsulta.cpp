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
    exportar_->setGeometry(sair->geometry().translated(sair->x() - consultar->x(), 0));
    exportar_->resize(std::max(sair->width(), exportar_->sizeHint().width()), sair->height());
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
    finish(principal_.Selecionado ? QDialog::Accepted : QDialog::Rejected);
}

void TFrmConsulta::abreConsulta() {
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
    grade_->setCurrentIndex(modelo_.index(0, 0));
}

void TFrmConsulta::exporta() {
    const QString caminho = fw::askSpreadsheetFile(this, windowTitle());
    if (!caminho.isEmpty())
        exportaPara(caminho);
}

void TFrmConsulta::exportaPara(const QString& caminho) {
    if (!consulta_.isActive())
        return;
    std::vector<fw::SheetExport::Column> colunas;
    std::vector<int> indices;
    const std::vector<fw::DatasetModel::Column>& vistas = modelo_.columns();
    for (const auto& v : vistas) {
        const int i = consulta_.fieldIndex(v.field);
        const fw::FieldDef& def = consulta_.fieldDef(i);
        fw::SheetExport::Column c;
        c.title = v.title;
        // A column shown through its own text (a code as a name) goes as that text.
        c.type = v.display ? fw::FieldType::String : def.type;
        c.scale = def.scale;
        c.widthChars = v.widthChars > 0 ? v.widthChars : fw::DatasetModel::defaultWidthChars(def);
        colunas.push_back(c);
        indices.push_back(i);
    }
    int cortados = 0;
    const bool feito = fw::runWithProgress(this, QStringLiteral("Exportar"), QStringLiteral("Exportando..."),
                        [&](const fw::Progress& progresso) {
                            // Every row, not only those the grid has shown.
                            while (!consulta_.allFetched()) {
                                if (!progresso(0, 0))
                                    return false;
                                consulta_.fetchMore(500);
                            }
                            return fw::SheetExport::write(
                                caminho, colunas, consulta_.fetchedCount(),
                                [&](int linha) {
                                    std::vector<fw::Value> valores;
                                    for (size_t c = 0; c < indices.size(); ++c) {
                                        const fw::Value v = consulta_.valueAt(linha, indices[c]);
                                        valores.push_back(vistas[c].display ? fw::Value(vistas[c].display(v)) : v);
                                    }
                                    return valores;
                                },
                                progresso, &cortados);
                        });
    if (feito)
        fw::ExportNotice::show(this, caminho, consulta_.fetchedCount(), cortados);
}

void TFrmConsulta::escolhe() {
    if (principal_.SoConsulta)
        return;
    if (!consulta_.isActive() || consulta_.isEmpty())
        return;
    if (consulta_.field(campoChave_).asString().isEmpty())
        return;
    principal_.Selecionado = true;
    fecha();
}
