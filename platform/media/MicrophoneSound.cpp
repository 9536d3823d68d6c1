/*
 * Builds sample buffers at kRate by computing them, reading a RIFF container or running a speech
 * engine. The file and speech paths first gather mono samples at their own rate and finish in
 * resample. The engine is process-wide and hands its output to a callback, so a mutex and a shared
 * target pointer tie each request to its own buffer.
 */
#include "platform/media/MicrophoneSound.h"

#include <espeak-ng/speak_lib.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

namespace platform::media::sound {
namespace {

// Each byte goes through unsigned char so that one above 127 is not sign-extended over the others.
// Callers check that at + 3 lies inside the string.
uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) | static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

std::mutex& speechMutex() {
  static auto* m = new std::mutex();
  return *m;
}
// Where collect appends; set only while fromSpeech holds speechMutex, since it points at a vector
// on that call's stack.
std::vector<int16_t>* speechTarget = nullptr;

// The engine may call this several times for one text, with a null wav at the end; returning 0
// lets synthesis go on.
int collect(short* wav, int count, espeak_EVENT*) {
  if (wav && speechTarget) speechTarget->insert(speechTarget->end(), wav, wav + count);
  return 0;
}

}  // namespace

std::vector<int16_t> tone(double hertz, double peakDb, double seconds) {
  // Decibels to a linear factor: -20 gives 0.1, a peak of about 3277. peakDb must not exceed 0, or
  // samples leave the 16-bit range.
  const double amplitude = 32767.0 * std::pow(10.0, peakDb / 20.0);
  const auto count = static_cast<std::size_t>(seconds * kRate);
  std::vector<int16_t> out(count);
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hertz * static_cast<double>(i) / kRate)));
  return out;
}

std::vector<int16_t> silence(double seconds) { return std::vector<int16_t>(static_cast<std::size_t>(seconds * kRate), 0); }

std::vector<int16_t> resample(const std::vector<int16_t>& samples, int fromRate) {
  if (fromRate == kRate || samples.empty() || fromRate <= 0) return samples;
  // Source samples per output sample: from 16000 Hz the step is 2, so 100 samples become 50; from
  // 4000 Hz it is 0.5, and every second output lies halfway between two inputs.
  const double step = static_cast<double>(fromRate) / kRate;
  const auto count = static_cast<std::size_t>(static_cast<double>(samples.size()) / step);
  std::vector<int16_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto j = static_cast<std::size_t>(at);
    const double f = at - static_cast<double>(j);
    const double a = samples[j], b = j + 1 < samples.size() ? samples[j + 1] : a;
    out[i] = static_cast<int16_t>(std::lround(a + (b - a) * f));
  }
  return out;
}

std::optional<std::vector<int16_t>> fromWavFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  int channels = 0, rate = 0, bits = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const uint32_t size = le32(b, at + 4);
    const std::size_t body = at + 8;
    if (body + size > b.size()) break;
    if (id == "fmt " && size >= 16) {
      if (le16(b, body) != 1) return std::nullopt;  // PCM only
      channels = le16(b, body + 2);
      rate = static_cast<int>(le32(b, body + 4));
      bits = le16(b, body + 14);
    } else if (id == "data" && channels > 0 && (bits == 8 || bits == 16)) {
      const std::size_t frame = static_cast<std::size_t>(channels) * (bits / 8);
      std::vector<int16_t> mono;
      for (std::size_t f = body; f + frame <= body + size; f += frame) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) {
          const std::size_t p = f + static_cast<std::size_t>(c) * (bits / 8);
          // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512.
          sum += bits == 16 ? static_cast<int16_t>(le16(b, p)) : (static_cast<unsigned char>(b[p]) - 128) * 256;
        }
        mono.push_back(static_cast<int16_t>(sum / channels));
      }
      return resample(mono, rate);
    }
    // RIFF pads an odd-sized chunk with one byte that its size leaves out: a body of 5 advances 6.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

std::optional<std::vector<int16_t>> fromSpeech(const std::string& text, const std::string& voice) {
  std::lock_guard<std::mutex> lock(speechMutex());
  // Runs once, under the lock; the result is the engine's sample rate, and a failed start is
  // remembered for later calls.
  static int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
  if (rate <= 0) return std::nullopt;
  std::vector<int16_t> samples;
  speechTarget = &samples;
  espeak_SetSynthCallback(collect);
  if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) espeak_SetVoiceByName("en");
  const espeak_ERROR status =
      espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  espeak_Synchronize();
  speechTarget = nullptr;
  if (status != EE_OK || samples.empty()) return std::nullopt;
  return resample(samples, rate);
}

}  // namespace platform::media::sound
