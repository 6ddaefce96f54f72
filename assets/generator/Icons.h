#pragma once
// Simple one-colour symbols for buttons, drawn centred in a square of side s.

#include <string>

#include "Canvas.h"

namespace velloria::assets {

// Returns false for an unknown symbol name (nothing is drawn).
bool drawIcon(Canvas& canvas, const std::string& name, Point centre, float s, Color color);

// The spa tools, drawn in a 150 x 150 world square (origin bottom-left).
bool drawTool(Canvas& canvas, const std::string& kind);

}  // namespace velloria::assets
