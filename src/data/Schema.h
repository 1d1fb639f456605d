#pragma once

#include <QString>

// Names shared by the windows: project kinds and the connections' built-in settings.
namespace schema {

enum TipoProjeto { Ensino = 1, Pesquisa = 2, Extensao = 3, PosGraduacao = 4 };

// The refusal of a kind or of the import to a user without the right.
inline constexpr const char* kSemPermissao = "Usuário não tem permissão para acessar esse módulo!";

// "Ensino", "Pesquisa", "Extensão", "Pós-Graduação"; empty for any other kind.
QString nomeTipo(int tipo);

// Built-in locations: zel.fdb and pesquisa.fdb in pastaDados() unless the
// build gave others (a server location "host:/path/file.fdb" for shared use).
QString localPrincipalPadrao();
QString localPesquisaPadrao();
// Whether the build gave neither location, so both are files in pastaDados().
bool locaisEmbutidos();

// The folder of the built-in databases: "dados" beside the executable when
// that folder exists (./run makes it, so does a copied installation);
// otherwise the user's data folder, since an installed program's folder is
// not for it to write (root may, but must not fill /usr/bin with databases).
QString pastaDados();
QString pastaDadosDoUsuario(); // $XDG_DATA_HOME/varnel/dados
QString escolhePastaDados(const QString& pastaExecutavel, const QString& pastaUsuario);

} // namespace schema
