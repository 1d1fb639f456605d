#pragma once

#include <QString>

// Names shared by the windows: project kinds and the connections' built-in settings.
namespace schema {

enum TipoProjeto { Ensino = 1, Pesquisa = 2, Extensao = 3, PosGraduacao = 4 };

// The refusal of a kind or of the import to a user without the right.
inline constexpr const char* kSemPermissao = "Usuário não tem permissão para acessar esse módulo!";

// "Ensino", "Pesquisa", "Extensão", "Pós-Graduação"; empty for any other kind.
QString nomeTipo(int tipo);

// Built-in locations, relative to the executable's folder unless the build
// gave others (a server location "host:/path/file.fdb" for shared use).
QString localPrincipalPadrao();
QString localPesquisaPadrao();

} // namespace schema
