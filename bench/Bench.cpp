/*
 * Times the program's own windows, driven through their widgets, against two floors for the same
 * statement: the program's driver layer (fw::Statement) and BareEngine. Bench::repeat runs the
 * floors and the window runs_+1 times and drops the first run. It keeps times, proxy round trips
 * and resident memory, which Bench::result reduces to medians. Bench::run picks the case by name.
 * When the site gives a port, a ProxyTcp with added latency sits in front of the server and
 * database locations are rewritten through it. Cases that write work on a private WorkCopy of the
 * database.
 */
#include "Bench.h"

#include "BareEngine.h"

#include "DialogRecorder.h"
#include "Generator.h"
#include "ProxyTcp.h"

#include "access/UAcess.h"
#include "app/UMenu.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/db/Statement.h"
#include "framework/report/BandReport.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportPreview.h"
#include "import/ImportaProjetos.h"
#include "projects/UCadProjeto.h"
#include "projects/UCalend.h"
#include "projects/UConCoordenador.h"
#include "projects/UConProjetos.h"
#include "reports/UResumo.h"
#include "reports/uFrmRelProjetos.h"
#include "ui_UAcess.h"
#include "ui_UCadProjeto.h"
#include "ui_UConCoordenador.h"
#include "ui_UConProjetos.h"
#include "ui_uFrmRelProjetos.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <unistd.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <sys/resource.h>

