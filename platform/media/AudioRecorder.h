#pragma once
// The audio recorder of the stand-in platform: linear PCM into a RIFF WAV
// file, of what the microphone (MediaHardware's sound) hears while the run
// loop's clock moves between record() and stop(): 8000 Hz mono 16-bit gives
// 16,000 data bytes a second. Metering reports the peak power of the last
// twentieth of a second in dB (-160 for silence). The file is written at the
// stop, readable by its owner only. Main thread.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::media {

struct AudioRecorderSettings {
  enum class Format { LinearPCM, AAC };
  Format format = Format::LinearPCM;
  double sampleRate = 8000;
  int channels = 1;
  int bitDepth = 16;
  int encoderQuality = 32;  // the platform's low quality
};

class AudioRecorder {
 public:
  // Nothing (and an error text) for settings the stand-in does not record:
  // anything but 16-bit linear PCM, 8000 to 48000 Hz, one channel.
  static std::shared_ptr<AudioRecorder> initWithURL(const std::string& path, const AudioRecorderSettings& settings,
                                                    std::string* error = nullptr);
  ~AudioRecorder();

  const std::string& url() const { return path_; }
  const AudioRecorderSettings& settings() const { return settings_; }
  void setMeteringEnabled(bool on) { metering_ = on; }
  bool isMeteringEnabled() const { return metering_; }

  // False without the user's permission, when the world refuses, or when the
  // file cannot be made.
  bool prepareToRecord();
  bool record();
  // Writes the file; nothing when not recording.
  void stop();
  bool isRecording() const { return recording_; }
  // Seconds recorded so far.
  double currentTime() const;

  void updateMeters();
  float peakPowerForChannel(int channel) const;
  float averagePowerForChannel(int channel) const;

  AudioRecorder(std::string path, AudioRecorderSettings settings) : path_(std::move(path)), settings_(settings) {}

 private:
  std::size_t samplesSoFar() const;
  std::string path_;
  AudioRecorderSettings settings_;
  bool metering_ = false;
  bool prepared_ = false;
  bool recording_ = false;
  double startedAt_ = 0;
  float peak_ = -160;
  float average_ = -160;
};

// A RIFF WAV file of 16-bit mono PCM samples.
std::string wavFile(const int16_t* samples, std::size_t count, int sampleRate);

}  // namespace platform::media
