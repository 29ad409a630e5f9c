/*
 * Turns a run into one byte string and back, and moves that string to and from disk. encode()
 * appends the header, the drive channel by channel and a checksum of all before it. decode()
 * refuses by mark, version and checksum before it takes any field, bounds the announced counts
 * before it makes room for samples, and rebuilds the drive last. The put functions and the Reader
 * methods mirror each other, so a change to the order or width of a field must be made on both
 * sides, with a new Version.
 */
#include "state/RunFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "state/LevelReached.hpp"
#include "state/StoreKeys.hpp"

#ifndef TT_GAME_VERSION
#define TT_GAME_VERSION "unknown"
#endif

namespace game {

namespace {

constexpr char Mark[4] = {'T', 'T', 'R', 'N'};
constexpr std::size_t ChecksumSize = 4;
// Longer than any level's time allowed (an hour and a half at 50 samples a second).
constexpr std::uint32_t MaxSamples = 1u << 18;
// The writer cuts a text to this and the reader refuses a longer one; it must stay below 256, as
// the length is stored in one byte.
constexpr std::size_t MaxText = 32;
// Thousandths of a unit for places, hundredths of a degree for angles: finer than a pixel at any
// zoom, and a wheel's turn in a step stays within two bytes of change.
constexpr double Scale[3] = {1000.0, 1000.0, 100.0};
// Far beyond any track (as for a stored ghost): a number past this is damage, not a place.
constexpr double MaxCoordinate = 1e7;

// The common CRC-32 (reflected, as in zip and PNG), taken a byte at a time through a table. The
// text "123456789" gives 0xCBF43926, a quick check after any change here.
std::uint32_t crc32(const char* data, std::size_t size) {
    // Built on the first call and kept for later ones.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// --- Writing ---------------------------------------------------------------------------------

void putByte(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
}

// Low byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
// Reader::u32() relies on this.
void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) putByte(out, value >> (8 * i));
}

// Stores the bit pattern, so the time and the interval come back exactly, unlike the rounded
// samples.
void putFloat(std::string& out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, bits);
}

void putText(std::string& out, const std::string& text) {
    const std::string cut = text.substr(0, MaxText);
    putByte(out, static_cast<unsigned>(cut.size()));
    out += cut;
}

