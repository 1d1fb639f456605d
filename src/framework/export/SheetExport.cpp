/*
 * Writes rows to a spreadsheet file: XLSX when the name ends in .xlsx, semicolon-separated CSV
 * otherwise. Rows are pulled one at a time through rowAt, and every 200 rows progress may stop the
 * export, in which case no file replaces the target. CSV goes through QSaveFile; XLSX is written
 * by libxlsxwriter, loaded at first use, into a temporary file beside the target that is then
 * renamed over it. Texts too long for a cell are cut by fitCell, which counts each cut for the
 * caller.
 */
#include "SheetExport.h"
#include "framework/platform/LibrarySymbol.h"

#include "framework/db/DbError.h"
#include "framework/ui/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryFile>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <xlsxwriter.h>

namespace fw {

namespace {

// Integer field types, whose values go out as plain numbers.
bool isWhole(FieldType t) {
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt;
}

// Null becomes an empty field; dates print day first with the time only when it is not midnight;
// decimals swap the point for a comma, e.g. "12.50" becomes "12,50".
QString csvText(const SheetExport::Column& c, const Value& v, int& cut) {
    if (v.isNull())
        return QString();
    if (v.holds<CivilDateTime>()) {
        const CivilDateTime d = v.get<CivilDateTime>();
        QString s = d.date.toString(QStringLiteral("dd/MM/yyyy"));
        if (d.time.isValid() && d.time != QTime(0, 0))
            s += d.time.toString(QStringLiteral(" HH:mm:ss"));
        return s;
    }
    if (v.holds<Decimal>())
        return v.get<Decimal>().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    if (isWhole(c.type))
        return QString::number(v.toInt64());
    return SheetExport::csvField(SheetExport::fitCell(v.toString(), cut));
}

bool writeCsv(QIODevice& out, const std::vector<SheetExport::Column>& columns, int rows,
              const SheetExport::RowAt& rowAt, const SheetExport::Progress& progress, int& cut) {
    // A byte-order mark, so spreadsheet programs read the file as UTF-8 rather than in a local
    // code page.
    QString text = QStringLiteral("\uFEFF");
    QStringList titles;
    for (const auto& c : columns)
        titles << SheetExport::csvField(c.title);
    text += titles.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (int r = 0; r < rows; ++r) {
        // Checked at rows 0, 200, 400 and so on; a false answer stops with nothing more written.
        if (progress && r % 200 == 0 && !progress(r, rows))
            return false;
        const std::vector<Value> cells = rowAt(r);
        QStringList fields;
        for (size_t i = 0; i < columns.size(); ++i)
            fields << (i < cells.size() ? csvText(columns[i], cells[i], cut) : QString());
        text += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        // Once the buffer passes 1 << 20 (1,048,576) characters it is written out, so memory stays
        // bounded however many rows there are.
        if (text.size() > (1 << 20)) {
            out.write(text.toUtf8());
            text.clear();
        }
    }
    out.write(text.toUtf8());
    return true;
}

// The library prints numbers with the C library's printf, which follows the
// locale Qt set at start-up: a decimal comma would make the workbook
// unreadable. Numbers are printed the C way on this thread while it writes.
class CNumbers {
public:
    // uselocale changes only this thread, and only when newlocale succeeded; otherwise numbers
    // follow whatever locale is in force.
    CNumbers() : c_(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr))), before_(c_ ? uselocale(c_) : nullptr) {}
    ~CNumbers() {
        if (c_) {
            uselocale(before_);
            freelocale(c_);
        }
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t c_;
    locale_t before_;
};

// libxlsxwriter is loaded when a workbook is first written, not when the
// program starts: most sessions never export one.
// The functions used, listed once: each is a member, resolved by name.
#define VARNEL_XLSX_FUNCTIONS(X) \
    X(workbook_new_opt) \
    X(workbook_add_worksheet) \
    X(workbook_add_format) \
    X(workbook_close) \
    X(format_set_bold) \
    X(format_set_num_format) \
    X(format_set_text_wrap) \
    X(format_set_align) \
    X(worksheet_set_column) \
    X(worksheet_write_string) \
    X(worksheet_freeze_panes) \
    X(worksheet_autofilter) \
    X(worksheet_write_datetime) \
    X(worksheet_write_number) \
    X(lxw_strerror)

struct XlsxWriter {
// Each member gets the exact pointer type of the function declared in xlsxwriter.h, so a
// mismatched signature fails to compile.
#define VARNEL_XLSX_MEMBER(name) decltype(&::name) name = nullptr;
    VARNEL_XLSX_FUNCTIONS(VARNEL_XLSX_MEMBER)
#undef VARNEL_XLSX_MEMBER
};

const XlsxWriter& xlsxWriter(const QString& path) {
    // Static, so the library is loaded once per process; the 4 is the major version number
    // QLibrary appends to the name on Unix.
    static QLibrary library(QStringLiteral("xlsxwriter"), 4);
    static XlsxWriter api;
    static bool loaded = false;
    // loaded is set only after every symbol resolved, so after a failure the next export tries
    // again.
    if (!loaded) {
        bool missing = false;
#define VARNEL_XLSX_RESOLVE(name) fw::resolveSymbol(library, #name, api.name, missing);
        VARNEL_XLSX_FUNCTIONS(VARNEL_XLSX_RESOLVE)
#undef VARNEL_XLSX_RESOLVE
        if (missing)
            throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1! (%2)").arg(path, library.errorString()));
        loaded = true;
    }
    return api;
}

// libxlsxwriter reports by code; the file is then unusable.
void check(const XlsxWriter& x, lxw_error e, const QString& path) {
    // Any code other than LXW_NO_ERROR becomes a UserError carrying the library's text for it.
    if (e != LXW_NO_ERROR)
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1! (%2)")
                            .arg(path, QString::fromUtf8(x.lxw_strerror(e))));
}

