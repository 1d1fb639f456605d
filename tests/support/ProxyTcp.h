#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

// A TCP proxy between the program and a test server, on 127.0.0.1 and a
// port of its own, that loses what a real network loses at the moment a
// test chooses. It runs in a thread of its own, so the program's calls
// through it block and fail as they would on a real network.
class ProxyTcp {
public:
    enum class Falha {
        Nenhuma,
        // The next request reaches the server, whose answer is thrown away;
        // then every connection is cut (the server did the work; the
        // program never hears of it).
        PerdeAResposta,
        // The next request never reaches the server: every connection is cut.
        PerdeOPedido,
    };

    explicit ProxyTcp(int portaDoServidor);
    ~ProxyTcp();
    ProxyTcp(const ProxyTcp&) = delete;
    ProxyTcp& operator=(const ProxyTcp&) = delete;

    int porta() const { return porta_; }
    // A location through the proxy: "127.0.0.1/port:" and the path on the server.
    QString local(const QString& caminhoNoServidor) const;

    void arma(Falha falha) { armada_ = falha; }
    // Cuts every connection now.
    void corta() { cortaJa_ = true; }
    // While on, a new connection is cut as soon as it comes (the server is
    // out of reach).
    void recusa(bool ligado) { recusa_ = ligado; }
    // How many armed failures have happened.
    int disparos() const { return disparos_; }
    // Requests the program has sent through the proxy so far: each is one
    // round trip (the client sends, then waits for the answer).
    int viagens() const { return viagens_; }
    // What a campus network adds: each chunk reaches the other side this
    // long after it arrived, in each direction (at most kLatenciaMaxima).
    void defineLatencia(std::chrono::microseconds porSentido);
    static constexpr std::chrono::microseconds kLatenciaMaxima{100000};

private:
    void roda();

    int escuta_ = -1;
    int porta_ = 0;
    int portaDoServidor_;
    std::atomic<Falha> armada_{Falha::Nenhuma};
    std::atomic<bool> cortaJa_{false};
    std::atomic<bool> recusa_{false};
    std::atomic<bool> para_{false};
    std::atomic<int> disparos_{0};
    std::atomic<int> viagens_{0};
    std::atomic<std::chrono::microseconds::rep> latencia_{0};
    std::thread thread_;
};
