#pragma once
// The UDP client and server components of the window.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/strings.h"

class QUdpSocket;

using TIdBytes = std::vector<uint8_t>;

// Sends datagrams from one IPv4 socket, bound when the component becomes
// active to any local address and a port that the system chooses.
class TIdUDPClient : public TComponent {
public:
    TIdUDPClient(UnicodeString name, uint16_t port);
    ~TIdUDPClient() override;

    // Binds the socket; raises ESocketError when it cannot.
    void SetActive(bool active);

    UnicodeString Host;
    uint16_t Port;

    // Sends the block as one datagram to Host and Port. An IPv4 address text
    // is used as it stands; any other text is looked up as a host name.
    // Raises ESocketError with the system's reason when that fails.
    void SendBuffer(const TIdBytes& block);

    uint16_t LocalPort() const;

private:
    std::unique_ptr<QUdpSocket> socket_;
};

// Listens on DefaultPort on every local IPv4 address and, where the system
// has IPv6, on every local IPv6 address, without sharing the port. Each
// datagram of up to 8192 bytes reaches OnUDPRead with the sender's address;
// a socket hands over its next datagram only once the handler has returned.
// What escapes the handler, and any receive error, is dropped.
class TIdUDPServer : public TComponent {
public:
    TIdUDPServer(UnicodeString name, uint16_t defaultPort);
    ~TIdUDPServer() override;

    // Binds every socket; when one binding fails, those already open are
    // closed and ESocketError says which port could not be bound and why.
    void SetActive(bool active);
    bool Active() const { return !sockets_.empty(); }
    std::size_t BindingCount() const { return sockets_.size(); }

    uint16_t DefaultPort;
    std::function<void(const TIdBytes& data, const UnicodeString& peerIP)> OnUDPRead;

    static constexpr std::size_t kReceiveBufferSize = 8192;

private:
    void ReadPending(QUdpSocket& socket);
    std::vector<std::unique_ptr<QUdpSocket>> sockets_;
};
