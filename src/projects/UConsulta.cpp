#include "UConsulta.h"

#include "framework/ui/StandardIcons.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/Query.h"
#include "framework/ui/DbGrid.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/KeyPreview.h"
#include "framework/ui/WaitCursor.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>

TFrmConsulta::TFrmConsulta(TDtMdPrincipal& principal, fw::Query& consulta, const QString& campoChave, QWidget* parent)
    : fw::FixedDialog(parent), principal_(principal), consulta_(consulta), campoChave_(campoChave) {}

void TFrmConsulta::preparaJanela(const QSize& tamanho, fw::DbGrid* grade, std::vector<fw::DatasetModel::Column> colunas,
                                 QPushButton* consultar, QPushButton* sair) {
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
    connect(grade_, &fw::DbGrid::pickRequested, this, [this] { fw::guarded(this, [this] { escolhe(); }); });
    consultar->setIcon(fw::standardIcon(QStyle::SP_FileDialogContentsView));
    sair->setIcon(fw::standardIcon(QStyle::SP_DialogCloseButton));
    connect(consultar, &QPushButton::clicked, this, [this] { fw::guarded(this, [this] { BtnConsultar2Click(); }); });
    connect(sair, &QPushButton::clicked, this, [this] { fw::guarded(this, [this] { BtnSair2Click(); }); });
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
