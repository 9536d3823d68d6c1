#pragma once
// The handwriting pad: the view a signer writes on. It turns touches into
// strokes (one per finger, by the touch's identity), stamps them smoothly into
// its ink with a width that follows the pen's speed (bezierLine), keeps every
// captured point as a line of text with its time, tracks the drawn area, and
// on request stores the compressed point text in the session store (Config)
// under its context key, the decimal text of `myId`.
//
// A point line is "x,y,flag,time": x and y the touch position in the pad,
// rounded to whole points; flag 2 inside a stroke and -1 where the finger
// lifted; time the wall clock in milliseconds. The first touch of a stroke
// gives no line. A point counts only inside the pad's own bounds (a pad placed
// away from its parent's origin keeps no ink or evidence outside itself).
//
// The stand-in has no display pass that calls drawRect on a backing store, so
// the pad keeps its ink in a bitmap of its own: a touch move stamps its new
// dots at once (each redraw stamps only the points added since the last), and
// the pad's image, its image view (framed to `picRect`, showing the ink
// unscaled), the renderer and a render of the pad's layer all show that
// bitmap. The image and image view are brought up to date on the next turn of
// the main run loop, as a display pass would, or at once by image().
//
// On a phone mass-signature pad a one-shot timer posts "SENDTouchMessage"
// ({"touchEnd": "gettouchendmessage"}) 0.9 s after a finger lifts, unless a
// finger comes down before.
//
// Main thread only. The pad takes several fingers at once; their strokes
// share the pad's smoothing state and next-point index, as they always have.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/graphics/GraphicsContext.h"
#include "signature/handwrite/public/Config.h"
#include "signature/handwrite/sign/PadDotStamp.h"
#include "signature/handwrite/sign/Squiggle.h"
#include "signature/handwrite/sign/bezierLine.h"

class PainterView : public platform::ui::View {
 public:
  static constexpr const char* kPauseNotification = "SENDTouchMessage";
  static constexpr double kPauseSeconds = 0.9;
  // The maximum pen width setLineWidt gives for 0.
  static constexpr float kDefaultMaxWidth = 8.0f;

  // The points that bound what was drawn.
  struct Extremes {
    platform::ui::Point minX{1024, 0};
    platform::ui::Point maxX{0, 0};
    platform::ui::Point minY{0, 768};
    platform::ui::Point maxY{0, 0};
  };

  explicit PainterView(const platform::ui::Rect& frame);
  ~PainterView() override;
  static std::shared_ptr<PainterView> initWithFrame(const platform::ui::Rect& frame) {
    return std::make_shared<PainterView>(frame);
  }

  // ---- settings
  const std::shared_ptr<Config>& myConfig() const { return myConfig_; }
  void setMyConfig(std::shared_ptr<Config> config) { myConfig_ = std::move(config); }
  long myId() const { return myId_; }
  void setMyId(long id) { myId_ = id; }
  platform::ui::Color fillColor() const { return fillColor_; }
  void setFillColor(platform::ui::Color color) { fillColor_ = color; }
  bool isIphoneMassSign() const { return isIphoneMassSign_; }
  void setIsIphoneMassSign(bool on) { isIphoneMassSign_ = on; }
  // The pen's offset: points are advanced at (x - lineWidth / 2, y - lineWidth / 2).
  float lineWidth() const { return lineWidth_; }
  void setLineWidth(float width) { lineWidth_ = width; }
  platform::ui::Rect renderRect() const { return renderRect_; }
  void setRenderRect(const platform::ui::Rect& rect) { renderRect_ = rect; }
  // The smoothing's maximum pen width; 0 gives 8.0.
  void setLineWidt(float width);

  // ---- touches
  void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::Event* event) override;
  void touchesMoved(const platform::ui::TouchSet& touches, const platform::ui::Event* event) override;
  void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::Event* event) override;
  // A touch taken away from the pad ends its stroke where it was.
  void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::Event* event) override;

  // Stamps the points added since the last redraw and brings the image up to date.
  void drawRect(const platform::ui::Rect& rect) override;
  // Redraws.
  void save();

  // Forgets every stroke and the drawn area, clears the ink and empties the image view.
  void resetView();
  // Forgets the point lines.
  void cleanSaveArry();
  // Stores {"pointString", "pointCount"} for this pad's context in the store's
  // point dictionary. When the text cannot be compressed the context's entry
  // is removed (the session is then not ready).
  void savePointStr();
  // Stores the point lines themselves under "SignPointArry" in this context's
  // sign dictionary (made empty when the context has none).
  void savePoint();
  // Base64 of the zlib stream of the lines joined by line feeds (no line feed
  // at the end); nothing when compression fails. The empty list gives the
  // stream of no bytes.
  static std::optional<std::string> getPointStr(const std::vector<std::string>& lines);
  // The drawn area, (min x - 5, min y - 5, max x - min x + 10, max y - min y + 10),
  // after raising a min x or min y of 5 or less to 5. Nothing was drawn when
  // its width or height is 0 or less.
  platform::ui::Rect getRect();

  // ---- the phone mass-signature pause timer
  void timer();
  void stopr();
  void sendmessage();

  // ---- what the pad holds
  const std::vector<std::string>& saveArray() const { return saveArray_; }
  const std::vector<std::shared_ptr<Squiggle>>& finishedSquiggles() const { return finished_; }
  std::size_t squigglesInProgress() const { return inProgress_.size(); }
  const Extremes& extremes() const { return extremes_; }
  platform::ui::Rect picRect() const { return picRect_; }
  bezierLine& smoothing() { return bezier_; }
  // The ink as an image of the pad's size (transparent where nothing is
  // drawn); null before anything was drawn and after a reset.
  std::shared_ptr<platform::ui::Image> image();
  const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }
  bool isPauseTimerRunning() const { return pauseTimer_ != nullptr; }

 private:
  std::string contextKey() const { return std::to_string(myId_); }
  static std::string touchKey(const platform::ui::Touch& touch);
  void addPointLine(platform::ui::Point p, int flag);
  void endStroke(const platform::ui::Touch& touch);
  void redraw();
  void drawSquiggle(const Squiggle& squiggle);
  void drawBez();
  platform::ui::GraphicsContext& ink();
  void scheduleImageRefresh();
  void refreshImage();

  std::shared_ptr<Config> myConfig_;
  long myId_ = 0;
  platform::ui::Color fillColor_ = platform::ui::Color::black();
  bool isIphoneMassSign_ = false;
  float lineWidth_ = 5.0f;
  platform::ui::Rect renderRect_;
  platform::ui::Rect picRect_;
  Extremes extremes_;

  std::map<std::string, std::shared_ptr<Squiggle>> inProgress_;
  std::vector<std::shared_ptr<Squiggle>> finished_;
  std::vector<std::string> saveArray_;
  bezierLine bezier_;
  std::size_t nextPoint_ = 0;

  bool clearFlag_ = false;
  bool imageFlag_ = true;
  bool inkChanged_ = false;
  bool refreshPosted_ = false;
  std::shared_ptr<platform::ui::GraphicsContext> ink_;
  PadDotStamp dots_;  // stamps the strokes' dots into ink_
  std::shared_ptr<platform::ui::Image> image_;
  std::shared_ptr<platform::ui::ImageView> imageView_;
  std::shared_ptr<platform::Timer> pauseTimer_;
};
