#include "app/ScreensIndex.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "platform/foundation/UrlEncoding.h"

namespace app {
namespace fs = std::filesystem;
namespace {

std::string escapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A relative file name as a URL path: unreserved characters and '/' kept,
// every other byte percent-encoded.
std::string urlPath(const std::string& file) {
  static const auto allowed = platform::url::CharacterSet::unreserved().adding("/");
  return platform::url::percentEncode(file, allowed);
}

// Whether `line` names the file `name` as a whole (after a space, '/', '(' or
// at the start), not as the end of a longer name ("home.png" in "sub-home.png").
bool namesFile(const std::string& line, const std::string& name) {
  for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
    if (at == 0 || std::string_view(" /(\"").find(line[at - 1]) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

ScreensIndex::ScreensIndex(std::string folder) : folder_(std::move(folder)) {}

ScreensIndex::Times ScreensIndex::pictures() const {
  Times times;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
    times[fs::relative(it->path(), folder_, ec).generic_string()] = it->last_write_time(ec);
  }
  return times;
}

void ScreensIndex::beginRoad(const std::string& name, const std::string& shows) {
  endRoad();
  roads_.push_back({name, shows, {}, std::nullopt});
  before_ = pictures();
  open_ = true;
}

void ScreensIndex::beginRoad(const std::string& name, const std::string& shows,
                             const std::vector<std::string>& declared) {
  endRoad();
  roads_.push_back({name, shows, {}, declared});
  before_ = pictures();
  open_ = true;
}

void ScreensIndex::note(const std::string& line) {
  std::lock_guard<std::mutex> lock(linesMutex_);
  if (open_) lines_.push_back(line);
}

std::string ScreensIndex::caption(const std::string& file) const {
  const std::string name = fs::path(file).filename().string();
  {
    std::lock_guard<std::mutex> lock(linesMutex_);
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
      if (!namesFile(*line, name)) continue;
      // Folder paths make the line long and say nothing the page does not.
      std::string shown = *line;
      for (const std::string& prefix : {folder_ + "/", fs::path(folder_).parent_path().string() + "/"}) {
        for (size_t at; (at = shown.find(prefix)) != std::string::npos;) shown.erase(at, prefix.size());
      }
      return shown;
    }
  }
  std::string words = fs::path(file).stem().string();
  std::replace(words.begin(), words.end(), '-', ' ');
  std::replace(words.begin(), words.end(), '_', ' ');
  return words;
}

void ScreensIndex::endRoad() {
  if (!open_) return;
  std::vector<std::pair<fs::file_time_type, std::string>> written;
  for (const auto& [file, time] : pictures()) {
    auto earlier = before_.find(file);
    if (earlier == before_.end() || earlier->second != time) written.emplace_back(time, file);
  }
  std::sort(written.begin(), written.end());
  // A picture written again by a later road belongs to that road only.
  for (auto& road : roads_) {
    std::erase_if(road.screens, [&](const Screen& s) {
      return std::any_of(written.begin(), written.end(), [&](const auto& w) { return w.second == s.file; });
    });
  }
  Road& road = roads_.back();
  for (const auto& [time, file] : written) road.screens.push_back({file, caption(file)});
  if (road.declared) {
    for (const auto& [time, file] : written)
      if (std::find(road.declared->begin(), road.declared->end(), fs::path(file).replace_extension().generic_string()) ==
          road.declared->end())
        mismatches_.push_back("road " + road.name + " wrote " + file + ", which it does not declare");
    for (const auto& name : *road.declared)
      if (std::none_of(written.begin(), written.end(), [&](const auto& w) { return w.second == name + ".png"; }))
        mismatches_.push_back("road " + road.name + " declares " + name + ".png and did not write it");
  }
  std::lock_guard<std::mutex> lock(linesMutex_);
  lines_.clear();
  open_ = false;
}

std::string ScreensIndex::write() {
  endRoad();
  const std::string path = (fs::path(folder_) / "index.html").string();
  std::error_code ec;
  fs::create_directories(folder_, ec);
  std::ofstream out(path, std::ios::trunc);
  out << "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>agent-app: the run's screens</title>\n<style>\n"
         "body { font-family: sans-serif; margin: 1em 2em; }\n"
         "figure { display: inline-block; vertical-align: top; width: 340px; margin: 0 1em 1.5em 0; }\n"
         "figure img { max-width: 320px; max-height: 640px; border: 1px solid #ccc; }\n"
         "figcaption { font-size: 0.85em; overflow-wrap: anywhere; }\n"
         "</style>\n</head>\n<body>\n<h1>The run's screens</h1>\n";
  for (const auto& road : roads_) {
    if (road.screens.empty()) continue;
    out << "<section id=\"" << escapeHtml(road.name) << "\">\n<h2>" << escapeHtml(road.name) << "</h2>\n<p>"
        << escapeHtml(road.shows) << "</p>\n";
    for (const auto& screen : road.screens) {
      const std::string src = escapeHtml(urlPath(screen.file));
      out << "<figure><a href=\"" << src << "\"><img src=\"" << src << "\" alt=\"" << escapeHtml(screen.file)
          << "\"></a><figcaption><b>" << escapeHtml(screen.file) << "</b>: " << escapeHtml(screen.caption)
          << "</figcaption></figure>\n";
    }
    out << "</section>\n";
  }
  out << "</body>\n</html>\n";
  out.close();
  return out ? path : std::string();
}

}  // namespace app