namespace {

constexpr int kTipo = 2; // the kind every case works on

// The statements the windows build, as they send them.
const QString kCadastro = QStringLiteral("select projeto.*,acs_nome   from projeto,acesso where proj_coordenador=acs_matricula "
                                         "  and proj_tipo=:tipo");
// The list's first row, in the list's order.
const QString kPrimeiros = kCadastro + QStringLiteral(" order by PROJ_ANO, PROJ_NUM");
// The last rows of the list, as Último reads them (the description of the
// row shown only: the window reads the others' when they are shown).
const QString kUltimos = kCadastro + QStringLiteral(" order by PROJ_ANO desc, PROJ_NUM desc rows 50");
// The rows from a project on, as the locate after a pick reads them.
const QString kDesdeAChave = kCadastro + QStringLiteral(" and PROJ_ANO >= :a1 and (PROJ_ANO > :a2 or PROJ_NUM >= :n) "
                                                        "order by PROJ_ANO, PROJ_NUM");
// The description arrives as its first 4000 bytes of text. The full blob is sent only when it is
// longer, so the report floor reads PROJ_DESC_INTEIRA blobs and skips the nulls of shorter
// descriptions.
const QString kRelatorio = QStringLiteral(
    "SELECT  ACESSO.ACS_NOME, PROJETO.PROJ_ANO, PROJETO.PROJ_NUM,  PROJETO.PROJ_TIPO,  PROJETO.PROJ_COORDENADOR, "
    "CAST(SUBSTRING(PROJETO.PROJ_DESC FROM 1 FOR 4000) AS VARCHAR(4000)) AS PROJ_DESC, "
    "IIF(OCTET_LENGTH(PROJETO.PROJ_DESC) > 4000, PROJETO.PROJ_DESC, NULL) AS PROJ_DESC_INTEIRA, "
    "PROJETO.PROJ_DTINI, PROJETO.PROJ_DTFIM, PROJETO.PROJ_VALOR, PROJETO.PROJ_OBS, PROJETO.PROJ_DTCAD "
    "FROM  PROJETO  LEFT JOIN ACESSO ON (PROJETO.PROJ_COORDENADOR = ACESSO.ACS_MATRICULA) WHERE PROJETO.PROJ_TIPO =  :tipo "
    " order by  PROJETO.PROJ_ANO , ACESSO.ACS_NOME NULLS LAST, PROJETO.PROJ_ANO, PROJETO.PROJ_NUM ");
// The research rows the import reads; used both for the import's floors and to count the source
// rows.
const QString kOrigem = QStringLiteral("select * from projpq,recursos where pq_coord=rh_cod  and pq_dtfim>='01/01/2010' ");

double msSince(const QElapsedTimer& t) {
    // Nanoseconds to milliseconds: 2,500,000 ns gives 2.5.
    return double(t.nsecsElapsed()) / 1e6;
}

void settle() {
    // Runs the events queued so far, so a show or click has painted and run its slots before the
    // clock is read.
    QCoreApplication::processEvents();
}

// Same members in the same order as BareEngine::Blobs, which the static_cast in floorOf relies on.
enum class Blobs { None, First, Last, All };

struct EngineRead {
    int rows = 0;
    // The last fetched row, with its blob column replaced by the contents whenever that blob was
    // read.
    std::vector<fw::Value> last;
};

// The engine's own work through the driver layer: the statement opened and
// read, the description blobs read as the case reads them.
EngineRead engineRead(fw::Statement& st, const std::vector<fw::Value>& params, int maxRows, const QString& blobColumn,
                      Blobs blobs) {
    int blobCol = -1;
    for (size_t i = 0; i < st.columns().size(); ++i)
        if (st.columns()[i].name == blobColumn)
            blobCol = int(i);
    st.openCursor(params);
    EngineRead r;
    std::vector<fw::Value> row;
    while ((maxRows < 0 || r.rows < maxRows) && st.fetch(row)) {
        ++r.rows;
        // The holds<BlobId> test skips null descriptions. A read replaces the id with the text in
        // the row itself.
        if (blobCol >= 0 && row[size_t(blobCol)].holds<fw::BlobId>() &&
            (blobs == Blobs::All || (blobs == Blobs::First && r.rows == 1)))
            row[size_t(blobCol)] = st.readBlob(row[size_t(blobCol)].get<fw::BlobId>(), fw::FieldType::Memo);
        // Every row is copied, so the final one is there for Blobs::Last and for callers that need
        // the last key.
        r.last = row;
    }
    if (blobs == Blobs::Last && blobCol >= 0 && !r.last.empty() && r.last[size_t(blobCol)].holds<fw::BlobId>())
        r.last[size_t(blobCol)] = st.readBlob(r.last[size_t(blobCol)].get<fw::BlobId>(), fw::FieldType::Memo);
    st.closeCursor();
    return r;
}

// Prepares a fresh statement on each call. It is used only outside the timed code.
EngineRead engineRead(fw::Connection& c, const QString& sql, const std::vector<fw::Value>& params, int maxRows,
                      const QString& blobColumn, Blobs blobs) {
    fw::Statement st(c);
    st.prepare(sql);
    return engineRead(st, params, maxRows, blobColumn, blobs);
}

// Times one statement both ways; the statements are prepared here, once.
Bench::Floor floorOf(fw::Connection& c, const QString& sql, const std::vector<fw::Value>& params, int maxRows,
                     const QString& blobColumn, Blobs blobs) {
    // Both statements are prepared here, outside the timed lambdas, so the floors time opening and
    // reading only. shared_ptr lets the copies of the std::function share one statement.
    // BareEngine attaches on its own, with the connection's location, so it goes through the proxy
    // when there is one.
    auto driver = std::make_shared<fw::Statement>(c);
    driver->prepare(sql);
    auto bare = std::make_shared<BareEngine>(c.location(), c.user(), c.password(), c.charset());
    bare->prepare(sql);
    std::vector<QVariant> bareParams;
    for (const fw::Value& v : params)
        bareParams.push_back(v.holds<QString>() ? QVariant(v.get<QString>()) : QVariant(qlonglong(v.toInt64())));
    const auto bareBlobs = static_cast<BareEngine::Blobs>(blobs);
    // The first lambda is the driver-layer floor and the second the bare one; each returns its own
    // elapsed milliseconds.
    return {[driver, params, maxRows, blobColumn, blobs] {
                QElapsedTimer t;
                t.start();
                engineRead(*driver, params, maxRows, blobColumn, blobs);
                return msSince(t);
            },
            [bare, bareParams, maxRows, blobColumn, bareBlobs] {
                QElapsedTimer t;
                t.start();
                bare->read(bareParams, maxRows, blobColumn, bareBlobs);
                return msSince(t);
            }};
}

std::int64_t countRows(fw::Connection& c, const QString& sql) {
    fw::Statement st(c);
    st.prepare(sql);
    st.openCursor({});
    std::vector<fw::Value> row;
    const bool found = st.fetch(row);
    st.closeCursor();
    // The first column of the first row, or 0 when the statement returns no row.
    return found ? row.at(0).toInt64() : 0;
}

void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(what);
}

// A private copy of a database file, for the cases that write; in the
// given folder (one the server may open) or the system's temporary one.
class WorkCopy {
public:
    // The XXXXXX in the name makes a fresh folder that QTemporaryDir removes with its contents
    // when the copy is destroyed. Both the folder and the file are limited to the owner, and a
    // failed copy throws.
    WorkCopy(const QString& source, const QString& folder)
        : dir_(folder.isEmpty() ? QDir::temp().filePath(QStringLiteral("bench-XXXXXX"))
                                : QDir(folder).filePath(QStringLiteral("bench-XXXXXX"))) {
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path_ = QDir(dir_.path()).filePath(QFileInfo(source).fileName());
        check(QFile::copy(source, path_), "cannot copy the database");
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }
    QString path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};

// The data modules of a running program on the given main database.
struct Program {
    // Opens the main database and sets the session fields the windows read before any window is
    // made.
    explicit Program(const QString& zel) {
        principal.DbZel.setLocation(zel);
        principal.DbZel.open();
        principal.TipoProjeto = kTipo;
        principal.Matricula = QString::fromLatin1(Generator::kBenchUser);
        principal.Nivel = 1;
        principal.Modulo = kTipo;
    }
    TDtMdPrincipal principal;
    DialogRecorder dialogs;
    fw::Connection& zel() { return principal.DbZel; }
};

