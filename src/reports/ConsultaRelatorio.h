#pragma once

#include "framework/db/Value.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// The report of projects' statement, made from the filter's choices alone:
// the lines of its text and the values of its parameters, each named as in
// the text. Nothing typed goes into the text.
struct ConsultaRelatorio {
    enum class Ordem { Ano, Coordenador, Cadastro, Inicio, Valor }; // as the filter lists them

    struct Filtro {
        int tipo = 1; // 1 Ensino .. 4 Pós-Graduação
        std::optional<int> ano;
        QString coordenador; // the beginning of the name, as typed
        QDate cadastroDe, cadastroAte, inicio, fim; // invalid: not given
        Ordem ordem = Ordem::Ano;
    };

    QStringList linhas;
    std::vector<std::pair<QString, fw::Value>> parametros;

    static ConsultaRelatorio monta(const Filtro& filtro);
};
