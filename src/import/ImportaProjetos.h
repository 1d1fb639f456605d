#pragma once

#include <QString>
#include <vector>

class QWidget;
class TDtMdPrincipal;
class TDtMod;
class TFrmProgressoImportacao;

// Takes over into PROJETO, as research projects, the projects of the research
// office's database that end on or after 1 January 2010, whose coordinator is
// a user of this system and that were not taken over before. PROJ_CODPESQUISA
// keeps the source code: it links back and marks what is already here.
class ImportaProjetos {
public:
    // What a run did with the source rows it read.
    struct Resumo {
        struct Recusa {
            QString codigo;
            QString motivo;
        };
        int lidos = 0;
        int importados = 0;
        int jaImportados = 0;
        int semUsuario = 0; // the coordinator is not a user of this system
        std::vector<Recusa> recusados;
    };

    // The "Operações" menu entry: refuses users whose module is not research,
    // runs the import with its progress window, shows what became of the
    // rows and ends with the closing notice. A row the import cannot take
    // over because of its own data is refused, reported and passed over; a
    // failure of either database stops the run and propagates to the
    // caller's guard. Projects are committed in batches (see kLinhasPorLote):
    // a stopped run keeps every batch committed before it, and a rerun takes
    // over the rest. A request to end the program (TerminationRequest) stops
    // the run after committing the batch in progress, with no window; the
    // count taken over goes to stderr.
    static void executa(TDtMdPrincipal& principal, TDtMod& mod, QWidget* parent);

    // The year of a project: the first four characters of its code.
    // Throws DbError "'xxxx' is not a valid integer value" when they are not a number.
    static int anoDoCodigo(const QString& codigo);

private:
    ImportaProjetos(TDtMdPrincipal& principal, TDtMod& mod);

    enum class Desfecho { Importado, JaImportado, SemUsuario, Recusado };

    void roda(QWidget* parent);
    void abreOrigem();
    void preparaConsultas();
    // Takes over the current source row, or says why not.
    Desfecho importaLinha();
    // Why the current source row cannot be taken over as it stands; empty when it can.
    QString motivoDeRecusa(const QString& codigo);
    void recusa(const QString& codigo, const QString& motivo);
    bool coordenadorCadastrado();
    bool jaImportado(const QString& codigo);
    void preencheNovo(const QString& codigo, int numero);

    TDtMdPrincipal& principal_;
    TDtMod& mod_;
    Resumo resumo_;
    int larguraMatricula_ = 0; // characters of a registration number
    int larguraCodigo_ = 0;    // characters of a research code the project keeps
};