QString mainDb(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("zel.fdb"));
}

QToolButton* navigatorButton(TFrmCadProjeto& w, const QString& tip) {
    // Looks the button up by its tooltip and throws when none matches, so a renamed button stops
    // the case instead of timing nothing.
    for (QToolButton* b : w.ui()->BtnNavig->findChildren<QToolButton*>())
        if (b->toolTip() == tip)
            return b;
    throw std::runtime_error("navigator button not found");
}

} // namespace

Bench::Bench(const QString& dataDir, const QString& emptyDir, int runs, const Site& site)
    : dataDir_(dataDir), emptyDir_(emptyDir), runs_(std::max(1, runs)), site_(site) {
    if (site_.port > 0) {
        proxy_ = std::make_unique<ProxyTcp>(site_.port);
        proxy_->defineLatencia(std::chrono::microseconds(site_.latencyUs));
    }
}

Bench::~Bench() = default;

bool Bench::runsOnServer(const QString& caseName) {
    // The start-up opens local files by design; the import's floor and
    // source are the research office's embedded database.
    return !caseName.startsWith(QLatin1String("import")) && caseName != QLatin1String("start-up");
}

QString Bench::location(const QString& path) const {
    // With the proxy, the path is given through the proxy's local address, so every statement pays
    // the added latency.
    return proxy_ ? proxy_->local(path) : path;
}

QString Bench::zel() const {
    return location(mainDb(dataDir_));
}

QString Bench::research() const {
    // With a proxy, the site's own research location is used unchanged, without the proxy.
    // Otherwise the file is taken from the data folder.
    return proxy_ ? site_.researchLocation : QDir(dataDir_).filePath(QStringLiteral("pesquisa.fdb"));
}

int Bench::trips() const {
    // 0 without a proxy, so repeat then sees no trips and records none.
    return proxy_ ? proxy_->viagens() : 0;
}

QStringList Bench::caseNames() {
    return {QStringLiteral("cad-open"),      QStringLiteral("cad-activate"),  QStringLiteral("cad-last"),
            QStringLiteral("cad-locate"),    QStringLiteral("search-empty"),  QStringLiteral("search-containing"),
            QStringLiteral("coord-search"),  QStringLiteral("report"),        QStringLiteral("import-empty"),
            QStringLiteral("import-filled"), QStringLiteral("gravar"),        QStringLiteral("sign-in"),
            QStringLiteral("cad-cycles"),    QStringLiteral("summary"),       QStringLiteral("start-up")};
}

// Takes the vector by value, so sorting leaves the caller's data as it was. {3,1,2} gives 2;
// {4,1,3,2} sorts to 1,2,3,4 and gives (2+3)/2 = 2.5.
double Bench::median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long Bench::currentRssKb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    // The second field of statm is resident pages, scaled to KiB: 1000 pages of 4096 bytes give
    // 4000. It returns 0 when the file cannot be read.
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long Bench::maxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // The process's peak since start, in kilobytes on Linux. It therefore covers every earlier
    // case run in the same process too.
    return u.ru_maxrss;
}

Bench::Timing Bench::repeat(const std::function<double()>& window, const Floor& floor) {
    Timing t;
    // The loop makes runs_+1 passes. The floors run before the window in each pass, and trips are
    // counted around the window only. With runs_ 3, passes 1 to 3 are kept: memory after pass 1
    // goes to rssFirstKb and pass 3's ends up in rssLastKb.
    for (int i = 0; i <= runs_; ++i) {
        const double e = floor.driver ? floor.driver() : 0;
        const double b = floor.bare ? floor.bare() : 0;
        const int before = trips();
        const double w = window();
        const int made = trips() - before;
        // The first pass warms caches and prepared statements, and is timed but dropped.
        if (i == 0)
            continue;
        if (proxy_)
            t.trips.push_back(made);
        t.engine.push_back(e);
        t.bare.push_back(b);
        t.window.push_back(w);
        (i == 1 ? t.rssFirstKb : t.rssLastKb) = currentRssKb();
    }
    // With one kept run, the first and last memory are the same reading.
    if (runs_ == 1)
        t.rssLastKb = t.rssFirstKb;
    return t;
}

Bench::Result Bench::result(const Timing& t, const QString& note) {
    Result r;
    r.medianMs = median(t.window);
    r.engineMs = median(t.engine);
    r.bareMs = median(t.bare);
    if (!t.window.empty()) {
        r.minMs = *std::min_element(t.window.begin(), t.window.end());
        r.maxMs = *std::max_element(t.window.begin(), t.window.end());
    }
    r.rssFirstKb = t.rssFirstKb;
    r.rssLastKb = t.rssLastKb;
    // -1 marks a run with no proxy, where no trips were recorded.
    r.trips = t.trips.empty() ? -1 : median(t.trips);
    r.note = note;
    return r;
}

