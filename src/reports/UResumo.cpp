/*
 * Builds the yearly summary dialog, with a table, an optional bar chart, printing and spreadsheet
 * export. montaConsulta writes a single grouped statement, and linhas runs it into Linha rows.
 * consulta stores those rows in linhas_ and redraws the table and chart from them. exportaPara
 * writes linhas_ as they stand, while imprime runs the statement again from the current boxes. A
 * single-shot timer makes edits to the year boxes or the sector box refresh the view once typing
 * pauses. Refreshes only run when the start year is not after the end year.
 */
#include "UResumo.h"
#include "framework/ui/HelpKey.h"

#include "framework/export/ExportNotice.h"
#include "framework/ui/SaveFileDialog.h"
#include "uRelResumo.h"
#include "data/Schema.h"
#include "framework/report/ReportPreview.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/db/Decimal.h"
#include "framework/db/Query.h"
#include "framework/export/SheetExport.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/StandardIcons.h"
#include "framework/ui/WaitCursor.h"
#include "framework/ui/UserError.h"

#include "GraficoBarras.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Every kind for a user of level 1 or less; the user's own otherwise.
std::vector<int> tiposDoUsuario(const TDtMdPrincipal& p) {
    // Level 1 or below sees all four kinds. Any higher level sees only the kind in p.Modulo.
    if (p.Nivel <= 1)
        return {schema::Ensino, schema::Pesquisa, schema::Extensao, schema::PosGraduacao};
    return {p.Modulo};
}

} // namespace

void TFrmResumo::montaConsulta(fw::Query& q, TDtMdPrincipal& principal, int anoDe, int anoAte, bool porSetor) {
    const std::vector<int> tipos = tiposDoUsuario(principal);
    // The query is closed and its text cleared first, so a query that was already used can be
    // rebuilt.
    q.close();
    q.sql().clear();
    // The kinds are four at most: one parameter each, unused ones repeat the first.
    const QString setor = porSetor ? QStringLiteral("coalesce(setor.set_sigla, '(sem setor)')") : QStringLiteral("''");
    q.sql().add(QStringLiteral("select projeto.proj_ano, projeto.proj_tipo, case projeto.proj_tipo when 1 then 'Ensino' "
                               "when 2 then 'Pesquisa' when 3 then 'Extensão' when 4 then 'Pós-Graduação' end as tipo_nome, "
                               "%1 as setor, count(*) as projetos, sum(projeto.proj_valor) as total from projeto")
                    .arg(setor));
    if (porSetor)
        q.sql().add(QStringLiteral("left join acesso on acesso.acs_matricula = projeto.proj_coordenador "
                                   "left join setor on setor.set_cod = acesso.acs_setor"));
    q.sql().add(QStringLiteral("where projeto.proj_ano between :de and :ate "
                               "and projeto.proj_tipo in (:t1, :t2, :t3, :t4)"));
    // Grouping and ordering use column positions: year, kind, kind name and sector, ordered by
    // year, kind and sector.
    q.sql().add(QStringLiteral("group by 1, 2, 3, 4 order by 1, 2, 4"));
    q.param(QStringLiteral("de")).setInt(anoDe);
    q.param(QStringLiteral("ate")).setInt(anoAte);
    // For example, a user limited to a single kind binds that kind to t1 through t4, so the
    // in-list matches only that kind.
    for (int i = 0; i < 4; ++i)
        q.param(QStringLiteral("t%1").arg(i + 1)).setInt(tipos[size_t(i) < tipos.size() ? size_t(i) : 0]);
}

