/*
 * Runs the project register window: it browses, adds, edits and deletes PROJETO rows through the
 * shared TDtMdPrincipal queries, mainly QrProjetos, whose fields the window's boxes are bound to.
 * AbreProjetos reopens that query filtered by the principal's TipoProjeto, and every showing of
 * the window starts from the whole list. The static flags NovoPedido and EmEdicao drive
 * AlternaEstado, which moves the window between browse, insert and edit layouts; each button sets
 * them before calling it. Saving and deleting go through the principal's GravacaoProjetos, whose
 * warning, when there is one, is shown after the window is back in browse.
 */
#include "UCadProjeto.h"

#include "framework/ui/Refusal.h"
#include "framework/ui/StandardIcons.h"
#include "UCalend.h"
#include "UConCoordenador.h"
#include "UConProjetos.h"
#include "UHistorico.h"
#include "data/Schema.h"
#include "data/GravacaoProjetos.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/Help.h"
#include "framework/ui/KeyPreview.h"
#include "framework/ui/WaitCursor.h"
#include "ui_UCadProjeto.h"
#include "framework/ui/UserError.h"

#include <QKeyEvent>
#include <QStyle>

// Static, so shared by every instance of the window: NovoPedido asks the next AlternaEstado for
// the insert layout; EmEdicao says the window is editing now, so the next AlternaEstado returns to
// browse.
bool TFrmCadProjeto::NovoPedido = false;
bool TFrmCadProjeto::EmEdicao = false;


TFrmCadProjeto::TFrmCadProjeto(TDtMdPrincipal& principal, TFrmCalend& calendario, QWidget* parent)
    : fw::FixedDialog(parent), ui_(new Ui::TFrmCadProjeto), principal_(principal), calendario_(calendario) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("FrmCadProjeto"));
    setFixedClientSize(QSize(696, 399));

    fw::CachedQuery& projetos = principal_.QrProjetos;
    // The type box lists the schema names of types 1 to 4, with those numbers as the stored
    // values.
    ui_->PROJ_TIPO->setItems({schema::nomeTipo(1), schema::nomeTipo(2), schema::nomeTipo(3), schema::nomeTipo(4)},
                             {1, 2, 3, 4}, 4);
    ui_->PROJ_TIPO->bind(&projetos, QStringLiteral("PROJ_TIPO"));
    ui_->PROJ_NUM->bind(&projetos, QStringLiteral("PROJ_NUM"));
    ui_->PROJ_ANO->bind(&projetos, QStringLiteral("PROJ_ANO"));
    ui_->PROJ_ANO->setMaxLength(5);
    ui_->PROJ_COORDENADOR->bind(&projetos, QStringLiteral("PROJ_COORDENADOR"));
    ui_->PROJ_DESC->bind(&projetos, QStringLiteral("PROJ_DESC"));
    // The process number is typed as seven digits, a slash, four digits, a dash and two digits.
    ui_->PROJ_PROCESSO->setEditMask(QStringLiteral("9999999/9999-99;0;_"));
    ui_->PROJ_PROCESSO->bind(&projetos, QStringLiteral("PROJ_PROCESSO"));
    ui_->PROJ_DTINI->bind(&projetos, QStringLiteral("PROJ_DTINI"));
    ui_->PROJ_DTFIM->bind(&projetos, QStringLiteral("PROJ_DTFIM"));
    ui_->PROJ_VALOR->bind(&projetos, QStringLiteral("PROJ_VALOR"));
    ui_->BtnNavig->setDataset(&projetos);

    const QIcon calendarioIcone = fw::standardIcon(QStyle::SP_FileDialogDetailedView);
    ui_->BtnData1->setIcon(calendarioIcone);
    ui_->BtnData2->setIcon(calendarioIcone);
    ui_->BtnNovo->setIcon(fw::standardIcon(QStyle::SP_FileIcon));
    ui_->BtnEditar->setIcon(fw::standardIcon(QStyle::SP_FileDialogContentsView));
    ui_->BtnGravar->setIcon(fw::standardIcon(QStyle::SP_DialogSaveButton));
    ui_->BtnCancelar->setIcon(fw::standardIcon(QStyle::SP_DialogCancelButton));
    ui_->BtnExcluir->setIcon(fw::standardIcon(QStyle::SP_TrashIcon));
    ui_->BtnConsultar->setIcon(fw::standardIcon(QStyle::SP_FileDialogContentsView));
    ui_->BtnSair->setIcon(fw::standardIcon(QStyle::SP_DialogCloseButton));

    // The coordinator lookup runs on every text change of the box; PROJ_COORDENADORChange itself
    // returns at once while the row is being edited.
    fw::connectGuarded(this, ui_->PROJ_COORDENADOR, &fw::DbEdit::fieldTextChanged, [this] { PROJ_COORDENADORChange(); });
    fw::onClick(this, ui_->Btn_cord, [this] { Btn_cordClick(); });
    fw::onClick(this, ui_->BtnData1, [this] { BtnData1Click(); });
    fw::onClick(this, ui_->BtnData2, [this] { BtnData2Click(); });
    fw::onClick(this, ui_->BtnConsultar, [this] { BtnConsultarClick(); });
    fw::onClick(this, ui_->BtnSair, [this] { BtnSairClick(); });
    fw::onClick(this, ui_->BtnNovo, [this] { BtnNovoClick(); });
    fw::onClick(this, ui_->BtnEditar, [this] { BtnEditarClick(); });
    fw::onClick(this, ui_->BtnCancelar, [this] { BtnCancelarClick(); });
    fw::onClick(this, ui_->BtnGravar, [this] { BtnGravarClick(); });
    fw::onClick(this, ui_->BtnExcluir, [this] { BtnExcluirClick(); });
    fw::onClick(this, ui_->BtnHistorico, [this] { BtnHistoricoClick(); });
    ui_->BtnHistorico->setIcon(fw::standardIcon(QStyle::SP_FileDialogInfoView));
    fw::KeyPreview::install(this);
}

