#pragma once

#include "framework/db/CachedQuery.h"
#include "framework/db/Connection.h"
#include "framework/db/Query.h"
#include "framework/db/StoredProc.h"
#include "framework/db/Table.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class GravacaoProjetos;

// The main data module: the main connection, the datasets of projects and
// coordinators, the server clock, project numbering, the audit log, the
// password encoding and the values the windows share while the program runs.
class TDtMdPrincipal : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kUsuario = "SYSDBA";
    static constexpr const char* kSenha = "mzp38K&51";

    explicit TDtMdPrincipal(QObject* parent = nullptr);
    ~TDtMdPrincipal() override;

    fw::Connection DbZel;

    // Datasets, in the order of the module.
    fw::StoredProc SPData;
    fw::Table TblLog;
    fw::Query QrNextLog;
    fw::CachedQuery QrProjetos;
    fw::Query QrConcoordenador;
    fw::Query QrNextReg;
    fw::Query QrConProjetos;
    fw::Query QrRelProjetos;

    // Shared run-time values.
    QString Matricula;
    QString NomeUsuario;
    // Config.ini's "Arquivo HELP"; empty: the manual shipped with the program.
    QString ArquivoAjuda;
    // Config.ini's update address; empty: the one built into the client.
    QString EnderecoAtualizacao;
    QString Setor;
    int Nivel = 0;
    int Modulo = 0;
    int TipoProjeto = 0;
    bool Selecionado = false;
    bool SoConsulta = false;
    bool LoginOk = false;

    // Rows the registration list reads at a time when it moves by key.
    static constexpr int kJanelaDaLista = 50;

    // How projects are saved, deleted and imported (see GravacaoProjetos).
    GravacaoProjetos& Gravacao() { return *gravacao_; }

    // The server's current date and time: the only clock for stored dates.
    QDateTime DataServidor();
    // The next project number of a year and kind: the greatest so far plus 1,
    // and above acimaDe, a number found taken already: a number another
    // station holds but has not committed is not in the greatest so far.
    int ProximoNumero(int ano, int tipo, int acimaDe = 0);
    // An audit row as written: with the transaction that wrote it, it is the
    // mark that tells whether that transaction was committed.
    struct RegistroLog {
        int ano = 0;
        int codigo = 0;
        QString tipo;
        QString chave;
        QString login;
        QString hora;
    };
    // Appends an audit row inside whatever transaction the caller holds; a
    // number another station holds is passed over for the next one.
    RegistroLog GravaLog(const QString& Tipo, const QString& Tabela, const QString& Chave, const QString& Obs);
    // Whether that audit row is stored, that is, its transaction committed.
    bool LogGravado(const RegistroLog& registro);
    // The stored form of a password: 8 bytes.
    static QByteArray CodificaSenha(const QString& senha);
    // The 8 bytes a stored password holds, whatever the column's character set:
    // bytes as they are from an OCTETS column; Windows-1252 bytes of the text
    // otherwise, with the blanks a CHAR(8) pads with put back.
    static QByteArray SenhaGuardada(const fw::Value& valor);

private:
    std::unique_ptr<GravacaoProjetos> gravacao_;
};