std::vector<TFrmResumo::Linha> TFrmResumo::linhas(TDtMdPrincipal& principal, int anoDe, int anoAte, bool porSetor) {
    fw::Query q(principal.DbZel);
    montaConsulta(q, principal, anoDe, anoAte, porSetor);
    q.open();
    std::vector<Linha> out;
    for (; !q.eof(); q.next()) {
        Linha l;
        l.ano = q.field(QStringLiteral("PROJ_ANO")).asInt();
        l.tipo = q.field(QStringLiteral("PROJ_TIPO")).asInt();
        l.setor = q.field(QStringLiteral("SETOR")).asString().trimmed();
        // A sector that trims to empty while grouping by sector is shown as "(sem setor)". This
        // keeps the rule that only the plain mode has empty sectors, which exportaPara relies on.
        if (porSetor && l.setor.isEmpty())
            l.setor = QStringLiteral("(sem setor)");
        l.projetos = q.field(QStringLiteral("PROJETOS")).asInt64();
        const fw::Field total = q.field(QStringLiteral("TOTAL"));
        // SUM gives null when no project in the group has a value, and that case is kept as an
        // empty string. Otherwise the total is rescaled to two decimals and stored as exact text.
        l.total = total.isNull() ? QString() : total.asDecimal().rescaled(2).toString();
        out.push_back(l);
    }
    return out;
}