TFrmCadProjeto::~TFrmCadProjeto() = default;

void TFrmCadProjeto::showEvent(QShowEvent* event) {
    fw::FixedDialog::showEvent(event);
    // Every showing reloads the full list and resets the buttons, inside fw::guarded.
    fw::guarded(this, [this] { FormActivate(); });
}

void TFrmCadProjeto::escapePressed() {
    // Editar is the window's cancel button: Esc starts an edit while it is enabled.
    if (ui_->BtnEditar->isEnabled())
        ui_->BtnEditar->click();
}

void TFrmCadProjeto::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // F1 opens the principal's help file at this window's keyword and is consumed; every other
        // key goes on to the base class.
        fw::Help::show(this, principal_.ArquivoAjuda, QString::fromLatin1(kPalavraAjuda));
        event->accept();
        return;
    }
    fw::FixedDialog::keyPressEvent(event);
}

// A year or number of zero or less drops that filter, so (0, 0) lists every project of the
// principal's TipoProjeto. The coordinator's name comes from an inner join with acesso, so a
// project whose coordinator has no acesso row is not listed.
void TFrmCadProjeto::AbreProjetos(int ano, int num) {
    fw::CachedQuery& q = principal_.QrProjetos;
    fw::WaitCursor espera;
    // The query is closed and its SQL rebuilt on each call, with a parameter bound only for each
    // filter used.
    q.close();
    q.sql().clear();
    // Every column but the description, which is read by key for the row
    // shown (see TDtMdPrincipal): 100 000 descriptions held for a list of
    // which one is seen at a time would weigh more than the rest together.
    q.sql().add(QStringLiteral("select PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DTCAD, PROJ_DTINI,"));
    q.sql().add(QStringLiteral("  PROJ_DTFIM, PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS, PROJ_CODPESQUISA, acs_nome  "));
    q.sql().add(QStringLiteral(" from projeto,acesso"));
    q.sql().add(QStringLiteral("where proj_coordenador=acs_matricula  "));
    q.sql().add(QStringLiteral(" and proj_tipo=:tipo"));
    q.param(QStringLiteral("tipo")).setInt(principal_.TipoProjeto);
    if (ano > 0) {
        q.sql().add(QStringLiteral(" and proj_ano= :ano"));
        q.param(QStringLiteral("ano")).setInt(ano);
    }
    if (num > 0) {
        q.sql().add(QStringLiteral(" and proj_num= :num"));
        q.param(QStringLiteral("num")).setInt(num);
    }
    q.prepare(); // in year and number order (see TDtMdPrincipal)
    q.open();
}

