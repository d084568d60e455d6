// OGG Vorbis clips: files encoded here with libvorbisenc are read back as 16-bit clips; damaged
// files give a log line and no clip.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/clip.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/paths.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

fs::path scratch() {
  fs::path dir = fs::path(RAILHAUL_BINARY_DIR) / "test_audio";
  fs::create_directories(dir);
  return dir;
}

// Encodes `seconds` of `channels` channels; channel k is a sine of 440·(k+1) Hz, except that the
// last of two or more channels is silent. `tamper` may change each page before it is written
// (its checksum is made again after).
void encode(const fs::path& file, int channels, int rate, float seconds,
            const std::function<void(ogg_page&)>& tamper = {}) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  ASSERT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.4f), 0);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  std::ofstream out(file, std::ios::binary);
  auto write = [&](ogg_page& og) {
    if (tamper) {
      tamper(og);
      ogg_page_checksum_set(&og);
    }
    out.write(reinterpret_cast<const char*>(og.header), og.header_len);
    out.write(reinterpret_cast<const char*>(og.body), og.body_len);
  };
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) write(og);
  const int frames = int(seconds * rate);
  for (int done = 0; done <= frames;) {
    int n = std::min(1024, frames - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, n);
      for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i) {
          bool silent = channels >= 2 && ch == channels - 1;
          buf[ch][i] = silent ? 0.0f : 0.5f * std::sin(2 * kPi * 440.0f * (ch + 1) * float(done + i) / float(rate));
        }
    }
    vorbis_analysis_wrote(&vd, n);  // 0: the end
    done += n > 0 ? n : 1;
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) write(og);
      }
    }
  }
  while (ogg_stream_flush(&os, &og)) write(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
}

// Sign changes of channel `ch`: about twice the frequency times the length.
int crossings(const AudioClip& c, int ch) {
  int n = 0;
  for (size_t i = size_t(ch) + size_t(c.channels); i < c.samples.size(); i += size_t(c.channels))
    n += (c.samples[i] >= 0) != (c.samples[i - size_t(c.channels)] >= 0);
  return n;
}

int peak(const AudioClip& c, int ch) {
  int p = 0;
  for (size_t i = size_t(ch); i < c.samples.size(); i += size_t(c.channels)) p = std::max(p, std::abs(int(c.samples[i])));
  return p;
}

TEST(Ogg, EncodedFilesReadBackWithTheirRateLengthAndChannels) {
  struct Case {
    int channels, rate, expect_channels;
  } cases[] = {{1, 22050, 1}, {2, 44100, 2}, {3, 22050, 1}};  // three channels mix down to mono
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.channels << " channels at " << k.rate);
    fs::path file = scratch() / ("tone" + std::to_string(k.channels) + ".ogg");
    encode(file, k.channels, k.rate, 0.5f);
    ClipRef c = load_sound(file.string());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->sample_rate, k.rate);
    EXPECT_EQ(c->channels, k.expect_channels);
    EXPECT_NEAR(c->length(), 0.5f, 0.01f);
    EXPECT_EQ(c->name, "tone" + std::to_string(k.channels));
    EXPECT_GT(peak(*c, 0), 8000);
    // The first channel's tone is there (440 Hz: ~440 sign changes in half a second); a mix of
    // three has the 880 Hz one in it too.
    EXPECT_NEAR(crossings(*c, 0), k.channels == 3 ? 880 : 440, 30);
    if (k.expect_channels == 2) {
      EXPECT_LT(peak(*c, 1), 600);  // the silent right channel stays right
    }
  }
}

TEST(Ogg, ClipsByNameFindOggFiles) {
  fs::path content = scratch() / "content";
  fs::create_directories(content / "audio");
  encode(content / "audio" / "ogg_horn.ogg", 1, 22050, 0.25f);
  fs::path before = paths::content_dir();
  paths::set_content_dir(content);
  ClipRef c = clip("ogg_horn");
  paths::set_content_dir(before);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->length(), 0.25f, 0.01f);
}

TEST(Ogg, DamagedOrMissingFilesGiveNoClipAndALogLine) {
  fs::path good = scratch() / "good.ogg";
  encode(good, 1, 22050, 0.3f);
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 200u);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"garbage.ogg", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(3000, '\x5a'); }},
      {"empty.ogg", [](const fs::path& f) { std::ofstream(f, std::ios::binary); }},
      {"headers_cut.ogg", [&](const fs::path& f) { std::ofstream(f, std::ios::binary) << bytes.substr(0, 60); }},
      {"wav_named_ogg.ogg", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "RIFF\x24\0\0\0WAVEfmt "; }},
      {"missing.ogg", [](const fs::path&) {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    fs::path file = scratch() / k.name;
    fs::remove(file);
    k.make(file);
    LogCapture log;
    EXPECT_EQ(load_ogg(file.string()), nullptr);
    EXPECT_GE(log.count(k.name), 1);
  }
  // Damaged headers that still pass the decoder's own checks: a sample rate no device plays
  // (alone, or with a length field claiming years of sound) gives no clip; a length field
  // alone that lies is ignored in favour of what decodes.
  auto set_rate = [](uint32_t rate) {
    return [rate](ogg_page& og) {
      if (ogg_page_bos(&og) && og.body_len >= 16)
        for (int i = 0; i < 4; ++i) og.body[12 + i] = (unsigned char)(rate >> (8 * i));
    };
  };
  auto claim_length = [](ogg_page& og) {
    if (ogg_page_eos(&og))
      for (int i = 0; i < 8; ++i) og.header[6 + i] = (unsigned char)((uint64_t(1) << 62) >> (8 * i));
  };
  struct Tampered {
    const char* name;
    std::function<void(ogg_page&)> tamper;
    bool readable;
  } tampered[] = {
      {"rate_all_ones.ogg", set_rate(0xffffffffu), false},
      {"rate_huge_long.ogg",
       [&](ogg_page& og) {
         set_rate(0x7fffffffu)(og);
         claim_length(og);
       },
       false},
      {"length_lies.ogg", claim_length, true},
  };
  for (const Tampered& k : tampered) {
    SCOPED_TRACE(k.name);
    fs::path file = scratch() / k.name;
    encode(file, 1, 22050, 0.3f, k.tamper);
    LogCapture log;
    ClipRef c = load_ogg(file.string());
    if (k.readable) {
      ASSERT_TRUE(c);
      EXPECT_EQ(c->sample_rate, 22050);
      EXPECT_NEAR(c->length(), 0.3f, 0.01f);
    } else {
      EXPECT_EQ(c, nullptr);
      EXPECT_GE(log.count(k.name), 1);
    }
  }

  // Cut in the middle of the audio: no crash; whatever is decoded is no longer than the file.
  fs::path cut = scratch() / "cut.ogg";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
  ClipRef part = load_ogg(cut.string());
  if (part) {
    EXPECT_GT(part->length(), 0.0f);
    EXPECT_LE(part->length(), 0.31f);
  }
}

}  // namespace
