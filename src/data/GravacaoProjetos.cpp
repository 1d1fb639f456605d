#include "GravacaoProjetos.h"

#include "NumeroLivre.h"
#include "framework/db/DbError.h"
#include "framework/db/Query.h"
#include "framework/db/Transaction.h"

#include <QThread>
#include <ibase.h>

namespace {

const QString kAlteradoEmOutraEstacao = QStringLiteral(
    "Este projeto foi alterado em outra estação depois que você começou a editá-lo. "
    "Cancele para ver os valores atuais, ou grave de novo para manter os seus.");
const QString kExcluidoEmOutraEstacao = QStringLiteral(
    "Este projeto foi excluído em outra estação depois que você começou a editá-lo. "
    "Cancele para voltar à lista.");

// How long a save whose answer was lost waits for the server to let go of
// the attachment that sent it, before it says it cannot tell yet.
constexpr int kEsperasPelaAnexacao = 50;
constexpr int kMsPorEspera = 100;

// Each on a transaction of its own, so the monitoring tables are read afresh.
void encerraNoServidor(fw::Connection& db, std::int64_t anexacao) {
    fw::Transaction transacao(db);
    fw::Query q(db);
    q.sql().add(QStringLiteral("delete from mon$attachments where mon$attachment_id = :id"));
    q.param(QStringLiteral("id")).setValue(fw::Value(anexacao));
    q.execSql();
    transacao.commit();
}

bool aindaNoServidor(fw::Connection& db, std::int64_t anexacao) {
    fw::Transaction transacao(db);
    fw::Query q(db);
    q.sql().add(QStringLiteral("select count(*) as N from mon$attachments where mon$attachment_id = :id"));
    q.param(QStringLiteral("id")).setValue(fw::Value(anexacao));
    q.open();
    const bool ainda = q.field(QStringLiteral("N")).value().toInt64() > 0;
    q.close();
    transacao.commit();
    return ainda;
}

} // namespace

GravacaoProjetos::GravacaoProjetos(TDtMdPrincipal& principal) : principal_(principal) {}

GravacaoProjetos::Resultado GravacaoProjetos::gravaNovo() {
    return executa(Operacao::Novo);
}

GravacaoProjetos::Resultado GravacaoProjetos::gravaEdicao() {
    return executa(Operacao::Edicao);
}

GravacaoProjetos::Resultado GravacaoProjetos::exclui() {
    return executa(Operacao::Exclusao);
}

QString GravacaoProjetos::resolve() {
    if (!pendente_ || principal_.DbZel.inTransaction())
        return QString();
    const Operacao operacao = pendente_->operacao;
    return resolvePendente() ? avisoDeConcluida(operacao) : QString();
}

QString GravacaoProjetos::avisoDeConcluida(Operacao operacao) {
    return operacao == Operacao::Exclusao ? QStringLiteral("O projeto foi excluído.")
                                          : QStringLiteral("O projeto foi gravado.");
}

GravacaoProjetos::Resultado GravacaoProjetos::executa(Operacao operacao) {
    // An earlier save of unknown outcome first: if it was stored, it was
    // what the user asked for again, and nothing more is written now.
    if (const QString aviso = resolve(); !aviso.isEmpty())
        return {aviso};
    fw::CachedQuery& q = principal_.QrProjetos;
    try {
        if (operacao == Operacao::Novo) {
            const int ano = q.field(QStringLiteral("PROJ_ANO")).asInt();
            const int tipo = q.field(QStringLiteral("PROJ_TIPO")).asInt();
            gravaNoProximoLivre([&](int acimaDe) { return principal_.ProximoNumero(ano, tipo, acimaDe); },
                                [&](int numero) {
                                    q.field(QStringLiteral("PROJ_NUM")).setInt(numero);
                                    gravaUmaVez(operacao);
                                },
                                QString::fromLatin1(kIndiceCodigoPesquisa));
        } else {
            gravaUmaVez(operacao);
        }
    } catch (const fw::DbError& e) {
        if (!pendente_ || !e.isConnectionLost())
            throw;
        // The commit was sent and its answer lost: find out now what the
        // server did, if it answers again.
        if (resolvePendente())
            return {avisoDeConcluida(operacao)};
        throw fw::DbError(operacao == Operacao::Exclusao
                              ? QStringLiteral("O projeto não foi excluído: a conexão com o banco de dados caiu antes "
                                               "de a exclusão ser confirmada. Ele continua na lista.")
                              : QStringLiteral("O projeto não foi gravado: a conexão com o banco de dados caiu antes "
                                               "de a gravação ser confirmada. O que você digitou continua na tela; "
                                               "grave de novo."));
    }
    return {};
}

std::vector<fw::Value> GravacaoProjetos::chaveAtual() {
    std::vector<fw::Value> chave;
    for (const QString& campo : principal_.QrProjetos.keyFields())
        chave.push_back(principal_.QrProjetos.field(campo).value());
    return chave;
}

QString GravacaoProjetos::textoChave() {
    fw::CachedQuery& q = principal_.QrProjetos;
    return QStringLiteral("%1-%2-%3")
        .arg(q.field(QStringLiteral("PROJ_ANO")).asInt())
        .arg(q.field(QStringLiteral("PROJ_NUM")).asInt())
        .arg(q.field(QStringLiteral("PROJ_TIPO")).asInt());
}