Bench::Result Bench::run(const QString& name) {
    Result r;
    if (name == QLatin1String("cad-open"))
        r = cadOpen();
    else if (name == QLatin1String("cad-activate"))
        r = cadActivate();
    else if (name == QLatin1String("cad-last"))
        r = cadLast();
    else if (name == QLatin1String("summary"))
        r = summary();
    else if (name == QLatin1String("cad-cycles"))
        r = cadCycles();
    else if (name == QLatin1String("engine-all"))
        r = engineAll();
    else if (name == QLatin1String("cad-locate"))
        r = cadLocate();
    else if (name == QLatin1String("search-empty"))
        r = searchEmpty();
    else if (name == QLatin1String("search-containing"))
        r = searchContaining();
    else if (name == QLatin1String("coord-search"))
        r = coordSearch();
    else if (name == QLatin1String("report"))
        r = report();
    else if (name == QLatin1String("import-empty"))
        r = importInto(false);
    else if (name == QLatin1String("import-filled"))
        r = importInto(true);
    else if (name == QLatin1String("gravar"))
        r = gravar();
    else if (name == QLatin1String("sign-in"))
        r = signIn();
    else
        throw std::runtime_error("unknown case " + name.toStdString());
    r.name = name;
    // Stamped after the case, so it is the process peak up to and including this case.
    r.maxRssKb = maxRssKb();
    return r;
}


// Opening the registration window until its first row shows: the window is
// made, shown (which opens its query) and painted.
Bench::Result Bench::cadOpen() {
    Program prog(zel());
    TFrmCalend calendario;
    const Timing t = repeat(
        [&] {
            QElapsedTimer c;
            c.start();
            // The window is made inside the timed span on each run, so its construction and the
            // query its show opens are both counted.
            TFrmCadProjeto w(prog.principal, calendario);
            w.show();
            settle();
            const double ms = msSince(c);
            // The check comes after the clock is read and fails the case when the first row's
            // number or description never appeared.
            check(!w.ui()->PROJ_NUM->text().isEmpty() && !w.ui()->PROJ_DESC->toPlainText().isEmpty(), "no first row");
            w.BtnSairClick();
            return ms;
        },
        floorOf(prog.zel(), kPrimeiros, {kTipo}, 1, QStringLiteral("PROJ_DESC"), Blobs::First));
    // What Qt alone takes for this form: the same .ui made, shown and
    // painted with no data, nothing of the window's own code.
    const Timing form = repeat(
        [] {
            QElapsedTimer c;
            c.start();
            QDialog d;
            Ui::TFrmCadProjeto ui;
            ui.setupUi(&d);
            d.show();
            settle();
            return msSince(c);
        },
        Floor{});
    // The same .ui timed alone, with no floor and nothing read, so its floors are 0.
    const double formMs = median(form.window);
    Result r = result(t);
    // For example, a window at 30 ms, the form alone at 10 and bare at 5 give 30 / 15 = 2.00.
    r.note = QStringLiteral("the form alone (its .ui made, shown and painted, no data) %1 ms; "
                            "window / (form alone + bare) = %2")
                 .arg(formMs, 0, 'f', 2)
                 .arg(r.medianMs / (formMs + r.bareMs), 0, 'f', 2);
    return r;
}

// The same without making the window: its activation reopens the query.
Bench::Result Bench::cadActivate() {
    Program prog(zel());
    TFrmCalend calendario;
    // Made and shown once before timing, so each run times only FormActivate and the query it
    // reopens.
    TFrmCadProjeto w(prog.principal, calendario);
    w.show();
    settle();
    const Timing t = repeat(
        [&] {
            QElapsedTimer c;
            c.start();
            w.FormActivate();
            settle();
            const double ms = msSince(c);
            check(!w.ui()->PROJ_NUM->text().isEmpty(), "no first row");
            return ms;
        },
        floorOf(prog.zel(), kPrimeiros, {kTipo}, 1, QStringLiteral("PROJ_DESC"), Blobs::First));
    return result(t);
}

// The engine alone reading the registration statement whole: the memory
// the engine itself takes for it.
Bench::Result Bench::engineAll() {
    Program prog(zel());
    // The window lambda returns 0, and medianMs is zeroed below. Only the floors, reading every
    // row and the last description, and the memory matter here.
    const Timing t = repeat([] { return 0.0; },
                            floorOf(prog.zel(), kCadastro, {kTipo}, -1, QStringLiteral("PROJ_DESC"), Blobs::Last));
    Result r = result(t, QStringLiteral("engine only"));
    r.medianMs = 0;
    return r;
}

