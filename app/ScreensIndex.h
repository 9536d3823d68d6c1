#pragma once
// The page to look at a run's screens: "<screens folder>/index.html", every
// picture the run wrote grouped by the road that wrote it, each with a
// one-line caption (the last line of the road's report that names the
// picture, else its name in words).
// A road's pictures are the files of the folder (and its subfolders) that are
// new or changed since the road began, so pictures left by earlier runs in the
// same home are not listed. A road may declare the screens it writes (their
// names without ".png"); what it wrote otherwise is kept as a mismatch.
// note() may be called from any thread; the rest on one thread. write()
// answers the page's path, empty when it cannot be written.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ScreensIndex {
 public:
  explicit ScreensIndex(std::string folder);

  // Ends the road before (its pictures collected) and begins `name`, which
  // shows what `shows` says and writes the screens `declared` names.
  void beginRoad(const std::string& name, const std::string& shows);
  void beginRoad(const std::string& name, const std::string& shows, const std::vector<std::string>& declared);
  // A line of the run's report, for the captions of the current road's pictures.
  void note(const std::string& line);
  // Ends the current road and writes the page.
  std::string write();
  // For the roads ended so far that declared their screens: each picture
  // written but not declared, and each declared but not written, as
  // "road R wrote X.png, which it does not declare" or
  // "road R declares X.png and did not write it".
  const std::vector<std::string>& mismatches() const { return mismatches_; }

 private:
  struct Screen {
    std::string file;  // relative to the folder, '/' separated
    std::string caption;
  };
  struct Road {
    std::string name;
    std::string shows;
    std::vector<Screen> screens;
    std::optional<std::vector<std::string>> declared;
  };
  using Times = std::map<std::string, std::filesystem::file_time_type>;

  Times pictures() const;
  void endRoad();
  std::string caption(const std::string& file) const;

  std::string folder_;
  std::vector<Road> roads_;
  std::vector<std::string> mismatches_;
  bool open_ = false;
  Times before_;
  mutable std::mutex linesMutex_;
  std::vector<std::string> lines_;  // the current road's report
};

}  // namespace app
