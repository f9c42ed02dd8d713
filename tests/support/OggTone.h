// OggTone: writes a short sine tone as an OGG Vorbis file, so audio tests need no committed sound
// files (test helper).
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace testing_support {

// `seconds` of a 440 Hz tone at 22050 Hz, mono. False when the file cannot be written.
inline bool writeOggTone(const std::string& path, double seconds) {
    constexpr int kRate = 22050;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;

    vorbis_info info;
    vorbis_info_init(&info);
    // One channel at a low variable-bit-rate quality; info must be set up before the analysis
    // state is built on it.
    vorbis_encode_init_vbr(&info, 1, kRate, 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    bool ok = true;
    ogg_page page;
    auto writePage = [&] {
        // Once a write falls short, ok stays false and later writes are skipped, while encoding
        // runs on to the cleanup.
        ok = ok && std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) ==
                       static_cast<std::size_t>(page.header_len);
        ok = ok && std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) ==
                       static_cast<std::size_t>(page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    // A Vorbis stream must open with these three packets in this order. Flushing them at once,
    // instead of waiting for full pages, makes the audio start on a page of its own.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // The fraction is cut off: 0.1 seconds gives 2205 frames.
    const int frames = static_cast<int>(seconds * kRate);
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
        buffer[0][i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / kRate));
    vorbis_analysis_wrote(&dsp, frames);
    // A count of zero marks the end of the input, so the encoder releases its last blocks and
    // flags the final packet.
    vorbis_analysis_wrote(&dsp, 0);

    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0) writePage();
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // Cleared in reverse order of setup, since the block refers to the analysis state and that
    // state to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose comes first so that the file is closed even after a failed write; it also reports
    // errors in flushing buffered data.
    return std::fclose(file) == 0 && ok;
}

}  // namespace testing_support
