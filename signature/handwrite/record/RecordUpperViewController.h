/*
 * Keeps the recorder's settings as plain state that the derived class reads later; the setters
 * check nothing and notify nobody.
 */
#pragma once
// The options of the voice recorder, set by the component facade;
// RecordViewController is the recorder. Its base operations do nothing.
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"
#include "signature/handwrite/public/Config.h"

class RecordUpperViewController : public platform::ui::ViewController {
 public:
  double duration() const { return duration_; }
  int recordId() const { return id_; }
  void setUi(bool show) { ui_ = show; }
  bool ui() const { return ui_; }
  void setScreen(const platform::ui::Rect& rect) { screen_ = rect; }
  // The attach flag matters only together with hash: without hash the file entry is written
  // anyway.
  void setCertHash(bool hash, bool attach) {
    certHash_ = hash;
    attach_ = attach;
  }
  void setSoundEvidence(int index, int type, int eniId) {
    index_ = index;
    type_ = type;
    eniId_ = eniId;
  }
  const std::shared_ptr<Config>& myConfig() const { return myConfig_; }
  // Without a store a stop still delivers the sound, but no evidence is written.
  void setMyConfig(std::shared_ptr<Config> config) { myConfig_ = std::move(config); }

  virtual void audio() {}
  virtual void myrecord() {}
  virtual void mystop() {}

 protected:
  // The duration and id have no setters here; the recorder's factory fills them in.
  double duration_ = 0;
  int id_ = 0;
  bool ui_ = false;
  platform::ui::Rect screen_;
  bool certHash_ = false;
  bool attach_ = false;
  int index_ = 0;
  int type_ = 0;
  int eniId_ = 0;
  std::shared_ptr<Config> myConfig_;
};
