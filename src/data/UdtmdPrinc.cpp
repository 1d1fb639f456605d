/*
 * Sets up the principal module: the main connection, the audit log table with its max query, and
 * the registration list QrProjetos with its by-key read, modify, insert, refresh and delete
 * statements and its keyed order. DataServidor reads the server clock, and GravaLog uses it for
 * the year, date and time of each audit row it appends under the next free log code through
 * gravaNoProximoLivre. The RegistroLog that GravaLog returns carries the values LogGravado later
 * searches for, so a row's presence can be checked afterwards. ProximoNumero gives a project's
 * next number. SenhaGuardada pads a stored text password to 8 bytes, and CodificaSenha turns a
 * typed password into 8 encoded bytes.
 */
#include "UdtmdPrinc.h"

#include "GravacaoProjetos.h"
#include "NumeroLivre.h"
#include "Schema.h"
#include "framework/db/DbError.h"
#include "framework/text/Windows1252.h"

#include <algorithm>

TDtMdPrincipal::TDtMdPrincipal(QObject* parent)
    : QObject(parent),
      DbZel(QStringLiteral("ZEL")),
      SPData(DbZel, QStringLiteral("DATASISTEMA")),
      TblLog(DbZel, QStringLiteral("LOGSETOR"), {QStringLiteral("LOG_ANO"), QStringLiteral("LOG_COD")}),
      QrNextLog(DbZel),
      QrProjetos(DbZel),
      QrConcoordenador(DbZel),
      QrNextReg(DbZel),
      QrConProjetos(DbZel),
      QrRelProjetos(DbZel),
      gravacao_(std::make_unique<GravacaoProjetos>(*this)) {
    setObjectName(QStringLiteral("DtMdPrincipal"));
    DbZel.setLocation(schema::localPrincipalPadrao());
    DbZel.setUser(QString::fromLatin1(kUsuario));
    DbZel.setPassword(QString::fromLatin1(kSenha));

    TblLog.setObjectName(QStringLiteral("TblLog"));
    QrNextLog.setObjectName(QStringLiteral("QrNextLog"));
    QrProjetos.setObjectName(QStringLiteral("QrProjetos"));
    QrConcoordenador.setObjectName(QStringLiteral("QrConcoordenador"));
    QrNextReg.setObjectName(QStringLiteral("QrNextReg"));
    QrConProjetos.setObjectName(QStringLiteral("QrConProjetos"));
    QrRelProjetos.setObjectName(QStringLiteral("QrRelProjetos"));
    // The project search's grid shows no description: none is read for it.
    QrConProjetos.setMemosOnDemand(true);
    // The report reads each description in its row's packet.
    QrRelProjetos.setWholeTextIn(QStringLiteral("PROJ_DESC"), QStringLiteral("PROJ_DESC_INTEIRA"));

    // This text is set only once; GravaLog changes just the :ano parameter between opens.
    QrNextLog.sql().add(QStringLiteral("Select (max ( log_cod) ) as Maximo"));
    QrNextLog.sql().add(QStringLiteral("From logsetor"));
    QrNextLog.sql().add(QStringLiteral("Where log_ano =  :ano"));

    // The registration list's description, read for the row on screen.
    QrProjetos.readByKeySql().setText({QStringLiteral("select PROJ_DESC from projeto"),
                                       QStringLiteral("where PROJ_ANO = :PROJ_ANO and PROJ_NUM = :PROJ_NUM and"),
                                       QStringLiteral("  PROJ_TIPO = :PROJ_TIPO")});

    // Up_projetos: how the registration form's cached rows reach the table.
    fw::UpdateSql& up = QrProjetos.updateObject();
    // The modify also rewrites the three key columns and finds the row by its OLD_ values, so an
    // edit that changes the year, number or kind moves the stored project instead of missing it.
    up.modifySql.setText({QStringLiteral("update projeto"), QStringLiteral("set"),
                          QStringLiteral("  PROJ_ANO = :PROJ_ANO,"), QStringLiteral("  PROJ_NUM = :PROJ_NUM,"),
                          QStringLiteral("  PROJ_TIPO = :PROJ_TIPO,"),
                          QStringLiteral("  PROJ_COORDENADOR = :PROJ_COORDENADOR,"),
                          QStringLiteral("  PROJ_DESC = :PROJ_DESC,"), QStringLiteral("  PROJ_DTCAD = :PROJ_DTCAD,"),
                          QStringLiteral("  PROJ_DTINI = :PROJ_DTINI,"), QStringLiteral("  PROJ_DTFIM = :PROJ_DTFIM,"),
                          QStringLiteral("  PROJ_VALOR = :PROJ_VALOR,"),
                          QStringLiteral("  PROJ_PROCESSO = :PROJ_PROCESSO"), QStringLiteral("where"),
                          QStringLiteral("  PROJ_ANO = :OLD_PROJ_ANO and"),
                          QStringLiteral("  PROJ_NUM = :OLD_PROJ_NUM and"),
                          QStringLiteral("  PROJ_TIPO = :OLD_PROJ_TIPO")});
    up.insertSql.setText({QStringLiteral("insert into projeto"),
                          QStringLiteral("  (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, "),
                          QStringLiteral("PROJ_DTCAD, "),
                          QStringLiteral("   PROJ_DTINI, PROJ_DTFIM, PROJ_VALOR, PROJ_PROCESSO)"),
                          QStringLiteral("values"),
                          QStringLiteral("  (:PROJ_ANO, :PROJ_NUM, :PROJ_TIPO, :PROJ_COORDENADOR, :PROJ_DESC, "),
                          QStringLiteral(":PROJ_DTCAD, "),
                          QStringLiteral("   :PROJ_DTINI, :PROJ_DTFIM, :PROJ_VALOR, :PROJ_PROCESSO)")});
    // Before a modify: the stored project as this window last read it, under
    // lock, so an edit never silently writes over another station's change.
    up.refreshSql.setText({QStringLiteral("select PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD,"),
                           QStringLiteral("  PROJ_DTINI, PROJ_DTFIM, PROJ_VALOR, PROJ_PROCESSO"),
                           QStringLiteral("from projeto"), QStringLiteral("where"),
                           QStringLiteral("  PROJ_ANO = :OLD_PROJ_ANO and"),
                           QStringLiteral("  PROJ_NUM = :OLD_PROJ_NUM and"),
                           QStringLiteral("  PROJ_TIPO = :OLD_PROJ_TIPO"), QStringLiteral("with lock")});
    QrProjetos.setKeyFields({QStringLiteral("PROJ_ANO"), QStringLiteral("PROJ_NUM"), QStringLiteral("PROJ_TIPO")});
    // The registration list of a kind, browsed by key in the order a person
    // expects (year, then number), which the engine gives by walking an index
    // of the kind's projects: the first and last rows, the rows before those
    // shown and a project picked in a search are read by their key, and a
    // saved project takes its place, at the same cost at any registry size.
    QrProjetos.setKeyedOrder({QStringLiteral("PROJ_ANO"), QStringLiteral("PROJ_NUM")}, kJanelaDaLista);
    up.deleteSql.setText({QStringLiteral("delete from projeto"), QStringLiteral("where"),
                          QStringLiteral("  PROJ_ANO = :OLD_PROJ_ANO and"),
                          QStringLiteral("  PROJ_NUM = :OLD_PROJ_NUM and"),
                          QStringLiteral("  PROJ_TIPO = :OLD_PROJ_TIPO")});
}

