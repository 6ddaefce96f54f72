#pragma once
// What one frame draws, in order: filled by Node::visit, consumed by a renderer.
// Keeping the list separate from SDL lets tests and benchmarks inspect a frame.

#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Texture2D;

enum class BlendMode { Alpha, Additive, None };

struct Vertex {
    Vec2 position;  // world points
    Vec2 texCoord;  // 0..1
    Color4B color;
    constexpr bool operator==(const Vertex&) const = default;
};

struct DrawCommand {
    enum class Kind { Quad, Triangles, PushClip, PopClip };
    Kind kind = Kind::Quad;
    Texture2D* texture = nullptr;  // null: a solid colour
    Rect source;                   // Quad: texture pixels (y down, as stored)
    Size size;                     // Quad: local size in points, drawn from (0,0) to (w,h)
    AffineTransform transform;     // Quad: local points to world points
    Color4B color;                 // tint and opacity
    BlendMode blend = BlendMode::Alpha;
    std::vector<Vertex> vertices;  // Triangles: three per triangle
    Rect clip;                     // PushClip: world points
};

class DrawList {
public:
    void clear() { commands_.clear(); }
    DrawCommand& add(DrawCommand::Kind kind) {
        commands_.emplace_back();
        commands_.back().kind = kind;
        return commands_.back();
    }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::vector<DrawCommand>& commands() { return commands_; }

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
