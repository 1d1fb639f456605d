/*
 * Shows one project's audit rows in a read-only dialog. linhas runs the log query on the principal
 * data module's connection and turns each row into four display texts. The constructor fills a
 * four-column table from that list, once, when the dialog is built. horaLegivel and operacao make
 * the stored time and the one-letter kind readable. The user column joins the login with the
 * access name when one is found.
 */
#include "UHistorico.h"
#include "framework/ui/HelpKey.h"

#include "data/UdtmdPrinc.h"
#include "framework/db/Query.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Maps the stored one-letter kind to a word. Any other code, including an empty one, is shown
// exactly as stored.
QString operacao(const QString& tipo) {
    if (tipo == QLatin1String("I"))
        return QStringLiteral("Inclusão");
    if (tipo == QLatin1String("A"))
        return QStringLiteral("Alteração");
    if (tipo == QLatin1String("E"))
        return QStringLiteral("Exclusão");
    return tipo;
}

} // namespace

QString TFrmHistorico::horaLegivel(const QString& guardada) {
    // Stored without leading zeros ("9:5:3"), as both systems write it.
    const QStringList partes = guardada.trimmed().split(QLatin1Char(':'));
    // A time needs exactly three parts that are all numbers and form a valid time. For example,
    // "9:5:3" gives "09:05:03", while "25:0:0" or "9:5" come back unchanged.
    if (partes.size() == 3) {
        bool h = false, m = false, s = false;
        const QTime t(partes[0].toInt(&h), partes[1].toInt(&m), partes[2].toInt(&s));
        if (h && m && s && t.isValid())
            return t.toString(QStringLiteral("HH:mm:ss"));
    }
    return guardada;
}

// The left join keeps log rows whose login has no access row; for those, the user column holds the
// login alone. Rows follow log_ano, then log_cod, which is what gives the oldest-first order.
std::vector<TFrmHistorico::Linha> TFrmHistorico::linhas(TDtMdPrincipal& principal, const QString& chave) {
    fw::Query q(principal.DbZel);
    q.sql().add(QStringLiteral("select log_data, log_hora, log_login, acs_nome, log_tipo from logsetor "
                               "left join acesso on acs_matricula = log_login where log_chave = :chave "
                               "order by log_ano, log_cod"));
    q.param(QStringLiteral("chave")).setString(chave);
    q.open();
    std::vector<Linha> out;
    for (; !q.eof(); q.next()) {
        const QString login = q.field(QStringLiteral("LOG_LOGIN")).asString().trimmed();
        const QString nome = q.field(QStringLiteral("ACS_NOME")).asString().trimmed();
        // The date is formatted in the current locale's short form.
        out.push_back({QLocale().toString(q.field(QStringLiteral("LOG_DATA")).asDate(), QLocale::ShortFormat),
                       horaLegivel(q.field(QStringLiteral("LOG_HORA")).asString()),
                       nome.isEmpty() ? login : login + QStringLiteral(" - ") + nome,
                       operacao(q.field(QStringLiteral("LOG_TIPO")).asString())});
    }
    return out;
}

TFrmHistorico::TFrmHistorico(TDtMdPrincipal& principal, const QString& chave, QWidget* parent) : QDialog(parent) {
    fw::HelpKey::setTopic(this, QStringLiteral("historico"));
    setObjectName(QStringLiteral("FrmHistorico"));
    setWindowTitle(QStringLiteral("Histórico do projeto %1").arg(chave));
    const std::vector<Linha> registros = linhas(principal, chave);

    // The row count is set before filling, so setItem can address every row directly.
    auto* tabela = new QTableWidget(int(registros.size()), 4, this);
    tabela->setObjectName(QStringLiteral("historico"));
    tabela->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Usuário"), QStringLiteral("Operação")});
    tabela->verticalHeader()->hide();
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < int(registros.size()); ++i) {
        const Linha& l = registros[size_t(i)];
        int c = 0;
        for (const QString& texto : {l.data, l.hora, l.usuario, l.operacao})
            tabela->setItem(i, c++, new QTableWidgetItem(texto));
    }
    tabela->resizeColumnsToContents();
    tabela->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    auto* corpo = new QVBoxLayout(this);
    // With no rows, the notice sits above an empty table that still shows its headers.
    if (registros.empty())
        corpo->addWidget(new QLabel(QStringLiteral("Nenhum registro de auditoria para este projeto."), this));
    corpo->addWidget(tabela);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botoes->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Fechar"));
    // The Close button has the reject role, so its click arrives as rejected.
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    corpo->addWidget(botoes);
    resize(620, 320);
    tabela->setFocus();
}

TFrmHistorico::~TFrmHistorico() = default;
