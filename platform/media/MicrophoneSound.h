#pragma once
// Sounds for the microphone stand-in (MediaHardware::setMicrophoneSound), as
// 8000 Hz mono 16-bit samples: tones and silence for tests, and for the
// application a WAV file or speech synthesised with espeak-ng, resampled.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::media::sound {

inline constexpr int kRate = 8000;

// A sine tone whose peak is `peakDb` below full scale (0 dB: full scale).
std::vector<int16_t> tone(double hertz, double peakDb, double seconds);
std::vector<int16_t> silence(double seconds);
// Linear resampling of mono samples to 8000 Hz.
std::vector<int16_t> resample(const std::vector<int16_t>& samples, int fromRate);
// A PCM WAV file (8 or 16 bits, any rate, channels mixed down); nothing when unreadable.
std::optional<std::vector<int16_t>> fromWavFile(const std::string& path);
// The text spoken by espeak-ng with a voice ("cmn" Mandarin by default); nothing when it cannot speak.
std::optional<std::vector<int16_t>> fromSpeech(const std::string& text, const std::string& voice = "cmn");

}  // namespace platform::media::sound