TFrmResumo::TFrmResumo(TDtMdPrincipal& principal, QWidget* parent) : QDialog(parent), principal_(principal) {
    fw::HelpKey::setTopic(this, QStringLiteral("resumo"));
    setObjectName(QStringLiteral("FrmResumo"));
    setWindowTitle(QStringLiteral("Resumo de Projetos por Ano e Tipo"));

    // The years that hold projects, to start with.
    int primeiro = QDate::currentDate().year() - 9;
    int ultimo = QDate::currentDate().year();
    {
        fw::Query anos(principal_.DbZel);
        anos.sql().add(QStringLiteral("select min(proj_ano) as primeiro, max(proj_ano) as ultimo from projeto"));
        anos.open();
        if (!anos.field(QStringLiteral("PRIMEIRO")).isNull()) {
            primeiro = anos.field(QStringLiteral("PRIMEIRO")).asInt();
            ultimo = anos.field(QStringLiteral("ULTIMO")).asInt();
        }
    }
    auto ano = [this](int valor) {
        auto* s = new QSpinBox(this);
        // Each box accepts years 1900 to 9999, whatever the table holds.
        s->setRange(1900, 9999);
        s->setValue(valor);
        return s;
    };
    de_ = ano(primeiro);
    de_->setObjectName(QStringLiteral("anoDe"));
    ate_ = ano(ultimo);
    ate_->setObjectName(QStringLiteral("anoAte"));
    porSetor_ = new QCheckBox(QStringLiteral("Por &setor do coordenador"), this);
    auto* consultar = new QPushButton(fw::standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("&Consultar"), this);
    auto* exportar = new QPushButton(fw::standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("E&xportar..."), this);
    auto* imprimir = new QPushButton(fw::standardIcon(QStyle::SP_FileIcon), QStringLiteral("&Imprimir..."), this);
    imprimir->setObjectName(QStringLiteral("BtnImprimir"));
    fw::onClick(this, imprimir, [this] { imprime(); });
    auto* fechar = new QPushButton(fw::standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Fechar"), this);
    exportar->setObjectName(QStringLiteral("BtnExportar"));
    fw::onClick(this, consultar, [this] { consulta(); });
    fw::onClick(this, exportar, [this] { exporta(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Anos de"), this));
    filtro->addWidget(de_);
    filtro->addWidget(new QLabel(QStringLiteral("a"), this));
    filtro->addWidget(ate_);
    filtro->addSpacing(16);
    filtro->addWidget(porSetor_);
    filtro->addStretch();
    filtro->addWidget(consultar);

    tabela_ = new QTableWidget(this);
    tabela_->setObjectName(QStringLiteral("tabela"));
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela_->verticalHeader()->hide();
    auto* partes = new QSplitter(Qt::Vertical, this);
    partes->addWidget(tabela_);
    QString semGrafico;
    // The dialog is the chart's parent and owns it. grafico_ stays null when the module cannot be
    // loaded.
    grafico_ = GraficoBarras::cria(this, &semGrafico);
    if (grafico_) {
        grafico_->widget()->setMinimumHeight(260);
        partes->addWidget(grafico_->widget());
    } else {
        // The table, the print and the export work without the chart.
        auto* aviso = new QLabel(QStringLiteral("Gráfico indisponível. ") + semGrafico, this);
        aviso->setObjectName(QStringLiteral("semGrafico"));
        aviso->setWordWrap(true);
        aviso->setAlignment(Qt::AlignCenter);
        partes->addWidget(aviso);
    }

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(imprimir);
    botoes->addWidget(exportar);
    botoes->addWidget(fechar);

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(filtro);
    corpo->addWidget(partes, 1);
    corpo->addLayout(botoes);
    resize(900, 640);

    // Opens showing the years that hold projects, and follows the boxes: a
    // year typed digit by digit asks once, when the typing rests.
    acompanha_ = new QTimer(this);
    acompanha_->setSingleShot(true);
    // Every change restarts the 400 ms single-shot timer. Typing 2, 0, 2 and 4 therefore queries
    // once, 400 ms after the last digit, not four times.
    acompanha_->setInterval(400);
    connect(acompanha_, &QTimer::timeout, this, [this] { acompanhaFiltro(); });
    connect(de_, &QSpinBox::valueChanged, acompanha_, qOverload<>(&QTimer::start));
    connect(ate_, &QSpinBox::valueChanged, acompanha_, qOverload<>(&QTimer::start));
    connect(porSetor_, &QCheckBox::toggled, acompanha_, qOverload<>(&QTimer::start));
    // The first fill passes false, so an empty range opens with an empty table and no notice.
    fw::guarded(this, [this] { consulta(false); });
}

// This runs when the timer fires. A reversed range is skipped silently, while consulta itself
// would throw.
void TFrmResumo::acompanhaFiltro() {
    // An upside-down range while typing is no error yet: Consultar says so.
    if (de_->value() <= ate_->value())
        fw::guarded(this, [this] { consulta(false); });
}

TFrmResumo::~TFrmResumo() = default;

void TFrmResumo::consulta(bool sayIfEmpty) {
    // The message is raised as a UserError for the caller's guard to show, before anything is
    // queried.
    if (de_->value() > ate_->value())
        throw fw::UserError(QStringLiteral("O ano inicial é maior que o final!"));
    {
        fw::WaitCursor espera;
        // linhas_ is replaced before the table is rebuilt, so the table, chart and export all read
        // the same rows.
        linhas_ = linhas(principal_, de_->value(), ate_->value(), porSetor_->isChecked());
    }
    const bool setor = porSetor_->isChecked();
    QStringList titulos{QStringLiteral("Ano"), QStringLiteral("Tipo")};
    if (setor)
        titulos << QStringLiteral("Setor");
    titulos << QStringLiteral("Projetos") << QStringLiteral("Valor total");
    // The header and column count are rebuilt on each call, because the Setor column comes and
    // goes with the check box.
    tabela_->clear();
    tabela_->setColumnCount(int(titulos.size()));
    tabela_->setHorizontalHeaderLabels(titulos);
    tabela_->setRowCount(int(linhas_.size()));
    const QLocale local;
    for (int i = 0; i < int(linhas_.size()); ++i) {
        const Linha& l = linhas_[size_t(i)];
        QStringList celulas{QString::number(l.ano), schema::nomeTipo(l.tipo)};
        if (setor)
            celulas << l.setor;
        celulas << local.toString(l.projetos)
                << (l.total.isEmpty() ? QString() : fw::Decimal::parse(l.total)->toCurrencyString(local, 2));
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            // Only the last two cells, the count and the currency value, are right-aligned,
            // whether or not the sector column is present.
            if (c >= celulas.size() - 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tabela_->setItem(i, c, item);
        }
    }
    tabela_->resizeColumnsToContents();

    // The chart: projects per year, a bar per kind.
    if (grafico_) {
        QMap<int, QMap<int, qint64>> porAno; // year -> kind -> projects
        for (const Linha& l : linhas_)
            porAno[l.ano][l.tipo] += l.projetos;
        QStringList anos;
        for (auto it = porAno.cbegin(); it != porAno.cend(); ++it)
            anos << QString::number(it.key());
        std::vector<GraficoBarras::Serie> series;
        // Each series is one kind the user may open, with one value per year in ascending year
        // order. A year without that kind gets 0, so every series has as many values as there are
        // categories.
        for (int tipo : tiposDoUsuario(principal_)) {
            GraficoBarras::Serie serie{schema::nomeTipo(tipo), {}};
            for (auto it = porAno.cbegin(); it != porAno.cend(); ++it)
                serie.valores.push_back(double(it.value().value(tipo)));
            series.push_back(std::move(serie));
        }
        grafico_->mostra(QStringLiteral("Projetos por ano e tipo"), anos, series);
    }
    // The empty-result notice comes after the table and chart are cleared, so the view is already
    // empty when it shows.
    if (linhas_.empty() && sayIfEmpty)
        fw::Dialogs::notice(this, QStringLiteral("Não foi encontrado nenhum dado!"));
}

// Printing does not reuse linhas_. It runs the statement again from the current boxes and hands
// the open query to the report.
void TFrmResumo::imprime() {
    if (de_->value() > ate_->value())
        throw fw::UserError(QStringLiteral("O ano inicial é maior que o final!"));
    fw::Query dados(principal_.DbZel);
    {
        fw::WaitCursor espera;
        montaConsulta(dados, principal_, de_->value(), ate_->value(), porSetor_->isChecked());
        // The wait cursor covers only building and opening the query. The preview then runs
        // modally with the normal cursor.
        dados.open();
    }
    TQrResumo relatorio(dados, QStringLiteral("Anos de %1 a %2").arg(de_->value()).arg(ate_->value()),
                        porSetor_->isChecked());
    fw::ReportPreview previa(relatorio, this);
    previa.setWindowState(Qt::WindowMaximized);
    fw::Dialogs::exec(&previa);
}

void TFrmResumo::exporta() {
    const QString caminho = fw::askSpreadsheetFile(this, QStringLiteral("Resumo de Projetos"));
    // An empty path means the save dialog was cancelled, so nothing is written.
    if (!caminho.isEmpty())
        exportaPara(caminho);
}

void TFrmResumo::exportaPara(const QString& caminho) {
    // The sector column is inferred from the rows, not the check box: in sector mode every row has
    // a non-empty sector. With no rows, the sheet has no Setor column.
    const bool setor = !linhas_.empty() && !linhas_.front().setor.isEmpty();
    std::vector<fw::SheetExport::Column> colunas{{QStringLiteral("Ano"), fw::FieldType::SmallInt, 0, 6},
                                                 {QStringLiteral("Tipo"), fw::FieldType::String, 0, 14}};
    if (setor)
        colunas.push_back({QStringLiteral("Setor"), fw::FieldType::String, 0, 14});
    colunas.push_back({QStringLiteral("Projetos"), fw::FieldType::BigInt, 0, 10});
    colunas.push_back({QStringLiteral("Valor total"), fw::FieldType::Decimal, 2, 18});
    int cortados = 0;
    // write asks for each row by index. The row's values must match colunas in order and count,
    // which is why the sector value is added under the same condition.
    fw::SheetExport::write(caminho, colunas, int(linhas_.size()), [&](int r) {
        const Linha& l = linhas_[size_t(r)];
        std::vector<fw::Value> v;
        v.reserve(5);
        v.emplace_back(l.ano);
        v.emplace_back(schema::nomeTipo(l.tipo));
        if (setor)
            v.emplace_back(l.setor);
        v.emplace_back(std::int64_t(l.projetos));
        if (l.total.isEmpty())
            v.emplace_back();
        else
            v.emplace_back(*fw::Decimal::parse(l.total));
        return v;
    }, {}, &cortados);
    // cortados is filled by write and passed to the notice with the row count.
    fw::ExportNotice::show(this, caminho, int(linhas_.size()), cortados);
}
