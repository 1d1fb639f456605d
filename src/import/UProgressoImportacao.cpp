#include "UProgressoImportacao.h"
#include "framework/ui/HelpKey.h"

#include <QCloseEvent>
#include <QCoreApplication>

TFrmProgressoImportacao::TFrmProgressoImportacao(QWidget* parent)
    : QProgressDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    fw::HelpKey::setTopic(this, QStringLiteral("importacao"));
    setObjectName(QStringLiteral("FrmProgressoImportacao"));
    setWindowTitle(QStringLiteral("Importação de projetos de pesquisa"));
    setWindowModality(Qt::ApplicationModal);
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setMinimumWidth(380);
    setRange(0, 0);
    setLabelText(QStringLiteral("Lendo os projetos do sistema de pesquisa..."));
}

TFrmProgressoImportacao::~TFrmProgressoImportacao() = default;

void TFrmProgressoImportacao::abre() {
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmProgressoImportacao::inicia(int total) {
    total_ = total;
    // An empty source still shows a full bar rather than a busy one.
    setRange(0, total > 0 ? total : 1);
    mostraContagem(0, 0);
    setValue(total > 0 ? 0 : 1);
}

void TFrmProgressoImportacao::avanca(int lidos, int importados) {
    mostraContagem(lidos, importados);
    // A modal progress window repaints here; nothing else can reach the
    // windows beneath it meanwhile.
    setValue(lidos);
}

void TFrmProgressoImportacao::mostraContagem(int lidos, int importados) {
    setLabelText(QStringLiteral("Projetos lidos: %1 de %2\nProjetos importados: %3").arg(lidos).arg(total_).arg(importados));
}

void TFrmProgressoImportacao::reject() {
    // Esc does not stop the import: there is nothing to go back to halfway.
}

void TFrmProgressoImportacao::closeEvent(QCloseEvent* event) {
    event->ignore();
}
