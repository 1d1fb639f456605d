#include "ProxyTcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

struct Par {
    int cliente;
    int servidor;
};

void fecha(int fd) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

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
    return fd;
}

} // namespace

ProxyTcp::ProxyTcp(int portaDoServidor) : portaDoServidor_(portaDoServidor) {
    escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int um = 1;
    ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(escuta_, 16);
    socklen_t tamanho = sizeof a;
    ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &tamanho);
    porta_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { roda(); });
}

ProxyTcp::~ProxyTcp() {
    para_ = true;
    thread_.join();
    ::close(escuta_);
}

QString ProxyTcp::local(const QString& caminhoNoServidor) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(porta_).arg(caminhoNoServidor);
}

void ProxyTcp::roda() {
    std::vector<Par> pares;
    bool esperaResposta = false; // a request went through; its answer is to be lost
    auto cortaTudo = [&] {
        for (const Par& p : pares) {
            fecha(p.cliente);
            fecha(p.servidor);
        }
        pares.clear();
        esperaResposta = false;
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
        if (::poll(fds.data(), nfds_t(fds.size()), 20) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int cliente = ::accept(escuta_, nullptr, nullptr);
            if (cliente >= 0) {
                const int servidor = recusa_ ? -1 : conecta(portaDoServidor_);
                if (servidor < 0)
                    fecha(cliente);
                else
                    pares.push_back({cliente, servidor});
            }
        }
        bool cortou = false;
        for (size_t i = 0; i < pares.size() && !cortou; ++i) {
            const Par p = pares[i];
            const pollfd& doCliente = fds[1 + 2 * i];
            const pollfd& doServidor = fds[2 + 2 * i];
            if (doCliente.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.cliente, buffer, sizeof buffer, 0);
                const Falha falha = n > 0 ? armada_.exchange(Falha::Nenhuma) : Falha::Nenhuma;
                if (n <= 0 || falha == Falha::PerdeOPedido) {
                    if (falha == Falha::PerdeOPedido) {
                        ++disparos_;
                        cortaTudo();
                        cortou = true;
                        continue;
                    }
                    fecha(p.cliente);
                    fecha(p.servidor);
                    pares.erase(pares.begin() + long(i));
                    cortou = true;
                    continue;
                }
                ++viagens_;
                envia(p.servidor, buffer, n);
                if (falha == Falha::PerdeAResposta) {
                    ++disparos_;
                    esperaResposta = true;
                }
            }
            if (doServidor.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.servidor, buffer, sizeof buffer, 0);
                if (n <= 0 || esperaResposta) {
                    // The answer is dropped: the program hears only the cut.
                    cortaTudo();
                    cortou = true;
                    continue;
                }
                envia(p.cliente, buffer, n);
            }
        }
    }
    cortaTudo();
}
