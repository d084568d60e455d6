// How each clip is made. Every recipe seeds its own noise, so changing one clip leaves the
// bytes of the others as they were.
#include "clips.h"

#include <algorithm>
#include <array>

namespace soundgen {

namespace {

// Synthesises the game's sound clips from noise, sines and filters, and lists them in a table of
// recipes. One-shot clips start from a silent buffer, are filled sample by sample and are levelled
// by peak. Loops are rendered a little too long by loop_of, closed into a seamless buffer,
// sometimes given wrapped grains, and levelled by RMS. Filters and noise generators carry state
// from sample to sample, so samples must be made in order, and an added, removed or moved noise
// draw changes what follows it in that clip.
Buffer silence(float seconds) { return Buffer(samples_for(seconds), 0.0f); }

// A loop of `seconds` whose first `fade` seconds are crossfaded with a continuation of its end.
template <class F>
Buffer loop_of(float seconds, float fade, F&& sample) {
  // Renders the loop plus the fade: 2.0 s with a fade of 0.25 s makes 2.25 s of sound. The
  // callback runs once per sample in rising order, which stateful filters need. Its time runs past
  // the loop's length, and a steady tone must complete whole cycles in n samples, or the crossfade
  // blends two different phases.
  const size_t n = samples_for(seconds), f = samples_for(fade);
  Buffer x(n + f);
  for (size_t i = 0; i < x.size(); ++i) x[i] = sample(i, time_of(i));
  return close_loop(x, n);
}

// Short resonant pings ("grains") at random times: sand, rain drops, gravel, rattles. In a loop
// (`wrap`) a grain near the end rings on into the start, so the seam stays clean.
void add_grains(Buffer& x, Noise& rng, float per_second, float fmin, float fmax, float len_min, float len_max,
                float amp_min, float amp_max, bool wrap = true) {
  const float seconds = float(x.size()) / kRate;
  // The density is per second, so a 2 s buffer at 420 a second gets about 840 grains. An empty
  // buffer gives a count of zero, so the size minus one and the modulo below are not reached.
  const int count = int(per_second * seconds);
  for (int g = 0; g < count; ++g) {
    size_t at = size_t(rng.uniform(0, float(x.size() - 1)));
    // The draws happen in the order written: place, pitch, length, level, then phase. Swapping
    // them would give the same kind of sound but different bytes.
    float f = rng.uniform(fmin, fmax), len = rng.uniform(len_min, len_max), a = rng.uniform(amp_min, amp_max);
    float phase = rng.uniform(0, kTau);
    // A grain is rendered for four times its len, so 0.004 s gives 16 ms, while its decay rate is
    // 1 / len: longer grains also fade more slowly.
    size_t n = samples_for(len * 4);
    for (size_t i = 0; i < n && (wrap || at + i < x.size()); ++i) {
      float t = time_of(i);
      // The random phase means the sine rarely starts at zero, so a ramp over the first 0.25 ms
      // keeps the grain from starting with a step.
      x[(at + i) % x.size()] += a * std::sin(kTau * f * t + phase) * decay(t, 1.0f / len) * std::min(1.0f, t * 4000);
    }
  }
}

// A struck metal part: inharmonic partials that die away.
struct Partial {
  // Frequency in Hz, level as a linear gain, and fall as the rate handed to decay: a larger fall
  // dies sooner.
  float frequency, level, fall;
};
// The sines all start at phase zero, so the sum starts from 0 without a step. The levels are not
// scaled to a total, and callers that strike late discard the value for times before the strike.
float ring(float t, std::initializer_list<Partial> partials) {
  float v = 0;
  for (const auto& p : partials) v += p.level * std::sin(kTau * p.frequency * t) * decay(t, p.fall);
  return v;
}

// --- rail joints ---

Buffer wheel_knock(uint32_t seed, float body, float bright, float bounce) {
  // The parameters are body, the thump's pitch in Hz; bright, the centre of the click's band and
  // the base of the metal partials; and bounce, the delay of the second hit in seconds.
  Noise rng(seed);
  Buffer x = silence(0.42f);
  Biquad click = Biquad::bandpass(bright, 1.1f), low = Biquad::lowpass(700);
  for (size_t i = 0; i < x.size(); ++i) {
    // t2 is the time since the bounce. Where it is still negative, the factor (t2 > 0) is 0 and
    // mutes the second hit.
    float t = time_of(i), t2 = t - bounce;
    float n = rng.white();
    // The wheel's flange hits the joint, then bounces on the far rail end a moment later.
    float hit = click.step(n) * (decay(t, 70) + 0.55f * decay(t2, 90) * (t2 > 0));
    // The pitch sags as it rings. The phase body * t * (1 - 0.25 t) has the frequency body * (1 -
    // 0.5 t), so a body of 105 Hz is down to about 83 Hz at 0.42 s.
    float thump = std::sin(kTau * body * t * (1 - 0.25f * t)) * (decay(t, 22) + 0.5f * decay(t2, 28) * (t2 > 0));
    // The partials are uneven multiples of bright, which makes them sound like metal rather than a
    // musical note: 1700 gives 1037, 2329 and 4947 Hz.
    float metal = ring(t, {{bright * 0.61f, 0.12f, 24}, {bright * 1.37f, 0.07f, 38}, {bright * 2.91f, 0.03f, 60}});
    x[i] = 1.4f * hit + 0.9f * low.step(thump) + metal;
  }
  // Levelling comes first and the fade after it. The peak is set by the body of the knock, and the
  // tail is then brought down to silence so the clip does not end in a click.
  normalize_peak(x, 0.85f);
  fade_edges(x, 0, 0.05f);
  return x;
}
// The three variants differ in seed, pitch, brightness and bounce delay (34, 41 and 29 ms), so
// that repeated knocks do not sound like one sample replayed.
Buffer knock1() { return wheel_knock(11, 105, 1700, 0.034f); }
Buffer knock2() { return wheel_knock(12, 92, 1450, 0.041f); }
Buffer knock3() { return wheel_knock(13, 118, 2000, 0.029f); }

// --- structure screech ---

// Stick-slip creak: a pulse train whose rate glides from f0 to f1, ringing two body resonances.
Buffer creak(uint32_t seed, float seconds, float f0, float f1, float res) {
  Noise rng(seed);
  Buffer x = silence(seconds);
  // The second resonance sits at 1.83 times the first, so the two do not form a harmonic pair.
  Biquad r1 = Biquad::bandpass(res, 9), r2 = Biquad::bandpass(res * 1.83f, 7), hp = Biquad::highpass(300);
  float phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    float t = time_of(i), k = t / seconds;
    float f = f0 + (f1 - f0) * smooth01(k);
    // The phase counts cycles and is summed step by step because the rate changes all the time;
    // computing it as f * t would give wrong pitches during the glide. The noise makes the pulse
    // spacing slightly irregular.
    phase += f * (1 + 0.08f * rng.white()) / kRate;
    float pulse = 0;
    if (phase >= 1) {
      // Taking away 1 rather than resetting to 0 keeps the fraction left over, so the average
      // pulse rate stays true. At 60 Hz a pulse falls about every 16.7 ms, at 170 Hz about every
      // 5.9 ms.
      phase -= 1;
      pulse = 1;
    }
    // The envelope times are shares of the clip's length, so a shorter creak keeps the same shape.
    float env = ar(t, seconds * 0.15f, seconds * 0.35f, seconds);
    float v = r1.step(pulse) * 1.0f + r2.step(pulse) * 0.6f + 0.02f * rng.white();
    x[i] = hp.step(v) * env;
  }
  normalize_peak(x, 0.8f);
  return x;
}
// The direction of the glide sets the character: 60 to 170 pulses a second tightens as the train
// gathers speed, and 160 to 55 lets go again.
Buffer screech_start() { return creak(21, 0.75f, 60, 170, 1350); }
Buffer screech_end() { return creak(22, 0.85f, 160, 55, 1150); }
Buffer creak_1() { return creak(23, 0.45f, 90, 130, 1650); }
Buffer creak_2() { return creak(24, 0.55f, 120, 80, 980); }

// The rolling train's body: a low rumble with loose parts rattling.
Buffer screech_loop() {
  Noise rng(25);
  Biquad rumble = Biquad::lowpass(160, 0.9f), mid = Biquad::bandpass(420, 1.2f);
  const float len = 3.0f;
  // 0.67 Hz over 3 s is 2.01 cycles. The wobble is fitted to the loop's length because it has to
  // meet itself at the seam.
  const float wob = fit(0.67f, samples_for(len));
  Buffer x = loop_of(len, 0.35f, [&](size_t, float t) {
    float n = rng.white();
    // Both filters take the same noise sample, and the wobble swings only the mid band, between
    // 0.4 and 1.0 of its level.
    return 1.6f * rumble.step(n) + 0.25f * mid.step(n) * (0.7f + 0.3f * std::sin(kTau * wob * t));
  });
  Buffer rattle(x.size(), 0.0f);
  // About 42 rattles over the 3 s. They continue the noise stream that made the rumble, so a
  // change to the loop's length or fade also moves the rattles.
  add_grains(rattle, rng, 14, 1800, 3400, 0.004f, 0.012f, 0.05f, 0.22f);
  for (size_t i = 0; i < x.size(); ++i) x[i] += rattle[i];
  normalize_rms(x, 0.16f);
  return x;
}

// --- wheels ---

Buffer squeal(uint32_t seed, float seconds, float f0, float f1, float grind) {
  Noise rng(seed);
  Buffer x = silence(seconds);
  Biquad g = Biquad::bandpass(3800, 0.8f), lo = Biquad::lowpass(900);
  float phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    float t = time_of(i), k = t / seconds;
    // A straight glide with two small vibratos on top. At 2350 Hz they swing the pitch by about 28
    // Hz and 9 Hz, at 6.3 and 17 times a second, which keeps the tone from sounding electronic.
    float f = (f0 + (f1 - f0) * k) * (1 + 0.012f * std::sin(kTau * 6.3f * t) + 0.004f * std::sin(kTau * 17.0f * t));
    phase += f / kRate;
    // Dropping whole cycles keeps the float precise. It is inaudible because the tone uses only
    // whole multiples of the phase.
    phase -= std::floor(phase);
    float tone = std::sin(kTau * phase) + 0.3f * std::sin(2 * kTau * phase) + 0.12f * std::sin(3 * kTau * phase);
    // The tone's level moves between 0.5 and 1.0. The inner sine shifts the timing, so the flutter
    // is not an even tremolo.
    float flutter = 0.75f + 0.25f * std::sin(kTau * 3.1f * t + 1.3f * std::sin(kTau * 0.7f * t));
    float env = ar(t, 0.06f, seconds * 0.3f, seconds);
    float n = rng.white();
    // grind sets the scraping noise against the tone, whose own share is fixed at 0.5. The
    // envelope covers both.
    x[i] = env * (0.5f * tone * flutter + grind * (0.8f * g.step(n) + 1.5f * lo.step(n)));
  }
  normalize_peak(x, 0.75f);
  return x;
}
Buffer wheel_slide() { return squeal(31, 1.4f, 2350, 2150, 0.35f); }
Buffer brake_squeal() { return squeal(32, 1.8f, 3100, 2300, 0.5f); }

