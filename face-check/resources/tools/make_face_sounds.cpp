// Speaks the face check's four action prompts with espeak-ng and writes them
// as WAV files into a folder: make_face_sounds <folder>. Run at build time.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/media/AudioRecorder.h"
#include "platform/media/MicrophoneSound.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_face_sounds <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::pair<const char*, const char*> prompts[] = {
      {"orvex_detection_type_eye_blink", "请缓慢眨眼"},
      {"orvex_detection_type_mouth_open", "请缓慢张嘴"},
      {"orvex_detection_type_yaw", "请缓慢摇头"},
      {"orvex_detection_type_pitch_down", "请缓慢点头"},
  };
  for (const auto& [name, text] : prompts) {
    auto samples = platform::media::sound::fromSpeech(text);
    if (!samples) {
      std::fprintf(stderr, "make_face_sounds: espeak-ng could not speak \"%s\"\n", text);
      return 1;
    }
    const std::string wav = platform::media::wavFile(samples->data(), samples->size(), platform::media::sound::kRate);
    std::ofstream out(folder + "/" + name + ".wav", std::ios::binary);
    out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
    if (!out) return 1;
  }
  return 0;
}
