/*
 * Relays TCP on loopback between the program and a server port from a worker thread, with optional
 * latency in each direction and failures a test arms. The constructor binds a listening socket on
 * a port the system picks and starts roda. The other methods only set atomics that roda reads on
 * its next pass, so a setting takes effect within one poll timeout of at most 20 ms. roda pairs
 * each accepted client with a server connection of its own and counts a round trip each time a
 * client speaks after an answer. On a cut it closes every pair and drops every held chunk.
 */
#include "ProxyTcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <vector>

namespace {

// One accepted client and the server connection opened for it; the two are always closed together.
struct Par {
    int cliente;
    int servidor;
    // The client speaks again after an answer: a new round trip. A request
    // the client writes in several pieces (as an encrypted wire does) is
    // still one.
    bool respondido = true;
};

// Each chunk goes on at once, as the client library sends it: without
// this, a message written in two parts waits for the other side's delayed
// acknowledgement (tens of milliseconds) in the proxy.
void semAtraso(int fd) {
    const int um = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
}

void fecha(int fd) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// Writes all n bytes, resuming after partial sends and interrupted calls; returns false on an
// error or a zero-byte send. MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE in the test
// process.
bool envia(int fd, const char* dados, ssize_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, dados, size_t(n), MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        dados += w;
        n -= w;
    }
    return true;
}

// Opens the server-side connection for one accepted client and returns -1 when nothing listens
// there; the caller then closes the client, so the program sees a connection that ends.
int conecta(int porta) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    semAtraso(fd);
    return fd;
}

using Relogio = std::chrono::steady_clock;

// A chunk on its way, held until the latency has passed.
struct EmTransito {
    int destino;
    Relogio::time_point quando;
    std::vector<char> dados;
};

} // namespace

// Clamped to 0..kLatenciaMaxima, so 250 ms becomes 100000 µs and a negative value becomes 0. It is
// stored as a plain count so the atomic holds an integer.
void ProxyTcp::defineLatencia(std::chrono::microseconds porSentido) {
    latencia_ = std::clamp(porSentido, std::chrono::microseconds(0), kLatenciaMaxima).count();
}

ProxyTcp::ProxyTcp(int portaDoServidor) : portaDoServidor_(portaDoServidor) {
    escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int um = 1;
    ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets the system choose; getsockname below reads back which port it chose, and local()
    // builds locations from it.
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(escuta_, 16);
    socklen_t tamanho = sizeof a;
    ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &tamanho);
    porta_ = ntohs(a.sin_port);
    // Started last, once escuta_ and porta_ are set, because roda reads them.
    thread_ = std::thread([this] { roda(); });
}

ProxyTcp::~ProxyTcp() {
    // roda checks para_ at the top of each pass and closes every pair itself before returning; the
    // listening socket is closed only after the join.
    para_ = true;
    thread_.join();
    ::close(escuta_);
}

QString ProxyTcp::local(const QString& caminhoNoServidor) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(porta_).arg(caminhoNoServidor);
}

