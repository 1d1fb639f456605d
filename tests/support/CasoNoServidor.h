#pragma once

#include "DialogRecorder.h"
#include "TestServer.h"

#include <memory>

namespace fw {
class Connection;
}

// What a registration case on the test server starts from: fresh databases,
// an administrator's attachment with the coordinator 1000001 made, the boxes
// answered, and the registration window's shared flags reset.
struct CasoNoServidor {
    std::unique_ptr<ServerDatabases> dbs;
    std::unique_ptr<fw::Connection> adm;
    std::unique_ptr<DialogRecorder> dialogs;

    // Nothing is made when the server is not there (the case then skips or fails).
    void prepara(const TestServer& servidor);
    void encerra();
};
