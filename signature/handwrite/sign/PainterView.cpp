/*
 * Sends each accepted touch point down two paths: a text line in saveArray_, and a Squiggle whose
 * points pass through bezier_ and dots_ into the ink_ bitmap. Ink reaches the screen in a second
 * step, when refreshImage() copies it to image_ and imageView_, so several moves can share one
 * copy. nextPoint_ and bezier_ describe the stroke being drawn and are reset when it ends.
 * Clearing is split as well: resetView() drops strokes and ink but leaves the text lines to
 * cleanSaveArry().
 */
#include "signature/handwrite/sign/PainterView.h"

#include <zlib.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/render/GraphicsInstall.h"

namespace ui = platform::ui;

namespace {
constexpr int kFlagInside = 2;
constexpr int kFlagLift = -1;

// The point (12.4, 30.6) inside a stroke at 1000 ms gives "12,31,2,1000".
std::string pointLine(ui::Point p, int flag, double millis) {
  char line[96];
  std::snprintf(line, sizeof line, "%0.0f,%0.0f,%d,%0.0f", p.x, p.y, flag, millis);
  return line;
}
}  // namespace

PainterView::PainterView(const ui::Rect& frame) : View(frame) {
  setUserInteractionEnabled(true);
  setMultipleTouchEnabled(true);
  setBackgroundColor(ui::Color::gray());
  // It joins the view only in refreshImage(), once there is an image to show.
  imageView_ = ui::ImageView::initWithFrame({});
  // The image is the whole pad's ink; the view shows the part inside picRect where it lies.
  imageView_->setContentMode(ui::ContentMode::TopLeft);
  imageView_->setClipsToBounds(true);
}

PainterView::~PainterView() {
  // The timer's callback holds the pad weakly; invalidating keeps a pending timer from firing for
  // a pad that is gone.
  if (pauseTimer_) pauseTimer_->invalidate();
}

void PainterView::setLineWidt(float width) { bezier_.setBaseWidthMax(width == 0 ? kDefaultMaxWidth : width); }

std::string PainterView::touchKey(const ui::Touch& touch) { return std::to_string(touch.identifier()); }

void PainterView::addPointLine(ui::Point p, int flag) {
  saveArray_.push_back(pointLine(p, flag, std::round(platform::clock::wallNow() * 1000.0)));
}

// ---- touches

void PainterView::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
  if (isIphoneMassSign_) stopr();
  for (const auto& touch : touches) {
    auto squiggle = Squiggle::create();
    squiggle->setStrokeColor(fillColor_);
    squiggle->setLineWidth(lineWidth_);
    inProgress_[touchKey(*touch)] = squiggle;
  }
}

void PainterView::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
  const ui::Rect b = bounds();
  for (const auto& touch : touches) {
    auto it = inProgress_.find(touchKey(*touch));
    if (it == inProgress_.end()) continue;
    const ui::Point p = touch->locationInView(this);
    // A point outside is skipped without ending the stroke, so the next point inside is joined to
    // the last one inside.
    if (p.x < 0 || p.y < 0 || p.x > b.width() || p.y > b.height()) continue;
    addPointLine(p, kFlagInside);

    // Separate tests, not else branches: one point can be a minimum and a maximum at once, as the
    // first one usually is.
    if (p.x < extremes_.minX.x) extremes_.minX = p;
    if (p.x > extremes_.maxX.x) extremes_.maxX = p;
    if (p.y < extremes_.minY.y) extremes_.minY = p;
    if (p.y > extremes_.maxY.y) extremes_.maxY = p;
    // Points spanning x 40 to 120 and y 30 to 80 give picRect_ (0, 0, 130, 90) and renderRect_
    // (35, 25, 90, 60). picRect_ starts at the origin because the image covers the whole pad and
    // is shown from its top left.
    picRect_ = ui::Rect(0, 0, std::trunc(extremes_.maxX.x) + 10, std::trunc(extremes_.maxY.y) + 10);
    renderRect_ = ui::Rect(extremes_.minX.x - 5, extremes_.minY.y - 5, extremes_.maxX.x - extremes_.minX.x + 10,
                           extremes_.maxY.y - extremes_.minY.y + 10);

    // The stroke takes the touch's own timestamp, while the text line above carries the wall
    // clock.
    it->second->addPoint(p, touch->timestamp());
    redraw();
  }
}

