/*
 * Builds and tears down what each server case starts from: fresh databases, an administrator
 * attachment with a coordinator seeded, and a dialog recorder.
 */
#include "CasoNoServidor.h"

#include "EstacaoCadastro.h"
#include "framework/db/Connection.h"

void CasoNoServidor::prepara(const TestServer& servidor) {
    if (!servidor.available())
        return;
    dbs = std::make_unique<ServerDatabases>(servidor);
    adm = dbs->station();
    EstacaoCadastro::semeiaCoordenador(*adm);
    dialogs = std::make_unique<DialogRecorder>();
    // These flags are static and outlive a case, so they are cleared here to keep one case's edit
    // state out of the next.
    TFrmCadProjeto::NovoPedido = false;
    TFrmCadProjeto::EmEdicao = false;
}

void CasoNoServidor::encerra() {
    dialogs.reset();
    adm.reset();
    dbs.reset();
}
