/*
 * Sends and receives UDP datagrams. The client binds one IPv4 socket to a port the system chooses
 * and sends each block to Host and Port, resolving a name to its first IPv4 address. The server
 * binds DefaultPort on the IPv4 and, where the system supports it, the IPv6 wildcard. On each
 * readyRead it drains every pending datagram and passes its bytes and sender to OnUDPRead.
 * SetActive(false) destroys the sockets, and failures to bind, resolve or send throw ESocketError.
 */
#include "platform/udp.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "platform/exceptions.h"

namespace {
UnicodeString U(const QString& s) { return s.toStdU16String(); }

UnicodeString PortText(uint16_t port) { return U(QString::number(port)); }

// The sender as text: dotted decimal for IPv4, never in the mapped form.
UnicodeString SenderText(const QHostAddress& sender) {
    bool isV4 = false;
    const quint32 v4 = sender.toIPv4Address(&isV4);
    // An IPv4 address mapped into IPv6 also converts here, so it comes out in dotted decimal.
    if (isV4) return U(QHostAddress(v4).toString());
    QHostAddress plain(sender);
    // The scope id is cleared so a link-local sender reads without an interface suffix.
    plain.setScopeId(QString());
    return U(plain.toString());
}
}  // namespace

// The client starts inactive; its socket is made by SetActive(true) or by the first SendBuffer.
TIdUDPClient::TIdUDPClient(UnicodeString name, uint16_t port) : TComponent(std::move(name)), Port(port) {}
TIdUDPClient::~TIdUDPClient() = default;

void TIdUDPClient::SetActive(bool active) {
    if (!active) {
        socket_.reset();
        return;
    }
    // Already active: the socket and its local port are kept.
    if (socket_) return;
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(QHostAddress::AnyIPv4, 0))
        throw ESocketError(u"Could not bind the UDP client socket: " + U(socket->errorString()));
    // Stored only after the bind succeeds, so a failure leaves the client inactive.
    socket_ = std::move(socket);
}

uint16_t TIdUDPClient::LocalPort() const { return socket_ ? socket_->localPort() : 0; }

void TIdUDPClient::SendBuffer(const TIdBytes& block) {
    if (!socket_) SetActive(true);
    const QString host = QString::fromStdU16String(Host);
    QHostAddress target;
    // Only an IPv4 literal is used as it stands; a name or an IPv6 literal goes through lookup,
    // since the socket is bound to IPv4.
    if (!target.setAddress(host) || target.protocol() != QAbstractSocket::IPv4Protocol) {
        // fromName blocks the calling thread until the lookup ends.
        const QHostInfo info = QHostInfo::fromName(host);
        target = QHostAddress();
        for (const QHostAddress& candidate : info.addresses()) {
            if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
                target = candidate;
                break;
            }
        }
        if (target.isNull()) {
            const QString reason =
                info.error() != QHostInfo::NoError ? info.errorString() : QStringLiteral("no IPv4 address");
            throw ESocketError(u"Could not resolve host \"" + Host + u"\": " + U(reason));
        }
    }
    const qint64 sent = socket_->writeDatagram(reinterpret_cast<const char*>(block.data()),
                                               static_cast<qint64>(block.size()), target, Port);
    // A failed write returns -1 and a short one fewer bytes; both throw.
    if (sent != static_cast<qint64>(block.size()))
        throw ESocketError(u"Could not send to " + Host + u" port " + PortText(Port) + u": " +
                           U(socket_->errorString()));
}

TIdUDPServer::TIdUDPServer(UnicodeString name, uint16_t defaultPort)
    : TComponent(std::move(name)), DefaultPort(defaultPort) {}
TIdUDPServer::~TIdUDPServer() = default;

void TIdUDPServer::SetActive(bool active) {
    if (!active) {
        sockets_.clear();
        return;
    }
    if (!sockets_.empty()) return;
    // The sockets gather here and are kept only when every bind succeeds; a throw destroys those
    // already opened, leaving the server inactive.
    std::vector<std::unique_ptr<QUdpSocket>> opened;
    for (const auto any : {QHostAddress::AnyIPv4, QHostAddress::AnyIPv6}) {
        auto socket = std::make_unique<QUdpSocket>();
        // Without sharing, a second copy of the tool cannot take the port too.
        if (!socket->bind(QHostAddress(any), DefaultPort, QUdpSocket::DontShareAddress)) {
            const auto error = socket->error();
            // Missing IPv6 support leaves the server on IPv4 alone; any other failure, such as the
            // port being taken, throws.
            const bool noIPv6 =
                any == QHostAddress::AnyIPv6 && (error == QAbstractSocket::UnsupportedSocketOperationError ||
                                                 error == QAbstractSocket::SocketAddressNotAvailableError);
            if (noIPv6) continue;  // the system offers no IPv6
            throw ESocketError(u"Could not bind UDP port " + PortText(DefaultPort) + u": " + U(socket->errorString()));
        }
        QUdpSocket* raw = socket.get();
        // Each socket reads only its own queue; the connection ends with the socket, which is also
        // its context.
        QObject::connect(raw, &QUdpSocket::readyRead, raw, [this, raw] { ReadPending(*raw); });
        opened.push_back(std::move(socket));
    }
    sockets_ = std::move(opened);
}

void TIdUDPServer::ReadPending(QUdpSocket& socket) {
    while (socket.hasPendingDatagrams()) {
        // One byte more than the buffer tells a datagram that is too long.
        const QNetworkDatagram datagram = socket.receiveDatagram(static_cast<qint64>(kReceiveBufferSize) + 1);
        if (!datagram.isValid()) continue;  // receive errors are dropped
        // A longer datagram arrives cut to kReceiveBufferSize + 1 bytes, so its size shows it was
        // too long; one of exactly kReceiveBufferSize bytes passes.
        const QByteArray bytes = datagram.data();
        if (static_cast<std::size_t>(bytes.size()) > kReceiveBufferSize) continue;  // too long: dropped
        const TIdBytes data(bytes.begin(), bytes.end());
        // A throw from the handler is caught here, so the remaining queued datagrams are still
        // read.
        try {
            if (OnUDPRead) OnUDPRead(data, SenderText(datagram.senderAddress()));
        } catch (...) {
            // Dropped without a message; listening goes on.
        }
    }
}
