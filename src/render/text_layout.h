// Text on the canvas: lines of glyphs from the baked atlas, sized in reference pixels, placed in a
// rectangle by the label's alignment (across) and centred (up and down).
#pragma once

#include <string_view>

#include "platform/ui/text_label.h"
#include "render/ui_batch.h"

namespace rt::render {

// Width in pixels of the widest line of `text` at `fontSize`.
float textWidth(std::string_view text, float fontSize);

// Adds the glyph quads. Characters the atlas lacks are drawn as '?'; '\n' starts a new line.
void addText(UiBatch& batch, std::string_view text, const Rect& box, float fontSize, TextAlignment alignment,
             Color color);

} // namespace rt::render