// --- sand and water feed ---

Buffer sand_loop() {
  Noise rng(41);
  Biquad hp = Biquad::highpass(1800), bp = Biquad::bandpass(5200, 0.9f);
  Buffer x = loop_of(2.0f, 0.25f, [&](size_t, float) {
    float n = rng.white();
    return 0.35f * hp.step(n) + 0.4f * bp.step(n);
  });
  // The grains go in after the loop is closed and wrap around its end, so they need no crossfade.
  // At 420 a second, each rendered for 6 to 16 ms, they overlap into a steady hiss.
  add_grains(x, rng, 420, 2500, 7000, 0.0015f, 0.004f, 0.02f, 0.12f);
  // Loops are levelled by RMS instead of peak, so that a chance pile-up of loud grains does not
  // decide how loud the whole loop is.
  normalize_rms(x, 0.14f);
  return x;
}

Buffer water_loop() {
  Noise rng(42);
  Biquad jet = Biquad::bandpass(650, 0.7f), hiss = Biquad::highpass(2500);
  Buffer x = loop_of(2.0f, 0.25f, [&](size_t, float) {
    float n = rng.white();
    return 0.9f * jet.step(n) + 0.12f * hiss.step(n);
  });
  // Bubbles: short rising chirps.
  for (int b = 0; b < 50; ++b) {
    size_t at = size_t(rng.uniform(0, float(x.size() - 1)));
    float f = rng.uniform(420, 1150), a = rng.uniform(0.05f, 0.18f);
    size_t n = samples_for(0.03f);
    float ph = 0;
    for (size_t i = 0; i < n; ++i) {
      float t = time_of(i);
      // The pitch climbs during the bubble by a factor of 1 + 18 t: a bubble of 420 Hz nears 647
      // Hz at the end of its 30 ms. The phase is summed because the pitch changes.
      ph += f * (1 + t * 18) / kRate;
      // A bubble near the end carries on at the start of the loop, as the grains do. The ramp over
      // 0.5 ms softens its onset.
      x[(at + i) % x.size()] += a * std::sin(kTau * ph) * decay(t, 90) * std::min(1.0f, t * 2000);
    }
  }
  normalize_rms(x, 0.15f);
  return x;
}

