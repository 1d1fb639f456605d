/*
 * Lays out the list of registered projects on a landscape 297 by 210 page with 10 on every side.
 * The parts are a title band with a fixed heading and a subtitle element kept in qtipo, column
 * headings framed by lines, one detail line per dataset row, the count of detail lines in the
 * summary and the page number in the footer. The band pointers stored by the constructor let
 * callers reach each band after it is built, and the detail band's beforePrint hook shades the
 * lines in turn.
 */
#include "uRelprojetos.h"


using fw::ReportBand;
using fw::ReportElement;

// The two shades that DetailBand1BeforePrint swaps between; it compares by exact colour value.
const QColor TQrRelProjetos::kBranco(255, 255, 255);
const QColor TQrRelProjetos::kCinza(242, 242, 242);

namespace {

// A heading label at the given place on a white background, so it prints white whatever colour its
// band has.
ReportElement rotulo(const QString& nome, const QString& texto, double esquerda, double topo) {
    ReportElement e = ReportElement::label(nome, texto);
    e.x = esquerda;
    e.top = topo;
    e.background = Qt::white;
    return e;
}

// A detail field in 9 point near the top of its line. With a width it keeps that width and sizes
// by lines, so a long coordinator name or description wraps instead of running into the next
// column; without one no width is set.
ReportElement campo(const QString& nome, const QString& coluna, const QString& titulo, double x, double largura = 0) {
    ReportElement e = ReportElement::dataField(nome, coluna);
    e.caption = titulo;
    e.x = x;
    e.top = 0.3;
    e.pointSize = 9;
    if (largura > 0) {
        e.width = largura;
        e.sizing = ReportElement::Sizing::Lines;
    }
    return e;
}

// A field of one line that keeps to its room: the columns' places stay, and
// a text too wide for them gives way instead of printing over the next one.
ReportElement campoNoEspaco(const QString& nome, const QString& coluna, const QString& titulo, double x, double espaco) {
    ReportElement e = campo(nome, coluna, titulo, x);
    e.room = espaco;
    return e;
}


} // namespace

