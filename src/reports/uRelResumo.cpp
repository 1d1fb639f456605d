/*
 * Lays out the printed summary of projects by year and kind on a 210 by 297 page with 15 on every
 * side. It has a centred title and subtitle, bold column headings, one detail line per row of the
 * given dataset, and the page number in the footer. The sector column is added to both the heading
 * and the detail band only when porSetor is set, at the same x in both, so headings and values
 * line up either way.
 */
#include "uRelResumo.h"

using fw::ReportElement;

namespace {

// A bold column heading two units below the top of its band, at x with the given alignment.
ReportElement rotulo(const QString& nome, const QString& texto, double x, ReportElement::Align alinhamento) {
    ReportElement e = ReportElement::label(nome, texto);
    e.x = x;
    e.top = 2.0;
    e.align = alinhamento;
    e.bold = true;
    return e;
}

// A detail field bound to a dataset column and kept within room. Right-aligned, x is where the
// text ends: Projetos at 128 with room 28 spans 100 to 128, two past the sector's 58 plus 40, and
// Valor at 180 with room 50 spans 130 to 180.
ReportElement campo(const QString& nome, const QString& coluna, const QString& titulo, double x,
                    ReportElement::Align alinhamento, double espaco) {
    ReportElement e = ReportElement::dataField(nome, coluna);
    e.caption = titulo;
    e.x = x;
    e.top = 0.5;
    e.align = alinhamento;
    e.room = espaco;
    return e;
}

} // namespace

TQrResumo::TQrResumo(fw::Dataset& dados, const QString& subtitulo, bool porSetor, QObject* parent)
    : fw::BandReport(dados, parent) {
    setObjectName(QStringLiteral("QrResumo"));
    documentName = QStringLiteral("Resumo de Projetos por Ano e Tipo");
    fileTitle = QStringLiteral("Resumo de Projetos");
    paperWidth = 210;
    paperHeight = 297;
    marginLeft = marginTop = marginRight = marginBottom = 15;
    const auto esquerda = ReportElement::Align::Left;
    const auto direita = ReportElement::Align::Right;

    fw::ReportBand& titulo = addBand(fw::BandKind::Title, QStringLiteral("Titulo"), 22);
    titulo.lineBottom = true;
    ReportElement nome = ReportElement::label(QStringLiteral("Nome"), documentName);
    nome.pointSize = 14;
    nome.top = 4;
    nome.align = ReportElement::Align::BandCenter;
    titulo.add(nome);
    ReportElement sub = ReportElement::label(QStringLiteral("Subtitulo"), subtitulo);
    sub.top = 13;
    sub.align = ReportElement::Align::BandCenter;
    titulo.add(sub);

    fw::ReportBand& cabecalho = addBand(fw::BandKind::ColumnHeader, QStringLiteral("Cabecalho"), 8);
    cabecalho.lineBottom = true;
    cabecalho.add(rotulo(QStringLiteral("TAno"), QStringLiteral("Ano"), 0, esquerda));
    cabecalho.add(rotulo(QStringLiteral("TTipo"), QStringLiteral("Tipo"), 18, esquerda));
    // Without porSetor the span from 58 to 98 stays empty, and the columns after it keep their
    // places.
    if (porSetor)
        cabecalho.add(rotulo(QStringLiteral("TSetor"), QStringLiteral("Setor"), 58, esquerda));
    cabecalho.add(rotulo(QStringLiteral("TProjetos"), QStringLiteral("Projetos"), 128, direita));
    // 180 is the page's 210 less both margins of 15, so the total ends at the printable right
    // edge.
    cabecalho.add(rotulo(QStringLiteral("TValor"), QStringLiteral("Valor total (R$)"), 180, direita));

    fw::ReportBand& detalhe = addBand(fw::BandKind::Detail, QStringLiteral("Detalhe"), 5.5);
    detalhe.add(campo(QStringLiteral("Ano"), QStringLiteral("PROJ_ANO"), QStringLiteral("Ano"), 0, esquerda, 16));
    detalhe.add(campo(QStringLiteral("Tipo"), QStringLiteral("TIPO_NOME"), QStringLiteral("Tipo"), 18, esquerda, 38));
    if (porSetor)
        detalhe.add(campo(QStringLiteral("Setor"), QStringLiteral("SETOR"), QStringLiteral("Setor"), 58, esquerda, 40));
    detalhe.add(campo(QStringLiteral("Projetos"), QStringLiteral("PROJETOS"), QStringLiteral("Projetos"), 128, direita, 28));
    ReportElement valor = campo(QStringLiteral("Valor"), QStringLiteral("TOTAL"), QStringLiteral("Valor total"), 180, direita, 50);
    valor.currency = true;
    detalhe.add(valor);

    fw::ReportBand& rodape = addBand(fw::BandKind::PageFooter, QStringLiteral("Rodape"), 10);
    rodape.lineTop = true;
    ReportElement pagina = ReportElement::sysData(QStringLiteral("Pagina"), ReportElement::SysData::PageNumber);
    pagina.x = 175;
    pagina.top = 2;
    rodape.add(pagina);
}

TQrResumo::~TQrResumo() = default;