// --- cab clicks ---

Buffer valve_click() {
  Noise rng(51);
  Buffer x = silence(0.32f);
  Biquad tick = Biquad::bandpass(3000, 1.5f), air = Biquad::bandpass(5500, 0.8f);
  for (size_t i = 0; i < x.size(); ++i) {
    // The air starts 12 ms after the tick, so the ear hears the valve move first and then release.
    float t = time_of(i), ta = t - 0.012f;
    float n = rng.white();
    // The air filter is stepped from the first sample although its output is muted at first, so it
    // is already settled when the air comes in.
    x[i] = 1.2f * tick.step(n) * decay(t, 110) + ring(t, {{1900, 0.2f, 45}, {4300, 0.1f, 70}}) +
           0.35f * air.step(n) * (ta > 0) * ar(ta, 0.01f, 0.15f, 0.28f);
  }
  normalize_peak(x, 0.8f);
  return x;
}

Buffer gear_click() {
  Noise rng(52);
  Buffer x = silence(0.36f);
  Biquad clack = Biquad::bandpass(1200, 1.2f), latch = Biquad::bandpass(2600, 2.0f);
  for (size_t i = 0; i < x.size(); ++i) {
    // The latch falls 65 ms after the clunk, as a second event within the same clip.
    float t = time_of(i), t2 = t - 0.065f;
    float n = rng.white();
    // The latch filter sits inside the condition, so it is first stepped at 65 ms and starts from
    // rest there. The noise itself is drawn on each sample either way.
    x[i] = 0.8f * std::sin(kTau * 140 * t) * decay(t, 30) + 1.2f * clack.step(n) * decay(t, 75) +
           (t2 > 0 ? 0.9f * latch.step(n) * decay(t2, 130) + ring(t2, {{2300, 0.12f, 55}}) : 0.0f);
  }
  normalize_peak(x, 0.8f);
  return x;
}

Buffer cab_button() {
  Noise rng(53);
  Buffer x = silence(0.12f);
  Biquad b = Biquad::bandpass(2400, 2.5f);
  for (size_t i = 0; i < x.size(); ++i) {
    float t = time_of(i);
    // A filtered tick with a 1200 Hz tone under it. Both decay fast, as the whole clip lasts only
    // 0.12 s.
    x[i] = b.step(rng.white()) * decay(t, 160) + 0.3f * std::sin(kTau * 1200 * t) * decay(t, 90);
  }
  normalize_peak(x, 0.7f);
  return x;
}