Bench::Result Bench::cadLast() {
    Program prog(zel());
    TFrmCalend calendario;
    TFrmCadProjeto w(prog.principal, calendario);
    w.show();
    settle();
    QToolButton* last = navigatorButton(w, QStringLiteral("Último"));
    int rows = 0;
    const Timing t = repeat(
        [&] {
            // Untimed: each run starts from the first row, so Último has the whole list still to
            // read.
            w.FormActivate(); // back on the first row, nothing read past it
            settle();
            QElapsedTimer c;
            c.start();
            last->click();
            settle();
            const double ms = msSince(c);
            rows = prog.principal.QrProjetos.fetchedCount();
            // recNo counts from 0, so the last of 120 fetched rows is row 119.
            check(prog.principal.QrProjetos.recNo() == rows - 1, "not on the last row");
            return ms;
        },
        floorOf(prog.zel(), kUltimos, {kTipo}, -1, QStringLiteral("PROJ_DESC"), Blobs::Last));
    return result(t, QStringLiteral("%1 rows held; floor: the last %2 rows by the list's order")
                         .arg(rows)
                         .arg(TDtMdPrincipal::kJanelaDaLista));
}

// "Resumo" over every year, by sector: one grouped statement.
Bench::Result Bench::summary() {
    Program prog(zel());
    // Nivel is lowered before the summary is built.
    prog.principal.Nivel = 0;
    size_t linhas = 0;
    const Timing t = repeat(
        [&] {
            QElapsedTimer c;
            c.start();
            linhas = TFrmResumo::linhas(prog.principal, 1990, 2024, true).size();
            return msSince(c);
        },
        {});
    return result(t, QStringLiteral("%1 groups (year, kind, sector)").arg(linhas));
}

// A day's use of the registration window: opened, Último, closed, 20 times.
// Timed per cycle; the memory after the first and the last cycle is the point.
Bench::Result Bench::cadCycles() {
    Program prog(zel());
    TFrmCalend calendario;
    constexpr int kCycles = 20;
    std::vector<double> times;
    long first = 0, highest = 0;
    int rows = 0;
    // A loop of its own instead of repeat: every cycle is kept, the first included, with no
    // warm-up.
    for (int i = 0; i < kCycles; ++i) {
        QElapsedTimer c;
        c.start();
        {
            // The inner scope destroys the window before the shared query is closed, so each cycle
            // ends with nothing of the list held.
            TFrmCadProjeto w(prog.principal, calendario);
            w.show();
            settle();
            navigatorButton(w, QStringLiteral("Último"))->click();
            settle();
            rows = prog.principal.QrProjetos.fetchedCount();
            w.close();
            settle();
        }
        prog.principal.QrProjetos.close();
        settle();
        times.push_back(msSince(c));
        const long now = currentRssKb();
        highest = std::max(highest, now);
        if (i == 0)
            first = now;
    }
    const long last = currentRssKb();
    Timing t;
    t.window = times;
    t.rssFirstKb = first;
    t.rssLastKb = last;
    // For example, 102400 KiB after the first cycle and 112640 after the last show as 100 MB and
    // 110 MB, with a ratio of 1.10.
    return result(t, QStringLiteral("%1 cycles of %2 rows: resident %3 MB after the first, %4 MB after the last (%5), "
                                    "highest %6 MB")
                         .arg(kCycles)
                         .arg(rows)
                         .arg(first / 1024)
                         .arg(last / 1024)
                         .arg(QString::number(double(last) / double(first), 'f', 2))
                         .arg(highest / 1024));
}

