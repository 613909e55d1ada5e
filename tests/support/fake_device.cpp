/*
 * Runs a fake device on loopback for tests. Start launches Thread, which binds the device port and
 * reports the result through a condition variable that Start waits on. The thread's loop sends the
 * queued answers whose time has come, waits at most PollMs or until the next answer is due, then
 * hands each received datagram to Receive. Receive counts and keeps datagrams, picks out intact
 * record frames and builds the acknowledgement frames the Settings ask for, with a delay. The
 * counters, kept lists, previous key and settings are guarded by mutex_, which the accessors lock
 * from the test's thread; the test's choice functions run outside it.
 */
#include "support/fake_device.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>
#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "device_link/crc16_arc.h"
#include "device_link/device_frame.h"
#include "transfer/image_record.h"

namespace {

using Clock = std::chrono::steady_clock;

// One type byte, the record, then a two-byte CRC: Receive reads the type at inner[0] and the
// record after it, and the CRC over all of these is 0 only when the trailing CRC matches.
constexpr std::size_t RecordInnerLength = ImageRecordSize + 3;
// The longest single wait, so a requested interruption is seen within about this long.
constexpr int PollMs = 10;
// Answers made while this many are queued are dropped.
constexpr std::size_t MaxPendingAnswers = 1024;

}  // namespace

// The built message holds its type, six data bytes and a CRC; only the six data bytes are passed
// on.
std::vector<uint8_t> AckFrame(const AckFields& fields, const std::array<uint8_t, 6>& mac) {
    const auto message = BuildAckMessage(fields);
    // The frame builder adds the type and the CRC again: hand it the data only.
    return BuildDeviceFrame(message[0], message.data() + 1, 6, mac);
}

// With `from` null the socket is never bound, so the system picks the sending address and port.
bool SendToTool(const std::vector<uint8_t>& datagram, const QHostAddress& to, const QHostAddress* from) {
    QUdpSocket socket;
    if (from && !socket.bind(*from, 0)) return false;
    // An empty vector's data() may be null; a one-byte dummy gives a valid pointer for a
    // zero-length datagram.
    static const char none = 0;
    const char* bytes = datagram.empty() ? &none : reinterpret_cast<const char*>(datagram.data());
    // True only when every byte was written in one datagram.
    return socket.writeDatagram(bytes, static_cast<qint64>(datagram.size()), to, ToolPort) ==
           static_cast<qint64>(datagram.size());
}

// The device's own thread: receives, and sends the answers when they are due.
class FakeDevice::Thread : public QThread {
public:
    // Holds a reference to the device; the device's destructor stops this thread before its
    // members go.
    explicit Thread(FakeDevice& device) : device_(device) {}

    // Blocks until run has reported whether the bind worked.
    bool WaitUntilBound() {
        std::unique_lock lock(mutex_);
        reported_.wait(lock, [this] { return hasReported_; });
        return bound_;
    }

protected:
    void run() override {
        QUdpSocket socket;
        // DontShareAddress makes the bind fail while another socket holds the port, so Start
        // reports false instead of sharing.
        Report(socket.bind(QHostAddress(QHostAddress::LocalHost), DevicePort, QUdpSocket::DontShareAddress));
        // On failure the thread ends at once; Start then waits for it to finish.
        if (!bound_) return;

        struct Answer {
            Clock::time_point due;
            std::vector<uint8_t> frame;
        };
        std::vector<Answer> pending;  // in the order the answers were made
        while (!isInterruptionRequested()) {
            const auto now = Clock::now();
            // Sends every answer that is due now and leaves the rest, keeping the order in which
            // they were made.
            for (auto it = pending.begin(); it != pending.end();) {
                if (it->due > now) {
                    ++it;
                    continue;
                }
                socket.writeDatagram(reinterpret_cast<const char*>(it->frame.data()),
                                     static_cast<qint64>(it->frame.size()), QHostAddress(QHostAddress::LocalHost),
                                     ToolPort);
                // AnswerCount counts each frame handed to writeDatagram here.
                device_.CountAnswer();
                it = pending.erase(it);
            }

            // Waits no longer than PollMs nor than until the earliest due answer; e.g. answers due
            // in 7 ms and 4 ms give 4, and one already overdue gives 0.
            int waitMs = PollMs;
            for (const Answer& answer : pending) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(answer.due - now).count();
                waitMs = std::clamp(static_cast<int>(left), 0, waitMs);
            }
            // With nothing to wait for, the loop goes round at once so overdue answers leave
            // without delay.
            if (waitMs > 0) socket.waitForReadyRead(waitMs);

            // Handles every datagram that has arrived before sending again.
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram received = socket.receiveDatagram();
                const QByteArray bytes = received.data();
                int delayMs = 0;
                const auto answers = device_.Receive(std::vector<uint8_t>(bytes.begin(), bytes.end()), delayMs);
                // The delay counts from when Receive returned, not from when the datagram arrived.
                const auto due = Clock::now() + std::chrono::milliseconds(delayMs);
                for (const auto& frame : answers) {
                    if (pending.size() < MaxPendingAnswers) pending.push_back({due, frame});
                }
            }
        }
    }

