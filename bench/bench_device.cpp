/*
 * Plays a device on loopback for the benchmark. It binds the device port, waits for record frames
 * from the tool and answers each one with an acknowledgement frame sent to the tool port.
 * CheckDeviceFrame deciphers each datagram in place, so the record can then be read at offset 13.
 * Its key is echoed back through BuildAckMessage and BuildDeviceFrame, using the MAC octets of the
 * frame that came in.
 */
#include "bench/bench_device.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "device_link/ack_message.h"
#include "device_link/device_frame.h"
#include "device_link/udp_ports.h"
#include "transfer/image_record.h"

int RunBenchDevice(int records, int seconds, int replyDelayUs) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_port = htons(DevicePort);
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed socket() is caught by the same test as a failed bind, so both report through perror
    // and return -1.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
        std::perror("bench device: bind 127.0.0.1:31461");
        return -1;
    }
    sockaddr_in tool = self;
    tool.sin_port = htons(ToolPort);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int answered = 0;
    std::array<uint8_t, 8192> datagram{};
    while (answered < records && std::chrono::steady_clock::now() < end) {
        pollfd waiting{fd, POLLIN, 0};
        // The 100 ms timeout lets the loop recheck the deadline even when no frame arrives.
        if (::poll(&waiting, 1, 100) <= 0) continue;
        const ssize_t got = ::recv(fd, datagram.data(), datagram.size(), 0);
        if (got <= 0) continue;
        const auto inner = CheckDeviceFrame(datagram.data(), static_cast<std::size_t>(got));
        // Only an inner message of a type byte, one image record and the 2-byte inner CRC is
        // answered; any other frame gets no answer.
        if (!inner || *inner != 1 + ImageRecordSize + 2) continue;
        const uint8_t* record = datagram.data() + 12 + 1;
        const auto ack = BuildAckMessage(ReadRecordKey(record));
        std::array<uint8_t, 6> mac{};
        std::copy_n(datagram.data() + 6, 6, mac.begin());
        // Adding 1 skips the ack's type byte, and the length 6 drops its CRC: BuildDeviceFrame
        // writes its own type and inner CRC around the six field bytes.
        const auto frame = BuildDeviceFrame(RecordMessageType, ack.data() + 1, 6, mac);
        if (replyDelayUs > 0) ::usleep(static_cast<useconds_t>(replyDelayUs));
        ::sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr*>(&tool), sizeof tool);
        ++answered;
    }
    ::close(fd);
    return answered;
}
