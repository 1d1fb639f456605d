#pragma once

#include <QProgressDialog>

class QCloseEvent;

// The window shown while research projects are taken over: how many source
// rows have been read and how many became projects. It has no cancel button
// and cannot be closed by the user; the import closes it when it ends.
class TFrmProgressoImportacao : public QProgressDialog {
    Q_OBJECT
public:
    explicit TFrmProgressoImportacao(QWidget* parent = nullptr);
    ~TFrmProgressoImportacao() override;

    // Shows the window at once, before the source is read.
    void abre();
    // The source has been read: total rows to go through.
    void inicia(int total);
    // One more source row handled.
    void avanca(int lidos, int importados);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void mostraContagem(int lidos, int importados);

    int total_ = 0;
};
