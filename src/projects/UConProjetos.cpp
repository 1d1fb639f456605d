#include "UConProjetos.h"

#include "data/UdtmdPrinc.h"
#include "framework/ui/UpperCaseValidator.h"
#include "ui_UConProjetos.h"

#include <iterator>


TFrmConProjetos::TFrmConProjetos(TDtMdPrincipal& principal, QWidget* parent)
    : TFrmConsulta(principal, principal.QrConProjetos, QStringLiteral("PROJ_COORDENADOR"), parent),
      ui_(new Ui::TFrmConProjetos) {
    ui_->setupUi(this);
    for (QLineEdit* caixa : {ui_->editnome1, ui_->editnome2, ui_->editnome3, ui_->matcord, ui_->codpesquisa})
        caixa->setValidator(new fw::UpperCaseValidator(caixa));
    auto coluna = [](const char* campo, const QString& titulo) {
        return fw::DatasetModel::Column{QString::fromLatin1(campo), titulo, 0, 0, {}};
    };
    preparaJanela(QSize(868, 491), ui_->DBGridCon,
                  {coluna("PROJ_ANO", QStringLiteral("Ano")), coluna("PROJ_NUM", QStringLiteral("Cód. Proj.")),
                   coluna("PROJ_TIPO", QStringLiteral("Tipo")), coluna("PROJ_DTCAD", QStringLiteral("Dt.Cad.")),
                   coluna("PROJ_DTINI", QStringLiteral("Início")), coluna("PROJ_DTFIM", QStringLiteral("Término")),
                   coluna("PROJ_VALOR", QStringLiteral("Valor")), coluna("ACS_NOME", QStringLiteral("Nome"))},
                  ui_->BtnConsultar2, ui_->BtnSair2);
}

TFrmConProjetos::~TFrmConProjetos() = default;

void TFrmConProjetos::FormActivate() {
    ui_->editnome1->clear();
    ui_->editnome2->clear();
    ui_->editnome3->clear();
    ui_->editnome1->setFocus();
}

void TFrmConProjetos::BtnConsultar2Click() {
    // What the boxes hold now: the export reads the rows the grid shows even
    // when the boxes were changed since.
    condicoes_ = {ui_->editnome1->text(), ui_->editnome2->text(), ui_->editnome3->text(), ui_->codpesquisa->text(),
                  ui_->matcord->text()};
    montaConsulta(consulta_, {QStringLiteral("select projeto.*,acs_nome  ")});
    abreConsulta();
}

std::vector<TFrmConsulta::ColunaExtra> TFrmConProjetos::montaExportacao(fw::Query& q) {
    // The project's title goes with the grid's fields, in each row's own
    // packet (cut at 4000 characters; the whole text, only where longer, as
    // a blob the dataset puts back), so a long search costs no round trip
    // per title.
    q.setWholeTextIn(QStringLiteral("PROJ_TITULO"), QStringLiteral("PROJ_TITULO_INTEIRO"));
    montaConsulta(q, {QStringLiteral("select proj_ano, proj_num, proj_tipo, proj_dtcad, proj_dtini, proj_dtfim, proj_valor, acs_nome,"),
                      QStringLiteral("  cast(substring(proj_desc from 1 for 4000) as varchar(4000)) as proj_titulo,"),
                      QStringLiteral("  iif(octet_length(proj_desc) > 4000, proj_desc, null) as proj_titulo_inteiro")});
    return {{QStringLiteral("PROJ_TITULO"), QStringLiteral("Título do Projeto"), 60}};
}

void TFrmConProjetos::montaConsulta(fw::Query& q, const QStringList& colunas) {
    q.close();
    q.sql().clear();
    for (const QString& linha : colunas)
        q.sql().add(linha);
    q.sql().add(QStringLiteral(" from projeto,acesso"));
    q.sql().add(QStringLiteral("where proj_coordenador=acs_matricula  "));
    q.sql().add(QStringLiteral(" and proj_tipo=:tipo"));
    q.param(QStringLiteral("tipo")).setInt(principal_.TipoProjeto);
    // Each condition only when its box is filled, with that box's whole text.
    // Texts are compared as Windows-1252, so accented letters match in either
    // case, even in columns of no character set.
    const struct {
        const char* linha;
        const char* parametro;
    } condicoes[] = {
        {" and cast(proj_desc as blob sub_type text character set win1252) collate win_ptbr containing  :cond1 ", "cond1"},
        {" and cast(proj_desc as blob sub_type text character set win1252) collate win_ptbr containing  :cond2 ", "cond2"},
        {" and cast(acs_nome as varchar(80) character set win1252) collate win_ptbr containing  :cond3 ", "cond3"},
        {" and proj_codpesquisa= :pesquisa ", "pesquisa"},
        {" and proj_coordenador= :cord ", "cord"},
    };
    static_assert(std::size(condicoes) == std::tuple_size_v<decltype(condicoes_)>);
    for (size_t i = 0; i < condicoes_.size(); ++i) {
        if (condicoes_[i].isEmpty())
            continue;
        q.sql().add(QString::fromLatin1(condicoes[i].linha));
        q.param(QString::fromLatin1(condicoes[i].parametro)).setString(condicoes_[i]);
    }
    q.sql().add(QStringLiteral("order by acs_nome"));
}

void TFrmConProjetos::BtnSair2Click() {
    principal_.Selecionado = false;
    consulta_.close();
    fecha();
}
