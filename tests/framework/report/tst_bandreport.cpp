#include "app/Startup.h"
#include "framework/db/Connection.h"
#include "framework/db/Query.h"
#include "framework/report/BandReport.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/FontFace.h"
#include "framework/report/GlyphTable.h"
#include "framework/report/Pagination.h"
#include "framework/report/TextFit.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using fw::BandKind;
using fw::Pagination;
using fw::TextFit;

namespace {

// A one-page report with labels on one line of its title band, each at its
// distance in millimetres from the band's left edge (10 mm from the paper's).
struct Folha {
    fw::Connection conexao{QStringLiteral("folha")};
    fw::Query semLinhas{conexao};
    fw::BandReport relatorio{semLinhas};

    static constexpr double kPontos = 16;

    Folha(bool negrito, const QList<QPair<QString, double>>& rotulos) {
        relatorio.paperWidth = 200;
        relatorio.paperHeight = 40;
        fw::ReportBand& titulo = relatorio.addBand(BandKind::Title, QStringLiteral("Titulo"), 15);
        for (const auto& [texto, x] : rotulos) {
            fw::ReportElement e = fw::ReportElement::label(QStringLiteral("r%1").arg(titulo.elements().size()), texto);
            e.fontFamily = QStringLiteral("Arial");
            e.pointSize = kPontos;
            e.bold = negrito;
            e.x = x;
            e.top = 2;
            titulo.add(e);
        }
        relatorio.layout();
    }

