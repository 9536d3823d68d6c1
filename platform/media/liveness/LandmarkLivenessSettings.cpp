/*
 * Reads the JSON model file into settings that start out at their defaults. Only a missing file,
 * broken JSON or an absent predictor path yields nothing; a threshold that is missing or of the
 * wrong type just keeps its default.
 */
#include "platform/media/liveness/LandmarkLivenessSettings.h"

#include <fstream>
#include <sstream>

#include "platform/foundation/Types.h"

namespace platform::media {

std::optional<LandmarkLivenessSettings> LandmarkLivenessSettings::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  const Json j = Json::parse(text.str(), nullptr, false);
  // Parsing runs with exceptions off, so broken JSON arrives as a discarded value that is no
  // object. The contains test must come first, since a const object may not be indexed by a key it
  // lacks.
  if (!j.is_object() || !j.contains("shapePredictor") || !j["shapePredictor"].is_string()) return std::nullopt;
  LandmarkLivenessSettings s;
  s.shapePredictor = j["shapePredictor"].get<std::string>();
  if (s.shapePredictor.empty()) return std::nullopt;
  const Json t = j.contains("thresholds") ? j["thresholds"] : Json::object();
  if (!t.is_object()) return s;
  // Whole numbers count too, so 15 is read as 15.0, while the string "15" is ignored.
  auto number = [&t](const char* key, double& value) {
    if (t.contains(key) && t[key].is_number()) value = t[key].get<double>();
  };
  // Stricter than number: 8.0 is not an integer to the parser and leaves the default.
  auto count = [&t](const char* key, int& value) {
    if (t.contains(key) && t[key].is_number_integer()) value = t[key].get<int>();
  };
  number("searchScale", s.searchScale);
  number("eyeClosedShare", s.eyeClosedShare);
  number("eyeReopenShare", s.eyeReopenShare);
  count("blinkMaxFrames", s.blinkMaxFrames);
  number("mouthRise", s.mouthRise);
  number("jawDropShare", s.jawDropShare);
  number("turnDegrees", s.turnDegrees);
  number("nodDegrees", s.nodDegrees);
  number("returnDegrees", s.returnDegrees);
  number("planarResidual", s.planarResidual);
  number("planarShift", s.planarShift);
  count("lostFrames", s.lostFrames);
  number("jumpShare", s.jumpShare);
  number("sizeJump", s.sizeJump);
  number("qualityFaceShare", s.qualityFaceShare);
  number("focusScale", s.focusScale);
  number("motionScale", s.motionScale);
  // 0.05 itself is refused and 1, the unscaled picture, is allowed; a scale of 2 falls back to
  // 0.5.
  if (!(s.searchScale > 0.05 && s.searchScale <= 1)) s.searchScale = 0.5;
  return s;
}

}  // namespace platform::media
