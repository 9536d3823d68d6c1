/*
 * Records by the clock rather than by collecting audio as it arrives: while recording, only the
 * start time is kept. Stopping turns the elapsed time into a sample count, fetches that many
 * microphone samples by index, wraps them in a WAV header and writes the file. Metering reads the
 * same indexed samples near the current time. Preparation checks permission, hardware and folder,
 * and recording runs it on demand.
 */
#include "platform/media/AudioRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaHardware.h"

namespace platform::media {
namespace {

// Shifting out the low byte first gives the order WAV needs on any host.
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

// Writes beside the target and renames at the end, so a reader of the path does not meet a
// half-written file. The mode given to open applies only when the file is created; fchmod also
// covers a leftover ".part" file with wider permissions.
bool writeOwnerOnly(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".part";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop continues from what was accepted. A result
  // of zero or less gives up and removes the temporary file.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  ::fchmod(fd, 0600);
  if (::close(fd) != 0) return false;
  return ::rename(temporary.c_str(), path.c_str()) == 0;
}

// Full scale, 32767, gives 0 dB and a peak of 1 about -90. Zero has no logarithm, hence the fixed
// floor.
float decibels(int peak) { return peak <= 0 ? -160.0f : static_cast<float>(20.0 * std::log10(peak / 32767.0)); }

}  // namespace

std::string wavFile(const int16_t* samples, std::size_t count, int sampleRate) {
  std::string out;
  const uint32_t dataBytes = static_cast<uint32_t>(count * 2);
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. For 8000
  // samples the data is 16000 bytes, this field 16036 and the whole file 16044.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<uint32_t>(sampleRate));
  // Bytes per second: 2 bytes for each mono sample, so 8000 Hz gives 16000.
  put32(out, static_cast<uint32_t>(sampleRate * 2));
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (std::size_t i = 0; i < count; ++i) put16(out, static_cast<uint16_t>(samples[i]));
  return out;
}

std::shared_ptr<AudioRecorder> AudioRecorder::initWithURL(const std::string& path, const AudioRecorderSettings& settings,
                                                          std::string* error) {
  const bool supported = settings.format == AudioRecorderSettings::Format::LinearPCM && settings.bitDepth == 16 &&
                         settings.channels == 1 && settings.sampleRate >= 8000 && settings.sampleRate <= 48000;
  if (!supported || path.empty()) {
    if (error) *error = "NSOSStatusErrorDomain 1718449215: the format is not supported";
    return nullptr;
  }
  return std::make_shared<AudioRecorder>(path, settings);
}

AudioRecorder::~AudioRecorder() = default;

bool AudioRecorder::prepareToRecord() {
  if (AudioSession::sharedInstance().recordPermission() != AudioSession::RecordPermission::Granted) return false;
  if (!MediaHardware::recorderCanPrepare()) return false;
  // The file must be makeable where it is asked for.
  const auto slash = path_.rfind('/');
  struct stat st {};
  // Only the folder's existence is checked; a bare file name skips the check.
  if (slash != std::string::npos && ::stat(path_.substr(0, slash).c_str(), &st) != 0) return false;
  prepared_ = true;
  return true;
}

bool AudioRecorder::record() {
  // A second call while recording succeeds without moving the start time.
  if (recording_) return true;
  if (!prepared_ && !prepareToRecord()) return false;
  recording_ = true;
  startedAt_ = RunLoop::main().now();
  return true;
}

std::size_t AudioRecorder::samplesSoFar() const {
  if (!recording_) return 0;
  const double seconds = std::max(0.0, RunLoop::main().now() - startedAt_);
  return static_cast<std::size_t>(std::llround(seconds * settings_.sampleRate));
}

double AudioRecorder::currentTime() const {
  return recording_ ? std::max(0.0, RunLoop::main().now() - startedAt_) : 0;
}

void AudioRecorder::stop() {
  if (!recording_) return;
  // The count must be taken before the flag is cleared, since samplesSoFar() returns 0 when not
  // recording.
  const std::size_t count = samplesSoFar();
  recording_ = false;
  // Forces the next record() to check permission and hardware again.
  prepared_ = false;
  std::vector<int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = MediaHardware::microphoneSample(i);
  writeOwnerOnly(path_, wavFile(samples.data(), samples.size(), static_cast<int>(settings_.sampleRate)));
}

// Refreshes the stored levels, which otherwise keep their last values. At 8000 Hz the window is
// 400 samples, so at sample 1000 it reads 600 through 1000. The inclusive end leaves at least one
// sample even at the very start. The average is the mean of absolute values, not a root mean
// square.
void AudioRecorder::updateMeters() {
  if (!metering_ || !recording_) {
    peak_ = average_ = -160;
    return;
  }
  const std::size_t now = samplesSoFar();
  const std::size_t window = static_cast<std::size_t>(settings_.sampleRate / 20);
  const std::size_t from = now > window ? now - window : 0;
  int peak = 0;
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i <= now; ++i, ++n) {
    const int v = std::abs(static_cast<int>(MediaHardware::microphoneSample(i)));
    peak = std::max(peak, v);
    sum += v;
  }
  peak_ = decibels(peak);
  average_ = decibels(n ? static_cast<int>(sum / static_cast<double>(n)) : 0);
}

// The channel is ignored because recordings are mono.
float AudioRecorder::peakPowerForChannel(int) const { return peak_; }
float AudioRecorder::averagePowerForChannel(int) const { return average_; }

}  // namespace platform::media
