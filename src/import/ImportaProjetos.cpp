#include "ImportaProjetos.h"

#include "UProgressoImportacao.h"
#include "UResumoImportacao.h"
#include "data/GravacaoProjetos.h"
#include "data/Schema.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/db/Transaction.h"
#include "framework/db/Value.h"
#include "framework/platform/TerminationRequest.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/UserError.h"

#include <QDebug>
#include <QElapsedTimer>
#include <optional>

namespace {

// The research module, and the kind the projects taken over are filed under.
constexpr int kPesquisa = 2;
// Projects are committed a batch at a time: a commit forces its pages to
// disk, which one project at a time costs more than the inserts themselves.
// A batch is short, so numbers it holds uncommitted keep another station's
// save (which passes over them) and a stopped run (which loses at most one
// batch, taken over again by the next run) waiting for little.
constexpr int kLinhasPorLote = 200;
constexpr int kMsPorLote = 250;

// The server's refusal of a project, in words.
QString motivoDoBanco(const fw::DbError& e) {
    switch (e.kind()) {
    case fw::DbError::Kind::OutOfRange:
        return QStringLiteral("Um valor do projeto é maior do que o banco principal comporta.");
    case fw::DbError::Kind::Truncation:
        return QStringLiteral("Um texto do projeto é maior do que o banco principal comporta.");
    case fw::DbError::Kind::MissingCharacter:
        return e.message(); // the character and why, already in words
    default:
        return QStringLiteral("O banco principal recusou o projeto: ") + e.message().section(QLatin1Char('\n'), 0, 0);
    }
}

} // namespace

void ImportaProjetos::executa(TDtMdPrincipal& principal, TDtMod& mod, QWidget* parent) {
    // Only the module counts here: a level 0 or 1 user of another module is refused too.
    if (principal.Modulo != kPesquisa)
        throw fw::UserError(QString::fromUtf8(schema::kSemPermissao));
    // A save of unknown outcome is settled before anything else is written.
    principal.Gravacao().resolve();
    ImportaProjetos importacao(principal, mod);
    importacao.roda(parent);
}

int ImportaProjetos::anoDoCodigo(const QString& codigo) {
    return int(fw::Value(codigo.left(4)).toInt64());
}

ImportaProjetos::ImportaProjetos(TDtMdPrincipal& principal, TDtMod& mod) : principal_(principal), mod_(mod) {}

void ImportaProjetos::roda(QWidget* parent) {
    TFrmProgressoImportacao progresso(parent);
    progresso.abre();

    abreOrigem();
    preparaConsultas();

    fw::Query& origem = mod_.QrProjetosPq;
    progresso.inicia(origem.recordCount());
    std::optional<fw::Transaction> lote;
    QElapsedTimer desdeOInicioDoLote;
    int noLote = 0;
    // A request to end the program reaches us while the progress window
    // repaints, between rows: the run stops there, keeping the batch so far.
    for (origem.first(); !origem.eof() && !fw::TerminationRequest::pending(); origem.next()) {
        if (!lote) {
            lote.emplace(principal_.DbZel);
            desdeOInicioDoLote.start();
            noLote = 0;
        }
        switch (importaLinha()) {
        case Desfecho::Importado:
            ++resumo_.importados;
            ++noLote;
            break;
        case Desfecho::JaImportado:
            ++resumo_.jaImportados;
            break;
        case Desfecho::SemUsuario:
            ++resumo_.semUsuario;
            break;
        case Desfecho::Recusado:
            break;
        }
        if (noLote >= kLinhasPorLote || desdeOInicioDoLote.elapsed() >= kMsPorLote) {
            lote->commit();
            lote.reset();
        }
        progresso.avanca(++resumo_.lidos, resumo_.importados);
    }
    if (lote)
        lote->commit();
    if (fw::TerminationRequest::pending()) {
        // The program is ending: no window to answer, the count on stderr.
        // The next run takes over the rest.
        qInfo().noquote() << (resumo_.importados == 1
                                  ? QStringLiteral("Importação interrompida: 1 projeto importado.")
                                  : QStringLiteral("Importação interrompida: %1 projetos importados.")
                                        .arg(resumo_.importados));
        return;
    }
    {
        // What became of each row, to read and keep; the notice then ends the run.
        TFrmResumoImportacao resultado(resumo_, &progresso);
        fw::Dialogs::exec(&resultado);
    }
    fw::Dialogs::notice(&progresso, QStringLiteral("Operação Finalizada"));
}

void ImportaProjetos::abreOrigem() {
    fw::Query& q = mod_.QrProjetosPq;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from projpq,recursos  "));
    q.sql().add(QStringLiteral("where pq_coord=rh_cod  and pq_dtfim>='01/01/2010' "));
    q.open();
}

// The per-row statements are built and prepared once; each row only binds
// new values and reopens them.
void ImportaProjetos::preparaConsultas() {
    fw::Query& cord = mod_.QrBuscaCord;
    cord.close();
    cord.sql().clear();
    cord.sql().add(QStringLiteral("select * from acesso  "));
    cord.sql().add(QStringLiteral("where acs_matricula = :mat "));
    cord.prepare();
    // A code longer than a registration number matches no user; it is not
    // even looked up (the server would refuse it as too long).
    cord.param(QStringLiteral("mat")).setString(QString());
    cord.open();
    larguraMatricula_ = cord.fieldDef(cord.fieldIndex(QStringLiteral("ACS_MATRICULA"))).size;
    cord.close();

    fw::Query& projeto = mod_.QrProjeto;
    projeto.close();
    projeto.sql().clear();
    projeto.sql().add(QStringLiteral("select * from projeto where proj_codpesquisa= :proj "));
    projeto.prepare();
    projeto.param(QStringLiteral("proj")).setString(QString());
    projeto.open();
    larguraCodigo_ = projeto.fieldDef(projeto.fieldIndex(QStringLiteral("PROJ_CODPESQUISA"))).size;
    projeto.close();
}