// Browse locks the field panel and frees navigation, Novo, Consultar and Sair; insert and edit do
// the reverse and free Gravar and Cancelar. The year can be typed only in insert. Btn_cord is
// switched on here only for insert; otherwise AlternaEstado sets it.
void TFrmCadProjeto::mostraLayout(Layout layout) {
    const bool browse = layout == Layout::Browse;
    ui_->PnlCampos->setEnabled(!browse);
    ui_->PROJ_ANO->setReadOnly(layout != Layout::Insert);
    if (layout == Layout::Insert)
        ui_->Btn_cord->setEnabled(true);
    ui_->BtnNovo->setEnabled(browse);
    ui_->BtnGravar->setEnabled(!browse);
    ui_->BtnCancelar->setEnabled(!browse);
    ui_->BtnConsultar->setEnabled(browse);
    ui_->BtnSair->setEnabled(browse);
    ui_->BtnNavig->setEnabled(browse);
    // Read before Editar is switched off below: in browse, Histórico is on only where Editar
    // already is.
    ui_->BtnHistorico->setEnabled(browse && ui_->BtnEditar->isEnabled());
    if (!browse) {
        ui_->BtnEditar->setEnabled(false);
        ui_->BtnExcluir->setEnabled(false);
    }
}

// Three cases: with NovoPedido set, the insert layout, the flag cleared and EmEdicao set; with
// EmEdicao set, back to browse with the buttons following the list; with neither, the edit layout.
// Editar clears both flags first and Cancelar sets EmEdicao; Gravar leaves EmEdicao as the
// preceding insert or edit set it.
void TFrmCadProjeto::AlternaEstado() {
    if (NovoPedido) {
        mostraLayout(Layout::Insert);
        NovoPedido = false;
        EmEdicao = true;
        return;
    }
    fw::CachedQuery& q = principal_.QrProjetos;
    const QString coordenador = q.isActive() ? q.field(QStringLiteral("PROJ_COORDENADOR")).asString() : QString();
    // The coordinator search is on only while the current row's coordinator is
    // kCoordenadorPendente, and off when the query is closed.
    ui_->Btn_cord->setEnabled(coordenador == QLatin1String(kCoordenadorPendente));
    if (EmEdicao) {
        mostraLayout(Layout::Browse);
        AtualizaBotoes();
        EmEdicao = false;
    } else {
        mostraLayout(Layout::Edit);
        EmEdicao = true;
    }
}

void TFrmCadProjeto::AtualizaBotoes() {
    fw::CachedQuery& q = principal_.QrProjetos;
    // A closed query counts as empty: nothing to edit, delete or show history for; Consultar is on
    // in every case.
    const bool vazio = !q.isActive() || q.isEmpty();
    ui_->BtnEditar->setEnabled(!vazio);
    ui_->BtnExcluir->setEnabled(!vazio);
    ui_->BtnConsultar->setEnabled(true);
    ui_->BtnHistorico->setEnabled(!vazio);
}

void TFrmCadProjeto::BtnHistoricoClick() {
    fw::CachedQuery& q = principal_.QrProjetos;
    // No history for an empty list or while the row is being edited.
    if (!q.isActive() || q.isEmpty() || q.isEditing())
        return;
    TFrmHistorico historico(principal_, ChaveProjeto(), this);
    fw::Dialogs::exec(&historico);
}

void TFrmCadProjeto::FormActivate() {
    // The full list, then Novo and Sair on and Gravar, Cancelar and Excluir off; Excluir ends off
    // whatever AtualizaBotoes set.
    AbreProjetos(0, 0);
    AtualizaBotoes();
    ui_->BtnNovo->setEnabled(true);
    ui_->BtnSair->setEnabled(true);
    ui_->BtnGravar->setEnabled(false);
    ui_->BtnCancelar->setEnabled(false);
    ui_->BtnExcluir->setEnabled(false);
}

void TFrmCadProjeto::mostraCoordenador(const QString& nome, const QString& descricao, const QString& sigla) {
    ui_->EditRH_nome->setText(nome);
    // The sector shows as its description, " - ", then its acronym.
    ui_->EditSub_desc->setText(descricao + QStringLiteral(" - ") + sigla);
}

void TFrmCadProjeto::PROJ_COORDENADORChange() {
    // While the row is being edited, typing a registration number looks nothing up; Gravar calls
    // this again after saving to show the stored coordinator.
    if (principal_.QrProjetos.isEditing())
        return;
    fw::Query& c = principal_.QrConcoordenador;
    c.close();
    c.sql().clear();
    c.sql().add(QStringLiteral("Select acesso.*, set_desc, set_sigla"));
    c.sql().add(QStringLiteral("from acesso, setor"));
    c.sql().add(QStringLiteral("where  acs_setor=set_cod and  acs_matricula = :mat  "));
    // Matched on the box's text as typed.
    c.param(QStringLiteral("mat")).setString(ui_->PROJ_COORDENADOR->text());
    try {
        c.open();
    } catch (const fw::DbError& e) {
        // Only a lost connection is absorbed here; any other database error propagates to the
        // caller.
        if (!e.isConnectionLost())
            throw;
        // The name is only shown: without the server it stays blank, and
        // the box the action under way shows says what to do.
        ui_->EditRH_nome->clear();
        ui_->EditSub_desc->clear();
        return;
    }
    // No match leaves the name and sector boxes as they were.
    if (!c.isEmpty())
        mostraCoordenador(c.field(QStringLiteral("ACS_NOME")).asString(), c.field(QStringLiteral("SET_DESC")).asString(),
                          c.field(QStringLiteral("SET_SIGLA")).asString());
}