Buffer lamp_beep() {
  Buffer x = silence(0.36f);
  for (size_t i = 0; i < x.size(); ++i) {
    float t = time_of(i);
    // Two notes: the first from 0 s, the second from 0.16 s. For the second, ar is called with
    // negative times during the first 0.16 s and is not gated here, so it has to give silence
    // before zero.
    float a = ar(t, 0.006f, 0.03f, 0.12f), b = ar(t - 0.16f, 0.006f, 0.06f, 0.17f);
    // Only odd harmonics are used (1, 3 and 5), which gives the hollow tone of a simple buzzer. No
    // noise is involved, so this recipe has no seed.
    auto voice = [&](float f) { return std::sin(kTau * f * t) + 0.28f * std::sin(3 * kTau * f * t) + 0.1f * std::sin(5 * kTau * f * t); };
    x[i] = a * voice(988) + b * voice(1319);
  }
  normalize_peak(x, 0.7f);
  return x;
}

// --- engine explosion, steam puff, whoosh ---

Buffer explosion() {
  Noise rng(61);
  Buffer x = silence(2.4f);
  Biquad body = Biquad::lowpass(3000, 0.9f), crack = Biquad::highpass(1500);
  float sub_phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    float t = time_of(i);
    // The cutoff is moved on each sample, from 3000 Hz at the blast down toward 200 Hz, so the
    // roar gets duller as it dies.
    body.retune_lowpass(200 + 2800 * decay(t, 2.2f), 0.9f);
    float n = rng.white();
    // The sub-bass slides from 56 Hz toward 30 Hz. The phase is left unwrapped: in 2.4 s it stays
    // below 135 cycles, which a float holds with precision to spare.
    sub_phase += (30 + 26 * decay(t, 3)) / kRate;
    // Four layers: a short crack, the darkening roar, the sub-bass with a ramp of about 3 ms, and
    // metal parts that start ringing at 50 ms.
    x[i] = 0.9f * crack.step(n) * decay(t, 35) + 1.3f * body.step(n) * ar(t, 0.004f, 1.6f, 2.4f) * decay(t, 1.1f) +
           0.9f * std::sin(kTau * sub_phase) * decay(t, 2.6f) * std::min(1.0f, t * 300) +
           ring(t - 0.05f, {{320, 0.12f, 3.5f}, {871, 0.07f, 5}, {1730, 0.04f, 8}}) * (t > 0.05f);
  }
  // Debris falling back.
  Buffer debris(x.size(), 0.0f);
  // Wrapping is turned off because this is a one-shot: a piece landing near the end would
  // otherwise ring on into the start of the blast. There are about 144 grains over the 2.4 s.
  add_grains(debris, rng, 60, 900, 4200, 0.003f, 0.01f, 0.05f, 0.3f, false);
  // The debris gets its own buffer so that it can be shaped as a whole: nothing for the first 0.15
  // s, then a fall over the rest of the clip.
  for (size_t i = 0; i < x.size(); ++i) x[i] += debris[i] * decay(time_of(i) - 0.3f, 1.8f) * (time_of(i) > 0.15f);
  normalize_peak(x, 0.92f);
  fade_edges(x, 0, 0.3f);
  return x;
}

Buffer steam_puff() {
  Noise rng(62);
  Buffer x = silence(0.5f);
  Biquad chuff = Biquad::bandpass(1350, 0.8f), whoomp = Biquad::lowpass(180), hiss = Biquad::highpass(4000);
  for (size_t i = 0; i < x.size(); ++i) {
    float t = time_of(i);
    float n = rng.white();
    // One noise sample feeds all three bands, so chuff, low thump and hiss belong to a single
    // burst. The different envelopes let the thump go early and the hiss stay longest.
    x[i] = 1.1f * chuff.step(n) * ar(t, 0.008f, 0.3f, 0.42f) * decay(t, 6) + 1.6f * whoomp.step(n) * decay(t, 16) +
           0.15f * hiss.step(n) * ar(t, 0.05f, 0.25f, 0.5f);
  }
  normalize_peak(x, 0.85f);
  fade_edges(x, 0, 0.05f);
  return x;
}

Buffer whoosh() {
  Noise rng(63);
  Buffer x = silence(0.9f);
  Biquad b = Biquad::bandpass(400, 1.4f);
  for (size_t i = 0; i < x.size(); ++i) {
    // The 0.9 must match the buffer's length above. Past k = 1 the sine below turns negative, and
    // pow of a negative number with the exponent 1.6 is NaN.
    float t = time_of(i), k = t / 0.9f;
    // The band climbs from 400 to 2600 Hz over the first 55 percent, then falls to 900 Hz. Both
    // branches give 2600 where they meet, so a change to one needs the same change in the other to
    // avoid a jump.
    float f = k < 0.55f ? 400 + 2200 * smooth01(k / 0.55f) : 2600 - 1700 * smooth01((k - 0.55f) / 0.45f);
    b.retune_bandpass(f, 1.4f);
    x[i] = b.step(rng.white()) * std::pow(std::sin(kPi * k), 1.6f);
  }
  normalize_peak(x, 0.8f);
  return x;
}

// --- engine loops ---