// Consultar, a search by coordinator and a pick of the project the
// registration window's query gives last; timed from the pick to the
// window showing the project.
Bench::Result Bench::cadLocate() {
    Program prog(zel());
    // An untimed full read finds the key and coordinator of the statement's last row. The search
    // then has to pick a project from the far end of the list.
    const EngineRead all = engineRead(prog.zel(), kCadastro, {kTipo}, -1, QString(), Blobs::None);
    fw::Statement probe(prog.zel());
    probe.prepare(kCadastro);
    int anoCol = -1, numCol = -1, coordCol = -1;
    // A separate prepare gives the column positions. The last column of each name is kept.
    for (size_t i = 0; i < probe.columns().size(); ++i) {
        const QString& n = probe.columns()[i].name;
        anoCol = n == QLatin1String("PROJ_ANO") ? int(i) : anoCol;
        numCol = n == QLatin1String("PROJ_NUM") ? int(i) : numCol;
        coordCol = n == QLatin1String("PROJ_COORDENADOR") ? int(i) : coordCol;
    }
    const fw::Value ano = all.last[size_t(anoCol)], num = all.last[size_t(numCol)];
    const QString coord = all.last[size_t(coordCol)].toString();

    TFrmCalend calendario;
    TFrmCadProjeto w(prog.principal, calendario);
    w.show();
    settle();
    double inSearch = 0;
    // The search dialog opened by Consultar is driven here: the coordinator is typed, the search
    // run, the project located in its grid and picked. The time all that takes is stored so the
    // timed click can leave it out.
    prog.dialogs.onExec = [&](QDialog* d) {
        QElapsedTimer c;
        c.start();
        auto* consulta = qobject_cast<TFrmConProjetos*>(d);
        check(consulta, "the project search did not open");
        consulta->show();
        settle();
        consulta->ui()->matcord->setText(coord);
        consulta->ui()->BtnConsultar2->click();
        settle();
        check(prog.principal.QrConProjetos.locate({QStringLiteral("PROJ_ANO"), QStringLiteral("PROJ_NUM")}, {ano, num}),
              "the project is not in the search");
        consulta->DBGridConKeyPress();
        inSearch = msSince(c);
        return consulta->result();
    };
    const Timing t = repeat(
        [&] {
            w.FormActivate();
            settle();
            QElapsedTimer c;
            c.start();
            w.ui()->BtnConsultar->click();
            settle();
            // The click's time minus what the search dialog took, leaving the opening of the
            // search and the locate that follows the pick.
            const double ms = msSince(c) - inSearch;
            check(prog.principal.QrProjetos.field(QStringLiteral("PROJ_NUM")).value().toInt64() == num.toInt64() &&
                      prog.principal.QrProjetos.field(QStringLiteral("PROJ_ANO")).value().toInt64() == ano.toInt64(),
                  "the picked project is not shown");
            return ms;
        },
        floorOf(prog.zel(), kDesdeAChave, {kTipo, ano, ano, num}, TDtMdPrincipal::kJanelaDaLista,
                QStringLiteral("PROJ_DESC"), Blobs::First));
    return result(t, QStringLiteral("%1 rows before it; floor: %2 rows from its key on")
                         .arg(all.rows - 1)
                         .arg(TDtMdPrincipal::kJanelaDaLista));
}

namespace {

// Consultar with the boxes as they are, until the grid has shown its first rows.
double searchOnce(QPushButton* consultar, fw::Query& q, int& fetched) {
    // The time covers the click and the events it queued, up to the grid's first rows, and fetched
    // then holds how many rows the query read.
    QElapsedTimer c;
    c.start();
    consultar->click();
    settle();
    const double ms = msSince(c);
    fetched = q.fetchedCount();
    check(fetched > 0, "the search found nothing");
    return ms;
}

// The floor of a search: the statement the window sent, with its values,
// read as far as its grid read (known once the window has run).
Bench::Floor floorOfSearch(fw::Connection& c, fw::Query& q, int rows) {
    // The probe is prepared only to learn the parameter names in order. Their values are then
    // taken from the window's query by name, so the floor sends exactly what the window sent.
    fw::Statement probe(c);
    probe.prepare(q.sql().text());
    std::vector<fw::Value> values;
    for (const QString& name : probe.paramNames())
        values.push_back(q.param(name).value());
    return floorOf(c, q.sql().text(), values, rows, QString(), Blobs::None);
}

} // namespace

Bench::Result Bench::searchEmpty() {
    Program prog(zel());
    TFrmConProjetos w(prog.principal);
    w.show();
    settle();
    int fetched = 0;
    // An untimed first search gives the row count and the query's final SQL before the floor can
    // be built.
    searchOnce(w.ui()->BtnConsultar2, prog.principal.QrConProjetos, fetched);
    const Timing t = repeat([&] { return searchOnce(w.ui()->BtnConsultar2, prog.principal.QrConProjetos, fetched); },
                            floorOfSearch(prog.zel(), prog.principal.QrConProjetos, fetched));
    return result(t, QStringLiteral("%1 rows fetched").arg(fetched));
}

Bench::Result Bench::searchContaining() {
    Program prog(zel());
    TFrmConProjetos w(prog.principal);
    w.show();
    settle();
    const QString w1 = QString::fromLatin1(Generator::kCommonWord1), w2 = QString::fromLatin1(Generator::kCommonWord2);
    // Both search boxes are filled with the generator's words before any search, so every run has
    // the same filter.
    w.ui()->editnome1->setText(w1);
    w.ui()->editnome2->setText(w2);
    int fetched = 0;
    searchOnce(w.ui()->BtnConsultar2, prog.principal.QrConProjetos, fetched);
    const Timing t = repeat([&] { return searchOnce(w.ui()->BtnConsultar2, prog.principal.QrConProjetos, fetched); },
                            floorOfSearch(prog.zel(), prog.principal.QrConProjetos, fetched));
    return result(t, QStringLiteral("%1 rows fetched").arg(fetched));
}

