#include "ImportaProjetos.h"

#include "UProgressoImportacao.h"
#include "data/Schema.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/db/Value.h"
#include "framework/ui/Dialogs.h"

namespace {

// The research module, and the kind the projects taken over are filed under.
constexpr int kPesquisa = 2;

} // namespace

void ImportaProjetos::executa(TDtMdPrincipal& principal, TDtMod& mod, QWidget* parent) {
    // Only the module counts here: a level 0 or 1 user of another module is refused too.
    if (principal.Modulo != kPesquisa)
        throw fw::UserError(QString::fromUtf8(schema::kSemPermissao));
    ImportaProjetos importacao(mod);
    importacao.roda(parent);
}

int ImportaProjetos::anoDoCodigo(const QString& codigo) {
    return int(fw::Value(codigo.left(4)).toInt64());
}

ImportaProjetos::ImportaProjetos(TDtMod& mod) : mod_(mod) {}

void ImportaProjetos::roda(QWidget* parent) {
    TFrmProgressoImportacao progresso(parent);
    progresso.abre();

    abreOrigem();
    preparaConsultas();

    fw::Query& origem = mod_.QrProjetosPq;
    progresso.inicia(origem.recordCount());
    int lidos = 0;
    int importados = 0;
    for (origem.first(); !origem.eof(); origem.next()) {
        if (importaLinha())
            ++importados;
        progresso.avanca(++lidos, importados);
    }
    // The count stays in view under the closing notice.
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

    fw::Query& projeto = mod_.QrProjeto;
    projeto.close();
    projeto.sql().clear();
    projeto.sql().add(QStringLiteral("select * from projeto where proj_codpesquisa= :proj "));
    projeto.prepare();

    fw::Query& next = mod_.QrNextReg;
    next.close();
    next.sql().clear();
    next.sql().add(QStringLiteral("select max(proj_num) as codnext from projeto where proj_ano= :ano and proj_tipo= :tipo  "));
    next.prepare();
}

bool ImportaProjetos::importaLinha() {
    if (!coordenadorCadastrado())
        return false;
    const QString codigo = mod_.QrProjetosPq.field(QStringLiteral("PQ_COD")).asString();
    if (jaImportado(codigo))
        return false;

    fw::Query& novo = mod_.QrProjeto;
    novo.append();
    try {
        preencheNovo(codigo);
        // Inserted and committed at once: the next number query counts it.
        novo.post();
    } catch (...) {
        novo.cancel();
        throw;
    }
    return true;
}

bool ImportaProjetos::coordenadorCadastrado() {
    fw::Query& cord = mod_.QrBuscaCord;
    cord.close();
    cord.param(QStringLiteral("mat")).setString(mod_.QrProjetosPq.field(QStringLiteral("PQ_COORD")).asString());
    cord.open();
    return !cord.isEmpty();
}

bool ImportaProjetos::jaImportado(const QString& codigo) {
    fw::Query& projeto = mod_.QrProjeto;
    projeto.close();
    projeto.param(QStringLiteral("proj")).setString(codigo);
    projeto.open();
    return !projeto.isEmpty();
}

int ImportaProjetos::proximoNumero(int ano) {
    fw::Query& next = mod_.QrNextReg;
    next.close();
    next.param(QStringLiteral("ano")).setInt(ano);
    next.param(QStringLiteral("tipo")).setInt(kPesquisa);
    next.open();
    if (next.isEmpty())
        return 1;
    // max() of no rows is null, read as 0.
    return next.field(QStringLiteral("CODNEXT")).asInt() + 1;
}

void ImportaProjetos::preencheNovo(const QString& codigo) {
    fw::Query& origem = mod_.QrProjetosPq;
    fw::Query& novo = mod_.QrProjeto;
    auto campo = [&novo](const char* nome) { return novo.field(QString::fromLatin1(nome)); };
    auto fonte = [&origem](const char* nome) { return origem.field(QString::fromLatin1(nome)); };

    const int ano = anoDoCodigo(codigo);
    campo("PROJ_ANO").setInt(ano);
    campo("PROJ_NUM").setInt(proximoNumero(ano));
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
