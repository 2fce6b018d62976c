/*
 * Turns float sample buffers into finished files and measures how well loops join. Level and edge
 * work (gain, high-pass, fades) changes the buffers in place, while the writers only read them.
 * The WAV writers convert to interleaved 16-bit samples and share one header writer; the Ogg
 * writer passes floats straight to libvorbis and is replaced by a stub when that library is not
 * built in. Samples beyond full scale are clamped on the WAV path, so any normalising has to come
 * before writing.
 */
#include "AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

#ifdef SOUNDGEN_HAVE_VORBIS
#include <vorbis/vorbisenc.h>
#endif

namespace soundgen {
namespace {

// Emits the low byte first by shifting, so the file is little-endian whatever the host's byte
// order. 0x1234 in two bytes goes out as 34 12.
void putLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xFF));
}

int16_t toPcm(float s) {
    // Scaling by 32767 on both sides keeps the range symmetric: -1 becomes -32767, and 1 cannot
    // overflow int16_t.
    const double v = std::clamp(double(s), -1.0, 1.0) * 32767.0;
    return int16_t(std::lround(v));
}

bool writePcm(const std::string& path, const std::vector<int16_t>& interleaved, int channels, int sampleRate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const uint32_t dataBytes = uint32_t(interleaved.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte preamble: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data header make 36. One second of mono at 44100 Hz has 88200 data bytes, so 88236
    // is written.
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, uint32_t(channels), 2);
    putLe(out, uint32_t(sampleRate), 4);
    // Bytes per second, then bytes per frame. Stereo at 44100 Hz gives 176400 and 4.
    putLe(out, uint32_t(sampleRate * channels * 2), 4);
    putLe(out, uint32_t(channels * 2), 2);
    putLe(out, 16, 2);
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (int16_t s : interleaved) putLe(out, uint16_t(s), 2);
    return bool(out);
}

double peakOf(const std::vector<float>& v) {
    double p = 0;
    for (float s : v) p = std::max(p, double(std::fabs(s)));
    return p;
}

}  // namespace

double normalise(Mono& sound, double peakDb) {
    const double peak = peakOf(sound);
    // Silence has no peak to scale from; returning 1 leaves it untouched and avoids dividing by
    // zero.
    if (peak <= 0) return 1;
    // With a target of -1 dB the wanted peak is about 0.891, so a sound peaking at 0.5 gets a gain
    // of about 1.78.
    const double gain = dbToGain(peakDb) / peak;
    for (float& s : sound) s = float(s * gain);
    return gain;
}

double normalise(Stereo& sound, double peakDb) {
    // One gain from the louder side serves both, which preserves the stereo balance.
    const double peak = std::max(peakOf(sound.left), peakOf(sound.right));
    if (peak <= 0) return 1;
    const double gain = dbToGain(peakDb) / peak;
    for (float& s : sound.left) s = float(s * gain);
    for (float& s : sound.right) s = float(s * gain);
    return gain;
}

void loopHighpass(Stereo& loop, double hz, double sampleRate) {
    for (std::vector<float>* side : {&loop.left, &loop.right}) {
        std::vector<float>& v = *side;
        const size_t n = v.size();
        Svf filter;
        std::vector<float> out(n);
        // Goes round the loop three times with one filter state per side. The first two rounds let
        // the filter settle on the repeating signal and only the third is kept, so the state at
        // the end leads into the start. The input stays unmodified until the rounds are done.
        for (size_t i = 0; i < 3 * n; ++i) {
            const double y = filter.highpass(v[i % n], hz, 0.707, sampleRate);
            if (i >= 2 * n) out[i % n] = float(y);
        }
        v = std::move(out);
    }
}

void fadeEnds(Mono& sound, double fadeIn, double fadeOut, double sampleRate) {
    const size_t n = sound.size();
    // Each fade is capped at the sound's length. If the two overlap, their factors multiply. A
    // zero-length fade skips its loop, so there is no division by zero.
    const size_t in = std::min(n, size_t(fadeIn * sampleRate)), out = std::min(n, size_t(fadeOut * sampleRate));
    for (size_t i = 0; i < in; ++i) sound[i] = float(sound[i] * double(i) / double(in));
    // Counts inwards from the last sample, which is multiplied by 0. A four-sample fade uses 0,
    // 0.25, 0.5 and 0.75.
    for (size_t i = 0; i < out; ++i) sound[n - 1 - i] = float(sound[n - 1 - i] * double(i) / double(out));
}