void TFrmCadProjeto::Btn_cordClick() {
    // Selecionado is cleared first, so it is true afterwards only if the search window set it;
    // QrConcoordenador is read after that window is gone.
    principal_.Selecionado = false;
    {
        TFrmConCoordenador consulta(principal_, this);
        fw::Dialogs::exec(&consulta);
    }
    if (!principal_.Selecionado)
        return;
    fw::Query& c = principal_.QrConcoordenador;
    // The name and sector are shown from the chosen row directly, since PROJ_COORDENADORChange
    // looks nothing up while the row is being edited.
    principal_.QrProjetos.field(QStringLiteral("PROJ_COORDENADOR")).setString(c.field(QStringLiteral("ACS_MATRICULA")).asString());
    mostraCoordenador(c.field(QStringLiteral("ACS_NOME")).asString(), c.field(QStringLiteral("SET_DESC")).asString(),
                      c.field(QStringLiteral("SET_SIGLA")).asString());
    ui_->PROJ_DESC->setFocus();
}

void TFrmCadProjeto::escolheData(const char* campo) {
    // One calendar window serves both dates; any result other than Accepted leaves the field
    // unchanged.
    if (fw::Dialogs::exec(&calendario_) == QDialog::Accepted)
        principal_.QrProjetos.field(QString::fromLatin1(campo)).setDate(calendario_.data());
}

void TFrmCadProjeto::BtnData1Click() {
    escolheData("PROJ_DTINI");
}

void TFrmCadProjeto::BtnData2Click() {
    escolheData("PROJ_DTFIM");
}

void TFrmCadProjeto::BtnConsultarClick() {
    principal_.Selecionado = false;
    {
        TFrmConProjetos consulta(principal_, this);
        fw::Dialogs::exec(&consulta);
    }
    if (!principal_.Selecionado)
        return;
    fw::Query& escolhido = principal_.QrConProjetos;
    fw::CachedQuery& q = principal_.QrProjetos;
    // The chosen row is looked for in the open list by year, number and type; when it is not
    // there, the list stays where it was and the name box keeps its text.
    if (q.locate({QStringLiteral("proj_ano"), QStringLiteral("proj_num"), QStringLiteral("proj_tipo")},
                 {escolhido.field(QStringLiteral("PROJ_ANO")).value(), escolhido.field(QStringLiteral("PROJ_NUM")).value(),
                  escolhido.field(QStringLiteral("PROJ_TIPO")).value()}))
        ui_->EditRH_nome->setText(q.field(QStringLiteral("ACS_NOME")).asString());
    AtualizaBotoes();
}

void TFrmCadProjeto::BtnSairClick() {
    // The list is closed on leaving; the next showing reopens it.
    principal_.QrProjetos.close();
    finish(QDialog::Accepted);
}

void TFrmCadProjeto::BtnNovoClick() {
    // The insert layout comes first; then the whole list is reloaded and a row appended with the
    // server's date as the registration date and the window's type.
    NovoPedido = true;
    AlternaEstado();
    AbreProjetos(0, 0);
    fw::CachedQuery& q = principal_.QrProjetos;
    q.append();
    q.field(QStringLiteral("PROJ_DTCAD")).setDate(principal_.DataServidor().date());
    q.field(QStringLiteral("PROJ_TIPO")).setInt(principal_.TipoProjeto);
    // No coordinator yet: the name and sector of the row it started from are not this project's.
    ui_->EditRH_nome->clear();
    ui_->EditSub_desc->clear();
    ui_->PROJ_ANO->setFocus();
}

void TFrmCadProjeto::BtnEditarClick() {
    // The row enters edit first; both flags are cleared so AlternaEstado takes the edit layout.
    principal_.QrProjetos.edit();
    NovoPedido = false;
    EmEdicao = false;
    AlternaEstado();
    ui_->PROJ_DESC->setFocus();
}

