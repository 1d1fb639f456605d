#pragma once

#include <QString>
#include <QStringList>
#include <random>

namespace fw {
class Connection;
}

// Fills fresh embedded databases with a registry of many years: the sectors
// and users the projects need, N projects of each kind with descriptions of
// several lines, their audit rows, and M rows of the research office's
// projects (most of them by users of this system, most ending after 2009).
class Generator {
public:
    struct Scale {
        int projectsPerKind = 10000;
        int researchRows = 2000;
    };

    // The user the benchmark signs in with, and its password.
    static constexpr const char* kBenchUser = "2000001";
    static constexpr const char* kBenchPassword = "bench1";
    // Words most descriptions hold, for the searches "containing" them.
    static constexpr const char* kCommonWord1 = "COMUNIDADE";
    static constexpr const char* kCommonWord2 = "FORMACAO";
    static constexpr int kFirstYear = 1990;
    static constexpr int kLastYear = 2024;

    explicit Generator(const Scale& scale, unsigned seed = 20240917u);

    // Creates DIR/zel.fdb and DIR/pesquisa.fdb with tools/make-demo-db --empty
    // and fills them. Throws DbError or std::runtime_error on failure.
    void generate(const QString& dir);
    // A main database with the same sectors and users but no project.
    void generateUsersOnly(const QString& dir);
    // Empty databases only (the tables and the procedure).
    static void createEmpty(const QString& dir);

    // Registration number of user i (0-based).
    static QString matricula(int i);
    int userCount() const;

private:
    // Opens the main database in dir and fills it (users, and projects when asked).
    void fillMainDatabase(const QString& dir, bool withProjects);
    void fillMain(fw::Connection& zel, bool projects);
    void fillResearch(fw::Connection& pq);
    QString description(int lines);
    QString personName();

    Scale scale_;
    std::mt19937 rng_;
};
