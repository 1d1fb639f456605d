/*
 * Coordinator search dialog over principal.QrConcoordenador, with ACS_MATRICULA as the field a
 * pick must fill. The constructor sets up the two name boxes and the grid's two columns through
 * the shared base. Consultar rebuilds the query's SQL, joining each user to the sector whose code
 * is in acs_setor and adding one condition for each name box that is filled, then opens it. Sair
 * clears the pick flag and closes the dialog.
 */
#include "UConCoordenador.h"

#include "data/UdtmdPrinc.h"
#include "framework/ui/UpperCaseValidator.h"
#include "ui_UConCoordenador.h"


TFrmConCoordenador::TFrmConCoordenador(TDtMdPrincipal& principal, QWidget* parent)
    : TFrmConsulta(principal, principal.QrConcoordenador, QStringLiteral("ACS_MATRICULA"), parent),
      ui_(new Ui::TFrmConCoordenador) {
    ui_->setupUi(this);
    // Both name boxes force upper case as the user types.
    for (QLineEdit* nome : {ui_->Edit_Condesc, ui_->Edit_Condesc2})
        nome->setValidator(new fw::UpperCaseValidator(nome));
    preparaJanela(QSize(682, 501), ui_->DBGridCon,
                  {{QStringLiteral("ACS_MATRICULA"), QStringLiteral("Matricula"), 0, 68, {}},
                   {QStringLiteral("ACS_NOME"), QStringLiteral("Nome"), 0, 452, {}}},
                  ui_->BtnConsultar2, ui_->BtnSair2);
}

TFrmConCoordenador::~TFrmConCoordenador() = default;

void TFrmConCoordenador::FormActivate() {
    ui_->Edit_Condesc->clear();
    ui_->Edit_Condesc->setFocus();
}

void TFrmConCoordenador::BtnConsultar2Click() {
    fw::Query& q = consulta_;
    // The query is closed before its SQL and parameters are replaced.
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("Select acesso.*, set_desc, set_sigla"));
    q.sql().add(QStringLiteral("from acesso, setor"));
    q.sql().add(QStringLiteral("where  acs_setor=set_cod"));
    // The name is compared as Windows-1252 text, so accented capitals match
    // whatever case they were stored in, even in a column of no character set.
    if (!ui_->Edit_Condesc->text().isEmpty()) {
        q.sql().add(QStringLiteral(" and cast(acs_nome as varchar(80) character set win1252) collate win_ptbr containing  :cond1 "));
        q.param(QStringLiteral("cond1")).setString(ui_->Edit_Condesc->text());
    }
    if (!ui_->Edit_Condesc2->text().isEmpty()) {
        q.sql().add(QStringLiteral(" and cast(acs_nome as varchar(80) character set win1252) collate win_ptbr containing  :cond2 "));
        q.param(QStringLiteral("cond2")).setString(ui_->Edit_Condesc2->text());
    }
    q.sql().add(QStringLiteral("order by acs_nome"));
    abreConsulta();
}

void TFrmConCoordenador::BtnSair2Click() {
    // With the flag cleared, fecha ends the dialog as Rejected, so leaving never counts as a pick.
    principal_.Selecionado = false;
    ui_->Edit_Condesc->clear();
    ui_->Edit_Condesc2->clear();
    fecha();
}