TQrRelProjetos::TQrRelProjetos(fw::Dataset& dados, QObject* parent) : fw::BandReport(dados, parent) {
    setObjectName(QStringLiteral("QrRelProjetos"));
    documentName = QStringLiteral("Relação de Projetos Cadastrados");
    paperWidth = 297;
    paperHeight = 210;
    marginLeft = marginTop = marginRight = marginBottom = 10;

    TitleBand1 = &addBand(fw::BandKind::Title, QStringLiteral("TitleBand1"), 30.4);
    TitleBand1->lineBottom = true;
    ReportElement titulo = rotulo(QStringLiteral("QRLabel1"), QStringLiteral("Relação de Projetos Cadastrados"), 0, 12.7);
    titulo.pointSize = 16;
    titulo.align = ReportElement::Align::BandCenter;
    TitleBand1->add(titulo);
    ReportElement subtitulo = rotulo(QStringLiteral("qtipo"), QStringLiteral("qtipo"), 0, 20.1);
    subtitulo.align = ReportElement::Align::BandCenter;
    qtipo = &TitleBand1->add(subtitulo);

    ColumnHeaderBand1 = &addBand(fw::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7.9);
    ColumnHeaderBand1->lineTop = true;
    ColumnHeaderBand1->lineBottom = true;
    ColumnHeaderBand1->add(rotulo(QStringLiteral("QRLabel2"), QStringLiteral("Ano"), 2.1, 2.1));
    ColumnHeaderBand1->add(rotulo(QStringLiteral("QRLabel3"), QStringLiteral("Coordenador"), 14.8, 2.1));
    ColumnHeaderBand1->add(rotulo(QStringLiteral("QRLabel4"), QStringLiteral("Descrição Projeto"), 57.2, 2.1));
    ColumnHeaderBand1->add(rotulo(QStringLiteral("QRLabel5"), QStringLiteral("Início Proj."), 204.3, 2.1));
    ColumnHeaderBand1->add(rotulo(QStringLiteral("QRLabel6"), QStringLiteral("Fim Proj."), 225.4, 2.1));
    // The amounts print without the sign, so the heading names the currency;
    // it ends where "Data Cadast." begins, less a gap, over the amounts.
    ReportElement tituloValor = rotulo(QStringLiteral("QRLabel7"), QStringLiteral("Valor R$"), 255.0, 2.1);
    tituloValor.align = ReportElement::Align::Right;
    ColumnHeaderBand1->add(tituloValor);
    ColumnHeaderBand1->add(rotulo(QStringLiteral("QRLabel8"), QStringLiteral("Data Cadast."), 255.6, 2.4));

    DetailBand1 = &addBand(fw::BandKind::Detail, QStringLiteral("DetailBand1"), 5.0);
    // Starts grey because beforePrint flips the colour before each line is printed, so the first
    // line comes out white.
    DetailBand1->color = kCinza;
    // Rooms: each column up to where the next one begins, less a small gap;
    // the value, right-aligned at 258.0, from the end date's room on.
    DetailBand1->add(campoNoEspaco(QStringLiteral("QRDBText1"), QStringLiteral("PROJ_ANO"), QStringLiteral("Ano"), 0.0, 13.5));
    // The coordinator runs from 14.0 to 56.3 and the description from 57.2 to 203.3, each stopping
    // just short of the next column.
    DetailBand1->add(campo(QStringLiteral("QRDBText2"), QStringLiteral("ACS_NOME"), QStringLiteral("Coordenador"), 14.0, 42.3));
    DetailBand1->add(campo(QStringLiteral("QRDBText3"), QStringLiteral("PROJ_DESC"), QStringLiteral("Descrição Projeto"), 57.2, 146.1));
    DetailBand1->add(campoNoEspaco(QStringLiteral("QRDBText4"), QStringLiteral("PROJ_DTINI"), QStringLiteral("Início Proj."), 204.3, 18.0));
    DetailBand1->add(campoNoEspaco(QStringLiteral("QRDBText5"), QStringLiteral("PROJ_DTFIM"), QStringLiteral("Fim Proj."), 222.8, 17.0));
    // Right-aligned at 258.0 with a room of 17.7, so it reaches back to 240.3, just past the end
    // date's 222.8 plus 17.0.
    ReportElement valor = campoNoEspaco(QStringLiteral("QRDBText6"), QStringLiteral("PROJ_VALOR"), QStringLiteral("Valor"), 258.0, 258.0 - 240.3);
    valor.align = ReportElement::Align::Right;
    valor.currency = true;
    DetailBand1->add(valor);
    // 277.0 is the page's 297 less both margins of 10, so the registration date fills the rest of
    // the line, 18.2.
    DetailBand1->add(campoNoEspaco(QStringLiteral("QRDBText7"), QStringLiteral("PROJ_DTCAD"), QStringLiteral("Data Cadast."), 258.8, 277.0 - 258.8));
    // The hook captures this report and runs before each detail line is printed.
    DetailBand1->beforePrint = [this](ReportBand& band) { DetailBand1BeforePrint(band); };

    SummaryBand1 = &addBand(fw::BandKind::Summary, QStringLiteral("SummaryBand1"), 10.6);
    SummaryBand1->lineTop = true;
    SummaryBand1->add(rotulo(QStringLiteral("QRLabel9"), QStringLiteral("Total Projetos Listados:"), 0.8, 4.8));
    // DetailCount counts the detail lines printed, one per project row.
    ReportElement total = ReportElement::sysData(QStringLiteral("QRSysData1"), ReportElement::SysData::DetailCount);
    total.x = 39.7;
    total.top = 4.5;
    SummaryBand1->add(total);

    PageFooterBand1 = &addBand(fw::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 10.6);
    PageFooterBand1->lineTop = true;
    ReportElement pagina = ReportElement::sysData(QStringLiteral("QRSysData2"), ReportElement::SysData::PageNumber);
    pagina.x = 263.5;
    pagina.top = 2.1;
    PageFooterBand1->add(pagina);
}

TQrRelProjetos::~TQrRelProjetos() = default;

// Any colour other than kBranco, including the kCinza set in the constructor, becomes kBranco, and
// kBranco becomes kCinza.
void TQrRelProjetos::DetailBand1BeforePrint(ReportBand& band) {
    band.color = band.color == kBranco ? kCinza : kBranco;
}
