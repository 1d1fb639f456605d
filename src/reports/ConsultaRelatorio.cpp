#include "ConsultaRelatorio.h"

ConsultaRelatorio ConsultaRelatorio::monta(const Filtro& f) {
    ConsultaRelatorio c;
    // Each parameter is bound right after its line.
    auto linha = [&c](const char* texto) { c.linhas << QString::fromUtf8(texto); };
    auto valor = [&c](const char* nome, const fw::Value& v) { c.parametros.emplace_back(QString::fromLatin1(nome), v); };

    // A project has one coordinator row at most (both keys are primary),
    // so every row is distinct without a DISTINCT, which would sort the
    // descriptions' text as well. The description comes in the row's own
    // packet, cut at 4000 characters; the whole text, only where it is
    // longer, as a blob (PROJ_DESC_INTEIRA, which the dataset puts back).
    linha("     SELECT  ACESSO.ACS_NOME, PROJETO.PROJ_ANO, PROJETO.PROJ_NUM,  PROJETO.PROJ_TIPO,  PROJETO.PROJ_COORDENADOR,");
    linha("     CAST(SUBSTRING(PROJETO.PROJ_DESC FROM 1 FOR 4000) AS VARCHAR(4000)) AS PROJ_DESC,");
    linha("     IIF(OCTET_LENGTH(PROJETO.PROJ_DESC) > 4000, PROJETO.PROJ_DESC, NULL) AS PROJ_DESC_INTEIRA,");
    linha("     PROJETO.PROJ_DTINI, PROJETO.PROJ_DTFIM, PROJETO.PROJ_VALOR, PROJETO.PROJ_OBS, PROJETO.PROJ_DTCAD ");
    linha("     FROM  PROJETO  LEFT JOIN ACESSO ON (PROJETO.PROJ_COORDENADOR = ACESSO.ACS_MATRICULA)");
    linha("     WHERE PROJETO.PROJ_TIPO =  :tipo ");
    valor("tipo", fw::Value(f.tipo));

    if (f.ano) {
        linha(" and  PROJETO.PROJ_ANO  = :anoprojeto ");
        valor("anoprojeto", fw::Value(*f.ano));
    }

    if (f.cadastroDe.isValid() && f.cadastroAte.isValid()) {
        linha("  and (PROJETO.PROJ_DTCAD >= :datai and PROJETO.PROJ_DTCAD <= :dataf )");
        valor("datai", fw::Value::fromDate(f.cadastroDe));
        valor("dataf", fw::Value::fromDate(f.cadastroAte));
    } else if (f.cadastroDe.isValid()) {
        linha("  and PROJETO.PROJ_DTCAD >= :datai2");
        valor("datai2", fw::Value::fromDate(f.cadastroDe));
    } else if (f.cadastroAte.isValid()) {
        linha("  and PROJETO.PROJ_DTCAD <= :datai3");
        valor("datai3", fw::Value::fromDate(f.cadastroAte));
    }

    if (f.inicio.isValid() && f.fim.isValid()) {
        linha("  and PROJETO.PROJ_DTINI >=  :datai4 and PROJETO.PROJ_DTFIM <= :datai5 ");
        valor("datai4", fw::Value::fromDate(f.inicio));
        valor("datai5", fw::Value::fromDate(f.fim));
    } else if (f.inicio.isValid()) {
        linha(" and PROJETO.PROJ_DTINI >= :data6 ");
        valor("data6", fw::Value::fromDate(f.inicio));
    } else if (f.fim.isValid()) {
        linha("  and PROJETO.PROJ_DTFIM <= :data7");
        valor("data7", fw::Value::fromDate(f.fim));
    }

    if (!f.coordenador.isEmpty()) {
        linha(" and ACESSO.ACS_NOME like :coordeandor ");
        valor("coordeandor", fw::Value(f.coordenador + QLatin1Char('%')));
    }

    switch (f.ordem) {
    case Ordem::Coordenador:
        linha(" order by  ACESSO.ACS_NOME ");
        break;
    case Ordem::Cadastro:
        linha(" order by  PROJETO.PROJ_DTCAD ");
        break;
    case Ordem::Inicio:
        linha(" order by  PROJETO.PROJ_DTINI ");
        break;
    case Ordem::Valor:
        linha(" order by   PROJETO.PROJ_VALOR desc ");
        break;
    case Ordem::Ano:
        linha(" order by  PROJETO.PROJ_ANO ");
        break;
    }
    // Rows equal in the chosen order: by coordinator (projects without one
    // last), year and number, as the DISTINCT's sort used to leave them.
    linha("  , ACESSO.ACS_NOME NULLS LAST, PROJETO.PROJ_ANO, PROJETO.PROJ_NUM ");
    return c;
}