ImportaProjetos::Desfecho ImportaProjetos::importaLinha() {
    if (!coordenadorCadastrado())
        return Desfecho::SemUsuario;
    const QString codigo = mod_.QrProjetosPq.field(QStringLiteral("PQ_COD")).asString();
    if (jaImportado(codigo))
        return Desfecho::JaImportado;
    const QString motivo = motivoDeRecusa(codigo);
    if (!motivo.isEmpty()) {
        recusa(codigo, motivo);
        return Desfecho::Recusado;
    }

    try {
        // Inserted in the batch's transaction: the next number query of this
        // run counts it at once; the batch's commit stores it.
        principal_.Gravacao().insereComProximoNumero(mod_.QrProjeto, anoDoCodigo(codigo), kPesquisa,
                                                     [&](int numero) { preencheNovo(codigo, numero); });
        return Desfecho::Importado;
    } catch (const fw::DbError& e) {
        // Another station holds the code, committed or not: its import takes it over.
        if (e.violates(QString::fromLatin1(GravacaoProjetos::kIndiceCodigoPesquisa)))
            return Desfecho::JaImportado;
        if (e.isConnectionLost())
            throw;
        recusa(codigo, motivoDoBanco(e));
        return Desfecho::Recusado;
    }
}

QString ImportaProjetos::motivoDeRecusa(const QString& codigo) {
    int ano = 0;
    try {
        ano = anoDoCodigo(codigo);
    } catch (const fw::DbError&) {
    }
    if (ano < 1)
        return QStringLiteral("O código não começa pelo ano do projeto (\"%1\").").arg(codigo.left(4));
    // Texts are checked against the project's columns here: a text too long
    // would otherwise be cut without a word.
    const fw::Query& novo = mod_.QrProjeto;
    const int largura = novo.fieldDef(novo.fieldIndex(QStringLiteral("PROJ_OBS"))).size;
    const QString obs = mod_.QrProjetosPq.field(QStringLiteral("PQ_OBS")).asString();
    if (largura > 0 && obs.size() > largura)
        return QStringLiteral("A observação tem %1 caracteres; o projeto guarda até %2.").arg(obs.size()).arg(largura);
    return QString();
}

void ImportaProjetos::recusa(const QString& codigo, const QString& motivo) {
    // A project whose coordinator has two research-office records comes twice: listed once.
    for (const auto& r : resumo_.recusados)
        if (r.codigo == codigo)
            return;
    resumo_.recusados.push_back({codigo, motivo});
}

bool ImportaProjetos::coordenadorCadastrado() {
    const QString coordenador = mod_.QrProjetosPq.field(QStringLiteral("PQ_COORD")).asString();
    if (larguraMatricula_ > 0 && coordenador.size() > larguraMatricula_)
        return false;
    fw::Query& cord = mod_.QrBuscaCord;
    cord.close();
    cord.param(QStringLiteral("mat")).setString(coordenador);
    cord.open();
    return !cord.isEmpty();
}

bool ImportaProjetos::jaImportado(const QString& codigo) {
    // A code longer than the column cannot be here (the server would refuse
    // the look-up as too long): the insert then says why it is refused.
    if (larguraCodigo_ > 0 && codigo.size() > larguraCodigo_)
        return false;
    fw::Query& projeto = mod_.QrProjeto;
    projeto.close();
    projeto.param(QStringLiteral("proj")).setString(codigo);
    projeto.open();
    return !projeto.isEmpty();
}

void ImportaProjetos::preencheNovo(const QString& codigo, int numero) {
    fw::Query& origem = mod_.QrProjetosPq;
    fw::Query& novo = mod_.QrProjeto;
    auto campo = [&novo](const char* nome) { return novo.field(QString::fromLatin1(nome)); };
    auto fonte = [&origem](const char* nome) { return origem.field(QString::fromLatin1(nome)); };

    campo("PROJ_ANO").setInt(anoDoCodigo(codigo));
    campo("PROJ_NUM").setInt(numero);
    campo("PROJ_TIPO").setInt(kPesquisa);
    campo("PROJ_COORDENADOR").setString(mod_.QrBuscaCord.field(QStringLiteral("ACS_MATRICULA")).asString());
    campo("PROJ_CODPESQUISA").setString(codigo);
    // A value the source lacks stays null here too.
    const fw::Field desc = fonte("PQ_DESC");
    if (desc.isNull())
        campo("PROJ_DESC").setNull();
    else
        campo("PROJ_DESC").setString(desc.asString());
    campo("PROJ_DTINI").setValue(fonte("PQ_DTINI").value());
    campo("PROJ_DTFIM").setValue(fonte("PQ_DTFIM").value());
    campo("PROJ_OBS").setValue(fonte("PQ_OBS").value());
    // The planned total, not the released one.
    const fw::Field total = fonte("PQ_TOTPREV");
    if (total.isNull())
        campo("PROJ_VALOR").setNull();
    else
        campo("PROJ_VALOR").setDecimal(total.asDecimal().rescaled(2));
}