    // The left and right ends of the ink the painter lays on the page, in
    // millimetres from the paper's edge.
    QPair<double, double> tinta() const {
        constexpr int pxPorMm = 20;
        QImage imagem(int(relatorio.paperWidth) * pxPorMm, int(relatorio.paperHeight) * pxPorMm, QImage::Format_RGB32);
        imagem.setDotsPerMeterX(pxPorMm * 1000);
        imagem.setDotsPerMeterY(pxPorMm * 1000);
        imagem.fill(Qt::white);
        QPainter pintor(&imagem);
        fw::ReportOutput(relatorio).paintPage(pintor, 0);
        pintor.end();
        int esquerda = imagem.width(), direita = -1;
        for (int y = 0; y < imagem.height(); ++y) {
            const auto* linha = reinterpret_cast<const QRgb*>(imagem.constScanLine(y));
            for (int x = 0; x < imagem.width(); ++x)
                if (qGray(linha[x]) < 128) {
                    esquerda = std::min(esquerda, x);
                    direita = std::max(direita, x + 1);
                }
        }
        return {double(esquerda) / pxPorMm, double(direita) / pxPorMm};
    }
};

// A word of a PDF as another program reads it, left and right ends in
// millimetres from the paper's edge.
struct Palavra {
    QString texto;
    double xMin, xMax;
};

bool lePdf(const QString& arquivo, QList<Palavra>& r) {
    QProcess leitor;
    leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    if (!leitor.waitForFinished(20000) || leitor.exitCode() != 0)
        return false;
    static const QRegularExpression palavra(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (auto it = palavra.globalMatch(QString::fromUtf8(leitor.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        r.append({m.captured(3), m.captured(1).toDouble() / 72.0 * 25.4, m.captured(2).toDouble() / 72.0 * 25.4});
    }
    return true;
}

// A page plan written as text: T title, H column header, a row's index (with
// "'" when the piece continues the row from an earlier page), S summary,
// F page footer; pages separated by " | ".
QString descreve(const std::vector<Pagination::Page>& pages) {
    QStringList paginas;
    for (const Pagination::Page& p : pages) {
        QStringList bandas;
        for (const Pagination::Placement& b : p) {
            switch (b.kind) {
            case BandKind::Title:
                bandas << QStringLiteral("T");
                break;
            case BandKind::ColumnHeader:
                bandas << QStringLiteral("H");
                break;
            case BandKind::Detail:
                bandas << QString::number(b.detail) + (b.offset > 0 ? QStringLiteral("'") : QString());
                break;
            case BandKind::Summary:
                bandas << QStringLiteral("S");
                break;
            case BandKind::PageFooter:
                bandas << QStringLiteral("F");
                break;
            }
        }
        paginas << bandas.join(QLatin1Char(' '));
    }
    return paginas.join(QStringLiteral(" | "));
}

} // namespace

class TstBandReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }

    // Page 100 mm: title 20, header 10, summary 10, footer 10; rows
    // fill from 30 (first page) or 10 (later pages) down to 90.
    void paginacao_data() {
        QTest::addColumn<QList<double>>("linhas");
        QTest::addColumn<double>("passo"); // a printed line's height
        QTest::addColumn<QString>("plano");
        QTest::newRow("no rows") << QList<double>{} << 0.0 << "T H S F";
        QTest::newRow("rows and summary fit") << QList<double>{20, 20} << 0.0 << "T H 0 1 S F";
        QTest::newRow("exactly full page, summary moves on")
            << QList<double>{20, 20, 20} << 0.0 << "T H 0 1 2 F | H S F";
        QTest::newRow("row that does not fit goes to the next page")
            << QList<double>{25, 25, 15} << 0.0 << "T H 0 1 F | H 2 S F";
        QTest::newRow("three pages") << QList<double>{30, 30, 40, 40, 30, 20, 10} << 0.0
                                     << "T H 0 1 F | H 2 3 F | H 4 5 6 S F";
        QTest::newRow("row taller than a page goes on over the next")
            << QList<double>{10, 150, 10} << 0.0 << "T H 0 F | H 1 F | H 1' F | H 2 S F";
        QTest::newRow("row taller than two pages, cut between lines")
            << QList<double>{200} << 4.0 << "T H 0 F | H 0' F | H 0' S F";
    }
    void paginacao() {
        QFETCH(QList<double>, linhas);
        QFETCH(double, passo);
        QFETCH(QString, plano);
        Pagination::Heights h;
        h.page = 100;
        h.title = 20;
        h.columnHeader = 10;
        h.summary = 10;
        h.pageFooter = 10;
        const auto pages = Pagination::plan(h, std::vector<double>(linhas.begin(), linhas.end()), passo);
        QCOMPARE(descreve(pages), plano);
        // Every row is placed whole: its pieces add up to its height, each
        // but the last a whole number of lines.
        std::vector<double> posto(size_t(linhas.size()), 0.0);
        for (const Pagination::Page& p : pages)
            for (const Pagination::Placement& b : p)
                if (b.kind == BandKind::Detail) {
                    QCOMPARE(b.offset, posto[size_t(b.detail)]);
                    posto[size_t(b.detail)] += b.height;
                    if (passo > 0 && b.offset + b.height < linhas[b.detail] - 1e-9)
                        QVERIFY(std::fabs(std::remainder(b.height, passo)) < 1e-9);
                }
        for (int i = 0; i < linhas.size(); ++i)
            QVERIFY(std::fabs(posto[size_t(i)] - linhas[i]) < 1e-9);
        for (const Pagination::Page& p : pages) {
            // The footer sits at the bottom of every page, nothing runs into it.
            QCOMPARE(p.back().kind, BandKind::PageFooter);
            QCOMPARE(p.back().top, 90.0);
            for (const Pagination::Placement& b : p)
                if (b.kind != BandKind::PageFooter)
                    QVERIFY(b.top + b.height <= 90.0 + 1e-9);
        }
        // Rows given one at a time: a page shown as complete while rows are
        // still coming is the page the whole plan has.
        Pagination passoAPasso(h, passo);
        for (double altura : linhas) {
            passoAPasso.addDetail(altura);
            const std::vector<Pagination::Page> prontas(passoAPasso.pages().begin(),
                                                        passoAPasso.pages().begin() + passoAPasso.completePages());
            QCOMPARE(descreve(prontas), descreve(std::vector<Pagination::Page>(pages.begin(), pages.begin() + long(prontas.size()))));
        }
        passoAPasso.finish();
        QCOMPARE(descreve(passoAPasso.pages()), plano);
    }

    void encaixe_data() {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("medida"); // the field is as wide as this text, plus a hair
        QTest::addColumn<QString>("impresso");
        QTest::newRow("fits whole") << "JOSÉ CARLOS" << "JOSÉ CARLOS" << "JOSÉ CARLOS";
        QTest::newRow("whole words only") << "MARIA APARECIDA DOS SANTOS" << "MARIA APARECIDA DO"
                                          << "MARIA APARECIDA";
        QTest::newRow("word cut at the end is dropped") << "MARIA APARECIDA DOS SANTOS"
                                                        << "MARIA APARECIDA DOS SANT" << "MARIA APARECIDA DOS";
        QTest::newRow("single wide word is cut") << "PARALELEPIPEDOS" << "PARALELE" << "PARALELE";
        QTest::newRow("first word wider than the field") << "OTORRINOLARINGOLOGIA E MAIS" << "OTORRINO"
                                                         << "OTORRINO";
        QTest::newRow("blank line") << "   " << "A" << "";
        QTest::newRow("a surrogate pair is one character")
            << QStringLiteral("\U0001D400\U0001D400\U0001D400\U0001D400") << QStringLiteral("\U0001D400\U0001D400")
            << QStringLiteral("\U0001D400\U0001D400");
    }
    void encaixe() {
        QFETCH(QString, linha);
        QFETCH(QString, medida);
        QFETCH(QString, impresso);
        const QFont f = TextFit::font(QStringLiteral("Arial"), 9, false);
        const double largura = TextFit::widthMm(f, medida) + 0.01;
        const QString r = TextFit::fitLine(f, linha, largura);
        QCOMPARE(r, impresso);
        QVERIFY(TextFit::widthMm(f, r) <= largura);
    }

    // Characters the report's font lacks are set in a face that has them, one
    // no face has in a visible replacement: the page and the PDF draw them
    // where the layout measured them, and the PDF gives each back when its
    // text is copied (U+FFFD for the one no face has).
    void caracteresForaDaFonte_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("lido");
        QTest::addColumn<bool>("negrito");
        QTest::addColumn<bool>("contornos"); // set in a face that is not TrueType, where there is one
        QTest::newRow("plain ASCII") << "Projeto42" << "Projeto42" << false << false;
        QTest::newRow("characters of another face") << "Neve\u2603e\u2713" << "Neve\u2603e\u2713" << false << false;
        QTest::newRow("characters of another face, bold")
            << "Neve\u2603e\u2713" << "Neve\u2603e\u2713" << true << false;
        QTest::newRow("characters of a face that is not TrueType")
            << "Ab\u03D1\u0462z" << "Ab\u03D1\u0462z" << false << true;
        QTest::newRow("a character no face has, among question marks") << "?\uE000?" << "?\uFFFD?" << false << false;
        QTest::newRow("characters outside the basic plane")
            << "x\U0001D400y\U0001F600" << "x\U0001D400y\U0001F600" << false << false;
        QTest::newRow("half a surrogate pair") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")
                                               << "a\uFFFDb" << false << false;
        QTest::newRow("a soft hyphen, drawn as a hyphen") << "x-y\u00ADz" << "x-y\u00ADz" << false << false;
        QTest::newRow("an invisible character no face has") << "ab\U000E0001cd" << "abcd" << false << false;
    }
    void caracteresForaDaFonte() {
        QFETCH(QString, texto);
        QFETCH(QString, lido);
        QFETCH(bool, negrito);
        QFETCH(bool, contornos);
        const QFont fonte = TextFit::font(QStringLiteral("Arial"), Folha::kPontos, negrito);
        if (contornos) {
            fw::GlyphTable& glifos = fw::GlyphTable::of(fonte);
            const fw::GlyphTable::Glyph& g = glifos.at(texto, 2);
            if (g.face == 0 || glifos.face(g.face).trueType())
                QSKIP("no face here that is not TrueType stands in for the characters");
        }
        const double largura = TextFit::widthMm(fonte, texto);

        // The PDF: the text read back, from the band's edge to where the
        // layout measured its end, the next column where it was put.
        Folha folha(negrito, {{texto, 0}, {QStringLiteral("FIM"), largura + 5}});
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("texto.pdf"));
        QVERIFY(fw::ReportOutput(folha.relatorio).writePdf(arquivo));
        QList<Palavra> palavras;
        QVERIFY2(lePdf(arquivo, palavras), "pdftotext (poppler-utils) is needed");
        QString coluna;
        double inicio = 1e9, fim = -1, proxima = -1;
        for (const Palavra& p : palavras) {
            if (p.texto == QLatin1String("FIM")) {
                proxima = p.xMin;
            } else {
                coluna += p.texto;
                inicio = std::min(inicio, p.xMin);
                fim = std::max(fim, p.xMax);
            }
        }
        QCOMPARE(coluna, lido);
        QVERIFY2(std::abs(inicio - 10) < 0.05, qPrintable(QString::number(inicio)));
        QVERIFY2(std::abs(fim - (10 + largura)) < 0.05,
                 qPrintable(QStringLiteral("%1, measured %2").arg(fim).arg(10 + largura)));
        QVERIFY2(std::abs(proxima - (10 + largura + 5)) < 0.05, qPrintable(QString::number(proxima)));

