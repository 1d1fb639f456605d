#pragma once

#include <QString>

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
    // The "Operações" menu entry: refuses users whose module is not research,
    // runs the import with its progress window and ends with the closing
    // notice. Errors (refusal, a code without a year, a database failure)
    // propagate to the caller's guard; projects posted before them stay.
    static void executa(TDtMdPrincipal& principal, TDtMod& mod, QWidget* parent);

    // The year of a project: the first four characters of its code.
    // Throws DbError "'xxxx' is not a valid integer value" when they are not a number.
    static int anoDoCodigo(const QString& codigo);

private:
    explicit ImportaProjetos(TDtMod& mod);

    void roda(QWidget* parent);
    void abreOrigem();
    void preparaConsultas();
    // Takes over the current source row; false when it is skipped.
    bool importaLinha();
    bool coordenadorCadastrado();
    bool jaImportado(const QString& codigo);
    int proximoNumero(int ano);
    void preencheNovo(const QString& codigo);

    TDtMod& mod_;
};
