#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

// Hands over each connection at once, its TLS handshake as the server under way.
class ServidorTls : public QTcpServer {
public:
    explicit ServidorTls(const QSslConfiguration& tls) : tls_(tls) {}

protected:
    void incomingConnection(qintptr descritor) override {
        auto* s = new QSslSocket(this);
        s->setSslConfiguration(tls_);
        if (!s->setSocketDescriptor(descritor)) {
            delete s;
            return;
        }
        addPendingConnection(s);
        s->startServerEncryption();
    }

private:
    QSslConfiguration tls_;
};

// A small HTTP server on 127.0.0.1 for the download tests, or HTTPS with the
// certificate and key of a TLS configuration. Each path gets a canned answer,
// written as raw bytes, after which the server closes the connection; unknown
// paths get 404. It runs on the test's own thread, served by the event loop
// the code under test waits in, and stops when destroyed.
class ServidorHttp {
public:
    explicit ServidorHttp(const QSslConfiguration& tls = {}) {
        if (tls.isNull()) {
            servidor_ = std::make_unique<QTcpServer>();
        } else {
            servidor_ = std::make_unique<ServidorTls>(tls);
            https_ = true;
        }
        servidor_->listen(QHostAddress::LocalHost, 0);
        QObject::connect(servidor_.get(), &QTcpServer::newConnection, servidor_.get(), [this] { aceita(); });
    }

    bool ouvindo() const { return servidor_->isListening(); }

    quint16 porta() const { return servidor_->serverPort(); }

    QString endereco(const QByteArray& caminho) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(https_ ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(porta())
            .arg(QString::fromLatin1(caminho));
    }

    void responde(const QByteArray& caminho, const QByteArray& resposta) { respostas_[caminho] = resposta; }

    // The paths asked for, in order.
    QList<QByteArray> pedidos;

private:
    void aceita() {
        while (QTcpSocket* s = servidor_->nextPendingConnection())
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { le(s); });
    }

    void le(QTcpSocket* s) {
        if (s->property("respondido").toBool()) {
            s->readAll();
            return;
        }
        const QByteArray pedido = s->property("pedido").toByteArray() + s->readAll();
        s->setProperty("pedido", pedido);
        if (!pedido.contains("\r\n\r\n"))
            return;
        // "GET /path HTTP/1.1"
        const QList<QByteArray> linha = pedido.left(pedido.indexOf("\r\n")).split(' ');
        const QByteArray caminho = linha.value(1);
        pedidos << caminho;
        s->setProperty("respondido", true);
        s->write(respostas_.value(caminho, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
        s->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> servidor_;
    bool https_ = false;
    QHash<QByteArray, QByteArray> respostas_;
};