private:
    // hasReported_ tells "not yet known" apart from "bind failed"; both flags change under the
    // lock so the waiter never sees one without the other.
    void Report(bool bound) {
        std::lock_guard lock(mutex_);
        bound_ = bound;
        hasReported_ = true;
        reported_.notify_all();
    }

    FakeDevice& device_;
    std::mutex mutex_;
    std::condition_variable reported_;
    bool hasReported_ = false;
    bool bound_ = false;
};

FakeDevice::FakeDevice() = default;
FakeDevice::FakeDevice(Settings settings) : settings_(std::move(settings)) {}
// Stops the thread first, since it calls back into this object.
FakeDevice::~FakeDevice() { Stop(); }

// A second Start while running does nothing; after a failed bind thread_ stays empty, so Start can
// be tried again.
bool FakeDevice::Start() {
    if (thread_) return true;
    auto thread = std::make_unique<Thread>(*this);
    thread->start();
    if (!thread->WaitUntilBound()) {
        thread->wait();
        return false;
    }
    thread_ = std::move(thread);
    return true;
}

// The loop checks the interruption flag at its top, so wait returns within about PollMs; counters,
// kept lists and the previous key are not reset.
void FakeDevice::Stop() {
    if (!thread_) return;
    thread_->requestInterruption();
    thread_->wait();
    thread_.reset();
}

// Receive copies the settings under the same lock, so a change applies from the next record on.
void FakeDevice::SetSettings(Settings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
}

// Every datagram is counted and the first kMaxKept kept; only an intact record frame goes on to
// get answers, and any other datagram leaves the previous key unchanged.
std::vector<std::vector<uint8_t>> FakeDevice::Receive(const std::vector<uint8_t>& datagram, int& delayMs) {
    Settings settings;
    std::size_t index = 0;
    FakeDeviceRecord received;
    bool hadPrevious = false;
    AckFields previous;
    {
        std::lock_guard lock(mutex_);
        ++datagramCount_;
        if (datagrams_.size() < kMaxKept) datagrams_.push_back(datagram);

        // Only an intact record frame is a record: frame check, then the
        // inner message's length, CRC and type.
        std::vector<uint8_t> copy = datagram;
        const auto innerLength = CheckDeviceFrame(copy.data(), copy.size());
        if (!innerLength || *innerLength != RecordInnerLength) return {};
        const uint8_t* inner = copy.data() + FrameHeaderSize;
        if (Crc16Arc(inner, RecordInnerLength) != 0 || inner[0] != RecordMessageType) return {};

        std::copy(inner + 1, inner + 1 + ImageRecordSize, received.record.begin());
        // The MAC is frame bytes 6 to 11, echoed in each answer.
        std::copy(copy.begin() + 6, copy.begin() + 12, received.mac.begin());
        // index is the count before this record, so the first record is 0.
        index = recordCount_++;
        if (records_.size() < kMaxKept) records_.push_back(received);
        // The previous record's key is saved before this record's replaces it; the first record
        // has none, so it never gets a late answer.
        hadPrevious = hasPrevious_;
        previous = previousKey_;
        previousKey_ = ReadRecordKey(received.record.data());
        hasPrevious_ = true;
        settings = settings_;
    }
    // A negative reply delay is taken as 0.
    delayMs = std::max(settings.replyDelayMs, 0);

    // The choices are the tests' own code: called without the lock held.
    const AckFields key = ReadRecordKey(received.record.data());
    // A choice left empty chooses nothing.
    const auto chosen = [&](const RecordChoice& choice) { return choice && choice(index, key); };
    std::vector<std::vector<uint8_t>> answers;
    // Queued first with the same due time, so the run loop sends it ahead of this record's own
    // answer.
    if (hadPrevious && chosen(settings.lateAnswerOfPrevious)) answers.push_back(AckFrame(previous, received.mac));
    if (!chosen(settings.leaveOut)) {
        AckFields answer = key;
        // The cast makes lpn 65535 wrap to 0.
        if (chosen(settings.wrongAnswer)) answer.lpn = static_cast<uint16_t>(answer.lpn + 1);
        answers.push_back(AckFrame(answer, received.mac));
        // Duplicates the answer just made, the wrong one too when wrongAnswer also chose this
        // record; leaveOut suppresses both, but not the late answer above.
        if (chosen(settings.answerTwice)) answers.push_back(answers.back());
    }
    return answers;
}

void FakeDevice::CountAnswer() {
    std::lock_guard lock(mutex_);
    ++answerCount_;
}

std::size_t FakeDevice::DatagramCount() const {
    std::lock_guard lock(mutex_);
    return datagramCount_;
}

// Returns a copy, so the caller reads it while the device goes on receiving.
std::vector<std::vector<uint8_t>> FakeDevice::Datagrams() const {
    std::lock_guard lock(mutex_);
    return datagrams_;
}

std::size_t FakeDevice::RecordCount() const {
    std::lock_guard lock(mutex_);
    return recordCount_;
}

std::vector<FakeDeviceRecord> FakeDevice::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::size_t FakeDevice::AnswerCount() const {
    std::lock_guard lock(mutex_);
    return answerCount_;
}
