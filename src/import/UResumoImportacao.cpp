/*
 * Builds the window that shows an import's summary and writes that summary to a file. The
 * constructor copies the summary into resumo_, shows contagens() as a selectable label and each
 * refusal as a read-only table row, and wires Salvar to salva(). salva() asks for a path and hands
 * it to salvaEm(), which picks CSV or plain text from the file name's ending and writes through
 * QSaveFile. The window and both file layouts take their counts from contagens(), so they show the
 * same lines.
 */
#include "UResumoImportacao.h"
#include "framework/ui/HelpKey.h"

#include "framework/export/ExportNotice.h"
#include "framework/ui/SaveFileDialog.h"
#include "framework/db/DbError.h"
#include "framework/export/SheetExport.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/UserError.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QDate>
#include <QTableWidget>
#include <QVBoxLayout>


TFrmResumoImportacao::TFrmResumoImportacao(const ImportaProjetos::Resumo& resumo, QWidget* parent)
    : QDialog(parent), resumo_(resumo) {
    fw::HelpKey::setTopic(this, QStringLiteral("importacao"));
    setObjectName(QStringLiteral("FrmResumoImportacao"));
    setWindowTitle(QStringLiteral("Resultado da importação"));

    auto layout = new QVBoxLayout(this);
    auto contas = new QLabel(contagens().join(QLatin1Char('\n')), this);
    contas->setObjectName(QStringLiteral("contagens"));
    contas->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(contas);

    // One row per refusal and two columns, code and reason; with no refusals the table is hidden
    // and the window opens at the smaller size.
    auto tabela = new QTableWidget(int(resumo_.recusados.size()), 2, this);
    tabela->setObjectName(QStringLiteral("recusados"));
    tabela->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Motivo da recusa")});
    tabela->verticalHeader()->hide();
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One line a refusal; a reason wider than the column shows whole in its tip.
    tabela->setWordWrap(false);
    for (int i = 0; i < int(resumo_.recusados.size()); ++i) {
        const auto& r = resumo_.recusados[size_t(i)];
        tabela->setItem(i, 0, new QTableWidgetItem(r.codigo));
        auto motivo = new QTableWidgetItem(r.motivo);
        motivo->setToolTip(r.motivo);
        tabela->setItem(i, 1, motivo);
    }
    tabela->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tabela->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tabela->setVisible(!resumo_.recusados.empty());
    layout->addWidget(tabela, 1);

    auto botoes = new QDialogButtonBox(this);
    QPushButton* salvar = botoes->addButton(QStringLiteral("Salvar..."), QDialogButtonBox::ActionRole);
    salvar->setObjectName(QStringLiteral("Salvar"));
    QPushButton* fechar = botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::AcceptRole);
    fechar->setObjectName(QStringLiteral("Fechar"));
    fechar->setDefault(true);
    // salvaEm throws fw::UserError when the file cannot be written; Fechar only accepts the
    // dialog.
    fw::onClick(this, salvar, [this] { salva(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(botoes);

    // Without refusals only the five count lines show, so a small window is enough; with them the
    // table gets room to stretch.
    resize(resumo_.recusados.empty() ? QSize(420, 160) : QSize(720, 420));
}

TFrmResumoImportacao::~TFrmResumoImportacao() = default;

// Five lines, each a label, ": " and a number; salvaEm splits the CSV fields at the first ": ", so
// a label must not itself contain that separator.
QStringList TFrmResumoImportacao::contagens() const {
    return {QStringLiteral("Projetos lidos do sistema de pesquisa: %1").arg(resumo_.lidos),
            QStringLiteral("Projetos importados: %1").arg(resumo_.importados),
            QStringLiteral("Já importados antes: %1").arg(resumo_.jaImportados),
            QStringLiteral("Coordenador sem cadastro de usuário: %1").arg(resumo_.semUsuario),
            QStringLiteral("Recusados: %1").arg(resumo_.recusados.size())};
}

void TFrmResumoImportacao::salva() {
    // The suggested name carries today's date in yyyy-MM-dd form and ends in ".txt", so by default
    // the text layout is written.
    const QString caminho =
        fw::askSaveFile(this, QStringLiteral("Salvar resultado da importação"), QStringLiteral("SalvarResumo"),
                        QStringLiteral("Texto (*.txt);;CSV (*.csv)"),
                        QStringLiteral("Importação - %1.txt").arg(QDate::currentDate().toString(Qt::ISODate)));
    // With no path chosen nothing is written.
    if (!caminho.isEmpty())
        salvaEm(caminho);
}

void TFrmResumoImportacao::salvaEm(const QString& caminho) {
    QString texto;
    // The ending is matched regardless of case, so ".CSV" also gets CSV; any other name, ".txt" or
    // none, gets the text layout.
    if (caminho.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        // As pt_BR spreadsheets open it: ";" between fields, UTF-8 with its mark.
        texto = QStringLiteral("\uFEFF");
        // Each count line becomes two fields: "Projetos importados: 12" gives the label "Projetos
        // importados" through csvField, then ";12"; the number is written as it stands.
        for (const QString& linha : contagens())
            texto += fw::SheetExport::csvField(linha.section(QStringLiteral(": "), 0, 0)) + QLatin1Char(';') +
                     linha.section(QStringLiteral(": "), 1) + QStringLiteral("\r\n");
        // A blank line, then the header of the refusal rows, written even when no row follows.
        texto += QStringLiteral("\r\nCódigo;Motivo\r\n");
        for (const auto& r : resumo_.recusados)
            texto += fw::SheetExport::csvField(r.codigo) + QLatin1Char(';') + fw::SheetExport::csvField(r.motivo) + QStringLiteral("\r\n");
    } else {
        // The text layout opens with a heading that carries today's date as dd/MM/yyyy.
        texto = QStringLiteral("Importação de projetos de pesquisa, %1\n\n")
                    .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        texto += contagens().join(QLatin1Char('\n')) + QLatin1Char('\n');
        // The refusal list appears only when there are refusals; the count line already shows zero
        // otherwise.
        if (!resumo_.recusados.empty()) {
            texto += QStringLiteral("\nRecusados:\n");
            for (const auto& r : resumo_.recusados)
                texto += r.codigo + QStringLiteral(": ") + r.motivo + QLatin1Char('\n');
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // open, write or commit leaves any existing file as it was; all three give the same message.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto.toUtf8()) < 0 || !arquivo.commit())
        throw fw::UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(caminho));
    // The notice gets the number of newline characters: the text layout with no refusals has 2
    // after the heading and 5 in the counts, 7 in all.
    fw::ExportNotice::show(this, caminho, int(texto.count(QLatin1Char('\n'))));
}
