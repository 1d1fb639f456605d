#include "UConProjetos.h"

#include "data/UdtmdPrinc.h"
#include "framework/ui/UpperCaseValidator.h"
#include "ui_UConProjetos.h"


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
    fw::Query& q = consulta_;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select projeto.*,acs_nome  "));
    q.sql().add(QStringLiteral(" from projeto,acesso"));
    q.sql().add(QStringLiteral("where proj_coordenador=acs_matricula  "));
    q.sql().add(QStringLiteral(" and proj_tipo=:tipo"));
    q.param(QStringLiteral("tipo")).setInt(principal_.TipoProjeto);
    // Each condition only when its box is filled, with that box's whole text.
    // Texts are compared as Windows-1252, so accented letters match in either
    // case, even in columns of no character set.
    const struct {
        QLineEdit* caixa;
        const char* linha;
        const char* parametro;
    } condicoes[] = {
        {ui_->editnome1, " and cast(proj_desc as blob sub_type text character set win1252) collate win_ptbr containing  :cond1 ", "cond1"},
        {ui_->editnome2, " and cast(proj_desc as blob sub_type text character set win1252) collate win_ptbr containing  :cond2 ", "cond2"},
        {ui_->editnome3, " and cast(acs_nome as varchar(80) character set win1252) collate win_ptbr containing  :cond3 ", "cond3"},
        {ui_->codpesquisa, " and proj_codpesquisa= :pesquisa ", "pesquisa"},
        {ui_->matcord, " and proj_coordenador= :cord ", "cord"},
    };
    for (const auto& c : condicoes) {
        if (c.caixa->text().isEmpty())
            continue;
        q.sql().add(QString::fromLatin1(c.linha));
        q.param(QString::fromLatin1(c.parametro)).setString(c.caixa->text());
    }
    q.sql().add(QStringLiteral("order by acs_nome"));
    abreConsulta();
}

void TFrmConProjetos::BtnSair2Click() {
    principal_.Selecionado = false;
    consulta_.close();
    fecha();
}
