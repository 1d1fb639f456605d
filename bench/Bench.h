#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class ProxyTcp;

// One process runs one case of the benchmark on a generated pair of
// databases: it repeats the case, timing each run, and times the engine on
// the same statement and rows in between, so both see the same caches.
class Bench {
public:
    struct Result {
        QString name;
        double medianMs = 0;
        double engineMs = 0; // through the program's driver layer; 0: no engine figure for this case
        double bareMs = 0;   // through Firebird's own client interface alone
        double minMs = 0, maxMs = 0;
        long maxRssKb = 0;
        long rssFirstKb = 0, rssLastKb = 0; // resident after the first and the last timed run
        double trips = -1; // round trips to the server per timed run (median); -1: embedded
        QString note;
    };

    // Where the databases are: embedded files (port 0), or the same files
    // on a Firebird server on 127.0.0.1, reached through a proxy of the
    // bench's own that counts round trips and adds a latency per direction.
    struct Site {
        int port = 0;
        int latencyUs = 0;
        QString researchLocation; // on the server: its research database
        QString workFolder;       // on the server: where the cases that write put their copies
    };

    // The engine's own time on the same statement and rows, once through the
    // driver layer and once through the bare client interface, each
    // prepared once beforehand (as the windows keep theirs prepared).
    struct Floor {
        std::function<double()> driver;
        std::function<double()> bare;
    };

    // dataDir holds zel.fdb and pesquisa.fdb of one scale; emptyDir the empty pair.
    Bench(const QString& dataDir, const QString& emptyDir, int runs, const Site& site);
    ~Bench();
    static bool runsOnServer(const QString& caseName);

    static QStringList caseNames();
    // Runs one case; throws on failure.
    Result run(const QString& name);

    static double median(std::vector<double> v);
    static long maxRssKb();
    static long currentRssKb();

private:
    struct Timing {
        std::vector<double> window;
        std::vector<double> engine;
        std::vector<double> bare;
        long rssFirstKb = 0, rssLastKb = 0;
        std::vector<double> trips;
    };

    // A database file as the case opens it: the path, or the server's
    // location of it through the proxy.
    QString location(const QString& path) const;
    QString zel() const;
    QString research() const;
    int trips() const;
    // Runs runs+1 rounds (the first one warms the caches and is not kept).
    Timing repeat(const std::function<double()>& window, const Floor& floor);
    static Result result(const Timing& t, const QString& note = QString());

    Result cadOpen();
    Result cadActivate();
    Result cadLast();
    Result cadCycles();
    Result summary();
    Result engineAll();
    Result cadLocate();
    Result searchEmpty();
    Result searchContaining();
    Result coordSearch();
    Result report();
    Result importInto(bool filled);
    Result gravar();
    Result signIn();

    QString dataDir_;
    QString emptyDir_;
    int runs_;
    Site site_;
    std::unique_ptr<ProxyTcp> proxy_;
};