void PainterView::endStroke(const ui::Touch& touch) {
  auto it = inProgress_.find(touchKey(touch));
  if (it == inProgress_.end()) return;
  finished_.push_back(it->second);
  inProgress_.erase(it);
  // A finger that came down and never moved leaves just this line.
  addPointLine(touch.locationInView(this), kFlagLift);
  // The next stroke starts afresh: an old curve state would join it to this one, and a nextPoint_
  // of 20 would make drawSquiggle() pass over its first points.
  bezier_.clear();
  nextPoint_ = 0;
  if (isIphoneMassSign_) timer();
}

void PainterView::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
  for (const auto& touch : touches) endStroke(*touch);
}

void PainterView::touchesCancelled(const ui::TouchSet& touches, const ui::Event*) {
  for (const auto& touch : touches) endStroke(*touch);
}

// ---- drawing

ui::GraphicsContext& PainterView::ink() {
  const ui::Size size = bounds().size;
  if (!ink_ || ink_->size().width != size.width || ink_->size().height != size.height) {
    auto fresh = ui::GraphicsContext::createBitmap(size, ui::Screen::mainScreen().scale());
    // When no bitmap of the pad's size can be made, a one-pixel context stands in; as its size
    // differs from the bounds, the next call tries again.
    if (!fresh) fresh = ui::GraphicsContext::createBitmap({1, 1}, 1);
    // A pad that changed size keeps its ink where it was.
    if (ink_) fresh->drawImageAtPoint(*ink_->makeImage(), {0, 0});
    ink_ = std::move(fresh);
  }
  return *ink_;
}

void PainterView::drawBez() {
  ui::GraphicsContext& context = ink();
  dots_.begin(cairo_get_target(context.cairo()), context.scale(), fillColor_);
  bezier_.forEachDot([this](float x, float y, float w) {
    if (w <= 0) return;
    const double r = w / 2.0;
    // The curve gives the corner of a dot's box, the stamp wants its centre: corner (10, 20) with
    // width 4 becomes centre (12, 22) and radius 2.
    dots_.stamp(x + r, y + r, r);
  });
  dots_.end();
  inkChanged_ = true;
}

// Resumes after nextPoint_, the last point handled: with five points and nextPoint_ at 2, k runs
// over 3 and 4. Calling it again without new points draws nothing, so redraw() and drawRect() can
// both call it. A lone point draws nothing until a second arrives.
void PainterView::drawSquiggle(const Squiggle& squiggle) {
  const auto& points = squiggle.pointsArray();
  if (points.empty() || nextPoint_ >= points.size()) return;
  for (std::size_t k = nextPoint_ + 1; k < points.size(); ++k) {
    // The first step starts the curve at points[0], so its width is worked out from that point to
    // itself.
    const std::size_t current = k == 1 ? 0 : k;
    const ui::Point cur = points[current], prev = points[k - 1];
    const float w = bezier_.calulateStrokeWidth(static_cast<float>(prev.x), static_cast<float>(prev.y),
                                                static_cast<float>(cur.x), static_cast<float>(cur.y));
    bezier_.addPoint(static_cast<float>(cur.x) - lineWidth_ / 2, static_cast<float>(cur.y) - lineWidth_ / 2,
                     static_cast<std::int32_t>(squiggle.timeAt(current)), w);
    drawBez();
    nextPoint_ = k;
  }
}

void PainterView::redraw() {
  for (const auto& [key, squiggle] : inProgress_) drawSquiggle(*squiggle);
  scheduleImageRefresh();
}

void PainterView::drawRect(const ui::Rect&) {
  for (const auto& [key, squiggle] : inProgress_) drawSquiggle(*squiggle);
  refreshImage();
}

void PainterView::save() { drawRect(bounds()); }

void PainterView::scheduleImageRefresh() {
  // One refresh per turn is enough, since it shows all the ink stamped up to then.
  if (refreshPosted_) return;
  refreshPosted_ = true;
  // The pad may be gone when the task runs, hence the weak pointer; and if image() or drawRect()
  // has refreshed meanwhile, refreshPosted_ is false and the task does nothing.
  std::weak_ptr<PainterView> weak = weakAs<PainterView>();
  platform::RunLoop::main().post([weak] {
    if (auto pad = weak.lock())
      if (pad->refreshPosted_) pad->refreshImage();
  });
}