        // The painter: the text's ink begins where its first character's
        // does alone and ends where its last one's does, put where the
        // layout measured it.
        const qsizetype ultimo = texto.size() - (texto.back().isLowSurrogate() ? 2 : 1);
        const qsizetype depoisDoPrimeiro = texto.front().isHighSurrogate() ? 2 : 1;
        Folha pontas(negrito, {{texto.left(depoisDoPrimeiro), 0},
                               {texto.mid(ultimo), TextFit::widthMm(fonte, texto.left(ultimo))}});
        const auto [esquerda, direita] = Folha(negrito, {{texto, 0}}).tinta();
        const auto [esquerdaSo, direitaSo] = pontas.tinta();
        QVERIFY2(esquerda >= 10 - 0.2 && direita > esquerda,
                 qPrintable(QStringLiteral("%1 %2").arg(esquerda).arg(direita)));
        QVERIFY2(std::abs(esquerda - esquerdaSo) < 0.06 && std::abs(direita - direitaSo) < 0.06,
                 qPrintable(QStringLiteral("ink %1 to %2, its ends alone %3 to %4")
                                .arg(esquerda)
                                .arg(direita)
                                .arg(esquerdaSo)
                                .arg(direitaSo)));
    }

    void fonteArialTemMetricasReais() {
        // 10 pt is 3.53 mm; a line of it a little more.
        const QFont f = TextFit::font(QStringLiteral("Arial"), 10, false);
        QVERIFY(QFontInfo(f).family().contains(QStringLiteral("Liberation Sans")) ||
                QFontInfo(f).family().contains(QStringLiteral("Arial")));
        QVERIFY(TextFit::lineHeightMm(f) > 3.5 && TextFit::lineHeightMm(f) < 4.5);
    }
};

QTEST_MAIN(TstBandReport)
#include "tst_bandreport.moc"
