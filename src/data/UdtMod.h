#pragma once

#include "framework/db/Connection.h"
#include "framework/db/Query.h"
#include "framework/db/Table.h"

#include <QObject>
#include <QString>

class TDtMdPrincipal;

// The secondary data module: the research-projects connection, the user,
// sector and control-row datasets of the sign-in, and the import's queries.
class TDtMod : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kUsuarioPesquisa = "sysdba";
    static constexpr const char* kSenhaPesquisa = "mzp38K&51.";

    // Opens the research connection at once, unless told to leave it for
    // later (Dbprav.open()); throws DbError when it cannot.
    TDtMod(TDtMdPrincipal& principal, const QString& localPesquisa, QObject* parent = nullptr, bool abrePesquisa = true);
    ~TDtMod() override;

    fw::Connection Dbprav;

    // Datasets, in the order of the module.
    fw::Query QrConSetor;
    fw::Table TblSetor;
    fw::Table TblAcesso;
    fw::Query QrBloqSet;
    fw::Query QrProjetosPq;
    fw::Query QrProjeto;
    fw::Query QrBuscaCord;
    fw::Query QrNextReg;

    bool SenhaAlterada = false;
    int VersaoSistema = 0;

    // The name of a sector; the empty text when the code has no row.
    QString DescricaoSetor(const QString& cod);
};
