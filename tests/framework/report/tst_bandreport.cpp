#include "app/Startup.h"
#include "framework/report/Pagination.h"
#include "framework/report/TextFit.h"

#include <QtTest>

using fw::BandKind;
using fw::Pagination;
using fw::TextFit;

namespace {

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