// A diesel: the firing order as a rich harmonic series on `fire` Hz, a half-order roughness, the
// cylinders' exhaust bursts, and a turbocharger or traction-motor whine.
struct Diesel {
  uint32_t seed;
  // fire and whine are frequencies in Hz. rough, whine_level and bark are linear gains for the
  // half-order, the whine and the exhaust noise.
  float fire, rough, whine, whine_level, bark;
};
Buffer diesel(const Diesel& d) {
  Noise rng(d.seed);
  const float len = 2.0f;
  const size_t n = samples_for(len);
  // Each frequency is fitted to the loop by itself, so each closes at the seam. In the 2 s loop,
  // 34 Hz makes 68 cycles and its half order 34.
  const float f = fit(d.fire, n), half = fit(d.fire / 2, n), w = fit(d.whine, n), w2 = fit(d.whine * 1.5f, n);
  Biquad exhaust = Biquad::bandpass(520, 0.9f), lo = Biquad::lowpass(2200);
  std::array<float, 14> phase{};
  // Fixed random phases, drawn once before the samples, spread the 14 harmonics. Starting together
  // they would pile up into one sharp spike per stroke.
  for (size_t h = 0; h < phase.size(); ++h) phase[h] = rng.uniform(0, kTau);
  Buffer x = loop_of(len, 0.3f, [&](size_t, float t) {
    float v = 0;
    for (size_t h = 1; h <= phase.size(); ++h)
      v += std::sin(kTau * f * float(h) * t + phase[h - 1]) / std::pow(float(h), 0.95f) * (h % 2 ? 1.0f : 0.7f);
    v += d.rough * std::sin(kTau * half * t);
    // Each firing stroke pushes a burst of exhaust noise.
    float cyc = f * t - std::floor(f * t);
    // cyc runs from 0 to 1 within a stroke, so the burst falls from 1 to about 0.0025 before it
    // jumps back up at the next stroke.
    float burst = std::exp(-cyc * 6.0f);
    v += d.bark * exhaust.step(rng.white()) * burst;
    v += d.whine_level * (std::sin(kTau * w * t) + 0.4f * std::sin(kTau * w2 * t));
    // The lowpass acts on the finished mix, so it also softens the whine and the noise, not just
    // the harmonics.
    return lo.step(v);
  });
  normalize_rms(x, 0.2f);
  return x;
}

// A steam engine at work: four exhaust beats a turn with their accents, the rods' clank, and the
// boiler's roar under it.
struct Steam {
  uint32_t seed;
  float turn;  // seconds per wheel turn (4 beats)
  // chuff is the centre of the exhaust band in Hz, weight the gain of the low thump and clank the
  // gain of the rods.
  float chuff, weight, clank;
  float mallet = 0;  // an articulated engine's second set of cylinders: its beats this far (of a beat) behind
};
Buffer steam(const Steam& s) {
  Noise rng(s.seed);
  // The loop holds eight beats. A turn of 0.62 s gives a loop of 1.24 s and beats of 0.155 s. A
  // different number of beats would also need a different accent table.
  const float len = s.turn * 2;  // two turns a loop
  const size_t n = samples_for(len);
  const float beat = len / 8;
  // One loudness per beat over both turns. The second turn repeats the pattern of the first with
  // slightly different values, so the loop does not sound like a single turn copied.
  const float accent[8] = {1.0f, 0.62f, 0.85f, 0.55f, 0.96f, 0.66f, 0.8f, 0.58f};
  Biquad ch = Biquad::bandpass(s.chuff, 0.9f), body = Biquad::lowpass(140, 1.1f), roar = Biquad::bandpass(260, 0.6f),
         hiss = Biquad::highpass(5000);
  const float hum = fit(58, n);
  Buffer x = loop_of(len, 0.2f, [&](size_t, float t) {
    // loop_of asks for times beyond the loop's length during the fade, so the time is folded back.
    // The % 8 on the next line keeps the index inside the table if rounding brings the quotient to
    // exactly 8.
    float tl = std::fmod(t, len);
    int k = int(tl / beat) % 8;
    float tb = tl - float(k) * beat;
    // Attack aside, the times scale with the beat, so faster engines get shorter puffs that still
    // die away before the next one.
    float env = accent[k] * ar(tb, 0.012f, beat * 0.55f, beat * 0.95f) * decay(tb, 5.5f / beat);
    if (s.mallet > 0) {
      // Adding len keeps the value positive, since fmod keeps the sign of its argument. With a
      // turn of 0.92 s and a mallet of 0.42 the lag is about 0.097 s: at tl = 0.05 the second set
      // is at 1.793 s, still in beat 7.
      float tm = std::fmod(tl - s.mallet * beat + len, len);
      int km = int(tm / beat) % 8;
      float tbm = tm - float(km) * beat;
      // The second set is quieter and reads the accents three places on, so its strong beats do
      // not fall with those of the first. Beat 7 takes accent 2, which is 0.85.
      env += 0.7f * accent[(km + 3) % 8] * ar(tbm, 0.012f, beat * 0.55f, beat * 0.95f) * decay(tbm, 5.5f / beat);
    }
    float nz = rng.white();
    // Chuff and thump share one envelope, so the second set of cylinders adds to both.
    float v = 1.3f * ch.step(nz) * env + s.weight * body.step(nz) * env * 3.0f;
    v += 0.18f * roar.step(nz) + 0.035f * hiss.step(nz) + 0.05f * std::sin(kTau * hum * t);
    // The connecting rods knock at the half beats.
    float tc = tb - beat * 0.5f;
    // The condition holds the clank back to the second half of each beat and gives ring a time
    // that starts at zero. It follows only the first set's beats.
    if (tc > 0) v += s.clank * ring(tc, {{1480, 0.5f, 90}, {3120, 0.25f, 140}});
    return v;
  });
  normalize_rms(x, 0.2f);
  return x;
}

