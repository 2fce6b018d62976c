/*
 * Maps a resource path to a sound file on disk and works out a clip's length from header fields.
 * durationSeconds loads the whole file into memory and picks the WAV or Ogg reader by its first
 * four bytes. The WAV reader walks the chunks forward until it has both the format and the data
 * size; the Ogg reader takes the rate from the first page and the end position from the last
 * usable one. No state is kept between calls.
 */
#include "engine/audio/ClipFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Content.h"
#include "engine/core/InputFile.h"
#include "engine/core/Log.h"

namespace engine::clipfile {
namespace {

// The bytes go through uint8_t because a plain char may be signed: 0xAC could otherwise widen to a
// negative number and fill the upper bits. Bounds are the caller's job.
uint32_t le16(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}
// Low half first: the bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t le32(std::string_view b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }
// Assembled unsigned and cast last, so that eight FF bytes come out as -1.
int64_t le64(std::string_view b, size_t at) {
    return int64_t(uint64_t(le32(b, at)) | uint64_t(le32(b, at + 4)) << 32);
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Resource paths are plain relative names: nothing that could climb out of the asset folder.
bool isSafe(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return false;
    for (char c : path) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '/' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

struct OggPage {
    size_t bodyStart = 0;
    size_t end = 0;
    int64_t granule = 0;
    uint32_t serial = 0;
};

// The page that starts at `at`, when its header and segment table fit in the bytes.
bool readPage(std::string_view b, size_t at, OggPage& page) {
    if (at + 27 > b.size() || b.compare(at, 4, "OggS") != 0 || b[at + 4] != 0) return false;
    size_t segments = uint8_t(b[at + 26]);
    if (at + 27 + segments > b.size()) return false;
    size_t body = 0;
    // Each table byte is one segment's size, so sizes 255, 255 and 10 make a body of 520 bytes.
    for (size_t i = 0; i < segments; ++i) body += uint8_t(b[at + 27 + i]);
    page.bodyStart = at + 27 + segments;
    page.end = page.bodyStart + body;
    page.granule = le64(b, at + 6);
    page.serial = le32(b, at + 14);
    // A page whose body is cut off is refused, although `page` has been filled by then.
    return page.end <= b.size();
}

}  // namespace

std::string resolve(std::string_view resourcePath, std::string& error) {
    if (!isSafe(resourcePath)) {
        error = "not a safe resource path";
        return {};
    }
    std::string base(resourcePath);
    // The extension is dropped, not obeyed: "click.ogg" still yields click.wav when both files
    // exist.
    for (const char* ext : {".wav", ".ogg"})
        if (endsWith(base, ext)) base.resize(base.size() - 4);
    const std::string stem = Content::assetRoot() + "/" + base;
    std::error_code ec;
    for (const char* ext : {".wav", ".ogg"}) {
        std::string file = stem + ext;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    error = concat("no file ", stem, ".wav or .ogg");
    return {};
}

double wavDuration(std::string_view b, std::string& error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a RIFF/WAVE file";
        return -1;
    }
    uint32_t rate = 0, blockAlign = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        const size_t size = le32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) break;
            const uint32_t format = le16(b, body), channels = le16(b, body + 2), bits = le16(b, body + 14);
            rate = le32(b, body + 4);
            blockAlign = le16(b, body + 12);
            const bool knownFormat = format == 1 || format == 3 || format == 0xFFFE;
            if (!knownFormat || channels == 0 || rate == 0 || blockAlign == 0 || bits == 0) {
                error = concat("unsupported WAV format (format ", format, ", ", channels, " channels, ", rate,
                               " Hz, ", bits, " bits)");
                return -1;
            }
        } else if (id == "data") {
            // Data ahead of the format chunk cannot be measured; leaving the loop ends in the
            // error below it.
            if (blockAlign == 0) break;
            // A file cut short plays what it holds.
            const size_t held = std::min(size, b.size() - body);
            // Whole frames only: 176400 bytes at 4 bytes a frame are 44100 frames, one second at
            // 44100 Hz.
            return double(held / blockAlign) / rate;
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    error = "WAV file without a format and a data chunk";
    return -1;
}

double oggDuration(std::string_view b, std::string& error) {
    OggPage first;
    if (!readPage(b, 0, first)) {
        error = "not an Ogg file";
        return -1;
    }
    std::string_view head = b.substr(first.bodyStart, first.end - first.bodyStart);
    double rate = 0;
    int64_t preSkip = 0;
    if (head.size() >= 16 && head.compare(0, 7, "\x01vorbis") == 0) {
        rate = le32(head, 12);
    } else if (head.size() >= 12 && head.compare(0, 8, "OpusHead") == 0) {
        rate = 48000;  // Opus positions count at 48 kHz whatever the input rate
        preSkip = le16(head, 10);
    } else {
        error = "Ogg file that holds neither Vorbis nor Opus";
        return -1;
    }
    if (rate <= 0) {
        error = "Ogg stream with a zero sample rate";
        return -1;
    }
    // The last page of our stream with a position gives the length.
    for (size_t at = b.size() - 26; at-- > first.end;) {
        OggPage page;
        // A stray 'O' is weeded out by readPage. The serial skips other streams in the same file,
        // and the sign test skips a position of -1, which Ogg gives a page on which no packet
        // ends. For Opus, a position of 96312 with a pre-skip of 312 gives 96000 / 48000 = 2
        // seconds.
        if (b[at] == 'O' && readPage(b, at, page) && page.serial == first.serial && page.granule > 0)
            return double(std::max<int64_t>(0, page.granule - preSkip)) / rate;
    }
    error = "Ogg stream without audio";
    return -1;
}

double durationSeconds(const std::string& file, std::string& error) {
    std::string bytes;
    if (!readInputFile(file, bytes, error)) return -1;
    // compare stops at the string's end, so an empty or very short file matches neither test and
    // reaches the last error.
    if (bytes.compare(0, 4, "RIFF") == 0) return wavDuration(bytes, error);
    if (bytes.compare(0, 4, "OggS") == 0) return oggDuration(bytes, error);
    error = "neither a WAV nor an Ogg file";
    return -1;
}

}  // namespace engine::clipfile
