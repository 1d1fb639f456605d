/*
 * Runs the project report dialog. The boxes on the form become a ConsultaRelatorio::Filtro, and
 * monta turns it into the statement's lines and named parameters. Those are loaded into the shared
 * QrRelProjetos query, which then feeds a TQrRelProjetos report shown in a maximized preview.
 * confereFiltro checks the year and coordinator boxes before anything is built. The three toolbar
 * buttons get icons drawn in code at startup.
 */
#include "uFrmRelProjetos.h"
#include "ConsultaRelatorio.h"
#include "framework/ui/HelpKey.h"

#include "framework/ui/Refusal.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/report/ReportPreview.h"
#include "framework/text/Windows1252.h"
#include "framework/ui/WaitCursor.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/UpperCaseValidator.h"
#include "uRelprojetos.h"
#include "ui_uFrmRelProjetos.h"
#include "framework/ui/UserError.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

// The three picture buttons: a broom, a printer and a door with an arrow.
QIcon desenho(const std::function<void(QPainter&)>& desenha) {
    // Each icon is painted on a 32 by 32 transparent pixmap with antialiasing, then wrapped in a
    // QIcon.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    desenha(g);
    return QIcon(p);
}

QIcon vassoura() {
    return desenho([](QPainter& g) {
        g.setPen(QPen(QColor(120, 70, 20), 3));
        g.drawLine(QPointF(26, 3), QPointF(14, 18));
        QPainterPath palha;
        palha.moveTo(12, 15);
        palha.lineTo(19, 21);
        palha.lineTo(10, 30);
        palha.lineTo(2, 25);
        palha.closeSubpath();
        g.setPen(QPen(QColor(150, 110, 20), 1));
        g.setBrush(QColor(230, 190, 60));
        g.drawPath(palha);
        // Four short strokes across the head of the broom, each moved two pixels left and one down
        // from the one before.
        for (int i = 0; i < 4; ++i)
            g.drawLine(QPointF(13 - i * 2, 20 + i), QPointF(6 + i, 27 + i / 2));
    });
}

QIcon impressora() {
    return desenho([](QPainter& g) {
        g.setPen(QPen(QColor(50, 50, 50), 1));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(9, 3, 14, 10));
        g.setBrush(QColor(170, 170, 170));
        g.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(9, 19, 14, 10));
        g.drawLine(QPointF(11, 23), QPointF(21, 23));
        g.drawLine(QPointF(11, 26), QPointF(19, 26));
        g.setBrush(QColor(40, 180, 40));
        g.drawEllipse(QPointF(25, 15.5), 1.2, 1.2);
    });
}

QIcon porta() {
    return desenho([](QPainter& g) {
        g.setPen(QPen(QColor(60, 40, 20), 1));
        g.setBrush(QColor(150, 95, 45));
        g.drawRect(QRectF(4, 3, 14, 26));
        g.setBrush(QColor(230, 200, 60));
        g.drawEllipse(QPointF(15, 16), 1.3, 1.3);
        g.setPen(QPen(QColor(20, 90, 20), 3));
        g.drawLine(QPointF(16, 16), QPointF(29, 16));
        g.drawLine(QPointF(24, 10), QPointF(30, 16));
        g.drawLine(QPointF(24, 22), QPointF(30, 16));
    });
}

// The whole-number conversion of a typed text, failing with the usual message.
int inteiro(const QString& texto) {
    // Leading spaces and a sign are accepted, but trailing spaces are not. For example, " 2010"
    // gives 2010, while "2010 " or "20a0" throw. A digit string too large for int matches the
    // pattern but fails toInt, and takes the same message.
    static const QRegularExpression numero(QStringLiteral("^ *[+-]?[0-9]+$"));
    bool ok = numero.match(texto).hasMatch();
    const int valor = ok ? texto.trimmed().toInt(&ok) : 0;
    if (!ok)
        throw fw::UserError(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return valor;
}

} // namespace

TFrmRelProjetos::TFrmRelProjetos(TDtMdPrincipal& principal, QWidget* parent)
    : QDialog(parent), ui_(new Ui::TFrmRelProjetos), principal_(principal) {
    fw::HelpKey::setTopic(this, QStringLiteral("relatorio"));
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(529, 351);
    move(515, 277);
    // The coordinator box turns what is typed into upper case as it is entered.
    ui_->coordenador->setValidator(new fw::UpperCaseValidator(ui_->coordenador));
    ui_->SpeedButton3->setIcon(vassoura());
    ui_->SpeedButton1->setIcon(impressora());
    ui_->SpeedButton2->setIcon(porta());

    fw::onClick(this, ui_->SpeedButton1, [this] { SpeedButton1Click(); });
    fw::onClick(this, ui_->SpeedButton2, [this] { SpeedButton2Click(); });
    fw::onClick(this, ui_->SpeedButton3, [this] { SpeedButton3Click(); });
}

TFrmRelProjetos::~TFrmRelProjetos() = default;

