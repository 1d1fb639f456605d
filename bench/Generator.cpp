/*
 * Builds the benchmark's databases: the external make-demo-db tool creates the empty pair, then
 * the main and research databases are opened embedded and filled with pseudo-random rows drawn
 * from fixed name and word tables. All randomness comes from the one mt19937 seeded in the
 * constructor, so one seed, scale and call order give the same sequence of draws. fillMain writes
 * sectors, users, a placeholder user, the bench user and, when asked, the projects with their
 * audit rows, all in one transaction. fillResearch runs afterwards on the same generator and draws
 * coordinators from its own researcher list, most of them main-database registration numbers.
 */
#include "Generator.h"

#include "data/UdtmdPrinc.h"
#include "framework/db/Connection.h"
#include "framework/db/Statement.h"

#include <QDir>
#include <QProcess>
#include <stdexcept>

#ifndef VARNEL_SOURCE_DIR
#error VARNEL_SOURCE_DIR must name the source tree
#endif

namespace {

const char* const kFirstNames[] = {"ANA", "MARIA", "JOSE", "JOAO", "FRANCISCA", "ANTONIO", "PAULO", "LUCIANA", "FERNANDA",
                                   "RAIMUNDO", "CARLOS", "HELENA", "MARCOS", "BEATRIZ", "PEDRO", "JULIANA", "RAFAEL",
                                   "PATRICIA", "SEBASTIAO", "TEREZA", "LUIZ", "CLAUDIA", "FRANCISCO", "SANDRA"};
const char* const kSurnames[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "LIMA", "PEREIRA", "FERREIRA", "COSTA",
                                 "RODRIGUES", "ALMEIDA", "NASCIMENTO", "ARAUJO", "CAVALCANTI", "RIBEIRO", "MOURA",
                                 "BARBOSA", "CARVALHO", "GOMES", "MARTINS", "ROCHA", "DIAS", "MONTEIRO", "MENDES", "FREITAS"};
const char* const kWords[] = {"projeto", "de", "pesquisa", "sobre", "a", "qualidade", "da", "agua", "no", "semiarido",
                              "ensino", "extensao", "com", "estudantes", "da", "rede", "publica", "municipal", "estudo",
                              "das", "praticas", "pedagogicas", "em", "saude", "coletiva", "e", "desenvolvimento",
                              "regional", "sustentavel", "tecnologias", "sociais", "para", "agricultura", "familiar",
                              "acompanhamento", "de", "egressos", "cursos", "de", "graduacao", "historia", "oral",
                              "memoria", "cultura", "popular", "nordestina", "analise", "de", "dados", "ambientais"};
const char* const kSectorNames[] = {"Pró-Reitoria de Pesquisa", "Pró-Reitoria de Extensão", "Pró-Reitoria de Ensino",
                                    "Departamento de Física", "Departamento de Química", "Departamento de História",
                                    "Departamento de Letras", "Centro de Ciências da Saúde", "Centro de Tecnologia",
                                    "Departamento de Matemática"};

// Element count of a fixed array at compile time; it bounds the random picks and the wrap of the
// sector names.
template <typename T, size_t N> constexpr size_t count(const T (&)[N]) {
    return N;
}

// Every date column gets a civil date-time at midnight.
fw::Value date(int y, int m, int d) {
    return fw::Value(fw::CivilDateTime{QDate(y, m, d), QTime(0, 0)});
}

// Merged channels put the tool's stdout and stderr in one buffer, so the thrown message carries
// both.
void runTool(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VARNEL_SOURCE_DIR "/tools/make-demo-db"), args);
    // Waits at most 300000 ms; a process that fails to start, times out or exits nonzero ends in
    // an exception holding its output.
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        throw std::runtime_error("make-demo-db failed: " + p.readAll().toStdString());
}

} // namespace

Generator::Generator(const Scale& scale, unsigned seed) : scale_(scale), rng_(seed) {}

// For example, matricula(0) is "1000001" and matricula(299) is "1000300".
QString Generator::matricula(int i) {
    return QString::number(1000001 + i);
}