void PainterView::refreshImage() {
  refreshPosted_ = false;
  // resetView() sets this flag and then calls drawRect(), so that pass uses it up here and shows
  // nothing; later refreshes work as usual.
  if (clearFlag_) {
    clearFlag_ = false;
    return;
  }
  if (inkChanged_ && ink_) {
    image_ = ui::render::imageFor(*ink_->makeImage());
    inkChanged_ = false;
  }
  if (!image_) return;
  imageView_->setFrame(picRect_);
  imageView_->setImage(image_);
  if (imageFlag_) {
    addSubview(imageView_);
    imageFlag_ = false;
  }
}

std::shared_ptr<ui::Image> PainterView::image() {
  if (refreshPosted_ || inkChanged_) refreshImage();
  return image_;
}

// ---- clearing

void PainterView::resetView() {
  inProgress_.clear();
  finished_.clear();
  renderRect_ = ui::Rect();
  extremes_ = Extremes{};
  clearFlag_ = true;
  imageFlag_ = true;
  if (ink_) {
    cairo_t* cr = ink_->cairo();
    cairo_save(cr);
    // CLEAR makes every pixel transparent. The save and restore around it bring back the former
    // operator, without which later drawing through this context would erase.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_flush(cairo_get_target(cr));
  }
  // Otherwise the emptied ink would count as new, and image() would return a blank picture instead
  // of null.
  inkChanged_ = false;
  image_.reset();
  imageView_->setImage(nullptr);
  drawRect(bounds());
}

void PainterView::cleanSaveArry() { saveArray_.clear(); }

// ---- the point text

std::optional<std::string> PainterView::getPointStr(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  z_stream stream{};
  if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return std::nullopt;
  // deflateBound() gives room for the whole result, so a single deflate() call with Z_FINISH can
  // reach Z_STREAM_END; any other status counts as failure.
  platform::Data out(deflateBound(&stream, static_cast<uLong>(text.size())));
  stream.next_in = reinterpret_cast<Bytef*>(text.data());
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  const std::size_t produced = out.size() - stream.avail_out;
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  out.resize(produced);
  return KVCrypt::Encode_base64_NSDataToNSString(out);
}

void PainterView::savePointStr() {
  if (!myConfig_) return;
  const auto& points = myConfig_->pointStrDic();
  if (!points) return;
  auto text = getPointStr(saveArray_);
  if (!text) {
    points->remove(contextKey());
    return;
  }
  // The count includes the lift lines: three moves and a lift give "4".
  points->set(contextKey(), platform::Json{{"pointString", *text}, {"pointCount", std::to_string(saveArray_.size())}});
}

void PainterView::savePoint() {
  if (!myConfig_) return;
  myConfig_->signDictionaryFor(contextKey())->set("SignPointArry", platform::Json(saveArray_));
}

ui::Rect PainterView::getRect() {
  // Raises the stored extremes themselves, not copies. With min x 3 and max x 50, min x becomes 5
  // and the result has x 0 and width 55; an untouched pad gives width 0 - 1024 + 10 = -1014.
  if (extremes_.minX.x <= 5) extremes_.minX.x = 5;
  if (extremes_.minY.y <= 5) extremes_.minY.y = 5;
  return ui::Rect(extremes_.minX.x - 5, extremes_.minY.y - 5, extremes_.maxX.x - extremes_.minX.x + 10,
                  extremes_.maxY.y - extremes_.minY.y + 10);
}

// ---- the pause timer

void PainterView::timer() {
  // Drops a timer still pending, so the pause counts from the latest lift and one message is sent.
  stopr();
  std::weak_ptr<PainterView> weak = weakAs<PainterView>();
  pauseTimer_ = platform::Timer::scheduledTimer(kPauseSeconds, false, [weak](platform::Timer&) {
    if (auto pad = weak.lock()) pad->sendmessage();
  });
}

void PainterView::stopr() {
  if (pauseTimer_) pauseTimer_->invalidate();
  pauseTimer_.reset();
}

void PainterView::sendmessage() {
  // Posted before the extremes are reset, so an observer running within post() can still read the
  // drawn area.
  platform::NotificationCenter::defaultCenter().post(kPauseNotification, nullptr,
                                                      platform::Json{{"touchEnd", "gettouchendmessage"}});
  stopr();
  // Only the area starts anew, the ink and the text lines stay. Until the next move getRect() has
  // a negative width, 0 - 768 + 10 = -758.
  extremes_.minX = {768, extremes_.minX.y};
  extremes_.maxX = {0, extremes_.maxX.y};
  extremes_.minY = {extremes_.minY.x, 1024};
  extremes_.maxY = {extremes_.maxY.x, 0};
}
