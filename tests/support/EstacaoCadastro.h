#pragma once

#include "data/UdtmdPrinc.h"
#include "projects/UCadProjeto.h"
#include "projects/UCalend.h"
#include "ui_UCadProjeto.h"

#include <QString>
#include <memory>

namespace fw {
class Connection;
}

// One station with the registration window open on a main database (a
// server's, as another workstation would have it).
struct EstacaoCadastro {
    TDtMdPrincipal principal;
    TFrmCalend calendario;
    std::unique_ptr<TFrmCadProjeto> janela;

    // Attached, and with the window open unless told otherwise.
    EstacaoCadastro(const QString& local, int tipo, const QString& matricula, bool comJanela = true);
    void abreJanela();
    Ui::TFrmCadProjeto* ui() const { return janela->ui(); }
    fw::CachedQuery& q() { return principal.QrProjetos; }
    // Novo and everything typed, short of Gravar; the coordinator is the
    // user semeiaCoordenador() makes.
    void preenche(int ano, const QString& titulo);

    // Sector 1 and its user 1000001, MARIA: a coordinator for the projects of a case.
    static void semeiaCoordenador(fw::Connection& c);
};