// At least 300 users, else one per 20 projects of a kind: 10000 per kind gives 300, 100000 gives
// 5000.
int Generator::userCount() const {
    return std::max(300, scale_.projectsPerKind / 20);
}

void Generator::createEmpty(const QString& dir) {
    fw::Connection::prepareEmbeddedEnvironment();
    runTool({QStringLiteral("--empty"), QStringLiteral("--force"), dir});
}

// The tool must create both files before either is opened; the research fill follows the main
// fill, so its draws continue the same random sequence.
void Generator::generate(const QString& dir) {
    createEmpty(dir);
    fillMainDatabase(dir, true);
    {
        fw::Connection pq(QStringLiteral("Dbprav"));
        pq.setLocation(QDir(dir).filePath(QStringLiteral("pesquisa.fdb")));
        pq.setUser(QStringLiteral("SYSDBA"));
        pq.setPassword(QStringLiteral("x"));
        pq.open();
        fillResearch(pq);
        pq.close();
    }
}

void Generator::generateUsersOnly(const QString& dir) {
    createEmpty(dir);
    fillMainDatabase(dir, false);
}

void Generator::fillMainDatabase(const QString& dir, bool withProjects) {
    fw::Connection zel(QStringLiteral("ZEL"));
    zel.setLocation(QDir(dir).filePath(QStringLiteral("zel.fdb")));
    zel.setUser(QString::fromLatin1(TDtMdPrincipal::kUsuario));
    zel.setPassword(QString::fromLatin1(TDtMdPrincipal::kSenha));
    zel.open();
    fillMain(zel, withProjects);
    zel.close();
}

// Four independent draws, two first names then two surnames, so repeats such as "ANA ANA" can
// occur; each call advances the generator four times.
QString Generator::personName() {
    std::uniform_int_distribution<size_t> f(0, count(kFirstNames) - 1), s(0, count(kSurnames) - 1);
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(kFirstNames[f(rng_)]), QLatin1String(kFirstNames[f(rng_)]), QLatin1String(kSurnames[s(rng_)]),
             QLatin1String(kSurnames[s(rng_)]));
}

// Gives the given number of lines of 8 to 14 random words, each ending in a period and separated
// by newlines; only the first word of the first line is capitalised.
QString Generator::description(int lines) {
    std::uniform_int_distribution<size_t> w(0, count(kWords) - 1);
    std::uniform_int_distribution<int> len(8, 14), pct(0, 99);
    QStringList out;
    for (int l = 0; l < lines; ++l) {
        QStringList words;
        const int n = len(rng_);
        for (int i = 0; i < n; ++i)
            words << QString::fromLatin1(kWords[w(rng_)]);
        if (l == 0)
            words[0][0] = words[0][0].toUpper();
        out << words.join(QLatin1Char(' ')) + QLatin1Char('.');
    }
    // Roughly a third hold each of the common words, a tenth both.
    if (pct(rng_) < 33)
        out[0] += QStringLiteral(" Ações com a comunidade.");
    if (pct(rng_) < 33)
        out.last() += QStringLiteral(" Inclui formacao de bolsistas.");
    return out.join(QLatin1Char('\n'));
}