void GravacaoProjetos::gravaUmaVez(Operacao operacao) {
    fw::CachedQuery& q = principal_.QrProjetos;
    fw::Connection& db = principal_.DbZel;
    fw::Transaction transacao(db);
    const std::int64_t anexacao = db.attachmentId();
    const QString chave = textoChave();
    const std::vector<fw::Value> chaveValores = chaveAtual();
    // Nothing was stored: the row goes back to the user as typed, and the
    // next Gravar runs the whole save again (a new number included).
    auto volta = [&] {
        transacao.rollback();
        q.restorePending();
        if (operacao == Operacao::Novo && q.isEditing())
            q.field(QStringLiteral("PROJ_NUM")).setNull();
    };
    TDtMdPrincipal::RegistroLog registro;
    try {
        if (operacao == Operacao::Exclusao) {
            // A delete applies this delete alone: nothing else may ride along.
            if (q.updatesPending())
                q.cancelUpdates();
            q.deleteRow();
        } else {
            q.post();
        }
        q.applyUpdates();
        switch (operacao) {
        case Operacao::Novo:
            registro = principal_.GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), chave, QStringLiteral("Projetos de "));
            break;
        case Operacao::Edicao:
            registro = principal_.GravaLog(QStringLiteral("A"), QStringLiteral("Projeto"), chave, QStringLiteral("Projetos de "));
            break;
        case Operacao::Exclusao:
            registro = principal_.GravaLog(QStringLiteral("E"), QStringLiteral("MATERIAL"), chave,
                                           QStringLiteral("Material Fracionado..."));
            break;
        }
    } catch (const fw::UpdateConflict& conflito) {
        volta();
        throw fw::DbError(conflito.conflict() == fw::UpdateConflict::Kind::Changed ? kAlteradoEmOutraEstacao
                                                                                    : kExcluidoEmOutraEstacao);
    } catch (...) {
        volta();
        throw;
    }
    try {
        transacao.commit();
    } catch (const fw::DbError& e) {
        volta();
        // Sent, but no answer: the server may have committed. Its audit row will tell.
        if (e.isConnectionLost())
            pendente_ = Pendente{operacao, registro, anexacao, chaveValores};
        throw;
    }
    // Stored: the list shows the saved project once, where its order puts it.
    q.commitUpdates();
}

void GravacaoProjetos::encerraAnexacaoAntiga(std::int64_t anexacao) {
    fw::Connection& db = principal_.DbZel;
    if (anexacao == 0 || anexacao == db.attachmentId())
        return;
    // The server may still be carrying out the commit the old attachment
    // sent: it is ended here, and until it is gone its transaction's fate is open.
    encerraNoServidor(db, anexacao);
    for (int espera = 0; espera < kEsperasPelaAnexacao; ++espera) {
        if (!aindaNoServidor(db, anexacao))
            return;
        QThread::msleep(kMsPorEspera);
    }
    throw fw::DbError(QStringLiteral("O servidor ainda não encerrou a conexão que caiu durante a última gravação, e "
                                     "não se sabe ainda se ela foi concluída. Tente de novo em instantes."),
                      {isc_conn_lost});
}

bool GravacaoProjetos::resolvePendente() {
    fw::Connection& db = principal_.DbZel;
    const Pendente pendente = *pendente_;
    bool gravado = false;
    try {
        db.reattachIfLost();
        encerraAnexacaoAntiga(pendente.anexacao);
        gravado = principal_.LogGravado(pendente.registro);
    } catch (const fw::DbError& e) {
        if (!e.isConnectionLost())
            throw;
        // Still pending: what works from here, in words (closing the window
        // would throw the typing away; pressing again is safe).
        const QString oQueFazer =
            pendente.operacao == Operacao::Exclusao
                ? QStringLiteral("A conexão com o banco de dados caiu enquanto o projeto era excluído, e ainda não se "
                                 "sabe se a exclusão chegou ao banco. Quando a conexão voltar, pressione Excluir de "
                                 "novo: o programa descobre antes o que houve, e nada é feito duas vezes.")
                : QStringLiteral("A conexão com o banco de dados caiu enquanto o projeto era gravado, e ainda não se "
                                 "sabe se a gravação chegou ao banco. O que você digitou continua na tela: quando a "
                                 "conexão voltar, pressione Gravar de novo; o projeto não será gravado duas vezes.");
        throw fw::DbError(oQueFazer + QStringLiteral("\n\n") + e.message());
    }
    pendente_.reset();
    if (!gravado)
        return false;
    // What was typed is what is stored: the list shows the database, on the project.
    fw::CachedQuery& q = principal_.QrProjetos;
    if (q.isEditing())
        q.cancel();
    if (q.updatesPending())
        q.cancelUpdates();
    if (q.isActive()) {
        q.close();
        q.open();
        if (pendente.operacao != Operacao::Exclusao)
            q.locate(principal_.QrProjetos.keyFields(), pendente.chave);
    }
    return true;
}

int GravacaoProjetos::insereComProximoNumero(fw::Query& novo, int ano, int tipo,
                                             const std::function<void(int)>& preenche) {
    return gravaNoProximoLivre([&](int acimaDe) { return principal_.ProximoNumero(ano, tipo, acimaDe); },
                               [&](int numero) {
                                   novo.append();
                                   try {
                                       preenche(numero);
                                       novo.post();
                                   } catch (...) {
                                       novo.cancel();
                                       throw;
                                   }
                               },
                               QString::fromLatin1(kIndiceCodigoPesquisa));
}
