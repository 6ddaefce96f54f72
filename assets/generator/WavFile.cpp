/*
 * Writes and reads 16-bit PCM WAV data through a byte buffer holding the whole file. Numbers are
 * put together and taken apart byte by byte in little-endian order, so the host's byte order does
 * not matter. The writer emits a fixed 44-byte header followed by the samples, while the reader
 * walks the chunks until it has a format and then the data.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace velloria::assets {

namespace {

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
// The top byte is widened first, since shifting 0x80 or more by 24 would overflow an int.
std::uint32_t get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t get16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

bool writeMonoWav(const std::string& path, const std::vector<float>& samples) {
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts everything after this field: 100 samples make 200 data bytes, 236 here and a file of
    // 244.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    // Bytes per second, then bytes per sample frame and bits per sample; the three must agree.
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (float s : samples) {
        // Clamping comes first so that loud samples flatten instead of wrapping round. Full scale
        // is symmetric, -32767 to 32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(file);
}

std::optional<WavData> readWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened arrives here as zero bytes and is turned away too.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavData wav;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        std::uint32_t size = get32(chunk + 4);
        // Streamed output may leave the data size unset; take what is there.
        std::size_t available = std::min<std::size_t>(size, bytes.size() - pos - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            // Offsets count from the chunk's start, whose id and size take 8 bytes: format tag at
            // 8, channels at 10, rate at 12, bits per sample at 22.
            if (get16(chunk + 8) != 1 || get16(chunk + 22) != 16) return std::nullopt;
            wav.channels = get16(chunk + 10);
            wav.sampleRate = int(get32(chunk + 12));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            // An odd last byte is dropped: 5 bytes give 2 samples.
            wav.samples.resize(available / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<std::int16_t>(get16(chunk + 8 + 2 * i));
            return wav;
        }
        // Chunks are padded to an even length, so a body of 5 bytes moves on by 14.
        pos += 8 + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace velloria::assets
