/*
 * Designs filters, shapes envelopes, joins loops, sets levels and turns a finished buffer into Ogg
 * Vorbis bytes. Filter design only computes coefficients; the samples then pass one by one through
 * the inline step in the header. The buffer helpers work on whole clips, and encoding comes last
 * because it clamps whatever still exceeds full scale.
 */
#include "synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace soundgen {

// Dividing by a0 here lets step() run without a division. The delayed samples stay untouched, so a
// sweep can retune between samples without restarting the filter.
void Biquad::set(float b0, float b1, float b2, float a0, float a1, float a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

Biquad Biquad::lowpass(float f, float q) {
  Biquad b;
  b.retune_lowpass(f, q);
  return b;
}

void Biquad::retune_lowpass(float f, float q) {
  // The upper limit is 9922.5 Hz, below half the sample rate, so w stays between 0 and pi and
  // alpha is positive for a positive q.
  f = std::clamp(f, 10.0f, kRate * 0.45f);
  float w = kTau * f / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highpass(float f, float q) {
  Biquad b;
  f = std::clamp(f, 10.0f, kRate * 0.45f);
  float w = kTau * f / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  b.set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  return b;
}

Biquad Biquad::bandpass(float f, float q) {
  Biquad b;
  b.retune_bandpass(f, q);
  return b;
}

void Biquad::retune_bandpass(float f, float q) {
  f = std::clamp(f, 10.0f, kRate * 0.45f);
  float w = kTau * f / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// Both ramps are multiplied, so if attack and release overlap the result may never reach 1.
float ar(float t, float attack, float release, float length) {
  if (t < 0 || t > length) return 0;
  float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
  float r = release > 0 ? std::min(1.0f, (length - t) / release) : 1.0f;
  return smooth01(a) * smooth01(r);
}

// Half a second is 11025 samples: 101 Hz gives 50.5 cycles, rounded to 51, so 102 Hz comes back.
// At least one cycle is kept; loop_samples must not be zero.
float fit(float frequency, size_t loop_samples) {
  float cycles = std::max(1.0f, std::round(frequency * float(loop_samples) / kRate));
  return cycles * kRate / float(loop_samples);
}

Buffer close_loop(const Buffer& x, size_t loop_samples) {
  Buffer y(x.begin(), x.begin() + long(std::min(loop_samples, x.size())));
  // With 1100 samples and a loop of 1000, the fade is 100: y[0] is nearly x[1000], the natural
  // successor of the last sample, x[999]. Without extra samples nothing is blended.
  size_t fade = x.size() > loop_samples ? x.size() - loop_samples : 0;
  fade = std::min(fade, loop_samples);
  for (size_t i = 0; i < fade; ++i) {
    // Equal-power: the tail (which continues the end) hands over to the start.
    float k = (float(i) + 0.5f) / float(fade);
    y[i] = x[i] * std::sin(k * kPi / 2) + x[loop_samples + i] * std::cos(k * kPi / 2);
  }
  return y;
}

void normalize_peak(Buffer& x, float peak) {
  float m = 0;
  for (float v : x) m = std::max(m, std::fabs(v));
  // Silence stays as it is, avoiding a division by zero.
  if (m <= 0) return;
  for (float& v : x) v *= peak / m;
}

void normalize_rms(Buffer& x, float rms, float max_peak) {
  double sum = 0;
  float m = 0;
  for (float v : x) {
    sum += double(v) * v;
    m = std::max(m, std::fabs(v));
  }
  if (x.empty() || sum <= 0) return;
  float now = float(std::sqrt(sum / double(x.size())));
  float k = rms / now;
  // Lowers the gain instead of clipping, so the RMS may miss its target: RMS 0.1, peak 0.5 and
  // target 0.3 give k = 3, cut to 1.9, hence RMS 0.19.
  if (m * k > max_peak) k = max_peak / m;
  for (float& v : x) v *= k;
}

void fade_edges(Buffer& x, float in_seconds, float out_seconds) {
  size_t in = std::min(x.size(), samples_for(in_seconds)), out = std::min(x.size(), samples_for(out_seconds));
  // The outermost samples become exactly zero; a zero-length fade skips its loop and its division.
  for (size_t i = 0; i < in; ++i) x[i] *= float(i) / float(in);
  for (size_t i = 0; i < out; ++i) x[x.size() - 1 - i] *= float(i) / float(out);
}

std::vector<unsigned char> encode_ogg(const Buffer& x, float quality) {
  std::vector<unsigned char> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // An empty result signals failure to the caller.
  if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "railhaul-soundgen");
  vorbis_comment_add_tag(&vc, "LICENSE", "Railhaul game content, synthesised by railhaul-soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x52484C31);  // fixed serial: "RHL1"
  auto put = [&](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  {
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) put(og);
  }
  const size_t chunk = 1024;
  size_t at = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min(chunk, x.size() - at);
    if (n == 0) {
      // Writing zero samples marks the end of input, letting the encoder release its last blocks.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i) buf[0][i] = std::clamp(x[at + i], -1.0f, 1.0f);
      vorbis_analysis_wrote(&vd, int(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        ogg_page og;
        while (ogg_stream_pageout(&os, &og)) {
          put(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // Ends the loop even if no end-of-stream page appeared.
    if (n == 0 && !eos) {
      ogg_page og;
      while (ogg_stream_flush(&os, &og)) put(og);
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace soundgen