// An electric: the transformer's hum, the traction motors' and gears' whine, the cooling fans.
Buffer electric(uint32_t seed) {
  Noise rng(seed);
  const float len = 2.0f;
  const size_t n = samples_for(len);
  // The slowest rate, 0.5 Hz, makes exactly one cycle in the 2 s loop. The hum's second and third
  // harmonics need no fitting of their own, as whole multiples of a closed tone close too.
  const float hum = fit(100, n), motor = fit(620, n), gear = fit(931, n), wob = fit(8, n), slow = fit(0.5f, n);
  Biquad fan = Biquad::bandpass(820, 0.8f), rumble = Biquad::lowpass(160);
  Buffer x = loop_of(len, 0.25f, [&](size_t, float t) {
    float nz = rng.white();
    float v = 0.45f * std::sin(kTau * hum * t) + 0.22f * std::sin(2 * kTau * hum * t) + 0.1f * std::sin(3 * kTau * hum * t);
    // The wobble of 8 Hz moves the level of both whines between 0.7 and 1.0.
    v += (0.16f * std::sin(kTau * motor * t) + 0.09f * std::sin(kTau * gear * t)) * (0.85f + 0.15f * std::sin(kTau * wob * t));
    v += 0.5f * fan.step(nz) * (0.8f + 0.2f * std::sin(kTau * slow * t)) + 0.6f * rumble.step(nz);
    return v;
  });
  normalize_rms(x, 0.2f);
  return x;
}

// The values are positional: seed, turn, chuff, weight, clank and, for engine_mammoth alone,
// mallet. A heavier engine gets a longer turn, a lower chuff and more weight.
Buffer engine_sparrow() { return steam({71, 0.62f, 1150, 0.25f, 0.10f}); }
Buffer engine_kestrel() { return steam({72, 0.70f, 950, 0.35f, 0.12f}); }
Buffer engine_falcon() { return steam({73, 0.78f, 780, 0.5f, 0.14f}); }
Buffer engine_golden_arrow() { return steam({74, 0.66f, 880, 0.42f, 0.06f}); }
// Positional as well: seed, fire, rough, whine, whine_level, bark. Compared with engine_titan,
// this one is rougher and has a lower, fainter whine.
Buffer engine_buffalo() { return diesel({75, 34, 0.45f, 1650, 0.02f, 0.5f}); }
Buffer engine_mammoth() { return steam({76, 0.92f, 600, 0.75f, 0.12f, 0.42f}); }
Buffer engine_titan() { return diesel({77, 30, 0.35f, 2250, 0.05f, 0.45f}); }
Buffer engine_thunderbolt() { return electric(78); }

// --- horns ---

// Held notes with a breathy onset; not looped: a long press plays the clip once.
Buffer horn(uint32_t seed, std::initializer_list<float> notes, float seconds, float reed, float breath) {
  Noise rng(seed);
  Buffer x = silence(seconds);
  // The breath is centred on three times the first note, so 587.3 Hz puts it near 1762 Hz. The
  // list of notes must not be empty, because its first entry is read here.
  Biquad air = Biquad::bandpass(*notes.begin() * 3, 1.0f);
  // Each note keeps its own phase from sample to sample, since bend and vibrato change its pitch
  // all the time.
  std::vector<float> ph(notes.size(), 0.0f);
  for (size_t i = 0; i < x.size(); ++i) {
    float t = time_of(i);
    float env = ar(t, 0.07f, 0.35f, seconds);
    float v = 0;
    size_t k = 0;
    for (float f : notes) {
      float bend = 1 - 0.03f * decay(t, 14);  // the note settles as the air comes up to pressure
      // The vibrato is tiny, 0.2 percent, and is shifted by the note's index so the notes do not
      // waver in step.
      ph[k] += f * bend * (1 + 0.002f * std::sin(kTau * 5.2f * t + float(k))) / kRate;
      ph[k] -= std::floor(ph[k]);
      float p = ph[k];
      // Sine for a whistle; toward a reed's sawtooth with `reed`.
      float tone = std::sin(kTau * p) + reed * (0.5f * std::sin(2 * kTau * p) + 0.33f * std::sin(3 * kTau * p) +
                                                 0.25f * std::sin(4 * kTau * p) + 0.2f * std::sin(5 * kTau * p));
      v += tone;
      ++k;
    }
    // Dividing by the number of notes keeps the balance of tone and breath the same for two notes
    // or three. The breath is strongest at the onset and settles to 0.4 of its level.
    x[i] = env * (v / float(notes.size()) + breath * air.step(rng.white()) * (0.4f + decay(t, 6)));
  }
  normalize_peak(x, 0.85f);
  return x;
}
// reed and breath set the kind of horn: a whistle is nearly a pure sine (0.08) with much breath
// (0.5), the air horn is the reverse (0.9 and 0.15).
Buffer horn_whistle() { return horn(81, {587.3f, 740.0f, 880.0f}, 1.6f, 0.08f, 0.5f); }
Buffer horn_air() { return horn(82, {311.1f, 370.0f}, 1.8f, 0.9f, 0.15f); }
Buffer horn_deep() { return horn(83, {185.0f, 233.1f, 277.2f}, 2.0f, 0.7f, 0.12f); }