bool writeXlsx(const QString& tempPath, const QString& path, const std::vector<SheetExport::Column>& columns, int rows,
               const SheetExport::RowAt& rowAt, const SheetExport::Progress& progress, int& cut) {
    const XlsxWriter& x = xlsxWriter(path);
    const CNumbers cNumbers;
    // Rows go to the file as they come instead of being held for the end.
    lxw_workbook_options options{};
    // In this mode rows must be written in increasing order, which the loop below keeps: headings
    // at row 0, data rows from row 1.
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(tempPath);
    lxw_workbook* book = x.workbook_new_opt(file.constData(), &options);
    if (!book)
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(path));
    bool done = false;
    try {
        lxw_worksheet* sheet = x.workbook_add_worksheet(book, "Planilha1");
        lxw_format* heading = x.workbook_add_format(book);
        x.format_set_bold(heading);
        lxw_format* date = x.workbook_add_format(book);
        x.format_set_num_format(date, "dd/mm/yyyy");
        lxw_format* moment = x.workbook_add_format(book);
        x.format_set_num_format(moment, "dd/mm/yyyy hh:mm:ss");
        lxw_format* money = x.workbook_add_format(book);
        x.format_set_num_format(money, "\"R$\" #,##0.00");
        lxw_format* wrapped = x.workbook_add_format(book);
        x.format_set_text_wrap(wrapped);
        x.format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);

        for (size_t c = 0; c < columns.size(); ++c) {
            // Width is capped at 80 characters, then 2 added: a 40-character column gets 42, a
            // 100-character one 82.
            check(x, x.worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(columns[c].widthChars, 80) + 2, nullptr),
                  path);
            check(x, x.worksheet_write_string(sheet, 0, lxw_col_t(c), columns[c].title.toUtf8().constData(), heading), path);
        }
        x.worksheet_freeze_panes(sheet, 1, 0);
        // The filter spans the heading and data rows, and at least row 1: with 0 rows it covers
        // rows 0 to 1.
        if (!columns.empty())
            check(x, x.worksheet_autofilter(sheet, 0, 0, lxw_row_t(std::max(rows, 1)), lxw_col_t(columns.size() - 1)), path);

        done = true;
        for (int r = 0; r < rows; ++r) {
            if (progress && r % 200 == 0 && !progress(r, rows)) {
                done = false;
                break;
            }
            const std::vector<Value> cells = rowAt(r);
            const auto row = lxw_row_t(r + 1);
            for (size_t c = 0; c < columns.size() && c < cells.size(); ++c) {
                const Value& v = cells[c];
                const auto col = lxw_col_t(c);
                if (v.isNull())
                    continue;
                const SheetExport::Column& k = columns[c];
                if (v.holds<CivilDateTime>()) {
                    const CivilDateTime d = v.get<CivilDateTime>();
                    if (!d.date.isValid())
                        continue;
                    // An invalid time counts as midnight; milliseconds become a fraction of a
                    // second, e.g. 30 s 500 ms gives 30.5.
                    lxw_datetime dt{d.date.year(), d.date.month(), d.date.day(), d.time.isValid() ? d.time.hour() : 0,
                                    d.time.isValid() ? d.time.minute() : 0,
                                    d.time.isValid() ? d.time.second() + d.time.msec() / 1000.0 : 0};
                    // Midnight uses the date-only format, any other time the date-and-time one.
                    const bool whole = !d.time.isValid() || d.time == QTime(0, 0);
                    check(x, x.worksheet_write_datetime(sheet, row, col, &dt, whole ? date : moment), path);
                } else if (v.holds<Decimal>()) {
                    // A spreadsheet keeps binary numbers: the nearest one to the exact amount.
                    const double n = v.get<Decimal>().toString().toDouble();
                    check(x, x.worksheet_write_number(sheet, row, col, n, k.scale == 2 ? money : nullptr), path);
                } else if (isWhole(k.type)) {
                    // Whole-number fields go out as numbers through toInt64, which throws DbError
                    // for text that is not an integer.
                    check(x, x.worksheet_write_number(sheet, row, col, double(v.toInt64()), nullptr), path);
                } else {
                    // Text is cut to the cell limit, and wraps with top alignment when it holds a
                    // line break.
                    const QString s = SheetExport::fitCell(v.toString(), cut);
                    check(x, x.worksheet_write_string(sheet, row, col, s.toUtf8().constData(),
                                                 s.contains(QLatin1Char('\n')) ? wrapped : nullptr),
                          path);
                }
            }
        }
    } catch (...) {
        // The workbook is closed, which frees it, before the exception travels on; the close's own
        // result is ignored here.
        x.workbook_close(book);
        throw;
    }
    // Closing is where the library assembles the file, so its error is checked; a stopped export
    // is closed too and its file removed by the caller.
    check(x, x.workbook_close(book), path);
    return done;
}

} // namespace

