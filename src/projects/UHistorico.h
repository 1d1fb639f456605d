#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class TDtMdPrincipal;

// "Histórico": the audit rows of one project (LOGSETOR by LOG_CHAVE), oldest
// first, read only.
class TFrmHistorico : public QDialog {
    Q_OBJECT
public:
    struct Linha {
        QString data;     // dd/mm/aaaa
        QString hora;     // as stored
        QString usuario;  // registration number and name
        QString operacao; // in words
    };

    TFrmHistorico(TDtMdPrincipal& principal, const QString& chave, QWidget* parent = nullptr);
    ~TFrmHistorico() override;

    static std::vector<Linha> linhas(TDtMdPrincipal& principal, const QString& chave);
    // A time as the audit log stores it ("9:5:3"), shown as 09:05:03.
    static QString horaLegivel(const QString& guardada);
};
