#pragma once
// Small sound files made on the spot: WAV headers of a chosen length, Ogg pages with only the
// fields a length reader looks at, and a throw-away asset folder to put them in.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::test {

inline void putLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

struct WavShape {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t frames = 11025;
    uint16_t format = 1;        // PCM
    bool extraChunk = false;    // an odd-sized LIST chunk before "fmt ", as editors write
    uint32_t declaredFrames = 0;  // a larger data size than the bytes held: a file cut short
};

inline std::string makeWav(const WavShape& s) {
    const uint32_t block = s.channels * (s.bits / 8);
    const uint32_t held = s.frames * block;
    const uint32_t declared = (s.declaredFrames ? s.declaredFrames : s.frames) * block;
    std::string body = "WAVE";
    if (s.extraChunk) {
        body += "LIST";
        putLe(body, 3, 4);
        body += "abc";
        body.push_back(0);  // pad to even
    }
    body += "fmt ";
    putLe(body, 16, 4);
    putLe(body, s.format, 2);
    putLe(body, s.channels, 2);
    putLe(body, s.rate, 4);
    putLe(body, s.rate * block, 4);
    putLe(body, block, 2);
    putLe(body, s.bits, 2);
    body += "data";
    putLe(body, declared, 4);
    body.append(held, '\0');
    std::string out = "RIFF";
    putLe(out, body.size(), 4);
    return out + body;
}

// One Ogg page holding one packet.
inline std::string oggPage(uint32_t serial, int64_t granule, const std::string& packet) {
    std::string page = "OggS";
    page.push_back(0);   // version
    page.push_back(0);   // flags
    putLe(page, uint64_t(granule), 8);
    putLe(page, serial, 4);
    putLe(page, 0, 4);   // sequence
    putLe(page, 0, 4);   // checksum (not read)
    size_t left = packet.size();
    std::string lacing;
    while (left >= 255) { lacing.push_back(char(255)); left -= 255; }
    lacing.push_back(char(left));
    page.push_back(char(lacing.size()));
    return page + lacing + packet;
}

inline std::string vorbisHead(uint32_t rate) {
    std::string p = "\x01vorbis";
    putLe(p, 0, 4);  // version
    p.push_back(1);  // channels
    putLe(p, rate, 4);
    p.append(14, '\0');
    return p;
}

inline std::string opusHead(uint16_t preSkip) {
    std::string p = "OpusHead";
    p.push_back(1);
    p.push_back(1);
    putLe(p, preSkip, 2);
    putLe(p, 48000, 4);
    p.append(3, '\0');
    return p;
}

class AssetDir {
public:
    AssetDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf-audio-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~AssetDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    AssetDir(const AssetDir&) = delete;
    AssetDir& operator=(const AssetDir&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

private:
    std::string path_;
};

}  // namespace engine::test