TDtMdPrincipal::~TDtMdPrincipal() = default;

QDateTime TDtMdPrincipal::DataServidor() {
    // Closing first as well means a call that follows one which threw between execProc and the
    // close below still starts from a closed procedure.
    SPData.close();
    SPData.execProc();
    const QDateTime agora = SPData.param(QStringLiteral("DATA")).asDateTime();
    SPData.close();
    return agora;
}

int TDtMdPrincipal::ProximoNumero(int ano, int tipo, int acimaDe) {
    QrNextReg.close();
    QrNextReg.sql().clear();
    QrNextReg.sql().add(
        QStringLiteral("select max(proj_num) as codnext from projeto where proj_ano= :ano and proj_tipo= :tipo  "));
    // The text is rebuilt on every call, and its parameters are filled by position: index 0 is
    // :ano and index 1 is :tipo, in the order they appear.
    QrNextReg.paramAt(0).setInt(ano);
    QrNextReg.paramAt(1).setInt(tipo);
    QrNextReg.prepare();
    QrNextReg.open();
    // An empty result counts as a highest number of 0.
    const int maior = QrNextReg.isEmpty() ? 0 : QrNextReg.field(QStringLiteral("CODNEXT")).asInt();
    // Example: a year and kind whose highest stored number is 17 give 18 when acimaDe is 0; once
    // 18 is found taken, acimaDe 18 gives 19 even though the maximum still reads 17.
    return std::max(maior, acimaDe) + 1;
}