Bench::Result Bench::coordSearch() {
    Program prog(zel());
    TFrmConCoordenador w(prog.principal);
    w.show();
    settle();
    int fetched = 0;
    searchOnce(w.ui()->BtnConsultar2, prog.principal.QrConcoordenador, fetched);
    const Timing t = repeat([&] { return searchOnce(w.ui()->BtnConsultar2, prog.principal.QrConcoordenador, fetched); },
                            floorOfSearch(prog.zel(), prog.principal.QrConcoordenador, fetched));
    return result(t, QStringLiteral("%1 rows fetched").arg(fetched));
}

// The report of every project of the kind: the printer button runs the query
// and lays the report out; the preview then writes the whole PDF.
Bench::Result Bench::report() {
    Program prog(zel());
    TFrmRelProjetos w(prog.principal);
    w.show();
    settle();
    // The first option is chosen before the runs start.
    w.ui()->rgTipo1->setChecked(true);
    QTemporaryDir tmp;
    const QString pdf = QDir(tmp.path()).filePath(QStringLiteral("relatorio.pdf"));
    QElapsedTimer c;
    double layoutMs = 0, pdfMs = 0;
    int pages = 0, rows = 0;
    std::vector<double> layouts, pdfs;
    // The preview opened by the printer button is handled here: it finishes the layout, and the
    // time since c started is the query plus layout. It then writes the PDF, timed on its own, and
    // accepts the dialog.
    prog.dialogs.onExec = [&](QDialog* d) {
        auto* previa = qobject_cast<fw::ReportPreview*>(d);
        check(previa, "no preview");
        previa->finishLayout();
        layoutMs = msSince(c);
        QElapsedTimer p;
        p.start();
        fw::ReportOutput(previa->report()).writePdf(pdf);
        pdfMs = msSince(p);
        pages = previa->report().pageCount();
        rows = previa->report().detailCount();
        return int(QDialog::Accepted);
    };
    int round = 0;
    const Timing t = repeat(
        [&] {
            // The old PDF is removed first, so the size check can only pass on this run's file.
            QFile::remove(pdf);
            c.start();
            w.ui()->SpeedButton1->click();
            check(QFileInfo(pdf).size() > 0 && prog.dialogs.messages.isEmpty(), "no PDF written");
            // Skips the first round, the one repeat also drops, so layouts and pdfs line up with
            // the kept runs.
            if (round++ > 0) {
                layouts.push_back(layoutMs);
                pdfs.push_back(pdfMs);
            }
            return layoutMs + pdfMs;
        },
        floorOf(prog.zel(), kRelatorio, {kTipo}, -1, QStringLiteral("PROJ_DESC_INTEIRA"), Blobs::All));
    return result(t, QStringLiteral("%1 rows, %2 pages; query+layout %3 ms, PDF %4 ms")
                .arg(rows)
                .arg(pages)
                .arg(median(layouts), 0, 'f', 0)
                .arg(median(pdfs), 0, 'f', 0));
}

// The research import into a copy of the empty or the generated main database.
Bench::Result Bench::importInto(bool filled) {
    // The research file in the data folder, not research(): the import never runs through the
    // server.
    const QString research = QDir(dataDir_).filePath(QStringLiteral("pesquisa.fdb"));
    Timing t;
    // The source read alone is no floor for reading, writing and committing:
    // shown beside the import, with no ratio.
    std::vector<double> sourceDriver, sourceBare;
    int read = 0, imported = 0;
    // A loop of its own because every run needs a fresh copy of the main database to import into.
    // As in repeat, the first pass is dropped.
    for (int i = 0; i <= runs_; ++i) {
        WorkCopy copy(mainDb(filled ? dataDir_ : QDir(dataDir_).filePath(QStringLiteral("usuarios"))), QString());
        Program prog(copy.path());
        TDtMod mod(prog.principal, research);
        const Floor floor = floorOf(mod.Dbprav, kOrigem, {}, -1, QStringLiteral("PQ_DESC"), Blobs::All);
        // Both floors run once per pass, before and outside the import's timed span.
        const double e = floor.driver(), b = floor.bare();
        read = engineRead(mod.Dbprav, kOrigem, {}, -1, QString(), Blobs::None).rows;
        const std::int64_t before = countRows(prog.zel(), QStringLiteral("select count(*) from projeto"));
        QElapsedTimer c;
        c.start();
        ImportaProjetos::executa(prog.principal, mod, nullptr);
        const double w = msSince(c);
        check(!prog.dialogs.messages.isEmpty() && prog.dialogs.messages.last().text == QStringLiteral("Operação Finalizada"),
              "the import did not finish");
        // Rows taken over are the growth of projeto, so rows the import skips are not counted.
        imported = int(countRows(prog.zel(), QStringLiteral("select count(*) from projeto")) - before);
        if (i == 0)
            continue; // the first run warms the caches
        t.window.push_back(w);
        sourceDriver.push_back(e);
        sourceBare.push_back(b);
        (i == 1 ? t.rssFirstKb : t.rssLastKb) = currentRssKb();
    }
    const double ms = median(t.window);
    return result(t, QStringLiteral("%1 source rows read, %2 taken over: %3 taken over per second; the source read "
                                    "alone: %4 ms through the driver layer, %5 ms bare")
                         .arg(read)
                         .arg(imported)
                         .arg(ms > 0 ? imported / (ms / 1000) : 0, 0, 'f', 0)
                         .arg(median(sourceDriver), 0, 'f', 1)
                         .arg(median(sourceBare), 0, 'f', 1));
}

