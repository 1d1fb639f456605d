/*
 * Builds the secondary module's datasets and gives each one its object name. Every dataset except
 * QrProjetosPq runs on the principal module's connection, and QrProjetosPq runs on the research
 * connection set up here. That connection is opened only when asked.
 */
#include "UdtMod.h"

#include "UdtmdPrinc.h"

TDtMod::TDtMod(TDtMdPrincipal& principal, const QString& localPesquisa, QObject* parent, bool abrePesquisa)
    : QObject(parent),
      Dbprav(QStringLiteral("Dbprav")),
      QrConSetor(principal.DbZel),
      TblSetor(principal.DbZel, QStringLiteral("SETOR"), {QStringLiteral("SET_COD")}),
      TblAcesso(principal.DbZel, QStringLiteral("ACESSO"), {QStringLiteral("ACS_MATRICULA")}),
      QrBloqSet(principal.DbZel),
      QrProjetosPq(Dbprav),
      QrProjeto(principal.DbZel),
      QrBuscaCord(principal.DbZel),
      QrNextReg(principal.DbZel) {
    setObjectName(QStringLiteral("DtMod"));
    QrConSetor.setObjectName(QStringLiteral("QrConSetor"));
    TblSetor.setObjectName(QStringLiteral("TblSetor"));
    TblAcesso.setObjectName(QStringLiteral("TblAcesso"));
    QrBloqSet.setObjectName(QStringLiteral("QrBloqSet"));
    QrProjetosPq.setObjectName(QStringLiteral("QrProjetosPq"));
    QrProjeto.setObjectName(QStringLiteral("QrProjeto"));
    QrBuscaCord.setObjectName(QStringLiteral("QrBuscaCord"));
    QrNextReg.setObjectName(QStringLiteral("QrNextReg"));
    // Rows appended to QrProjeto are inserted into PROJETO at once.
    QrProjeto.setUpdateTable(QStringLiteral("PROJETO"),
                             {QStringLiteral("PROJ_ANO"), QStringLiteral("PROJ_NUM"), QStringLiteral("PROJ_TIPO")});

    // Location, user and password are all set before any open, so a caller that passed
    // abrePesquisa as false can call Dbprav.open() later with everything already in place.
    Dbprav.setLocation(localPesquisa);
    Dbprav.setUser(QString::fromLatin1(kUsuarioPesquisa));
    Dbprav.setPassword(QString::fromLatin1(kSenhaPesquisa));
    if (abrePesquisa)
        Dbprav.open();
}

TDtMod::~TDtMod() = default;

QString TDtMod::DescricaoSetor(const QString& cod) {
    // The dataset is shared between calls, so it is closed first and its text rebuilt; this works
    // even when an earlier call threw and left it open.
    QrConSetor.close();
    QrConSetor.sql().clear();
    QrConSetor.sql().add(QStringLiteral("Select Set_cod, Set_sigla, Set_desc, Set_estoque"));
    QrConSetor.sql().add(QStringLiteral("from Setor  "));
    QrConSetor.sql().add(QStringLiteral("where set_cod = :cod "));
    QrConSetor.param(QStringLiteral("cod")).setString(cod);
    QrConSetor.prepare();
    QrConSetor.open();
    // An unknown code gives no rows and so the empty text. If several rows match, the description
    // comes from the row the opened query is on.
    const QString descricao = QrConSetor.isEmpty() ? QString() : QrConSetor.field(QStringLiteral("SET_DESC")).asString();
    QrConSetor.close();
    return descricao;
}
