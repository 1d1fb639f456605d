// varnel-bench: fills embedded databases at the chosen scales (once, kept in
// the data folder) and times the program's large-list paths on them, each
// case in a process of its own so that its peak memory is its own.

#include "Bench.h"
#include "Generator.h"
#include "TestServer.h"

#include "app/Startup.h"
#include "framework/db/DbError.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <cstdio>
#include <map>

namespace {

// The one stream on stdout; in child mode it carries the RESULT or ERROR line that the parent
// reads back.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

// For example data "/x" and n = 10000 give "/x/n10000".
QString scaleDir(const QString& data, int n) {
    return QDir(data).filePath(QStringLiteral("n%1").arg(n));
}

// Generates the databases of one scale unless a finished set is there.
void ensureData(const QString& dir, const Generator::Scale& scale, bool empty) {
    // The marker is written only after generation succeeds, so an interrupted set is generated
    // again next time.
    const QString ready = QDir(dir).filePath(QStringLiteral("ready"));
    const QString users = QDir(dir).filePath(QStringLiteral("usuarios"));
    if (QFile::exists(ready)) {
        // A finished set lacking usuarios/zel.fdb gets only that users-only database added.
        if (!empty && !QFile::exists(QDir(users).filePath(QStringLiteral("zel.fdb"))))
            Generator(scale).generateUsersOnly(users);
        return;
    }
    QDir().mkpath(dir);
    QElapsedTimer t;
    t.start();
    if (empty) {
        Generator::createEmpty(dir);
    } else {
        out() << "generating " << scale.projectsPerKind << " projects per kind and " << scale.researchRows
              << " research rows in " << dir << " ..." << Qt::endl;
        Generator(scale).generate(dir);
        // A fresh Generator with the same default seed makes draws identical to the full set's up
        // to the end of the users, so both databases hold the same sectors and users.
        Generator(scale).generateUsersOnly(users);
        out() << "  done in " << QString::number(double(t.elapsed()) / 1000.0, 'f', 1) << " s" << Qt::endl;
    }
    // Opening for writing creates the empty marker file; only its presence matters.
    QFile f(ready);
    f.open(QIODevice::WriteOnly);
}

// The bench's databases on the test server (tools/start-test-server): the
// server opens files below its fresh/ folder only.
Bench::Site serverSite(int latencyUs) {
    // An unavailable server throws; child reports that as an ERROR line.
    const TestServer server = TestServer::shared();
    QString why;
    if (!server.available(&why))
        throw std::runtime_error("no test server: " + why.toStdString());
    Bench::Site site;
    site.port = server.port();
    site.latencyUs = latencyUs;
    site.researchLocation = server.location(server.researchAlias());
    // The work folder lies under fresh/ because the server opens files only there.
    site.workFolder = QDir(server.root()).filePath(QStringLiteral("fresh/bench-work"));
    QDir().mkpath(site.workFolder);
    return site;
}

// A scale's main database copied where the server may open it, once.
QString onServer(const QString& dir, int n) {
    const TestServer server = TestServer::shared();
    const QString target = QDir(server.root()).filePath(QStringLiteral("fresh/bench/n%1").arg(n));
    const QString from = QDir(dir).filePath(QStringLiteral("zel.fdb")), to = QDir(target).filePath(QStringLiteral("zel.fdb"));
    // The copy is redone only when missing or of another size; an equal size is taken as the same
    // file.
    if (!QFile::exists(to) || QFileInfo(to).size() != QFileInfo(from).size()) {
        QDir().mkpath(target);
        QFile::remove(to);
        if (!QFile::copy(from, to))
            throw std::runtime_error("cannot copy the database to the server's folder");
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    return target;
}

// Child mode: builds one Bench, runs one case and prints one tab-separated RESULT line whose field
// order the parent reads by index; any DbError or std::exception becomes an ERROR line and exit
// code 1.
int child(QApplication& app, const QString& name, const QString& dir, const QString& emptyDir, int runs, int latencyUs,
          bool server) {
    preparaAplicacao(app);
    try {
        Bench bench(dir, emptyDir, runs, server ? serverSite(latencyUs) : Bench::Site{});
        const Bench::Result r = bench.run(name);
        out() << "RESULT\t" << r.name << '\t' << r.medianMs << '\t' << r.engineMs << '\t' << r.maxRssKb << '\t' << r.note
              << '\t' << r.bareMs << '\t' << r.minMs << '\t' << r.maxMs << '\t' << r.rssFirstKb << '\t' << r.rssLastKb
              << '\t' << r.trips << Qt::endl;
        return 0;
    } catch (const fw::DbError& e) {
        out() << "ERROR\t" << name << '\t' << e.message() << Qt::endl;
    } catch (const std::exception& e) {
        out() << "ERROR\t" << name << '\t' << e.what() << Qt::endl;
    }
    return 1;
}

// One table row; field order matches the RESULT line after the scale, so the parent builds it by
// aggregate initialisation.
struct Row {
    int scale = 0;
    QString name;
    double ms = 0, engine = 0;
    long rssKb = 0;
    QString note;
    double bare = 0, min = 0, max = 0;
    long rssFirstKb = 0, rssLastKb = 0;
    double trips = -1;
};

QString fmt(double v, int decimals = 1) {
    return QString::number(v, 'f', decimals);
}

// The same realtime clock that FirstPaint prints, so a stamp from another process can be
// subtracted from it.
double wallMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Starts a program offscreen and gives the time until it said its window
// was drawn; negative when it did not.
double startUntilShown(const QString& program) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proc.setProcessEnvironment(env);
    const double before = wallMs();
    proc.start(program, {});
    // Sixty seconds; a process that does not finish is killed and the start counts as failed.
    if (!proc.waitForFinished(60 * 1000)) {
        proc.kill();
        proc.waitForFinished();
        return -1;
    }
    for (const QString& line : QString::fromUtf8(proc.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("SHOWN\t")))
            return line.mid(6).toDouble() / 1e6 - before;
    return -1;
}

// Start-up to the drawn sign-in window, the real program's start-up code on
// databases of the given scale, against the hello-world; the two in turn.
Row startupCase(int n, const QString& dir, int runs) {
    // The probe runs as a copy named varnel in a temporary folder whose dados/ holds links to the
    // scale's two databases; the folder is removed when tmp goes out of scope.
    const QString here = QCoreApplication::applicationDirPath();
    QTemporaryDir tmp;
    const QString program = QDir(tmp.path()).filePath(QStringLiteral("varnel"));
    QFile::copy(QDir(here).filePath(QStringLiteral("varnel-startup-probe")), program);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(tmp.path()).mkdir(QStringLiteral("dados"));
    for (const char* db : {"zel.fdb", "pesquisa.fdb"})
        QFile::link(QDir(dir).filePath(QLatin1String(db)), QDir(tmp.path()).filePath(QStringLiteral("dados/") + QLatin1String(db)));
    const QString hello = QDir(here).filePath(QStringLiteral("varnel-hello"));
    std::vector<double> own, floor;
    // runs + 1 rounds, hello-world then program in turn; the first round is dropped and any failed
    // start aborts the case.
    for (int i = 0; i <= runs; ++i) {
        const double h = startUntilShown(hello);
        const double v = startUntilShown(program);
        if (h < 0 || v < 0)
            throw std::runtime_error("a start-up did not reach its window");
        if (i == 0)
            continue;
        floor.push_back(h);
        own.push_back(v);
    }
    // Sorted so front and back are the minimum and maximum; the floor is only used through median.
    std::sort(own.begin(), own.end());
    Row r;
    r.scale = n;
    r.name = QStringLiteral("start-up");
    r.ms = Bench::median(own);
    r.min = own.front();
    r.max = own.back();
    r.bare = Bench::median(floor);
    r.note = QStringLiteral("until the sign-in window is drawn; floor: a Qt Widgets hello-world of that window");
    return r;
}

} // namespace