// --- stations, weather, loading yard ---

Buffer rain_loop() {
  Noise rng(91);
  Biquad lp = Biquad::lowpass(4200), hp = Biquad::highpass(280);
  // The two filters in a row leave a band from about 280 to 4200 Hz as the steady wash; the 280 or
  // so grains added next are the single drops.
  Buffer x = loop_of(4.0f, 0.4f, [&](size_t, float) { return hp.step(lp.step(rng.white())); });
  add_grains(x, rng, 70, 1800, 5600, 0.002f, 0.006f, 0.05f, 0.3f);
  normalize_rms(x, 0.14f);
  return x;
}

Buffer dust_loop() {
  Noise rng(92);
  const float len = 4.0f;
  const size_t n = samples_for(len);
  // Over the 4 s loop these rates make one and three cycles, so the gusts join at the seam.
  const float m1 = fit(0.25f, n), m2 = fit(0.75f, n);
  Biquad howl = Biquad::bandpass(500, 3.0f), grit = Biquad::highpass(4500), body = Biquad::lowpass(300);
  Buffer x = loop_of(len, 0.5f, [&](size_t, float t) {
    // gust stays between 0.2 and 1.0. This puts the howl's centre between 424 and 840 Hz on the
    // next line: stronger wind is both louder and higher.
    float gust = 0.6f + 0.25f * std::sin(kTau * m1 * t) + 0.15f * std::sin(kTau * m2 * t + 1.1f);
    howl.retune_bandpass(320 + 520 * gust, 3.0f);
    float nz = rng.white();
    // The grit is scaled by the square of the gust, so it nearly vanishes in a lull (0.04 at 0.2)
    // and comes through only in strong wind.
    return gust * (1.2f * howl.step(nz) + 0.8f * body.step(nz)) + 0.12f * grit.step(nz) * gust * gust;
  });
  normalize_rms(x, 0.15f);
  return x;
}

Buffer win_jingle() {
  Buffer x = silence(1.7f);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  auto bell = [](float f, float t) {
    // Returning 0 before the strike lets the loop below call every bell on every sample and simply
    // shift the time of each.
    if (t < 0) return 0.0f;
    return (std::sin(kTau * f * t) + 0.45f * std::sin(kTau * 2 * f * t) * decay(t, 5) +
            0.2f * std::sin(kTau * 3.01f * f * t) * decay(t, 9)) *
           decay(t, 3.2f) * std::min(1.0f, t * 800);
  };
  for (size_t i = 0; i < x.size(); ++i) {
    float t = time_of(i), v = 0;
    // The four notes start at 0, 0.11, 0.22 and 0.33 s and ring on over each other; the chord
    // follows at 0.5 s and a high bell 20 ms after it.
    for (int k = 0; k < 4; ++k) v += bell(notes[k], t - 0.11f * float(k));
    // The closing chord.
    for (float f : {523.25f, 659.25f, 783.99f}) v += 0.55f * bell(f, t - 0.5f);
    v += 0.35f * bell(2093.0f, t - 0.52f);
    x[i] = v;
  }
  normalize_peak(x, 0.8f);
  fade_edges(x, 0, 0.2f);
  return x;
}

Buffer crane_motor_loop() {
  Noise rng(93);
  const float len = 2.0f;
  const size_t n = samples_for(len);
  const float hum = fit(100, n), whine = fit(1250, n), teeth = fit(24, n);
  Biquad tick = Biquad::bandpass(2500, 3.0f), rumble = Biquad::lowpass(200);
  Buffer x = loop_of(len, 0.2f, [&](size_t, float t) {
    float nz = rng.white();
    // c is the position between two gear teeth, from 0 to 1. The tick falls with exp(-18 c), so it
    // is already down to about 0.17 a tenth of the way to the next tooth.
    float c = teeth * t - std::floor(teeth * t);
    return 0.5f * std::sin(kTau * hum * t) + 0.25f * std::sin(2 * kTau * hum * t) + 0.12f * std::sin(3 * kTau * hum * t) +
           0.08f * std::sin(kTau * whine * t) + 0.6f * tick.step(nz) * std::exp(-c * 18) + 0.5f * rumble.step(nz);
  });
  normalize_rms(x, 0.17f);
  return x;
}

Buffer gripper_clamp() {
  Noise rng(94);
  Buffer x = silence(0.65f);
  Biquad hiss = Biquad::highpass(3000), thud = Biquad::lowpass(250);
  for (size_t i = 0; i < x.size(); ++i) {
    // The jaws meet at 0.14 s, just before the air's 0.16 s are over, so the hiss runs into the
    // clang without a gap.
    float t = time_of(i), tc = t - 0.14f;
    float nz = rng.white();
    // The thud filter is stepped only after contact, so it starts from rest at the strike.
    x[i] = 0.35f * hiss.step(nz) * ar(t, 0.02f, 0.06f, 0.16f) +
           (tc > 0 ? ring(tc, {{420, 0.5f, 12}, {1130, 0.3f, 18}, {2210, 0.18f, 30}}) + 1.5f * thud.step(nz) * decay(tc, 35) : 0.0f);
  }
  normalize_peak(x, 0.85f);
  fade_edges(x, 0, 0.05f);
  return x;
}

