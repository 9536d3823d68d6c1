/*
 * Drives camera frames from a session's first video input to its outputs and preview layers.
 * Starting a session refreshes its previews and, if a video data output is attached, starts a
 * repeating timer; each tick reads the camera's current picture, refreshes the previews when that
 * picture has changed and passes one sample buffer to the video outputs. Stills bypass the timer:
 * the frame is read during the call and encoded later on a serial queue. A session owns its inputs
 * and outputs, while outputs and previews point back to it weakly, so neither keeps a session
 * alive.
 */
#include "platform/media/CaptureSession.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/CaptureVideoDataOutput.h"
#include "platform/media/MediaHardware.h"

namespace platform::media {
namespace {

// The heap-held pointer is never deleted, so the queue stays usable while other statics are
// destroyed at exit. Being serial, it runs still completions one at a time, in the order they were
// queued.
std::shared_ptr<DispatchQueue> mediaQueue() {
  static auto* queue = new std::shared_ptr<DispatchQueue>(DispatchQueue::createSerial("platform.media.capture"));
  return *queue;
}

// The registry that lets a session find its layers without owning them. The mutex guards the list
// only, not the layers in it.
struct Previews {
  std::mutex mutex;
  std::vector<std::weak_ptr<CaptureVideoPreviewLayer>> layers;
};

Previews& previews() {
  static auto* p = new Previews();
  return *p;
}

// The image size is in points: a bitmap 640 pixels wide at scale 2 becomes 320 wide. The
// orientation cast relies on frames and images numbering their orientations alike.
std::shared_ptr<ui::Image> imageOf(const std::shared_ptr<ui::BitmapImage>& frame) {
  if (!frame || !frame->hasBitmap()) return nullptr;
  const auto& data = frame->data();
  // A camera's frame may be tagged with how it is turned for display (a
  // sensor buffer of a portrait scene); the preview shows it so.
  return ui::Image::create(ui::Size{data->width() / frame->scale(), data->height() / frame->scale()}, frame->scale(),
                           static_cast<ui::Image::Orientation>(frame->orientation()), data->toRgbaBytes(true));
}

}  // namespace

// The checks run in order and the first that fails supplies the text. On success the caller's
// error string is left untouched, so test the returned pointer and not the string.
std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::deviceInputWithDevice(
    const std::shared_ptr<CaptureDevice>& device, std::string* error) {
  auto refuse = [&](const char* why) -> std::shared_ptr<CaptureDeviceInput> {
    if (error) *error = why;
    return nullptr;
  };
  if (!device || !device->isConnected()) return refuse("AVFoundationErrorDomain -11814: no such device");
  if (MediaHardware::inputFailure(device->position()) == InputFailure::CannotCreate)
    return refuse("AVFoundationErrorDomain -11800: the device could not be opened");
  // While the user has not answered yet the input is made; the camera shows
  // nothing until access is granted.
  const AuthorizationStatus status = MediaHardware::authorization(device->mediaType());
  if (status == AuthorizationStatus::Denied || status == AuthorizationStatus::Restricted)
    return refuse("AVFoundationErrorDomain -11852: the application may not use the device");
  return std::make_shared<CaptureDeviceInput>(device);
}

// Hands out the same connection object each time, so its settings survive a camera being removed
// and added again. Video outputs also use the null answer to drop frames queued before they were
// detached.
std::shared_ptr<CaptureConnection> CaptureOutput::connectionWithMediaType(MediaType type) const {
  auto session = session_.lock();
  if (type != MediaType::Video || !session || !session->videoDevice()) return nullptr;
  return connection_;
}

// The first failure found is the one reported, which is why the later checks test that error is
// still unset. Failures go through the media queue too, so the completion does not run inside this
// call.
void CaptureStillImageOutput::captureStillImageAsynchronouslyFromConnection(
    const std::shared_ptr<CaptureConnection>& connection, Completion completion) {
  auto session = this->session();
  std::shared_ptr<ui::BitmapImage> frame;
  std::optional<std::string> error;
  if (!connection || !session || !session->isRunning()) error = "AVFoundationErrorDomain -11803: no active connection";
  else if (auto device = session->videoDevice()) frame = device->currentFrame();
  // Also covers a session without a video device, since frame is then still null.
  if (!error && !frame) error = "AVFoundationErrorDomain -11800: the camera sees nothing";
  const StillCaptureBehaviour behaviour = MediaHardware::stillCaptureBehaviour();
  if (!error && behaviour == StillCaptureBehaviour::Fails) error = "AVFoundationErrorDomain -11800: capture failed";
  // Only a capture that would have succeeded stays silent; one with an earlier error still
  // completes with that error.
  if (behaviour == StillCaptureBehaviour::NeverCompletes && !error) return;
  mediaQueue()->async([frame, error, completion] {
    if (!completion) return;
    if (error) {
      completion(std::nullopt, error);
      return;
    }
    // The frame cannot be null here: a missing one set the error above.
    Data jpeg = frame->jpegRepresentation(0.9);
    if (jpeg.empty()) completion(std::nullopt, std::string("AVFoundationErrorDomain -11800: no JPEG"));
    else completion(std::move(jpeg), std::nullopt);
  });
}

CaptureSession::~CaptureSession() {
  // The timer was handed to the run loop, so it is stopped explicitly and not just released.
  if (frameTimer_) frameTimer_->invalidate();
}

bool CaptureSession::canSetSessionPreset(const std::string& preset) {
  static const char* const kOffered[] = {"AVCaptureSessionPresetPhoto",   "AVCaptureSessionPresetHigh",
                                         "AVCaptureSessionPresetMedium",  "AVCaptureSessionPresetLow",
                                         "AVCaptureSessionPreset352x288", kPreset640x480,
                                         "AVCaptureSessionPreset1280x720"};
  return std::any_of(std::begin(kOffered), std::end(kOffered), [&](const char* p) { return preset == p; });
}

// Two inputs wrapping the same device count as duplicates, because unique IDs are compared as well
// as pointers.
bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
  if (!input) return false;
  if (MediaHardware::inputFailure(input->device()->position()) == InputFailure::CannotAdd) return false;
  return std::none_of(inputs_.begin(), inputs_.end(), [&](const auto& i) {
    return i == input || i->device()->uniqueID() == input->device()->uniqueID();
  });
}