void TFrmCadProjeto::BtnCancelarClick() {
    // EmEdicao is set so AlternaEstado returns to browse, whether an insert or an edit was
    // cancelled.
    principal_.QrProjetos.cancel();
    EmEdicao = true;
    AlternaEstado();
    AtualizaBotoes();
}

QString TFrmCadProjeto::ChaveProjeto() {
    // The current project's key as text, as GravacaoProjetos gives it, for the history window.
    return principal_.Gravacao().textoChave();
}

void TFrmCadProjeto::BtnGravarClick() {
    fw::CachedQuery& q = principal_.QrProjetos;
    auto vazio = [&q](const char* campo) { return q.field(QString::fromLatin1(campo)).asString().isEmpty(); };
    // A year box holding no whole number ("-", say) must not save the year it held before.
    if (!ui_->PROJ_ANO->invalidText().trimmed().isEmpty())
        fw::refuse(ui_->PROJ_ANO, QStringLiteral("Ano do projeto inválido: \"%1\". Informe o ano com algarismos, como 2010!")
                                  .arg(ui_->PROJ_ANO->invalidText()));
    if (vazio("PROJ_ANO"))
        fw::refuse(ui_->PROJ_ANO, QStringLiteral("Informe o ano do Projeto!"));
    if (vazio("PROJ_COORDENADOR"))
        fw::refuse(ui_->PROJ_COORDENADOR, QStringLiteral("Informe o coordenador do Projeto!"));
    if (vazio("PROJ_DESC"))
        fw::refuse(ui_->PROJ_DESC, QStringLiteral("Informe a descrição do Projeto!"));
    // The dates are checked for null rather than for empty text.
    if (q.field(QStringLiteral("PROJ_DTINI")).isNull())
        fw::refuse(ui_->PROJ_DTINI, QStringLiteral("Informe o inicio do Projeto!"));
    if (q.field(QStringLiteral("PROJ_DTFIM")).isNull())
        fw::refuse(ui_->PROJ_DTFIM, QStringLiteral("Informe o fim do Projeto!"));
    // What the value box holds must be an amount the column can keep.
    if (!ui_->PROJ_VALOR->invalidText().isEmpty())
        fw::refuse(ui_->PROJ_VALOR, QStringLiteral("Valor do projeto inválido: \"%1\". Informe um valor com até %2 dígitos "
                                               "e %3 casas decimais, como %4!")
                                    .arg(ui_->PROJ_VALOR->invalidText(),
                                         QString::number(ui_->PROJ_VALOR->integerDigits()),
                                         QString::number(ui_->PROJ_VALOR->decimals()), ui_->PROJ_VALOR->example()));

    const bool novo = q.state() == fw::Dataset::State::Insert;
    GravacaoProjetos& gravacao = principal_.Gravacao();
    // The insert state chooses gravaNovo; any other state chooses gravaEdicao.
    const GravacaoProjetos::Resultado resultado = novo ? gravacao.gravaNovo() : gravacao.gravaEdicao();
    // Runs only if the save returned: EmEdicao is still set from the insert or edit, so the window
    // goes back to browse; a throwing save leaves it in its edit layout.
    AlternaEstado();
    // The coordinator's name as stored (a typed registration number shows its name now).
    PROJ_COORDENADORChange();
    // The warning appears only once the window is back in browse.
    if (!resultado.aviso.isEmpty())
        fw::Dialogs::notice(this, resultado.aviso);
}

void TFrmCadProjeto::BtnExcluirClick() {
    // Yes is the default button; any other answer only reloads the list.
    const auto resposta = fw::Dialogs::message(
        this, {QStringLiteral("Confirm"), QStringLiteral("Deseja realmente excluir o Material?"), fw::Dialogs::Icon::Question,
               fw::Dialogs::Buttons::YesNo, fw::Dialogs::Result::Yes});
    QString aviso;
    if (resposta == fw::Dialogs::Result::Yes) {
        // Whatever happens, the buttons follow the list: a project that
        // stays (a refused delete) can be edited and deleted again.
        struct Botoes {
            TFrmCadProjeto* janela;
            ~Botoes() { janela->AtualizaBotoes(); }
        } botoes{this};
        // If exclui throws, the Botoes destructor still refreshes the buttons while the error
        // leaves this method.
        aviso = principal_.Gravacao().exclui().aviso;
    }
    // The list is reloaded whatever the answer, and the buttons follow it.
    AbreProjetos(0, 0);
    AtualizaBotoes();
    if (!aviso.isEmpty())
        fw::Dialogs::notice(this, aviso);
}
