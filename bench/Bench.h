#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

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
        QString note;
    };

    // The engine's own time on the same statement and rows, once through the
    // driver layer and once through the bare client interface, each
    // prepared once beforehand (as the windows keep theirs prepared).
    struct Floor {
        std::function<double()> driver;
        std::function<double()> bare;
    };

    // dataDir holds zel.fdb and pesquisa.fdb of one scale; emptyDir the empty pair.
    Bench(const QString& dataDir, const QString& emptyDir, int runs);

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
    };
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
};
