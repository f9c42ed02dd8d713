/*
 * Renders effect recipes to mono samples and encodes them as Ogg Vorbis files. Each voice is added
 * into one shared buffer, then the optional echo runs over the mix, and only then is the peak
 * scaled to the recipe's gain, so overlapping voices and echoes cannot exceed it. The encoder
 * takes the finished buffer in chunks and moves the data from blocks to packets to pages to the
 * file. Failures are thrown, which stops the effects that follow.
 */
#include "tools/bake/SoundBaker.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace bake {

namespace {

// Phase counts cycles, not radians. Taking the floor also wraps negative values, which modulation
// can produce: -0.25 becomes 0.75.
double wave(const std::string& kind, double phase, std::minstd_rand& noise) {
    double p = phase - std::floor(phase);
    if (kind == "sine") return std::sin(2 * M_PI * p);
    if (kind == "triangle") return 1 - 4 * std::fabs(p - 0.5);
    if (kind == "soft_square") {  // the first odd harmonics only: round, not buzzy
        double s = 0;
        for (int h = 1; h <= 7; h += 2) s += std::sin(2 * M_PI * p * h) / h;
        return s * 0.9;
    }
    // Ignores the phase, so pitch, vibrato and FM settings do not change noise.
    if (kind == "noise") return std::uniform_real_distribution<double>(-1, 1)(noise);
    throw std::runtime_error("unknown waveform \"" + kind + "\"");
}

void addVoice(std::vector<float>& out, const JsonValue& voice, std::minstd_rand& noise) {
    std::string kind = text(voice, "wave", "sine");
    double start = number(voice, "start", 0), duration = number(voice, "dur", 0.1);
    double f0 = number(voice, "f0", 440), f1 = number(voice, "f1", f0);
    // At least 1 ms of ramp, so a voice rises from zero instead of starting at full level.
    double attack = std::max(0.001, number(voice, "attack", 0.005));
    double decay = number(voice, "decay", 8);  // exponential decay rate per second after the attack
    double gain = number(voice, "gain", 0.5);
    double vibratoRate = number(voice, "vibrato", 0), vibratoDepth = number(voice, "vibratoDepth", 0.02);
    double modRatio = number(voice, "fmRatio", 0), modIndex = number(voice, "fmIndex", 0);
    double lowpass = number(voice, "lowpass", 0);  // one-pole cut-off in Hz for noise
    size_t first = size_t(start * kSampleRate), count = size_t(duration * kSampleRate);
    // Only ever grows, so a short voice does not cut off a longer one mixed earlier.
    if (out.size() < first + count) out.resize(first + count, 0.f);
    double phase = 0, modPhase = 0, filtered = 0;
    // Share of the gap to the new sample closed at each step: 1000 Hz gives about 0.13. Without a
    // cut-off it is 1 and the filter passes samples unchanged.
    double alpha = lowpass > 0 ? 1 - std::exp(-2 * M_PI * lowpass / kSampleRate) : 1;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kSampleRate;
        double progress = t / duration;
        // Sweeps by equal ratios, not equal steps: from 400 to 100 Hz the midpoint is 200. This
        // needs a non-zero f0.
        double frequency = f0 * std::pow(f1 / f0, progress);
        if (vibratoRate > 0) frequency *= 1 + vibratoDepth * std::sin(2 * M_PI * vibratoRate * t);
        double envelope = t < attack ? t / attack : std::exp(-decay * (t - attack));
        double tail = std::min(1.0, (duration - t) / 0.01);  // 10 ms fade so no voice ends in a click
        double modulation = modRatio > 0 ? modIndex * std::sin(2 * M_PI * modPhase) : 0;
        // The index is in radians, so it is divided by 2 pi to match a phase in cycles.
        double sample = wave(kind, phase + modulation / (2 * M_PI), noise);
        filtered += alpha * (sample - filtered);
        out[first + i] += float(filtered * envelope * tail * gain);
        // Adding up small steps keeps the wave continuous while the frequency changes; computing
        // frequency times t would make the phase jump.
        phase += frequency / kSampleRate;
        modPhase += frequency * modRatio / kSampleRate;
    }
}

}  // namespace

std::vector<float> synthesise(const JsonValue& effect) {
    std::vector<float> samples;
    // The fixed seed makes the noise repeatable. All voices draw from this one generator, so
    // reordering noise voices changes their samples.
    std::minstd_rand noise(1234);
    for (const auto& voice : member(effect, "voices").GetArray()) addVoice(samples, voice, noise);
    double echoDelay = number(effect, "echo", 0), echoGain = number(effect, "echoGain", 0.3);
    if (echoDelay > 0) {
        size_t delay = size_t(echoDelay * kSampleRate);
        // Room for three repeats after the last voice: a 0.5 s echo is 22050 samples and adds
        // 66150.
        samples.resize(samples.size() + delay * 3, 0.f);
        // Works in place and forwards, so it reads samples that already hold echoes: a gain of 0.3
        // repeats at 0.3, 0.09 and 0.027.
        for (size_t i = delay; i < samples.size(); ++i) samples[i] += float(samples[i - delay] * echoGain);
    }
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    double target = number(effect, "gain", 0.8);
    // A silent effect stays silent instead of dividing by zero.
    if (peak > 0)
        for (float& s : samples) s = float(s / peak * target);
    return samples;
}

void writeOgg(const std::vector<float>& samples, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kSampleRate, 0.5f) != 0) throw std::runtime_error("vorbis init failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "orbling_bake");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A constant serial number keeps the stream from differing between runs.
    ogg_stream_init(&stream, 20261223);
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    ogg_page page;
    // Flushing forces the three headers out now, because Vorbis audio must begin on a fresh page.
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, page.header_len, file);
        std::fwrite(page.body, 1, page.body_len, file);
    }
    const size_t chunk = 1024;
    // The last round writes 0 samples, which marks the end of the stream.
    for (size_t offset = 0;;) {
        // 2500 samples go in as 1024, 1024, 452 and then 0; an empty buffer goes straight to the 0
        // round.
        size_t n = std::min(chunk, samples.size() - offset);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            std::copy(samples.begin() + offset, samples.begin() + offset + n, buffer[0]);
        }
        vorbis_analysis_wrote(&dsp, int(n));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // Hands out only pages that are full enough; the flush after the loop writes the
                // rest.
                while (ogg_stream_pageout(&stream, &page)) {
                    std::fwrite(page.header, 1, page.header_len, file);
                    std::fwrite(page.body, 1, page.body_len, file);
                }
            }
        }
        if (n == 0) break;
        offset += n;
    }
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, page.header_len, file);
        std::fwrite(page.body, 1, page.body_len, file);
    }
    // The info is cleared last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Closing writes out the remaining buffered bytes, so a full disk may show up only here.
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

void bakeSounds(const JsonValue& recipes, const std::string& outDir) {
    // The file name may include a subfolder, since writeOgg creates the parent directories.
    for (const auto& effect : member(recipes, "effects").GetArray())
        writeOgg(synthesise(effect), outDir + "/" + text(effect, "file"));
}

}  // namespace bake
