#pragma once
// A media converter on loopback for the tests: it takes record frames on
// 127.0.0.1 port 31461 in a thread of its own (so it answers while the tool's
// thread sleeps in its waits), keeps what it received and answers each record
// with an acknowledgement frame to 127.0.0.1 port 31462.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "device_link/ack_message.h"
#include "device_link/udp_ports.h"
#include "transfer/image_record.h"

class QHostAddress;

// One record frame as the device understood it.
struct FakeDeviceRecord {
    std::array<uint8_t, ImageRecordSize> record{};  // the bytes after the type byte
    std::array<uint8_t, 6> mac{};                   // frame bytes 6 to 11
};

// The acknowledgement frame a device sends for these fields.
std::vector<uint8_t> AckFrame(const AckFields& fields, const std::array<uint8_t, 6>& mac);

// Sends one datagram to the tool's port at `to` (127.0.0.1 or ::1) from a
// fresh socket bound to `from` (any address when null). False when it could
// not be sent.
bool SendToTool(const std::vector<uint8_t>& datagram, const QHostAddress& to, const QHostAddress* from = nullptr);

class FakeDevice {
public:
    // Chooses records by their index among those received (from 0) and their key.
    using RecordChoice = std::function<bool(std::size_t index, const AckFields& key)>;

    struct Settings {
        int replyDelayMs = 0;               // each answer leaves this long after its record came
        RecordChoice leaveOut;              // no answer of its own
        RecordChoice wrongAnswer;           // answers with lpn + 1
        RecordChoice answerTwice;           // its answer goes out twice
        RecordChoice lateAnswerOfPrevious;  // the previous record's answer goes out first
    };

    FakeDevice();
    explicit FakeDevice(Settings settings);
    ~FakeDevice();  // stops the thread
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    // Binds 127.0.0.1 port 31461 (not shared) in the device's thread; false
    // when the port is taken.
    bool Start();
    void Stop();

    // May be changed while the device runs; applies to records received after.
    void SetSettings(Settings settings);

    std::size_t DatagramCount() const;
    std::vector<std::vector<uint8_t>> Datagrams() const;  // every datagram, as received
    std::size_t RecordCount() const;
    std::vector<FakeDeviceRecord> Records() const;  // the intact record frames, in order
    std::size_t AnswerCount() const;                // acknowledgement frames sent

    // At most this many datagrams are kept; later ones are counted only.
    static constexpr std::size_t kMaxKept = 4096;

private:
    class Thread;
    friend class Thread;

    // Called in the device's thread for each datagram; gives the frames to
    // send and how long after now they are due.
    std::vector<std::vector<uint8_t>> Receive(const std::vector<uint8_t>& datagram, int& delayMs);
    void CountAnswer();

    mutable std::mutex mutex_;
    Settings settings_;
    std::size_t datagramCount_ = 0;
    std::vector<std::vector<uint8_t>> datagrams_;
    std::size_t recordCount_ = 0;
    std::vector<FakeDeviceRecord> records_;
    bool hasPrevious_ = false;
    AckFields previousKey_;
    std::size_t answerCount_ = 0;
    std::unique_ptr<Thread> thread_;
};