// Seven bits a byte, lowest group first, the high bit set while more follow. 100 zigzags to 200
// and is stored as C8 01; values from -64 to 63 fit one byte.
void putVarint(std::string& out, std::int64_t value) {
    // Zigzag: small changes either way take one byte.
    std::uint64_t z =
        (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    while (z >= 0x80) {
        putByte(out, static_cast<unsigned>(z) | 0x80);
        z >>= 7;
    }
    putByte(out, static_cast<unsigned>(z));
}

// One value of every sample (a part's x, y or angle) after another: each as the change of its
// change, which for a body under physics is nearly always within a byte.
void putChannel(std::string& out, const GhostTrack& drive, int part, int field) {
    // Both start at 0, as in readChannel(). For x of 5.000, 5.200 and 5.410 the whole numbers are
    // 5000, 5200 and 5410, the changes 5000, 200 and 210, and the stored values 5000, -4800 and
    // 10.
    std::int64_t last = 0, lastChange = 0;
    for (std::size_t i = 0; i < drive.samples(); ++i) {
        const GhostPose p = drive.sample(i, part);
        const float v = field == 0 ? p.x : field == 1 ? p.y : p.angle;
        // Rounded before the differences are taken, so rounding errors do not add up along the
        // drive.
        const auto q = static_cast<std::int64_t>(std::llround(v * Scale[field]));
        const std::int64_t change = q - last;
        putVarint(out, change - lastChange);
        last = q;
        lastChange = change;
    }
}

// --- Reading ---------------------------------------------------------------------------------

// Reads a byte string front to back; any read past its end marks it cut and reads zeros.
class Reader {
  public:
    // Keeps a reference, so the string must outlive the reader. `end` may lie before the string's
    // end, which is how decode() keeps the checksum out of the fields.
    Reader(const std::string& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
    bool cut() const { return cut_; }
    std::size_t at() const { return at_; }

    // The cut mark stays set once made, so a caller can read several fields in a row and ask cut()
    // once afterwards.
    unsigned byte() {
        if (at_ >= end_) {
            cut_ = true;
            return 0;
        }
        return static_cast<unsigned char>(bytes_[at_++]);
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{byte()} << (8 * i);
        return v;
    }
    float f32() {
        const std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::string text() {
        const unsigned n = byte();
        // The subtraction is unsigned; taking the smaller of the two keeps it from wrapping round.
        if (n > MaxText || end_ - std::min(at_, end_) < n) {
            cut_ = true;
            return {};
        }
        std::string s = bytes_.substr(at_, n);
        at_ += n;
        return s;
    }
    // False for a number longer than 64 bits can hold.
    bool varint(std::int64_t& out) {
        std::uint64_t z = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned b = byte();
            // Asked before the byte is used: the zero given past the end has no high bit and would
            // pass for a last group.
            if (cut_) return false;
            z |= std::uint64_t{b & 0x7F} << shift;
            if (!(b & 0x80)) {
                // Undoes the zigzag: 200 gives 100, and 1 gives 0 ^ -1, which is -1.
                out = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
                return true;
            }
        }
        return false;
    }

  private:
    const std::string& bytes_;
    std::size_t end_;
    std::size_t at_ = 0;
    bool cut_ = false;
};

bool knownVehicle(const std::string& name) {
    return std::find_if(keys::VehicleKeys.begin(), keys::VehicleKeys.end(),
                        [&](const char* key) { return name == key; }) != keys::VehicleKeys.end();
}

// The values of one channel, each checked to stay a place on a track.
bool readChannel(Reader& in, std::size_t samples, int field, std::vector<float>& out,
                 std::string& why) {
    // In stored units: 1e10 for x and y, 1e9 for angles.
    const double limit = MaxCoordinate * Scale[field];
    std::int64_t last = 0, lastChange = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        std::int64_t second = 0;
        if (!in.varint(second)) {
            why = in.cut() ? "the drive is cut short" : "a sample's number is too long";
            return false;
        }
        // Kept within the limit at every step, so none of these sums can overflow.
        if (second > 4 * limit || second < -4 * limit) {
            why = "a sample is no place on a track";
            return false;
        }
        const std::int64_t change = lastChange + second;
        const std::int64_t q = last + change;
        // Two places within the limit differ by at most 2 * limit, and two such changes by at most
        // 4 * limit, so these bounds turn away no drive whose places are all within it.
        if (change > 2 * limit || change < -2 * limit || q > limit || q < -limit) {
            why = "a sample is no place on a track";
            return false;
        }
        out.push_back(static_cast<float>(static_cast<double>(q) / Scale[field]));
        last = q;
        lastChange = change;
    }
    return true;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// The length is checked first, so both characters exist; "F10" already fails there.
bool isRaceLevel(const std::string& level) {
    if (level.size() != 2 || level[1] < '0' || level[1] > '9') return false;
    return level[1] - '0' <= lastLevel(level[0]);
}

const char* gameVersion() {
    return TT_GAME_VERSION;
}

std::string RunFile::fileName() const {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(seconds));
    return level + "-" + vehicle + "-" + time + Extension;
}

std::string RunFile::encode() const {
    std::string out(Mark, sizeof Mark);
    putByte(out, Version);
    putText(out, level);
    putText(out, vehicle);
    // decode() refuses a level above 9. Clamping comes before the cast, or -1 would be stored as
    // 255.
    for (int u : upgrades) putByte(out, static_cast<unsigned>(std::clamp(u, 0, 9)));
    putFloat(out, seconds);
    // This is the member, which hides the free function of the same name, so a decoded run encoded
    // again keeps the version it came with.
    putText(out, gameVersion);
    putByte(out, static_cast<unsigned>(drive.wheels()));
    putFloat(out, drive.interval());
    putU32(out, static_cast<std::uint32_t>(drive.samples()));
    // decode() expects wheels + 1 parts, each as x, y, then angle over all samples.
    for (int part = 0; part < drive.parts(); ++part)
        for (int field = 0; field < 3; ++field) putChannel(out, drive, part, field);
    // The checksum is worked out before putU32() appends anything, so it covers all but itself.
    putU32(out, crc32(out.data(), out.size()));
    return out;
}

std::optional<RunFile> RunFile::decode(const std::string& bytes, std::string& why) {
    if (bytes.size() < sizeof Mark + ChecksumSize ||
        std::memcmp(bytes.data(), Mark, sizeof Mark) != 0) {
        why = "not a run file of this game";
        return std::nullopt;
    }
    // Cannot wrap, as the string was just found to hold at least the mark and a checksum.
    const std::size_t body = bytes.size() - ChecksumSize;
    Reader in(bytes, body);
    for (std::size_t i = 0; i < sizeof Mark; ++i) in.byte();
    const unsigned version = in.byte();
    // Comes before the checksum, so a file of another format is reported as that and not as
    // damaged.
    if (version != Version) {
        why = "format version " + std::to_string(version) + ", this game reads version " +
              std::to_string(Version);
        return std::nullopt;
    }
    // A second reader walks to the last four bytes, so the stored sum is read in the order
    // putU32() wrote it.
    Reader sum(bytes, bytes.size());
    for (std::size_t i = 0; i < body; ++i) sum.byte();
    if (sum.u32() != crc32(bytes.data(), body)) {
        why = "the checksum does not match: the file is damaged or cut";
        return std::nullopt;
    }
    RunFile run;
    run.level = in.text();
    run.vehicle = in.text();
    for (int& u : run.upgrades) u = static_cast<int>(in.byte());
    run.seconds = in.f32();
    run.gameVersion = in.text();
    const unsigned wheels = in.byte();
    const float interval = in.f32();
    const std::uint32_t samples = in.u32();
    // One check covers every header read above; without it the zeros of a cut header would be
    // reported as bad values.
    if (in.cut()) {
        why = "the header is cut short";
        return std::nullopt;
    }
    if (!isRaceLevel(run.level)) {
        why = "level \"" + run.level.substr(0, 16) + "\" is not a level of this game";
        return std::nullopt;
    }
    if (!knownVehicle(run.vehicle)) {
        why = "vehicle \"" + run.vehicle.substr(0, 16) + "\" is not a vehicle of this game";
        return std::nullopt;
    }
    if (std::any_of(run.upgrades.begin(), run.upgrades.end(), [](int u) { return u > 9; })) {
        why = "an upgrade level above 9";
        return std::nullopt;
    }
    // Written as a negated range so that a NaN interval, for which every comparison is false, is
    // refused too.
    if (wheels > static_cast<unsigned>(GhostTrack::MaxWheels) ||
        !(interval >= 0.001f && interval <= 1.0f) || samples < 2 || samples > MaxSamples) {
        why = "wheels " + std::to_string(wheels) + ", interval " + number(interval) + ", samples " +
              std::to_string(samples) + " out of range";
        return std::nullopt;
    }
    // The least a sample can take is a byte per value.
    const std::size_t values = std::size_t{samples} * (wheels + 1) * 3;
    // Done before any channel reserves room, so a short file cannot ask for much memory. With 2
    // wheels, 1000 samples need at least 1000 * 3 * 3 = 9000 bytes.
    if (body - in.at() < values) {
        why = std::to_string(samples) + " samples announced, fewer in the file";
        return std::nullopt;
    }
    // A drive spans one interval fewer than its samples: 2569 samples at 0.02 s last 51.36 s. The
    // time may be off by one interval and a millisecond. A NaN would pass the second test, hence
    // the first.
    if (!std::isfinite(run.seconds) ||
        std::fabs(run.seconds - interval * static_cast<float>(samples - 1)) > interval + 1e-3f) {
        why = "a time of " + number(run.seconds) + " s is not the length of its drive of " +
              std::to_string(samples) + " samples";
        return std::nullopt;
    }
    // Channel by channel, then put together sample by sample.
    std::vector<std::vector<float>> channels((wheels + 1) * 3);
    // Channel c belongs to part c / 3 and field c % 3, the order encode() writes.
    for (std::size_t c = 0; c < channels.size(); ++c) {
        channels[c].reserve(samples);
        if (!readChannel(in, samples, static_cast<int>(c % 3), channels[c], why))
            return std::nullopt;
    }
    if (in.at() != body) {
        why = std::to_string(body - in.at()) + " bytes past the " + std::to_string(samples) +
              " samples announced";
        return std::nullopt;
    }
    run.drive = GhostTrack(static_cast<int>(wheels), interval);
    std::vector<GhostPose> poses(wheels + 1);
    for (std::size_t i = 0; i < samples; ++i) {
        // Part 1, for example, takes its x, y and angle from channels 3, 4 and 5.
        for (std::size_t p = 0; p <= wheels; ++p)
            poses[p] = {channels[p * 3][i], channels[p * 3 + 1][i], channels[p * 3 + 2][i]};
        run.drive.add(poses);
    }
    return run;
}

std::optional<RunFile> RunFile::read(const std::string& path, std::string& why) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        why = path + ": cannot be read (" + error.message() + ")";
        return std::nullopt;
    }
    if (size > MaxBytes) {
        why = path + ": " + std::to_string(size) + " bytes, more than a run file can hold (" +
              std::to_string(MaxBytes) + ")";
        return std::nullopt;
    }
    // No more than a run can take, even from a file that grew since it was measured.
    std::ifstream in(path, std::ios::binary);
    // One byte over the limit, so a file that is too large shows as such and is not silently cut
    // to fit.
    std::string bytes(MaxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets both the end and the fail state, which is the normal
    // case. Failing without reaching the end means an error, such as a file that did not open.
    if (in.bad() || (!in && !in.eof())) {
        why = path + ": cannot be read";
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > MaxBytes) {
        why = path + ": more than a run file can hold (" + std::to_string(MaxBytes) + " bytes)";
        return std::nullopt;
    }
    std::optional<RunFile> run = decode(bytes, why);
    if (!run) why = path + ": " + why;
    return run;
}

bool RunFile::write(const std::string& path, std::string& why) const {
    const std::string bytes = encode();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered and can itself fail, so the stream is tested only
    // afterwards. A failed open or write shows in the same test.
    out.close();
    if (out) return true;
    why = path + ": cannot be written";
    return false;
}

}  // namespace game
