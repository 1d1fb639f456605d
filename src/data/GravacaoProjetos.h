#pragma once

#include "UdtmdPrinc.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace fw {
class Query;
}

// How projects reach the table: the registration list's new project (under
// the next free number of its year and kind), its edit and its delete, each
// with its audit row in one transaction; and the import's insert under the
// next free number. The windows and the import call this and nothing else to
// write a project.
//
// The registration list (TDtMdPrincipal::QrProjetos) is left as the database
// holds it: after a save, on the saved row; after a failure, as before the
// save, with what was typed back in the boxes.
//
// A commit whose answer never arrived (the connection lost at that moment)
// may or may not have been carried out by the server. The audit row written
// in the same transaction tells which: once the old attachment is gone from
// the server (ended here if need be), the row is there exactly when the save
// was committed. Until that is settled nothing else is written through this
// class, so pressing Gravar again never stores a project twice, never writes
// a second audit row for one operation, and never takes the user's own
// stored change for another station's.
class GravacaoProjetos {
public:
    struct Resultado {
        // Empty for a save done now. Otherwise what an earlier save whose
        // answer was lost turned out to have done, in words; that earlier
        // save was the whole of this call, and the list shows the database.
        QString aviso;
    };

    // The unique index that keeps a research project from being taken over twice.
    static constexpr const char* kIndiceCodigoPesquisa = "UX_PROJETO_CODPESQUISA";

    explicit GravacaoProjetos(TDtMdPrincipal& principal);

    // The list's row in insert state, every field typed but the number.
    Resultado gravaNovo();
    // The list's row in edit state. When another station changed or deleted
    // the project since it was read, nothing is stored and DbError says so.
    Resultado gravaEdicao();
    // The list's current row.
    Resultado exclui();

    // The import's row: appends to `novo`, lets preenche(numero) fill it and
    // posts it, in the caller's transaction, under the next free number of
    // the year and kind. A key violation on kIndiceCodigoPesquisa means the
    // research project is held already (by another station's import too,
    // committed or not).
    int insereComProximoNumero(fw::Query& novo, int ano, int tipo, const std::function<void(int numero)>& preenche);

    // The list's current project as the audit log names it: "year-number-kind".
    QString textoChave();

    // A save whose outcome is still unknown (the server did not answer since).
    bool desfechoPendente() const { return pendente_.has_value(); }
    // Settles such a save, outside a transaction: what it turned out to have
    // done, in words, when it had been stored; empty otherwise.
    QString resolve();

private:
    enum class Operacao { Novo, Edicao, Exclusao };
    struct Pendente {
        Operacao operacao;
        TDtMdPrincipal::RegistroLog registro;
        std::int64_t anexacao; // the attachment that sent the commit
        std::vector<fw::Value> chave;
    };

    Resultado executa(Operacao operacao);
    static QString avisoDeConcluida(Operacao operacao);
    void gravaUmaVez(Operacao operacao);
    // Settles a pending save: true when it had been committed, and the list
    // then shows the database. Throws while the server cannot be reached.
    bool resolvePendente();
    void encerraAnexacaoAntiga(std::int64_t anexacao);
    std::vector<fw::Value> chaveAtual();

    TDtMdPrincipal& principal_;
    std::optional<Pendente> pendente_;
};