// One Gravar of a new project in the registration window.
Bench::Result Bench::gravar() {
    // The copy goes to the site's work folder and is opened through the proxy, so the server can
    // reach it and each insert pays the latency.
    WorkCopy copy(mainDb(dataDir_), site_.workFolder);
    Program prog(location(copy.path()));
    TFrmCalend calendario;
    TFrmCadProjeto w(prog.principal, calendario);
    w.show();
    settle();
    fw::CachedQuery& q = prog.principal.QrProjetos;
    // Pre-incremented, so the floor's inserts use 30001, 30002 and on, one new key each run.
    int engineNum = 30000;
    // Prepared beforehand, as the window's statements are once it is open.
    fw::Statement insert(prog.zel());
    insert.prepare(QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, proj_desc, "
                                  "proj_dtcad, proj_dtini, proj_dtfim) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    const Timing t = repeat(
        [&] {
            w.ui()->BtnNovo->click();
            w.ui()->PROJ_ANO->setText(QStringLiteral("2024"));
            // Values the form does not take from its widgets are set on the query's fields
            // directly.
            q.field(QStringLiteral("PROJ_ANO")).setInt(2024);
            q.field(QStringLiteral("PROJ_COORDENADOR")).setString(Generator::matricula(7));
            w.ui()->PROJ_DESC->setPlainText(QStringLiteral("Projeto gravado\nna medição de desempenho."));
            q.field(QStringLiteral("PROJ_DTINI")).setDate(QDate(2024, 3, 1));
            q.field(QStringLiteral("PROJ_DTFIM")).setDate(QDate(2025, 3, 1));
            settle();
            QElapsedTimer c;
            c.start();
            w.ui()->BtnGravar->click();
            settle();
            const double ms = msSince(c);
            // Gravar counts only when no message was shown and the query is back in Browse state.
            check(prog.dialogs.messages.isEmpty() && q.state() == fw::Dataset::State::Browse, "Gravar failed");
            return ms;
        },
        Floor{[&] {
            // The insert of a project in a transaction of its own, through the driver layer.
            QElapsedTimer c;
            c.start();
            prog.zel().startTransaction();
            insert.execute({2024, ++engineNum, 4, Generator::matricula(7), QStringLiteral("Projeto\ninserido."),
                            fw::Value::fromDate(QDate(2024, 1, 1)), fw::Value::fromDate(QDate(2024, 3, 1)),
                            fw::Value::fromDate(QDate(2025, 3, 1))});
            prog.zel().commit();
            return msSince(c);
        }, {}});
    return result(t, QStringLiteral("engine: one insert and commit through the driver layer"));
}

// One sign-in: the window shown, the user and password typed, Ok.
Bench::Result Bench::signIn() {
    WorkCopy copy(mainDb(dataDir_), site_.workFolder);
    TDtMdPrincipal principal;
    // Made before the connection is opened, so the menu's closing does not undo the open below.
    TFrmMenu menu(principal); // closes the connection, as at start-up
    principal.DbZel.setLocation(location(copy.path()));
    principal.DbZel.open();
    TDtMod mod(principal, research());
    DialogRecorder dialogs;
    TFrmAcess acesso(principal, mod);
    menu.acompanhaEntrada(acesso);
    const Timing t = repeat(
        [&] {
            // Reset on each run, so the check can only pass on a sign-in made by this run.
            principal.LoginOk = false;
            QElapsedTimer c;
            c.start();
            acesso.show();
            settle();
            acesso.ui()->EditLogin->setText(QString::fromLatin1(Generator::kBenchUser));
            acesso.ui()->EditSenha->setValue(QString::fromLatin1(Generator::kBenchPassword));
            acesso.ui()->BtnOk->click();
            settle();
            const double ms = msSince(c);
            check(principal.LoginOk && dialogs.messages.isEmpty(), "sign-in refused");
            return ms;
        },
        floorOf(principal.DbZel, QStringLiteral("select * from acesso where acs_matricula = :mat"),
                              {QString::fromLatin1(Generator::kBenchUser)}, -1, QString(), Blobs::None));
    return result(t, QStringLiteral("engine: the user's row by key"));
}
