// Writes the seed corpora of the fuzz targets, made by the project's own code:
// frames and acknowledgements from the frame builder, the devices'
// announcements, and firmware images (the demo image among them).
//
//   make_seed_corpora <directory>   writes <directory>/<target>/<seed>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "device_link/ack_message.h"
#include "device_link/announcement.h"
#include "device_link/device_frame.h"
#include "fuzz_check.h"
#include "record_transfer_input.h"
#include "resources/tools/demo_image.h"
#include "transfer/image_record.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Mac = std::array<uint8_t, 6>;

// The first three bytes match the 2E:7A:19 prefix that the datagram fuzzer expects
// HasVendorMacPrefix to recognise. OtherMac lacks it, so frames are seeded with both kinds of MAC.
constexpr Mac DeviceMac = {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C};
constexpr Mac OtherMac = {0x00, 0x11, 0x22, 0xFE, 0xDC, 0xBA};

// Writes each seed as one file in one target's directory and counts the writes for main's summary
// line.
class SeedWriter {
public:
    explicit SeedWriter(std::filesystem::path directory) : directory_(std::move(directory)) {
        // Makes the whole path, including the corpus root, so main needs no setup of its own.
        std::filesystem::create_directories(directory_);
    }

    void Write(const std::string& name, const Bytes& bytes) {
        // trunc lets a rerun overwrite seeds of the same name instead of appending to them.
        std::ofstream file(directory_ / name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file that could not be opened or written aborts the run rather than leaving a short
        // seed in the corpus.
        FUZZ_CHECK(file.good());
        ++count_;
    }

    int Count() const { return count_; }

private:
    std::filesystem::path directory_;
    int count_ = 0;
};

Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::array<uint8_t, ImageRecordSize> MakeRecord(RecordKey key, uint8_t fill) {
    std::array<uint8_t, ImageRecordSize> record{};
    // The byte pattern wraps modulo 256. With fill 17 it starts 17, 30, 43, so records with
    // different fills differ throughout. WriteRecordKey then overwrites the key bytes.
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(fill + i * 13);
    WriteRecordKey(record.data(), key);
    return record;
}

// Builds an acknowledgement frame and proves that the project's own check and decoder accept it
// before it becomes a seed.
Bytes AckFrame(const AckFields& fields, const Mac& mac) {
    const auto message = BuildAckMessage(fields);
    // The message's type byte and CRC are the frame builder's own.
    Bytes frame = BuildDeviceFrame(message[0], message.data() + 1, AckMessageLength - 3, mac);
    FUZZ_CHECK(frame.size() == AckFrameSize);
    // CheckDeviceFrame deciphers in place, so the check runs on a copy and the returned seed stays
    // enciphered, as it would arrive.
    Bytes copy = frame;
    const auto innerLength = CheckDeviceFrame(copy.data(), copy.size());
    FUZZ_CHECK(innerLength && *innerLength == AckMessageLength);
    FUZZ_CHECK(DecodeAckMessage(copy.data() + FrameHeaderSize, *innerLength).has_value());
    return frame;
}

Bytes RecordFrame(const std::array<uint8_t, ImageRecordSize>& record, const Mac& mac) {
    Bytes frame = BuildDeviceFrame(RecordMessageType, record.data(), record.size(), mac);
    // Record frames are checked only for their size; no decoder for them is exercised here.
    FUZZ_CHECK(frame.size() == RecordFrameSize);
    return frame;
}

void WriteFrameSeeds(SeedWriter& seeds) {
    const AckFields acks[] = {
        {2, 3, 0, 422}, {1, 3, 17, 422}, {2, 3, 422, 422}, {255, 255, 0, 0}, {0, 0, 65535, 65535}};
    int n = 0;
    for (const AckFields& fields : acks) {
        // Each row gives three seeds: the frame for each MAC, and the bare message for the
        // fuzzer's decoder-alone path.
        seeds.Write("ack-frame-" + std::to_string(n), AckFrame(fields, DeviceMac));
        seeds.Write("ack-frame-other-mac-" + std::to_string(n), AckFrame(fields, OtherMac));
        const auto message = BuildAckMessage(fields);
        seeds.Write("ack-message-" + std::to_string(n), Bytes(message.begin(), message.end()));
        ++n;
    }
    seeds.Write("record-frame-0", RecordFrame(MakeRecord({2, 3, 0, 422}, 0), DeviceMac));
    seeds.Write("record-frame-17", RecordFrame(MakeRecord({1, 3, 17, 422}, 17), OtherMac));
    // Inner messages of other lengths: type only, a short one, a long one.
    seeds.Write("frame-type-only", BuildDeviceFrame(8, nullptr, 0, DeviceMac));
    const Bytes shortData = {1, 2, 3, 4, 5};
    seeds.Write("frame-short", BuildDeviceFrame(3, shortData.data(), shortData.size(), DeviceMac));
    const Bytes longData(1000, 0xA5);
    seeds.Write("frame-long", BuildDeviceFrame(8, longData.data(), longData.size(), OtherMac));
    // An acknowledgement frame with its pad count cut to too few bytes.
    Bytes cut = AckFrame({2, 3, 0, 422}, DeviceMac);
    // Byte 4 is the count that the frame check adds to the inner length and FrameOverhead. The CRC
    // is left as built, so only the fuzzer's CRC-repaired copy gets past it to the length check.
    cut[4] = 0;
    seeds.Write("ack-frame-pad-zero", cut);
}

Bytes NewMac(std::string_view mac) { return TextBytes(std::string(NewMacAnnouncementPrefix) + std::string(mac)); }
Bytes NewApp(std::string_view mac) { return TextBytes(std::string(NewAppAnnouncementPrefix) + std::string(mac)); }
Bytes Bridge(std::string_view tail) { return TextBytes(std::string(BridgeAnnouncementPrefix) + std::string(tail)); }

void WriteAnnouncementSeeds(SeedWriter& seeds) {
    seeds.Write("new-mac-blank", NewMac(BlankMacText));
    // Lower-case variants exercise the upper-casing on both the new-MAC and the bridge paths.
    seeds.Write("new-mac-blank-lower", NewMac("2e:7a:19:00:00:00"));
    seeds.Write("new-mac-device", NewMac("2E:7A:19:0A:1B:2C"));
    seeds.Write("new-app", NewApp("2E:7A:19:0A:1B:2C"));
    seeds.Write("new-app-lower", NewApp("2e:7a:19:0a:1b:2c"));
    seeds.Write("bridge", Bridge("2E:7A:19:0A:1B:2C"));
    seeds.Write("bridge-lower", Bridge("2e:7a:19:0a:1b:2c"));
    seeds.Write("bridge-tail", Bridge("2E:7A:19:0A:1B:2C IP 192.168.1.20 v2.1"));
    seeds.Write("bridge-other-vendor", Bridge("00:11:22:33:44:55"));
    // Two bytes above 0x7F, which the UTF-8, Latin-1 and ASCII widenings of the bridge path each
    // handle by their own rules.
    seeds.Write("bridge-latin1", Bridge("2E:7A:19:0A:1B:\xE9\xC4"));
    // Near misses: a zero byte in the text, one character short.
    Bytes zero = NewMac(BlankMacText);
    // A new-MAC classification requires no zero byte anywhere in the datagram, so this near miss
    // must land in another kind.
    zero[70] = 0;
    seeds.Write("new-mac-zero-byte", zero);
    // One character short, so the size no longer equals MediaConverterAnnouncementLength.
    seeds.Write("new-mac-short", NewMac("2E:7A:19:00:00:0"));
    seeds.Write("bridge-short", Bridge("2E:7A:19:0A:1B:2"));
    // The bridge check looks for zero bytes only within BridgeAnnouncementMinimumLength, so a zero
    // in the tail tests that boundary.
    seeds.Write("bridge-zero-tail", Concat(Bridge("2E:7A:19:0A:1B:2C"), Bytes{0, 'x'}));
    // Frames reach the classification too.
    seeds.Write("ack-frame", AckFrame({1, 3, 17, 422}, DeviceMac));
    seeds.Write("record-frame", RecordFrame(MakeRecord({2, 3, 0, 1}, 5), DeviceMac));
}

Bytes RecordEntry(RecordKey key, uint8_t fill) {
    // A kind byte and two length bytes, 0x01 * 256 + 0x18 = 280 record bytes. With these 3 bytes
    // that makes the 283-byte entries that WriteImageSeeds' offsets count with.
    Bytes entry = {0x50, 0x01, 0x18};
    const auto record = MakeRecord(key, fill);
    entry.insert(entry.end(), record.begin(), record.end());
    return entry;
}

// Header, records (ac from the list, pn = number, lpn = count - 1), end entry.
Bytes SmallImage(const std::vector<uint8_t>& acs, bool endEntry = true) {
    // Two header bytes. Records start at offset 2, the record-transfer fuzzer's FirstEntryOffset.
    Bytes image = {0x56, 0x00};
    // lpn is the last index; for three records it is 2.
    const auto last = static_cast<uint16_t>(acs.size() - 1);
    for (std::size_t i = 0; i < acs.size(); ++i)
        image = Concat(image, RecordEntry({acs[i], 3, static_cast<uint16_t>(i), last}, static_cast<uint8_t>(i)));
    // The fuzzer accepts a true verdict only when the walk ends at an end-entry byte or runs out
    // of data, so leaving this out tests the second case.
    if (endEntry) image.push_back(0x45);
    return image;
}

void WriteImageSeeds(SeedWriter& seeds) {
    using fuzz_input::MakeControl;
    // All 32 answer bits are set, the IP change is allowed, and the update box is ticked with a
    // 16-second boot-loader wait.
    const auto allAck = MakeControl(0xFFFFFFFFu, true, 16);
    const auto seed = [&](const std::string& name, const std::array<uint8_t, 8>& control, const Bytes& image) {
        seeds.Write(name, Concat(Bytes(control.begin(), control.end()), image));
    };

    const Bytes demo = demo_image::MakeDemoFirmwareImage();
    FUZZ_CHECK(demo.size() == demo_image::ImageSize);
    seed("demo-all-ack", allAck, demo);
    // A mix of set and clear answer bits with the update box unticked, which the -1 selects.
    seed("demo-lossy", MakeControl(0xF7BDEF7Bu, false, -1), demo);
    // Every wait fails, so resends run until the budget is spent.
    seed("demo-none-ack", MakeControl(0, true, 60), demo);

    const Bytes three = SmallImage({2, 1, 2});
    seed("three-all-ack", allAck, three);
    seed("three-none-ack", MakeControl(0, true, 0), three);
    // Terminated() turns true at its second call.
    seed("three-terminated", MakeControl(0xFFFFFFFFu, true, 16, 2), three);
    // Only 5 MAC units are stamped into each record.
    seed("three-short-mac", MakeControl(0xFFFFFFFFu, false, -1, 0, 5), three);
    // A high byte of 0x30 puts every MAC unit above 0xFF; only each unit's low byte reaches the
    // record.
    seed("three-wide-mac", MakeControl(0xFFFFFFFFu, false, -1, 0, 17, 0x30), three);
    const Bytes twelve = SmallImage({2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1});
    seed("twelve-lossy", MakeControl(0xAAAAAAAAu, true, 16), twelve);
    // The ten low bits are set, so the first ten waits succeed and every later one fails.
    seed("twelve-late-loss", MakeControl(0x000003FFu, false, 16), twelve);
    seed("one-no-end", allAck, SmallImage({1}, false));
    seed("one-end-trailing", allAck, Concat(SmallImage({1}), Bytes{0xFF, 0xFF, 0xFF}));
    // An image with no bytes, where the walk has neither a header nor a record.
    seed("empty", allAck, {});
    seed("header-only", allAck, {0x56, 0x00});
    seed("header-end", allAck, {0x56, 0x00, 0x45});

    // Malformed: header, kind byte, length bytes, a record cut short.
    Bytes badHeader = three;
    // Only the header byte changes, so the walk must send nothing and answer false.
    badHeader[0] = 0x57;
    seed("bad-header", allAck, badHeader);
    Bytes badKind = three;
    // Offset 2 + 283 is the kind byte of the second record entry, and 2 + 283 + 2 below is its low
    // length byte.
    badKind[2 + 283] = 0x51;
    seed("bad-kind", allAck, badKind);
    Bytes badLength = three;
    badLength[2 + 283 + 2] = 0x17;
    seed("bad-length", allAck, badLength);
    Bytes cutShort = three;
    // The second entry keeps 100 of its 283 bytes, so it no longer counts as a record entry.
    cutShort.resize(2 + 283 + 100);
    seed("record-cut-short", allAck, cutShort);
    Bytes demoCut = demo;
    demoCut.resize(demo.size() / 2);
    seed("demo-cut-short", allAck, demoCut);
}

}  // namespace

// A wrong argument count returns 2 after printing the usage line. Otherwise one SeedWriter per
// fuzz target writes under the given root.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    SeedWriter frames(root / "frame_ack");
    SeedWriter datagrams(root / "datagram_kind");
    SeedWriter images(root / "record_transfer");
    WriteFrameSeeds(frames);
    WriteAnnouncementSeeds(datagrams);
    WriteImageSeeds(images);
    // The per-target counts show at a glance that every group of seeds was written.
    std::printf("seeds: frame_ack %d, datagram_kind %d, record_transfer %d\n", frames.Count(), datagrams.Count(),
                images.Count());
    return 0;
}
