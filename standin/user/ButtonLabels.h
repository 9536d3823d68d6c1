#pragma once
// What a button picture of the signature bundle reads: its light lettering
// (white on the button's colour) compared, shape against shape, with each
// candidate text drawn in the system's bold font; the closest candidate.
// Enough to tell a handful of known labels apart, not a general reader.
#include <string>
#include <vector>

#include "platform/ui/graphics/BitmapImage.h"

namespace standin {

// The candidate whose lettering best matches the picture's; empty when the
// picture has no light lettering or no candidate is given.
std::string closestLabel(const platform::ui::BitmapImage& picture, const std::vector<std::string>& candidates);

}  // namespace standin