TDtMdPrincipal::RegistroLog TDtMdPrincipal::GravaLog(const QString& Tipo, const QString& Tabela, const QString& Chave,
                                                    const QString& Obs) {
    // Date and time come from the server's clock, so audit rows from every station follow one
    // clock, and the year of that date picks the log sequence.
    const QDateTime momento = DataServidor();
    const QDate dia = momento.date();
    const QTime hora = momento.time();
    RegistroLog registro;
    registro.ano = dia.year();
    registro.tipo = Tipo;
    registro.chave = Chave;
    registro.login = Matricula;
    // The parts are not zero-padded: 9 hours, 5 minutes and 3 seconds give "9:5:3", and LogGravado
    // compares against this same text.
    registro.hora = QStringLiteral("%1:%2:%3").arg(hora.hour()).arg(hora.minute()).arg(hora.second());
    // Only appended to: none of the log's rows is read.
    TblLog.openForAppend();
    try {
        // registro.codigo is set only when a post succeeds; on failure the error goes to the
        // caller with the table closed.
        registro.codigo = gravaNoProximoLivre(
            [&](int acimaDe) {
                QrNextLog.close();
                QrNextLog.param(QStringLiteral("ano")).setInt(dia.year());
                QrNextLog.open();
                // Example: with 40 as the highest stored code and 41 just found taken, acimaDe is
                // 41, so 42 is tried next.
                return std::max(QrNextLog.field(QStringLiteral("MAXIMO")).asInt(), acimaDe) + 1;
            },
            [&](int codigo) {
                TblLog.append();
                try {
                    TblLog.field(QStringLiteral("LOG_COD")).setInt(codigo);
                    TblLog.field(QStringLiteral("LOG_ANO")).setInt(registro.ano);
                    TblLog.field(QStringLiteral("LOG_LOGIN")).setString(registro.login);
                    TblLog.field(QStringLiteral("LOG_TIPO")).setString(Tipo);
                    TblLog.field(QStringLiteral("LOG_TABELA")).setString(Tabela);
                    TblLog.field(QStringLiteral("LOG_CHAVE")).setString(Chave);
                    TblLog.field(QStringLiteral("LOG_OBS")).setString(Obs);
                    TblLog.field(QStringLiteral("LOG_DATA")).setDate(dia);
                    TblLog.field(QStringLiteral("LOG_HORA")).setString(registro.hora);
                    TblLog.post();
                } catch (...) {
                    // Cancelling drops the half-filled appended row, so the try with the next
                    // number appends a fresh one.
                    TblLog.cancel();
                    throw;
                }
            });
    } catch (...) {
        TblLog.close();
        throw;
    }
    TblLog.close();
    return registro;
}

bool TDtMdPrincipal::LogGravado(const RegistroLog& registro) {
    // Using a query of its own leaves QrNextLog and the other shared datasets as they are.
    fw::Query q(DbZel);
    q.sql().add(QStringLiteral("select count(*) as ACHADOS from logsetor"));
    q.sql().add(QStringLiteral("where log_ano = :ano and log_cod = :cod and log_tipo = :tipo and log_chave = :chave"));
    // coalesce lets a row stored with a null login match a record whose login is the empty text.
    q.sql().add(QStringLiteral("  and log_hora = :hora and coalesce(log_login, '') = :login"));
    q.param(QStringLiteral("ano")).setInt(registro.ano);
    q.param(QStringLiteral("cod")).setInt(registro.codigo);
    q.param(QStringLiteral("tipo")).setString(registro.tipo);
    q.param(QStringLiteral("chave")).setString(registro.chave);
    q.param(QStringLiteral("hora")).setString(registro.hora);
    q.param(QStringLiteral("login")).setString(registro.login);
    q.open();
    // count(*) always gives one row, so the field is read without an emptiness check; any row
    // matching all six values counts as stored.
    return q.field(QStringLiteral("ACHADOS")).asInt() > 0;
}

QByteArray TDtMdPrincipal::SenhaGuardada(const fw::Value& valor) {
    QByteArray bytes = valor.toBytes();
    // Only text values are padded: a 5-character stored password gets three spaces to make 8
    // bytes, while other values and longer texts come back as read.
    if (valor.holds<QString>() && bytes.size() < 8)
        bytes = bytes.leftJustified(8, ' ');
    return bytes;
}

QByteArray TDtMdPrincipal::CodificaSenha(const QString& senha) {
    static const char kPreenche[] = "01230123";
    // The password's Windows-1252 bytes are cut to 8. A shorter password is filled from kPreenche
    // at the same positions, so a 5-byte password takes the table's entries at indexes 5 to 7.
    QByteArray bytes = fw::Windows1252::encode(senha).left(8);
    for (int p = int(bytes.size()); p < 8; ++p)
        bytes.append(kPreenche[p]);
    for (int i = 0; i < 8; ++i) {
        // pos is 1-based so the cases name positions 1 to 8; the default case serves only position
        // 7.
        const int pos = i + 1;
        const int b = static_cast<unsigned char>(bytes[i]);
        bool vezes4 = false;
        switch (pos) {
        case 1:
        case 5:
        case 8:
            vezes4 = b < 81;
            break;
        case 2:
        case 4:
        case 6:
            vezes4 = b < 81 || b > 104;
            break;
        case 3:
            vezes4 = b > 65 && b < 81;
            break;
        default: // 7
            vezes4 = (b > 65 && b < 81) || b > 104;
            break;
        }
        // Each byte is doubled or quadrupled and only its low 8 bits are kept. At position 3, a
        // byte of 70 is in the quadruple range and becomes 280 & 0xFF = 24, while 100 there is
        // doubled to 200.
        bytes[i] = char((b * (vezes4 ? 4 : 2)) & 0xFF);
    }
    return bytes;
}