const QString SheetExport::kCutMark = QStringLiteral(" […]");

// Texts of up to kCellLimit characters pass unchanged; a longer one counts one cut and keeps
// kCellLimit minus the four characters of kCutMark, then the mark, so the result is exactly
// kCellLimit long.
QString SheetExport::fitCell(const QString& text, int& cut) {
    if (text.size() <= kCellLimit)
        return text;
    ++cut;
    qsizetype keep = kCellLimit - kCutMark.size();
    // If the last kept unit opens a surrogate pair it is dropped too, leaving the result one
    // character shorter.
    if (text.at(keep - 1).isHighSurrogate())
        --keep; // never half a character
    return text.left(keep) + kCutMark;
}

QString SheetExport::csvField(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // A leading =, +, -, @, tab or carriage return gets an apostrophe, so a spreadsheet reads the
    // field as text and not as a formula: "=SUM(A1)" becomes "'=SUM(A1)".
    const QString safe = !text.isEmpty() && formulaStarts.contains(text.front()) ? QLatin1Char('\'') + text : text;
    if (!safe.contains(QLatin1Char(';')) && !safe.contains(QLatin1Char('"')) && !safe.contains(QLatin1Char('\n')) &&
        !safe.contains(QLatin1Char('\r')))
        return safe;
    // A field holding a separator, quote or line break is wrapped in quotes with inner quotes
    // doubled: a"b becomes "a""b".
    return QLatin1Char('"') + QString(safe).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool SheetExport::write(const QString& path, const std::vector<Column>& columns, int rows, const RowAt& rowAt,
                        const Progress& progress, int* cutCells) {
    int cut = 0;
    if (cutCells)
        *cutCells = 0;
    // A name ending in ".xlsx" in any case, such as ".XLSX", gets a workbook; any other name gets
    // CSV.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        // QSaveFile replaces the target only on commit, so an earlier file at path stays as it was
        // until then.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(path));
        if (!writeCsv(out, columns, rows, rowAt, progress, cut)) {
            out.cancelWriting();
            return false;
        }
        if (!out.commit())
            throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(path));
        if (progress)
            progress(rows, rows);
        if (cutCells)
            *cutCells = cut;
        return true;
    }
    // The library writes to a name: a temporary one beside the file, renamed at the end.
    QString tempPath;
    {
        // In the target's own directory, so the rename stays on one file system.
        QTemporaryFile reserved(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".exportando-XXXXXX.xlsx")));
        // Kept when reserved goes out of scope, so the name stays taken for the library to write
        // over.
        reserved.setAutoRemove(false);
        if (!reserved.open())
            throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(path));
        tempPath = reserved.fileName();
    }
    bool done = false;
    try {
        done = writeXlsx(tempPath, path, columns, rows, rowAt, progress, cut);
    } catch (...) {
        QFile::remove(tempPath);
        throw;
    }
    if (!done) {
        QFile::remove(tempPath);
        return false;
    }
    // A failed rename removes the temporary file and reports the target as not writable.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tempPath);
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(path));
    }
    // The temporary file was made for the user alone; the export is an ordinary file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (progress)
        progress(rows, rows);
    if (cutCells)
        *cutCells = cut;
    return true;
}

} // namespace fw
