#pragma once

#include <QString>

class QWidget;

// The first start of an installed program where no database is set up: it
// offers to create the demonstration databases in the user's data folder.
class BancosDemo {
public:
    enum class Resultado { Prontos, Recusados, Falhou };

    // Whether to offer them: Config.ini names no main database, the build
    // named no location, the built-in databases live in the user's data
    // folder (a "dados" folder beside the executable is left to whoever made
    // it, and a file missing there is the engine's to report) and a file of
    // the pair is missing in pasta.
    static bool faltam(const QString& servidorConfig, const QString& pasta, bool pastaDoUsuario);

    // Asks whether to create them in pasta; on Yes runs make-demo-db
    // (ferramenta) under the wait cursor and puts in pasta the files of the
    // pair that are missing there, never replacing one that exists. A
    // failure is shown in the error box with the tool's own words.
    static Resultado oferece(QWidget* parent, const QString& pasta, const QString& ferramenta);

    // make-demo-db as installed with the program, beside the DDL it reads;
    // the source tree's for a program run from its build folder.
    static QString ferramentaPadrao();

    // How long the tool may take before it is given up.
    static constexpr int kLimiteMs = 5 * 60 * 1000;
};