void CaptureSession::addInput(const std::shared_ptr<CaptureDeviceInput>& input) {
  if (canAddInput(input)) inputs_.push_back(input);
}

void CaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input) { std::erase(inputs_, input); }

// An output belongs to one session at a time. The link is weak, so an output whose session has
// been destroyed can be added to another.
bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureOutput>& output) const {
  return output && !output->session() && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

// The back link comes from weak_from_this(), so the session must be owned by a shared_ptr, as
// create() arranges.
void CaptureSession::addOutput(const std::shared_ptr<CaptureOutput>& output) {
  if (!canAddOutput(output)) return;
  output->session_ = weak_from_this();
  outputs_.push_back(output);
  // This may be the first video output of a session already running, in which case startRunning()
  // found no reason to start the timer.
  if (running_) startFrames();
}

void CaptureSession::removeOutput(const std::shared_ptr<CaptureOutput>& output) {
  // Checked before the link is cleared, so that passing another session's output does not detach
  // it from that session.
  if (!output || std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end()) return;
  output->session_.reset();
  std::erase(outputs_, output);
}

void CaptureSession::startRunning() {
  // Must be set before startFrames(), which does nothing for a stopped session.
  running_ = true;
  // Without a video data output there is no timer, so this is the refresh that gives the previews
  // their picture.
  CaptureVideoPreviewLayer::refreshPreviews(*this);
  startFrames();
}

void CaptureSession::stopRunning() {
  running_ = false;
  if (frameTimer_) frameTimer_->invalidate();
  // Cleared so that a later startFrames() makes a new timer; it returns early while one is set.
  frameTimer_ = nullptr;
}

// May be called repeatedly: an existing timer is kept, so outputs never receive frames from two
// timers at once.
void CaptureSession::startFrames() {
  if (frameTimer_ || !running_) return;
  const bool video = std::any_of(outputs_.begin(), outputs_.end(), [](const auto& o) {
    return dynamic_cast<CaptureVideoDataOutput*>(o.get()) != nullptr;
  });
  if (!video) return;
  // At 15 frames per second the interval is about 0.067 seconds. The callback holds the session
  // weakly, since a strong pointer would form a cycle from session to timer to callback and back.
  frameTimer_ = Timer::timer(1.0 / CaptureVideoDataOutput::kFramesPerSecond, true,
                             [weak = weak_from_this()](Timer& timer) {
                               auto self = weak.lock();
                               if (!self) return timer.invalidate();
                               self->deliverFrame();
                             });
  frameTimer_->addToRunLoop(RunLoop::Mode::Common);
}

void CaptureSession::deliverFrame() {
  // Asked on every tick, so granting or withdrawing access takes effect at the next frame without
  // a restart.
  if (MediaHardware::authorization(MediaType::Video) != AuthorizationStatus::Authorized) return;
  auto device = videoDevice();
  auto frame = device ? device->currentFrame() : nullptr;
  if (!frame || !frame->hasBitmap()) return;
  // Compares pointers, not pixels. A camera returning one fixed picture refreshes the previews
  // once while the outputs still get 15 buffers a second; a source must return a new object for
  // the previews to follow.
  if (frame != lastFrame_) {
    lastFrame_ = frame;
    CaptureVideoPreviewLayer::refreshPreviews(*this);
  }
  const SampleBuffer buffer{frame->data(), RunLoop::main().now(), kPixelFormatBGRA};
  // A copy: a delegate may change the session's outputs.
  const auto outputs = outputs_;
  for (const auto& output : outputs)
    if (auto video = std::dynamic_pointer_cast<CaptureVideoDataOutput>(output)) video->deliver(buffer);
}

// With several video inputs the one added first wins. It is looked up anew for each frame, so
// changing inputs needs no restart.
std::shared_ptr<CaptureDevice> CaptureSession::videoDevice() const {
  for (const auto& input : inputs_)
    if (input->device()->mediaType() == MediaType::Video) return input->device();
  return nullptr;
}

std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::layerWithSession(
    const std::shared_ptr<CaptureSession>& session) {
  auto layer = std::make_shared<CaptureVideoPreviewLayer>();
  layer->session_ = session;
  layer->setContentsGravity(ContentsGravity::ResizeAspectFill);
  layer->setMasksToBounds(true);
  {
    auto& p = previews();
    std::lock_guard<std::mutex> lock(p.mutex);
    // Layers do not unregister themselves; dead entries are cleared out whenever a new layer is
    // made.
    std::erase_if(p.layers, [](const auto& l) { return l.expired(); });
    p.layers.push_back(layer);
  }
  layer->refresh();
  return layer;
}

void CaptureVideoPreviewLayer::setVideoGravity(VideoGravity g) {
  gravity_ = g;
  setContentsGravity(g == VideoGravity::ResizeAspect ? ContentsGravity::ResizeAspect
                     : g == VideoGravity::Resize     ? ContentsGravity::Resize
                                                     : ContentsGravity::ResizeAspectFill);
}

// Clears the contents when the session is gone, has no camera or gives no bitmap, so no stale
// picture remains.
void CaptureVideoPreviewLayer::refresh() {
  auto session = session_.lock();
  auto device = session ? session->videoDevice() : nullptr;
  setContents(device ? imageOf(device->currentFrame()) : nullptr);
}

// Strong pointers are gathered under the lock and refreshed after it is released. They keep the
// layers alive meanwhile, and code run by a refresh can create another preview without deadlocking
// on the registry.
void CaptureVideoPreviewLayer::refreshPreviews(const CaptureSession& session) {
  std::vector<std::shared_ptr<CaptureVideoPreviewLayer>> layers;
  {
    auto& p = previews();
    std::lock_guard<std::mutex> lock(p.mutex);
    for (auto& weak : p.layers)
      if (auto l = weak.lock(); l && l->session().get() == &session) layers.push_back(l);
  }
  for (auto& l : layers) l->refresh();
}

}  // namespace platform::media