Buffer bulk_pour_loop() {
  Noise rng(95);
  Biquad rumble = Biquad::lowpass(220), hiss = Biquad::bandpass(2400, 0.7f);
  Buffer x = loop_of(3.0f, 0.3f, [&](size_t, float) {
    float nz = rng.white();
    return 1.1f * rumble.step(nz) + 0.3f * hiss.step(nz);
  });
  // About 1950 grains over the 3 s, far too many to hear singly: they turn the plain rumble and
  // hiss into the sound of loose material.
  add_grains(x, rng, 650, 900, 4200, 0.002f, 0.005f, 0.03f, 0.14f);
  normalize_rms(x, 0.15f);
  return x;
}

Buffer hose_flow_loop() {
  Noise rng(96);
  const float len = 3.0f;
  // 1.7 Hz over 3 s is 5.1 cycles, so the gurgle is fitted to the loop to avoid a jump in its
  // swell at the seam.
  const float g = fit(1.7f, samples_for(len));
  Biquad pipe = Biquad::bandpass(350, 1.5f), gurgle = Biquad::lowpass(120);
  Buffer x = loop_of(len, 0.3f, [&](size_t, float t) {
    float nz = rng.white();
    return 1.0f * pipe.step(nz) + 1.4f * gurgle.step(nz) * (0.7f + 0.3f * std::sin(kTau * g * t));
  });
  // Few, low and long grains, about 54 in the loop, are heard as single gulps, unlike the dense
  // grains of the pouring clip.
  add_grains(x, rng, 18, 300, 800, 0.01f, 0.025f, 0.05f, 0.15f);
  normalize_rms(x, 0.15f);
  return x;
}

}  // namespace

// Each entry holds the clip's name, a description, whether it loops, and the function that makes
// it. The flag has to agree with the function: it is true for the clips built with loop_of. The
// list is made on the first call and lives until the program ends, so the returned reference stays
// valid.
const std::vector<ClipRecipe>& recipes() {
  static const std::vector<ClipRecipe> list = {
      {"wheel_knock_1", "rail-joint knock of an axle", false, knock1},
      {"wheel_knock_2", "rail-joint knock, a lower variant", false, knock2},
      {"wheel_knock_3", "rail-joint knock, a brighter variant", false, knock3},
      {"screech_start", "the train's structure straining as it gathers speed (one-shot)", false, screech_start},
      {"screech_loop", "the rolling train's rumble and rattle (seamless loop)", true, screech_loop},
      {"screech_end", "the structure settling, a falling creak (one-shot)", false, screech_end},
      {"creak_1", "a short creak of a car body (one-shot)", false, creak_1},
      {"creak_2", "a low creak of a car body (one-shot)", false, creak_2},
      {"wheel_slide", "sliding wheels' squeal", false, wheel_slide},
      {"brake_squeal", "braked wheels' squeal, falling in pitch", false, brake_squeal},
      {"sand_loop", "sand feed hiss (seamless loop)", true, sand_loop},
      {"water_loop", "water feed rush (seamless loop)", true, water_loop},
      {"valve_click", "a valve opening (cab click)", false, valve_click},
      {"gear_click", "the gear lever's clunk and latch (cab click)", false, gear_click},
      {"cab_button", "a small cab switch (cab click)", false, cab_button},
      {"lamp_beep", "a warning lamp's two-tone beep", false, lamp_beep},
      {"explosion", "the engine blowing up", false, explosion},
      {"steam_puff", "one steam puff", false, steam_puff},
      {"whoosh", "a rush of air (boosters)", false, whoosh},
      {"engine_sparrow", "Sparrow's engine: small, quick steam beats (seamless loop)", true, engine_sparrow},
      {"engine_kestrel", "Kestrel's engine: steam beats (seamless loop)", true, engine_kestrel},
      {"engine_falcon", "Falcon's engine: heavier steam beats (seamless loop)", true, engine_falcon},
      {"engine_golden_arrow", "Golden Arrow's engine: smooth express steam (seamless loop)", true, engine_golden_arrow},
      {"engine_buffalo", "Buffalo's engine: a rough diesel (seamless loop)", true, engine_buffalo},
      {"engine_mammoth", "Mammoth's engine: a heavy articulated steam engine, two sets of beats (seamless loop)", true,
       engine_mammoth},
      {"engine_titan", "Titan's engine: a turbo diesel (seamless loop)", true, engine_titan},
      {"engine_thunderbolt", "Thunderbolt's motors: an electric's hum, motor whine and fans (seamless loop)", true,
       engine_thunderbolt},
      {"horn_whistle", "a three-note steam whistle", false, horn_whistle},
      {"horn_air", "a two-tone air horn", false, horn_air},
      {"horn_deep", "a deep three-chime horn", false, horn_deep},
      {"rain_loop", "rain on the train and the ground (seamless loop)", true, rain_loop},
      {"dust_loop", "a dust storm's gusting wind (seamless loop)", true, dust_loop},
      {"win_jingle", "the mission result's jingle", false, win_jingle},
      {"crane_motor_loop", "the loading crane's motor (seamless loop)", true, crane_motor_loop},
      {"gripper_clamp", "the crane's gripper closing on a load", false, gripper_clamp},
      {"bulk_pour_loop", "bulk cargo pouring into a car (seamless loop)", true, bulk_pour_loop},
      {"hose_flow_loop", "liquid cargo flowing through the hose (seamless loop)", true, hose_flow_loop},
  };
  return list;
}

}  // namespace soundgen
