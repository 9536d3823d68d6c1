#pragma once
// Rendering view trees with cairo, so every screen can be looked at.
//
// A layer draws, in order: its shadow (of its whole picture, or of its shadow
// path), its background colour in its rounded bounds, then (clipped to the
// rounded bounds when it masks to bounds) its contents image placed by its
// gravity, what its class draws (gradient, shape, a view's text and controls),
// its sublayers by z position through its sublayer transform, and last its
// border. Opacity below 1 composites the whole picture at once; a mask
// layer's alpha limits it; hidden layers and layers with a transform that
// cannot be inverted draw nothing. 3D transforms are drawn by their affine
// part. Values being animated are drawn as they are at the run loop's current
// time (each layer's presentation).
//
// A scale of 0 means the device's screen scale. Every call runs on the main
// thread; pending layout runs first.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/graphics/GraphicsContext.h"

namespace platform::ui::render {

// The view's bounds and everything in them, at the origin of the image (its
// own position and transform left out; its alpha and hidden state kept).
// nullptr for a view without area.
std::shared_ptr<BitmapImage> renderView(const std::shared_ptr<View>& view, double scale = 0);
// The same for a free-standing layer tree.
std::shared_ptr<BitmapImage> renderLayer(const std::shared_ptr<Layer>& layer, double scale = 0);
// A window and its views, in its own bounds.
std::shared_ptr<BitmapImage> renderWindow(const std::shared_ptr<Window>& window, double scale = 0);
// The screen as the user sees it: the key window, the windows in front of it
// (alerts, sheets) at their places, and the status bar unless it is hidden.
// Without a key window every visible window is drawn; nullptr without any.
std::shared_ptr<BitmapImage> snapshotKeyWindow(double scale = 0, bool statusBar = true);

// Draws a layer tree into a context whose user space is the layer's
// superlayer's (the layer's position and transform apply).
void drawLayerTree(const Layer& layer, GraphicsContext& context);

// PNG files; false when the image is missing or the file cannot be written.
// Missing parent folders are made.
bool writePNG(const BitmapImage& image, const std::string& path);
bool writePNG(const std::shared_ptr<View>& view, const std::string& path, double scale = 0);

// The folder writeScreen writes into (a setting). Default: "<home>/screens".
void setScreensFolder(const std::string& folder);
std::string screensFolder();
// Renders the screen (snapshotKeyWindow) to "<screens folder>/<name>.png" and
// returns the file's path; empty when nothing could be drawn or written. The
// name is made safe as a file name (path separators and leading dots go).
std::string writeScreen(const std::string& name);

// ---- drawing of view classes
// A painter draws what a view's class shows beyond its layer (a label's text,
// a switch's track), in the view's bounds coordinates, above its contents and
// below its subviews. It answers whether it drew the view. Painters
// registered later are asked first; the built-in ones last.
using ViewPainter = std::function<bool(const View& view, GraphicsContext& context)>;
void registerViewPainter(ViewPainter painter);
template <class T, class F>
void registerViewPainterFor(F paint) {
  registerViewPainter([paint](const View& view, GraphicsContext& context) {
    const T* v = dynamic_cast<const T*>(&view);
    if (!v) return false;
    paint(*v, context);
    return true;
  });
}

}  // namespace platform::ui::render
