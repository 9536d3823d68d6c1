#pragma once
// The graphics layer plugged into the view layer's hooks: images decoded from
// bytes, images by name from the bundle's folder (the screen's @2x/@3x file
// preferred) and text measured with pango. The application installs it at
// start; tests that need real decoding or measuring install it themselves.
//
// Fixed metrics stay available: with TextMeasure::setFixedMetrics(true) the
// installed measurer lays text out with the same fixed advances the view
// layer uses when nothing is installed.
#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/graphics/BitmapImage.h"
#include "platform/ui/graphics/TextMeasure.h"

namespace platform::ui::render {

// Installs the image decoder, the named-image provider and the text measurer.
// Safe to call again.
void installGraphics();

// The folder named images are read from (a setting). Empty: the main bundle's
// folder at the time of the lookup.
void setImageFolder(const std::string& folder);
std::string imageFolder();

// ---- conversions between the two layers
Rgba rgbaFor(const Color& color);
TextFont textFontFor(const Font& font);
StyledText styledTextFor(const AttributedString& text);
// The layout options that give a label's rules: one line keeps the line-break
// mode (clip or truncate at the head, middle or tail); several lines wrap by
// words (by characters for character wrapping), and a truncating mode puts
// "…" at the end of the last line kept.
TextLayoutOptions layoutOptionsFor(const TextLayoutRequest& request);
// The request laid out by the graphics layer (pango, or its fixed metrics).
TextFrame layoutFrame(const TextLayoutRequest& request);
TextLayout textLayoutFor(const TextFrame& frame);

// The view layer's image as a drawable bitmap (orientation and cap insets
// kept; the first frame of an animated image); nullptr for an image without
// usable pixels.
std::shared_ptr<BitmapImage> bitmapFor(const Image& image);
// A bitmap as the view layer's image (its frames too, for an animated one).
std::shared_ptr<Image> imageFor(const BitmapImage& bitmap);

}  // namespace platform::ui::render
