#pragma once

#include "ImportaProjetos.h"

#include <QDialog>

class QTableWidget;

// What an import did, to read and keep: rows read, projects taken over, rows
// taken over before, rows whose coordinator is not a user, and each refused
// row with its research code and the reason. "Salvar..." keeps it as a text
// or CSV file.
class TFrmResumoImportacao : public QDialog {
    Q_OBJECT
public:
    TFrmResumoImportacao(const ImportaProjetos::Resumo& resumo, QWidget* parent = nullptr);
    ~TFrmResumoImportacao() override;

    // The file dialog, then the file; a name ending in ".csv" gets CSV.
    void salva();
    void salvaEm(const QString& caminho);

    // The counts as the window shows them, one per line.
    QStringList contagens() const;

private:
    const ImportaProjetos::Resumo resumo_;
};