bool writeWav(const std::string& path, const Mono& sound, int sampleRate) {
    std::vector<int16_t> pcm;
    pcm.reserve(sound.size());
    for (float s : sound) pcm.push_back(toPcm(s));
    return writePcm(path, pcm, 1, sampleRate);
}

bool writeWav(const std::string& path, const Stereo& sound, int sampleRate) {
    std::vector<int16_t> pcm;
    pcm.reserve(sound.size() * 2);
    for (size_t i = 0; i < sound.size(); ++i) {
        pcm.push_back(toPcm(sound.left[i]));
        pcm.push_back(toPcm(sound.right[i]));
    }
    return writePcm(path, pcm, 2, sampleRate);
}

bool writeWavMono(const std::string& path, const Stereo& sound, int sampleRate) {
    Mono mono(sound.size());
    // Halving the sum means the result cannot exceed the louder side, but content in opposite
    // phase cancels out.
    for (size_t i = 0; i < sound.size(); ++i) mono[i] = 0.5f * (sound.left[i] + sound.right[i]);
    return writeWav(path, mono, sampleRate);
}

#ifdef SOUNDGEN_HAVE_VORBIS
bool canWriteOgg() { return true; }

bool writeOgg(const std::string& path, const Stereo& sound, int sampleRate, double quality) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // A setup the encoder refuses ends here with false, after the file has already been created or
    // truncated.
    if (vorbis_encode_init_vbr(&info, 2, sampleRate, float(quality)) != 0) {
        vorbis_info_clear(&info);
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "motoflip soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4D465347);  // a fixed serial keeps the output reproducible
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    auto writePage = [&] {
        std::fwrite(page.header, 1, size_t(page.header_len), file);
        std::fwrite(page.body, 1, size_t(page.body_len), file);
    };
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    const size_t chunk = 4096;
    size_t at = 0;
    bool ended = false;
    while (!ended) {
        const size_t count = std::min(chunk, sound.size() - at);
        if (count == 0) {
            // Writing zero samples tells the encoder that the input has ended, so the last block
            // carries the end-of-stream mark. An empty sound gets here on the first pass.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (size_t i = 0; i < count; ++i) {
                buffer[0][i] = sound.left[at + i];
                buffer[1][i] = sound.right[at + i];
            }
            vorbis_analysis_wrote(&dsp, int(count));
            at += count;
        }
        // One chunk may yield no block or several, so everything ready is drained before more
        // input goes in. Packets pass through the bitrate manager, then gather in the stream until
        // a page is full.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (!ended && ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Ends the loop even if no end-of-stream page came out above, after writing whatever the
        // stream still holds.
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) writePage();
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    // The info goes last because the analysis state was set up from it and refers to it.
    vorbis_info_clear(&info);
    return std::fclose(file) == 0;
}
#else
bool canWriteOgg() { return false; }
// Fails without touching the path, so callers can ask canWriteOgg first.
bool writeOgg(const std::string&, const Stereo&, int, double) { return false; }
#endif

SeamReport seam(const Stereo& loop) {
    SeamReport r;
    const size_t n = loop.size();
    // With fewer than two samples there is no step to measure, and the report stays all zero.
    if (n < 2) return r;
    for (const std::vector<float>* side : {&loop.left, &loop.right}) {
        const std::vector<float>& v = *side;
        // Each figure keeps the worse of the two sides, so a click on one side is not hidden by
        // the other.
        r.jump = std::max(r.jump, double(std::fabs(v[0] - v[n - 1])));
        std::vector<float> steps(n - 1);
        for (size_t i = 1; i < n; ++i) steps[i - 1] = std::fabs(v[i] - v[i - 1]);
        // The index stays below the size even for a single step: 1 * 99 / 100 is 0. For 48000
        // steps it is 47520.
        auto p99 = steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100);
        std::nth_element(steps.begin(), p99, steps.end());
        r.typicalStep = std::max(r.typicalStep, double(*p99));
        // nth_element leaves nothing smaller than the percentile after it, so the overall maximum
        // is found by searching that tail alone.
        r.largestStep = std::max(r.largestStep, double(*std::max_element(p99, steps.end())));
        r.peak = std::max(r.peak, peakOf(v));
    }
    return r;
}

}  // namespace soundgen