// Index 0 to 3 follows the rgTipo buttons in order.
QAbstractButton* TFrmRelProjetos::itemTipo(int i) const {
    QAbstractButton* itens[] = {ui_->rgTipo0, ui_->rgTipo1, ui_->rgTipo2, ui_->rgTipo3};
    return itens[i];
}

// Index 0 to 4 follows RgOrdena0 to RgOrdena4, the same order as the Ordem enum.
QAbstractButton* TFrmRelProjetos::itemOrdem(int i) const {
    QAbstractButton* itens[] = {ui_->RgOrdena0, ui_->RgOrdena1, ui_->RgOrdena2, ui_->RgOrdena3, ui_->RgOrdena4};
    return itens[i];
}

int TFrmRelProjetos::tipoEscolhido() const {
    for (int i = 0; i < 4; ++i)
        if (itemTipo(i)->isChecked())
            return i;
    // Returns -1 when no type button is checked.
    return -1;
}

int TFrmRelProjetos::ordemEscolhida() const {
    for (int i = 0; i < 5; ++i)
        if (itemOrdem(i)->isChecked())
            return i;
    return -1;
}

void TFrmRelProjetos::confereFiltro() {
    // What the server would refuse in its own words, or a filter that would
    // silently drop a condition, is refused here in ours, naming the box.
    // A whole number the year column cannot hold (text that is no number
    // keeps its own message when the query is built).
    const QString ano = ui_->anoprojeto->text();
    bool numero = false;
    const qlonglong valorAno = ano.trimmed().toLongLong(&numero);
    // Only text that is a number is checked here. For example, "0" or "12345" are refused, while
    // "abc" passes on to inteiro's message.
    if (!ano.isEmpty() && numero && (valorAno < 1 || valorAno > 9999))
        fw::refuse(ui_->anoprojeto, QStringLiteral("Ano Projeto inválido: \"%1\". Informe o ano com até quatro algarismos, "
                                               "como 2010!")
                                    .arg(ano.trimmed()));
    const QString coordenador = ui_->coordenador->text();
    if (coordenador.size() > kTamanhoNome)
        fw::refuse(ui_->coordenador, QStringLiteral("Coordenador: informe no máximo %1 caracteres!").arg(kTamanhoNome));
    // The coordinator text is checked against the Windows-1252 character set. The first character
    // outside it is named in the message.
    const QChar fora = fw::Windows1252::firstMissing(coordenador);
    if (!fora.isNull())
        fw::refuse(ui_->coordenador, QStringLiteral("Coordenador: o caractere \"%1\" não existe nos nomes guardados!").arg(fora));
}

void TFrmRelProjetos::SpeedButton1Click() {
    confereFiltro();
    ConsultaRelatorio::Filtro filtro;
    // Button index 0 to 3 becomes kind 1 to 4, as Filtro expects.
    filtro.tipo = tipoEscolhido() + 1;
    if (!ui_->anoprojeto->text().isEmpty())
        filtro.ano = inteiro(ui_->anoprojeto->text());
    filtro.coordenador = ui_->coordenador->text();
    filtro.cadastroDe = ui_->DtCadInicio->date();
    filtro.cadastroAte = ui_->dtCadfim->date();
    filtro.inicio = ui_->inicioprojeto->date();
    filtro.fim = ui_->fimprojeto->date();
    // With no order button checked, the value is clamped to 0, which is Ordem::Ano.
    filtro.ordem = static_cast<ConsultaRelatorio::Ordem>(std::max(0, ordemEscolhida()));
    const ConsultaRelatorio consulta = ConsultaRelatorio::monta(filtro);

    fw::Query& q = principal_.QrRelProjetos;
    // QrRelProjetos is shared on the data module, so it is closed and cleared before the new text
    // goes in. Parameters are bound only after the text is added, so their names exist.
    q.close();
    q.sql().clear();
    for (const QString& linha : consulta.linhas)
        q.sql().add(linha);
    for (const auto& [nome, valor] : consulta.parametros)
        q.param(nome).setValue(valor);

    TQrRelProjetos relatorio(q, this);
    {
        fw::WaitCursor espera;
        q.prepare();
        q.open();
        // The caption reads the checked type button's label, and the same text becomes the
        // report's file title.
        relatorio.qtipo->caption = QStringLiteral("Projetos de ") + itemTipo(tipoEscolhido())->text();
        relatorio.fileTitle = relatorio.qtipo->caption;
    }
    // The preview lays the report out while it is open.
    fw::ReportPreview previa(relatorio, this);
    previa.setWindowState(Qt::WindowMaximized);
    fw::Dialogs::exec(&previa);
}

void TFrmRelProjetos::SpeedButton2Click() {
    close();
}

void TFrmRelProjetos::SpeedButton3Click() {
    // Only the text and date boxes are cleared. The type and order choices stay as they were.
    ui_->anoprojeto->clear();
    ui_->coordenador->clear();
    ui_->DtCadInicio->clear();
    ui_->dtCadfim->clear();
    ui_->inicioprojeto->clear();
    ui_->fimprojeto->clear();
}