int main(int argc, char** argv) {
    // A platform set by the caller is kept; otherwise offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The summary's chart module sits beside the program in the build folder.
    if (qEnvironmentVariableIsEmpty("VARNEL_MODULES"))
        qputenv("VARNEL_MODULES", QFile::encodeName(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."))));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times Varnel's windows on generated registries."));
    p.addHelpOption();
    const QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("Folder of the generated databases."),
                                     QStringLiteral("dir"), QDir::current().filePath(QStringLiteral("bench-data")));
    const QCommandLineOption scalesOpt(QStringLiteral("scales"), QStringLiteral("Projects per kind, comma-separated."),
                                       QStringLiteral("list"), QStringLiteral("10000,100000"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("Timed runs of each case."), QStringLiteral("n"),
                                     QStringLiteral("5"));
    const QCommandLineOption casesOpt(QStringLiteral("cases"), QStringLiteral("Cases to run, comma-separated."),
                                      QStringLiteral("list"), Bench::caseNames().join(QLatin1Char(',')));
    const QCommandLineOption generateOpt(QStringLiteral("generate-only"), QStringLiteral("Only build the databases."));
    const QCommandLineOption childOpt(QStringLiteral("child"), QStringLiteral("(internal) run one case."),
                                      QStringLiteral("case"));
    const QCommandLineOption dirOpt(QStringLiteral("dir"), QStringLiteral("(internal) databases of the case."),
                                    QStringLiteral("dir"));
    const QCommandLineOption serverOpt(QStringLiteral("server"),
                                       QStringLiteral("On the test server (tools/start-test-server), through a proxy "
                                                      "that counts round trips."));
    const QCommandLineOption latencyOpt(QStringLiteral("latency"),
                                        QStringLiteral("With --server: milliseconds the proxy adds in each direction."),
                                        QStringLiteral("ms"), QStringLiteral("0"));
    p.addOptions({dataOpt, scalesOpt, runsOpt, casesOpt, generateOpt, childOpt, dirOpt, serverOpt, latencyOpt});
    p.process(app);

    const QString data = QDir(p.value(dataOpt)).absolutePath();
    const QString emptyDir = QDir(data).filePath(QStringLiteral("empty"));
    const int runs = p.value(runsOpt).toInt();
    const bool server = p.isSet(serverOpt);
    // The proxy latency is given in milliseconds, fractions allowed: 0.5 becomes 500 µs.
    const int latencyUs = int(p.value(latencyOpt).toDouble() * 1000);
    // The parent starts itself again with --child for each case.
    if (p.isSet(childOpt))
        return child(app, p.value(childOpt), p.value(dirOpt), emptyDir, runs, latencyUs, server);

    std::vector<int> scales;
    // Scales keep the given order; the first and last are later treated as the small and the large
    // one.
    for (const QString& s : p.value(scalesOpt).split(QLatin1Char(','), Qt::SkipEmptyParts))
        scales.push_back(s.toInt());
    const QStringList cases = p.value(casesOpt).split(QLatin1Char(','), Qt::SkipEmptyParts);

    try {
        // The empty pair comes first, then each scale with n / 5 research rows, e.g. 10000 gives
        // 2000.
        ensureData(emptyDir, {}, true);
        for (int n : scales)
            ensureData(scaleDir(data, n), {n, n / 5}, false);
    } catch (const fw::DbError& e) {
        out() << "generation failed: " << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        out() << "generation failed: " << e.what() << Qt::endl;
        return 1;
    }
    if (p.isSet(generateOpt))
        return 0;

    std::vector<Row> rows;
    bool failed = false;
    for (int n : scales) {
        QString dir = scaleDir(data, n);
        if (server) {
            try {
                // On the server, child cases get the server copy's folder, while start-up still
                // uses the local set.
                dir = onServer(dir, n);
            } catch (const std::exception& e) {
                out() << "N=" << n << ": " << e.what() << Qt::endl;
                return 1;
            }
        }
        for (const QString& c : cases) {
            if (server && !Bench::runsOnServer(c))
                continue;
            if (c == QLatin1String("start-up")) {
                // Start-up runs at the first listed scale only.
                if (n != scales.front())
                    continue; // the sign-in reads nothing that grows with the registry
                try {
                    rows.push_back(startupCase(n, scaleDir(data, n), runs));
                    out() << "N=" << n << " start-up: " << fmt(rows.back().ms) << " ms, hello-world "
                          << fmt(rows.back().bare) << " ms" << Qt::endl;
                } catch (const std::exception& e) {
                    out() << "N=" << n << " start-up: " << e.what() << Qt::endl;
                    failed = true;
                }
                continue;
            }
            // The Gravar and the sign-in are measured on the large registry only.
            if ((c == QLatin1String("gravar") || c == QLatin1String("sign-in")) && n != scales.back() && scales.size() > 1)
                continue;
            QProcess proc;
            // The child's stderr goes straight through; stdout is captured for the RESULT line.
            proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            proc.setProcessEnvironment(env);
            // --data is passed so the child derives the same empty folder.
            proc.start(QCoreApplication::applicationFilePath(),
                       QStringList{QStringLiteral("--child"), c, QStringLiteral("--dir"), dir, QStringLiteral("--data"), data,
                                   QStringLiteral("--runs"), QString::number(runs), QStringLiteral("--latency"),
                                   p.value(latencyOpt)} +
                           (server ? QStringList{QStringLiteral("--server")} : QStringList{}));
            // Twenty minutes per case; a case that does not finish is killed and marked failed.
            if (!proc.waitForFinished(20 * 60 * 1000)) {
                proc.kill();
                proc.waitForFinished();
                out() << "N=" << n << ' ' << c << ": timed out" << Qt::endl;
                failed = true;
                continue;
            }
            bool got = false;
            for (const QString& line : QString::fromUtf8(proc.readAllStandardOutput()).split(QLatin1Char('\n'))) {
                const QStringList f = line.split(QLatin1Char('\t'));
                // Lines with fewer than twelve fields are ignored.
                if (f.value(0) == QLatin1String("RESULT") && f.size() >= 12) {
                    Row r{n,           f[1], f[2].toDouble(), f[3].toDouble(), f[4].toLong(), f[5], f[6].toDouble(),
                          f[7].toDouble(), f[8].toDouble(), f[9].toLong(), f[10].toLong(), f[11].toDouble()};
                    rows.push_back(r);
                    out() << "N=" << n << ' ' << r.name << ": " << fmt(r.ms) << " ms [" << fmt(r.min) << "-" << fmt(r.max)
                          << "] (driver " << fmt(r.engine, 2) << " ms, bare " << fmt(r.bare, 2) << " ms)"
                          << (r.trips >= 0 ? QStringLiteral(", %1 round trips").arg(r.trips) : QString()) << ", peak "
                          << r.rssKb / 1024 << " MB  " << r.note << Qt::endl;
                    got = true;
                } else if (f.value(0) == QLatin1String("ERROR")) {
                    out() << "N=" << n << ' ' << c << ": " << f.mid(2).join(QLatin1Char(' ')) << Qt::endl;
                }
            }
            // A case without a RESULT line, including one that printed ERROR, marks the run
            // failed.
            failed = failed || !got;
        }
    }

    // The ratio is to the bare client interface: the floor no program can go below.
    out() << "\n| N | case | median ms | min-max ms | driver ms | bare ms | ratio | round trips | MB after first / last run "
             "| peak MB | notes |\n"
             "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    // Memory a case did not measure (the start-up's, in processes of their own) shows as "-".
    auto mb = [](long kb) { return kb > 0 ? fmt(double(kb) / 1024.0, 0) : QStringLiteral("-"); };
    for (const Row& r : rows)
        out() << "| " << r.scale << " | " << r.name << " | " << fmt(r.ms) << " | " << fmt(r.min) << "-" << fmt(r.max) << " | "
              << (r.engine > 0 ? fmt(r.engine, 2) : QString()) << " | " << (r.bare > 0 ? fmt(r.bare, 2) : QString()) << " | "
              << (r.bare > 0 ? fmt(r.ms / r.bare, 2) : QStringLiteral("-")) << " | "
              << (r.trips >= 0 ? fmt(r.trips, 0) : QStringLiteral("-")) << " | " << mb(r.rssFirstKb) << " / "
              << mb(r.rssLastKb) << " | " << mb(r.rssKb) << " | " << r.note << " |\n";
    out().flush();

    // Registration window's first row, large scale against small.
    std::map<int, double> open;
    for (const Row& r : rows)
        if (r.name == QLatin1String("cad-open"))
            open[r.scale] = r.ms;
    if (open.size() >= 2)
        out() << "\ncad-open at N=" << open.rbegin()->first << " / at N=" << open.begin()->first << ": "
              << fmt(open.rbegin()->second / open.begin()->second, 2) << Qt::endl;
    // Exits with 1 when any case failed, timed out or gave no result.
    return failed ? 1 : 0;
}
