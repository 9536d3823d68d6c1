#pragma once
// The base of the mass-signature screens: the options the component facade
// sets, and what confirm does on every screen that copies a commitment
// character by character: the characters composed into a picture of two
// bottom-aligned lines (at most `lineMax` in the first), fitted small and
// large, stored under the signer's key and announced.
//
// Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "signature/handwrite/public/Config.h"
#include "signature/handwrite/public/SaveMyImage.h"

class MutiSignViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kDefaultCommitment =
      "本人已经阅读保险条款，产品说明书和投保提示书，了解本产品的特点和保单利益的不确定性。";
  static constexpr const char* kDefaultMessage = "MUTIIMAGE";
  static constexpr int kDefaultLineMax = 25;
  static constexpr const char* kNoPictureTitle = "签名图片生成失败，请重新书写";

  void setMessage(const std::string& name) { myMessage_ = name; }
  void setMyId(const std::string& id) { myId_ = id; }
  void setHandWriteColor(platform::ui::Color color) { color_ = color; }
  void setScale(float scale) { scaleValue_ = scale; }
  void setImageSize(platform::ui::Size size) { signImageSize_ = size; }
  void setSignFrame(const platform::ui::Rect& rect) { myRect_ = rect; }
  void setMyConfig(std::shared_ptr<Config> config) { myConfig_ = std::move(config); }
  void setStrockWidth(float width) { strockWidth_ = width; }
  void setLineMax(int count) { lineMax_ = count; }
  void setIsEcho(bool echo) { isEcho_ = echo; }
  // The session's echo store (the facade's); the tablet grid keeps its cells there.
  void setSaveMyImage(std::shared_ptr<SaveMyImage> store) { saveMyImage_ = std::move(store); }
  virtual void initWithCommitment(const std::optional<std::string>& commitment) { (void)commitment; }

  const std::string& commitment() const { return commitment_; }
  const std::string& myId() const { return myId_; }
  // The commitment's characters (UTF-16 units, as they are counted).
  const std::vector<std::string>& characters() const { return characters_; }

  // ---- confirm's parts
  // The two-line picture at scale 1 on a transparent canvas.
  static std::shared_ptr<platform::ui::Image> compose(const std::vector<std::shared_ptr<platform::ui::Image>>& characters,
                                                      int lineMax);
  static std::shared_ptr<platform::ui::Image> scaleImage(const std::shared_ptr<platform::ui::Image>& image,
                                                         platform::ui::Size size);
  void saveImage(const std::shared_ptr<platform::ui::Image>& image);
  void saveImage(const std::shared_ptr<platform::ui::Image>& image, float width, float height);
  // Composes, stores and announces; the defaults of lineMax and scale apply,
  // and a side of the size below 1 is half the picture's. When no picture
  // can be made, nothing is stored or announced: an alert
  // (kNoPictureTitle) asks the signer to write again, and the answer is false.
  bool storeResult(const std::vector<std::shared_ptr<platform::ui::Image>>& characters);

 protected:
  void useCommitment(const std::optional<std::string>& commitment);
  // The screen rectangle: myRect, or the device's when a side is below 5.
  platform::ui::Rect screenRect(int orientation) const;

  std::string commitment_ = kDefaultCommitment;
  std::vector<std::string> characters_;
  std::optional<std::string> myMessage_;
  std::string myId_;
  std::optional<platform::ui::Color> color_;
  float scaleValue_ = 0;
  platform::ui::Size signImageSize_;
  platform::ui::Rect myRect_;
  std::shared_ptr<Config> myConfig_;
  float strockWidth_ = 0;
  int lineMax_ = 0;
  bool isEcho_ = false;
  std::shared_ptr<SaveMyImage> saveMyImage_;
};