void ProxyTcp::roda() {
    std::vector<Par> pares;
    std::deque<EmTransito> caminho; // in order of arrival, so in order of delivery
    bool esperaResposta = false; // a request went through; its answer is to be lost
    auto cortaTudo = [&] {
        for (const Par& p : pares) {
            fecha(p.cliente);
            fecha(p.servidor);
        }
        pares.clear();
        caminho.clear();
        esperaResposta = false;
    };
    // Straight on without latency; otherwise held until its time.
    auto passa = [&](int destino, const char* dados, ssize_t n) {
        const std::chrono::microseconds latencia(latencia_.load());
        // Once anything is held, later chunks queue behind it even at zero latency, so lowering
        // the latency never lets a chunk overtake an earlier one.
        if (latencia.count() == 0 && caminho.empty()) {
            envia(destino, dados, n);
            return;
        }
        caminho.push_back({destino, Relogio::now() + latencia, std::vector<char>(dados, dados + n)});
    };
    auto entregaOsDevidos = [&] {
        // Only due chunks at the front leave. A chunk behind one that is not yet due waits for it,
        // which keeps the arrival order.
        while (!caminho.empty() && caminho.front().quando <= Relogio::now()) {
            const EmTransito& t = caminho.front();
            envia(t.destino, t.dados.data(), ssize_t(t.dados.size()));
            caminho.pop_front();
        }
    };
    char buffer[65536];
    while (!para_) {
        if (cortaJa_.exchange(false))
            cortaTudo();
        std::vector<pollfd> fds;
        fds.push_back({escuta_, POLLIN, 0});
        for (const Par& p : pares) {
            fds.push_back({p.cliente, POLLIN, 0});
            fds.push_back({p.servidor, POLLIN, 0});
        }
        int espera = 20;
        if (!caminho.empty()) {
            // Rounded up so poll never wakes before the oldest chunk is due: 7.2 ms left gives 8,
            // and an overdue chunk gives 0.
            const auto falta = std::chrono::ceil<std::chrono::milliseconds>(caminho.front().quando - Relogio::now());
            espera = int(std::clamp<std::chrono::milliseconds::rep>(falta.count(), 0, 20));
        }
        const int prontos = ::poll(fds.data(), nfds_t(fds.size()), espera);
        // Due chunks go out before anything read in this pass, which would queue behind them
        // anyway.
        entregaOsDevidos();
        if (prontos <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int cliente = ::accept(escuta_, nullptr, nullptr);
            if (cliente >= 0) {
                semAtraso(cliente);
                // While recusa_ is on, the client is accepted and closed at once instead of being
                // left waiting.
                const int servidor = recusa_ ? -1 : conecta(portaDoServidor_);
                if (servidor < 0)
                    fecha(cliente);
                else
                    pares.push_back({cliente, servidor, true});
            }
        }
        bool cortou = false;
        // fds was built from pares at the top of the pass, so after any cut or erase the indexes
        // no longer match. The loop stops, and the next pass polls afresh.
        for (size_t i = 0; i < pares.size() && !cortou; ++i) {
            const Par p = pares[i];
            const pollfd& doCliente = fds[1 + 2 * i];
            const pollfd& doServidor = fds[2 + 2 * i];
            if (doCliente.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.cliente, buffer, sizeof buffer, 0);
                // Only a read that brought data takes the armed failure, and exchange disarms it,
                // so each arming fires once.
                const Falha falha = n > 0 ? armada_.exchange(Falha::Nenhuma) : Falha::Nenhuma;
                // With PerdeOPedido the bytes just read are dropped unsent.
                if (n <= 0 || falha == Falha::PerdeOPedido) {
                    if (falha == Falha::PerdeOPedido) {
                        ++disparos_;
                        cortaTudo();
                        cortou = true;
                        continue;
                    }
                    // A client that closed or failed: only its pair goes, along with any chunks
                    // still held for either of its sockets.
                    fecha(p.cliente);
                    fecha(p.servidor);
                    caminho.erase(std::remove_if(caminho.begin(), caminho.end(),
                                                 [&](const EmTransito& t) {
                                                     return t.destino == p.cliente || t.destino == p.servidor;
                                                 }),
                                  caminho.end());
                    pares.erase(pares.begin() + long(i));
                    cortou = true;
                    continue;
                }
                // A read after an answer starts a new trip; further pieces before the answer add
                // none.
                if (pares[i].respondido)
                    ++viagens_;
                pares[i].respondido = false;
                passa(p.servidor, buffer, n);
                // The request itself goes on to the server; only the answer to come is lost.
                if (falha == Falha::PerdeAResposta) {
                    ++disparos_;
                    esperaResposta = true;
                }
            }
            if (doServidor.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.servidor, buffer, sizeof buffer, 0);
                // esperaResposta belongs to no pair, so the next data from any server connection
                // triggers the cut. A server that closes or fails also cuts every pair, not only
                // its own.
                if (n <= 0 || esperaResposta) {
                    // The answer is dropped: the program hears only the cut.
                    cortaTudo();
                    cortou = true;
                    continue;
                }
                pares[i].respondido = true;
                passa(p.cliente, buffer, n);
            }
        }
    }
    // On stop every pair is closed before the thread ends.
    cortaTudo();
}