// Every insert shares one transaction, committed at the end or right after the fixed rows when no
// projects are wanted.
void Generator::fillMain(fw::Connection& zel, bool projects) {
    zel.startTransaction();

    fw::Statement setor(zel);
    setor.prepare(QStringLiteral("insert into setor (set_cod, set_sigla, set_desc, set_estoque) values (?, ?, ?, 'N')"));
    // Sixty sectors with codes 1001 to 1060 and abbreviations SET01 to SET60; names cycle through
    // the ten listed ones and from i = 10 on get " i" appended, e.g. i = 13 gives "Departamento de
    // Física 13".
    const int sectors = 60;
    for (int i = 0; i < sectors; ++i)
        setor.execute({QString::number(1001 + i), QStringLiteral("SET%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                       QString::fromUtf8(kSectorNames[size_t(i) % count(kSectorNames)]) +
                           (i < int(count(kSectorNames)) ? QString() : QStringLiteral(" %1").arg(i))});

    fw::Statement acesso(zel);
    acesso.prepare(QStringLiteral("insert into acesso (acs_matricula, acs_senha, acs_nome, acs_nivel, acs_ativo, acs_setor, "
                                  "acs_dtnasc, acs_cpf, acs_modulo) values (?, ?, ?, ?, 'S', ?, ?, ?, ?)"));
    // Every generated user shares one encoded password, computed once.
    const QByteArray senha = TDtMdPrincipal::CodificaSenha(QStringLiteral("senha1"));
    std::uniform_int_distribution<int> sec(0, sectors - 1), day(1, 28), month(1, 12), byear(1950, 1995);
    const int users = userCount();
    // Users get level 2, a random sector, a birth day of 1 to 28 so every month is valid, an
    // 11-digit number 10000000000 + i and module i % 4 + 1, cycling 1 to 4.
    for (int i = 0; i < users; ++i)
        acesso.execute({matricula(i), senha, personName(), 2, QString::number(1001 + sec(rng_)),
                        date(byear(rng_), month(rng_), day(rng_)), QStringLiteral("%1").arg(10000000000LL + i), i % 4 + 1});
    // The placeholder user "9999999" has no birth date or number; about 1% of projects name it as
    // coordinator.
    acesso.execute({QStringLiteral("9999999"), senha, QStringLiteral("A DEFINIR"), 2, QStringLiteral("1001"), fw::Value(),
                    fw::Value(), 1});
    acesso.execute({QString::fromLatin1(kBenchUser), TDtMdPrincipal::CodificaSenha(QString::fromLatin1(kBenchPassword)),
                    QStringLiteral("USUARIO DE TESTE DE DESEMPENHO"), 1, QStringLiteral("1001"), date(1970, 1, 1),
                    QStringLiteral("99999999999"), 2});

    fw::Statement bloq(zel);
    bloq.prepare(QStringLiteral("insert into bloqset (bloq_material, bloq_setor, bloq_bloqueado, bloq_vrsproj) "
                                "values ('0', '0', 'N', 1)"));
    // One bloqset row with fixed values and no parameters.
    bloq.execute({});
    if (!projects) {
        zel.commit();
        return;
    }

    // Projects in the order they were registered: year by year, each kind's
    // projects of the year numbered from 1, an audit row for each.
    fw::Statement projeto(zel);
    projeto.prepare(QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, proj_desc, "
                                   "proj_dtcad, proj_dtini, proj_dtfim, proj_valor, proj_processo, proj_obs) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    fw::Statement log(zel);
    log.prepare(QStringLiteral("insert into logsetor (log_cod, log_ano, log_tipo, log_tabela, log_chave, log_data, log_hora, "
                               "log_login, log_obs) values (?, ?, 'I', 'Projeto', ?, ?, '10:15:00', ?, 'Projetos de ')"));
    std::uniform_int_distribution<int> user(0, users - 1), lines(3, 6), dur(180, 1095), cents(100000, 50000000), pct(0, 99),
        doy(0, 330);
    // 35 years, 1990 to 2024.
    const int years = kLastYear - kFirstYear + 1;
    const int n = scale_.projectsPerKind;
    for (int y = 0; y < years; ++y) {
        const int ano = kFirstYear + y;
        // The differences of floor(n·k/years) add up to exactly n over all years: n = 10000 gives
        // 285 in the first year and 571 − 285 = 286 in the second.
        const int perKind = n * (y + 1) / years - n * y / years;
        // The audit code restarts each year and runs on across all four kinds of that year.
        int logCod = 0;
        for (int tipo = 1; tipo <= 4; ++tipo) {
            for (int num = 1; num <= perKind; ++num) {
                // Registered between 2 January and 330 days later, started 15 days after that,
                // ending 180 to 1095 days after the start.
                const QDate cad = QDate(ano, 1, 2).addDays(doy(rng_));
                const QDate ini = cad.addDays(15);
                const QDate fim = ini.addDays(dur(rng_));
                // On the placeholder branch the user draw is skipped, so later draws shift.
                const QString coord = pct(rng_) < 1 ? QStringLiteral("9999999") : matricula(user(rng_));
                // Values are 100000 to 50000000 as a two-place decimal; the process number joins
                // 2300000 + num, the year and tipo·11, e.g. num 7, 1990, kind 3 gives
                // "2300007199033"; half the notes are null.
                projeto.execute({ano, num, tipo, coord, description(lines(rng_)), date(cad.year(), cad.month(), cad.day()),
                                 date(ini.year(), ini.month(), ini.day()), date(fim.year(), fim.month(), fim.day()),
                                 fw::Decimal(cents(rng_), 2),
                                 QStringLiteral("%1%2%3").arg(2300000 + num).arg(ano).arg(tipo * 11),
                                 pct(rng_) < 50 ? fw::Value() : fw::Value(QStringLiteral("Sem pendências."))});
                // The key is "year-num-kind", e.g. "1990-7-3"; the login is a second random user,
                // independent of the coordinator.
                log.execute({++logCod, ano, QStringLiteral("%1-%2-%3").arg(ano).arg(num).arg(tipo),
                             date(cad.year(), cad.month(), cad.day()), matricula(user(rng_))});
            }
        }
    }
    zel.commit();
}

void Generator::fillResearch(fw::Connection& pq) {
    pq.startTransaction();
    // Researchers: most of them users of the main database, some not.
    const int researchers = std::max(100, std::min(userCount(), scale_.researchRows / 4));
    fw::Statement recursos(pq);
    recursos.prepare(QStringLiteral("insert into recursos (rh_cod, rh_nome, rh_tipo, rh_titulo) values (?, ?, 'DO', 'DR')"));
    std::uniform_int_distribution<int> pct(0, 99);
    QStringList codes;
    for (int i = 0; i < researchers; ++i) {
        // Ninety percent get matricula(i), and since i stays below userCount that user exists; the
        // rest get codes like "X000042" for i = 42.
        const QString cod = pct(rng_) < 90 ? matricula(i) : QStringLiteral("X%1").arg(i, 6, 10, QLatin1Char('0'));
        codes << cod;
        recursos.execute({cod, personName()});
    }

    fw::Statement projpq(pq);
    projpq.prepare(QStringLiteral("insert into projpq (pq_cod, pq_coord, pq_tipo, pq_dtini, pq_dtfim, pq_desc, pq_sit, "
                                  "pq_totprev, pq_totlib, pq_obs) values (?, ?, 'PQ', ?, ?, ?, 'AT', ?, ?, ?)"));
    std::uniform_int_distribution<int> who(0, researchers - 1), lines(2, 5), dur(365, 1460), cents(100000, 20000000),
        doy(0, 300);
    // Twenty years from 2005, split with the same telescoping formula as the projects; ends fall
    // 365 to 1460 days after a start in the year's first ten months.
    const int firstYear = 2005, years = 20;
    const int m = scale_.researchRows;
    for (int y = 0; y < years; ++y) {
        const int ano = firstYear + y;
        const int perYear = m * (y + 1) / years - m * y / years;
        for (int k = 1; k <= perYear; ++k) {
            const QDate ini = QDate(ano, 1, 10).addDays(doy(rng_));
            const QDate fim = ini.addDays(dur(rng_));
            const int previsto = cents(rng_);
            // The code is the year plus k padded to four digits, 2005 and 3 giving "20050003"; the
            // released amount is half the planned one by integer division, 100001 giving 50000.
            projpq.execute({QStringLiteral("%1%2").arg(ano).arg(k, 4, 10, QLatin1Char('0')), codes[who(rng_)],
                            date(ini.year(), ini.month(), ini.day()), date(fim.year(), fim.month(), fim.day()),
                            description(lines(rng_)), fw::Decimal(previsto, 2), fw::Decimal(previsto / 2, 2),
                            pct(rng_) < 30 ? fw::Value() : fw::Value(QStringLiteral("Relatório parcial entregue."))});
        }
    }
    pq.commit();
}
