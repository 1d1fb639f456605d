/*
 * Tests the sheet export in its two forms, a semicolon-separated UTF-8 text and a zipped workbook,
 * against one fixed set of five columns and their rows. The CSV checks compare the whole file
 * after the byte-order mark, and field quoting is checked one text at a time through csvField. The
 * workbook checks unpack single parts with the external unzip tool and find cells by regular
 * expression. Further cases pass an over-long text and formula-like texts through write with a
 * count of cut cells, and stop a write through the progress callback to check that an earlier file
 * survives untouched.
 */
#include "framework/export/SheetExport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using fw::Decimal;
using fw::FieldType;
using fw::SheetExport;
using fw::Value;

namespace {

// The five columns follow the order of the values in each row of linhas(), and both forms write
// these names in this order as the heading, as the csv test shows.
const std::vector<SheetExport::Column> kColunas{{QStringLiteral("Ano"), FieldType::SmallInt, 0, 6},
                                                {QStringLiteral("Nome"), FieldType::String, 0, 30},
                                                {QStringLiteral("Início"), FieldType::DateTime, 0, 10},
                                                {QStringLiteral("Valor"), FieldType::Decimal, 2, 14},
                                                {QStringLiteral("Descrição"), FieldType::Memo, 0, 60}};

// Accents, quotes, semicolons, line breaks, the largest amount a project
// holds, a date with a time; then a row of empty values.
std::vector<std::vector<Value>> linhas() {
    // The second row gives Nome an empty string and Valor and Descrição null values; the CSV
    // expects nothing between their semicolons, and the workbook test expects no D3 cell at all.
    return {{Value(2010), Value(QStringLiteral("JOÃO \"ZÉ\"; DA SILVA")),
             Value(fw::CivilDateTime{QDate(2010, 3, 1), QTime(0, 0)}), Value(*Decimal::parse(QStringLiteral("9999999999999.99"))),
             Value(QStringLiteral("linha 1\nlinha 2"))},
            {Value(2011), Value(QString()), Value(fw::CivilDateTime{QDate(2011, 12, 31), QTime(14, 30, 5)}), Value(),
             Value()}};
}

// The row getter captures the local vector by reference and turns the row number that write passes
// into a vector index; the progress callback is empty unless a caller passes one, as the
// interruption test does.
bool escreve(const QString& caminho, const SheetExport::Progress& progresso = {}) {
    const auto l = linhas();
    return SheetExport::write(caminho, kColunas, int(l.size()), [&l](int r) { return l[size_t(r)]; }, progresso);
}

// Prints one member of the archive to standard output with unzip -p and returns it decoded as
// UTF-8; if the tool cannot start or the member is missing, the result is empty, and the callers
// treat that as a failed check with a hint.
QString deDentroDoZip(const QString& arquivo, const QString& parte) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, parte});
    unzip.waitForFinished(20000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

class TstSheetExport : public QObject {
    Q_OBJECT

private slots:
    void csv() {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("a.csv"));
        QVERIFY(escreve(arquivo));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // the byte-order mark
        // Decoding starts after the three mark bytes. Rows end in CRLF, the decimal uses a comma
        // and dates are day/month/year; a midnight time is left off while 14:30:05 is written out.
        // A field with quotes, a semicolon or a line break is wrapped in quotes with inner quotes
        // doubled, and the bare \n inside Descrição stays inside its quoted field.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)),
                 QStringLiteral("Ano;Nome;Início;Valor;Descrição\r\n"
                                "2010;\"JOÃO \"\"ZÉ\"\"; DA SILVA\";01/03/2010;9999999999999,99;\"linha 1\nlinha 2\"\r\n"
                                "2011;;31/12/2011 14:30:05;;\r\n"));
    }

    void camposCsv_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("campo");
        QTest::newRow("plain") << "MARIA" << "MARIA";
        QTest::newRow("semicolon") << "a;b" << "\"a;b\"";
        QTest::newRow("quote") << "diz \"sim\"" << "\"diz \"\"sim\"\"\"";
        QTest::newRow("line break") << "a\r\nb" << "\"a\r\nb\"";
        // What a spreadsheet would run as a formula goes behind an apostrophe.
        QTest::newRow("equals") << "=1+2" << "'=1+2";
        QTest::newRow("plus") << "+55 84" << "'+55 84";
        QTest::newRow("minus") << "-2" << "'-2";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1" << "'\t=1";
        // A leading carriage return gets the apostrophe and, because it is a line break, also the
        // surrounding quotes, with the apostrophe inside them.
        QTest::newRow("carriage return") << "\r=1" << "\"'\r=1\"";
        // The apostrophe comes first; then the whole field is quoted and each inner quote doubled.
        QTest::newRow("formula with a semicolon") << "=HYPERLINK(\"x\";\"y\")" << "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\"";
        // Only the first character decides, so a sign later in the text changes nothing.
        QTest::newRow("sign inside") << "A-1" << "A-1";
        // Empty text gives an empty field, not a pair of quotes.
        QTest::newRow("empty") << "" << "";
    }
    void camposCsv() {
        QFETCH(QString, texto);
        QFETCH(QString, campo);
        QCOMPARE(SheetExport::csvField(texto), campo);
    }

    // The workbook read back: numbers as numbers, dates as dates, amounts in
    // reais, texts whole; a bold, frozen heading with a filter.
    void xlsx() {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("a.xlsx"));
        QVERIFY(escreve(arquivo));
        const QString folha = deDentroDoZip(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY2(!folha.isEmpty(), "unzip (Debian's unzip) is needed");
        // Matches from the cell's opening tag with that exact reference to its first closing tag;
        // the lazy .*? keeps the match inside one cell, and an absent cell gives an empty string.
        auto celula = [&folha](const QString& ref) {
            const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*>.*?</c>").arg(ref),
                                        QRegularExpression::DotMatchesEverythingOption);
            return re.match(folha).captured(0);
        };
        QVERIFY(celula("A1").contains(QStringLiteral("Ano")));
        QVERIFY2(celula("A2").contains(QStringLiteral("<v>2010</v>")), qPrintable(celula("A2")));
        QVERIFY(celula("B2").contains(QStringLiteral("t=\"inlineStr\"")));
        // Escaped and literal quotes are both accepted, since XML allows either inside element
        // text.
        QVERIFY2(celula("B2").contains(QStringLiteral("JOÃO &quot;ZÉ&quot;; DA SILVA")) ||
                     celula("B2").contains(QStringLiteral("JOÃO \"ZÉ\"; DA SILVA")),
                 qPrintable(celula("B2")));
        QVERIFY2(celula("C2").contains(QStringLiteral("<v>40238</v>")), qPrintable(celula("C2"))); // 1 March 2010
        // Only the start of the serial is checked, because the day fraction for 14:30:05 runs on
        // past four places.
        QVERIFY(celula("C3").contains(QStringLiteral("<v>40908.6042")));                            // 31 Dec 2011 14:30:05
        QVERIFY2(celula("D2").contains(QStringLiteral("<v>9999999999999.99</v>")), qPrintable(celula("D2")));
        QVERIFY(celula("E2").contains(QStringLiteral("linha 1\nlinha 2")));
        // A null value writes no cell element at all.
        QVERIFY(celula("D3").isEmpty());
        QVERIFY(folha.contains(QStringLiteral("ySplit=\"1\"")));
        // The filter covers the heading and both data rows across all five columns.
        QVERIFY(folha.contains(QStringLiteral("<autoFilter ref=\"A1:E3\"/>")));
        const QString estilos = deDentroDoZip(arquivo, QStringLiteral("xl/styles.xml"));
        QVERIFY(estilos.contains(QStringLiteral("formatCode=\"dd/mm/yyyy\"")));
        QVERIFY(estilos.contains(QStringLiteral("R$")));
        QVERIFY(estilos.contains(QStringLiteral("<b/>")));
    }

    // Hostile texts in both forms: a description longer than a cell holds
    // is cut to the limit with a visible mark and counted, the rest of the
    // file written; control characters and a formula-like title stay text.
    void textosHostis_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("xlsx") << "h.xlsx";
        QTest::newRow("csv") << "h.csv";
    }
    void textosHostis() {
        QFETCH(QString, nome);
        // Seven characters of prefix plus 40000 x's puts the text well beyond kCellLimit, so it
        // must be cut.
        QString longa = QStringLiteral("início ") + QString(40000, QLatin1Char('x'));
        // The pair straddles the cut: keeping kCellLimit minus the mark's length characters would
        // end on this high half and drop its low half, so the check below requires the cut to step
        // back before the pair.
        longa[SheetExport::kCellLimit - SheetExport::kCutMark.size() - 1] = QChar(0xD83D); // a character in two halves
        longa[SheetExport::kCellLimit - SheetExport::kCutMark.size()] = QChar(0xDE00);
        const std::vector<std::vector<Value>> l{
            {Value(2010), Value(QStringLiteral("=1+2")), Value(), Value(), Value(longa)},
            {Value(2011), Value(QStringLiteral("a\x1f b\x01c")), Value(), Value(), Value(QStringLiteral("curta"))}};
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(nome);
        // Starting at -1 proves that write sets the count, here to 1 for the single long
        // description.
        int cortados = -1;
        QVERIFY(SheetExport::write(arquivo, kColunas, 2, [&l](int r) { return l[size_t(r)]; }, {}, &cortados));
        QCOMPARE(cortados, 1);
        int outro = 0;
        // fitCell reports its cut through the int passed by reference, the same count write gives
        // for the whole file.
        const QString cortada = SheetExport::fitCell(longa, outro);
        QCOMPARE(outro, 1);
        QVERIFY(cortada.size() <= SheetExport::kCellLimit);
        QVERIFY(cortada.endsWith(SheetExport::kCutMark));
        QVERIFY(!cortada.at(cortada.size() - SheetExport::kCutMark.size() - 1).isHighSurrogate());
        QVERIFY(cortada.startsWith(QStringLiteral("início xxx")));

        QString conteudo;
        if (nome.endsWith(QLatin1String(".csv"))) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            conteudo = QString::fromUtf8(f.readAll());
            // The apostrophe sits before =1+2, and the three semicolons that follow hold the two
            // null columns as nothing before Descrição.
            QVERIFY(conteudo.contains(QStringLiteral("\r\n2010;'=1+2;;;")));
        } else {
            conteudo = deDentroDoZip(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
            QVERIFY2(!conteudo.isEmpty(), "unzip (Debian's unzip) is needed");
            QVERIFY(conteudo.contains(QStringLiteral(">=1+2<"))); // a text cell, no formula
            QVERIFY(!conteudo.contains(QStringLiteral("<f>")));
            QVERIFY(!conteudo.contains(QChar(0x1f))); // not allowed in XML: escaped
        }
        QVERIFY(conteudo.contains(QStringLiteral("curta")));
        QVERIFY(conteudo.contains(SheetExport::kCutMark));
        // No run of 32767 x's remains, so the long text was not written whole in either form.
        QVERIFY(!conteudo.contains(QString(32767, QLatin1Char('x'))));
    }

    // Stopped half way, or in either form, a file that was there stays as it
    // was and nothing is left beside it.
    void interrompidoNaoDeixaMeioArquivo_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("xlsx") << "a.xlsx";
        QTest::newRow("csv") << "a.csv";
    }
    void interrompidoNaoDeixaMeioArquivo() {
        QFETCH(QString, nome);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(nome);
        // A file with known content is put at the path the export will write to.
        QFile antigo(arquivo);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
        antigo.close();
        // The callback returns false whenever it is called, so write stops and reports failure.
        QVERIFY(!escreve(arquivo, [](int, int) { return false; }));
        QFile depois(arquivo);
        QVERIFY(depois.open(QIODevice::ReadOnly));
        QCOMPARE(depois.readAll(), QByteArray("antigo"));
        // Hidden files are listed as well, so any leftover beside the target, including a
        // dot-file, fails the comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
    }
};

// The moc include below is needed because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TstSheetExport)
#include "tst_sheetexport.moc"
