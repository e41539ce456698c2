/*
 * Turns one buffer of mono floats into a complete Ogg Vorbis stream by driving the libvorbis
 * analysis engine and the libogg packet-to-page layer. Samples go in by chunks, come out as
 * analysis blocks, become packets, and are copied into the result as finished pages. The library
 * calls must keep their order: settings, tags, engine, stream, headers, audio, end marker, final
 * flush. One state object carries the library structures through all these steps and releases them
 * on every return.
 */
#include "VorbisEncoder.h"

#include <algorithm>
#include <vorbis/vorbisenc.h>

namespace soundgen {

namespace {

// Quality 0.5 of libvorbisenc's -0.1..1 scale: transparent enough for soft synthesised cues.
constexpr float kQuality = 0.5f;
constexpr int kChunk = 1024;

// Owns libvorbis' and libogg's encoder state, torn down in reverse order of set-up.
class EncoderState {
public:
    EncoderState() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // The flags matter when encodeVorbis returns before the engine is set up: then only comment
    // and info hold initialised data. The block is cleared before the dsp state it was created
    // from.
    ~EncoderState() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // The library structures own heap memory through raw pointers, so a copy would free it twice.
    EncoderState(const EncoderState&) = delete;
    EncoderState& operator=(const EncoderState&) = delete;

    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool dspReady = false;
    bool streamReady = false;
};

// The page points into memory owned by the stream, so its bytes are copied out before the next
// call on that stream.
void appendPage(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished block through the encoder into pages.
void drainBlocks(EncoderState& s, std::vector<unsigned char>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
        vorbis_analysis(&s.block, nullptr);
        vorbis_bitrate_addblock(&s.block);
        while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
            ogg_stream_packetin(&s.stream, &packet);
            // Pageout gives a page only once enough data has gathered; the remainder stays in the
            // stream for a later call or the closing flush.
            while (ogg_stream_pageout(&s.stream, &page) != 0)
                appendPage(out, page);
        }
    }
}

} // namespace

VorbisResult encodeVorbis(const std::vector<float>& samples, int sampleRate, std::uint32_t serial,
                          const std::vector<std::pair<std::string, std::string>>& tags) {
    VorbisResult result;
    EncoderState s;
    if (vorbis_encode_init_vbr(&s.info, 1, sampleRate, kQuality) != 0) {
        result.error = "libvorbisenc refused mono at " + std::to_string(sampleRate) + " Hz";
        return result;
    }
    for (const auto& [key, value] : tags)
        vorbis_comment_add_tag(&s.comment, key.c_str(), value.c_str());
    vorbis_analysis_init(&s.dsp, &s.info);
    vorbis_block_init(&s.dsp, &s.block);
    s.dspReady = true;
    ogg_stream_init(&s.stream, static_cast<int>(serial));
    s.streamReady = true;

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&s.dsp, &s.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&s.stream, &header);
    ogg_stream_packetin(&s.stream, &commentHeader);
    ogg_stream_packetin(&s.stream, &codeHeader);
    // The headers get pages of their own, as decoders expect.
    ogg_page page;
    while (ogg_stream_flush(&s.stream, &page) != 0)
        appendPage(result.bytes, page);

    for (std::size_t done = 0; done < samples.size();) {
        // With 2500 samples the passes take 1024, 1024 and 452.
        int count = static_cast<int>(std::min<std::size_t>(kChunk, samples.size() - done));
        float** buffer = vorbis_analysis_buffer(&s.dsp, count);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(done), count, buffer[0]);
        vorbis_analysis_wrote(&s.dsp, count);
        drainBlocks(s, result.bytes);
        done += static_cast<std::size_t>(count);
    }
    // End of stream: the last page's granule position trims the final block to the exact length.
    vorbis_analysis_wrote(&s.dsp, 0);
    drainBlocks(s, result.bytes);
    while (ogg_stream_flush(&s.stream, &page) != 0)
        appendPage(result.bytes, page);
    return result;
}

} // namespace soundgen
