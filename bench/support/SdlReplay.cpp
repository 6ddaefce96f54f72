/*
 * Compiles a draw list into a flat vector of SDL operations in the constructor, so that draw() has
 * only to walk it. Quads and triangles are turned into output pixels there, culled against the
 * innermost clip, and given the cheapest SDL call that can show them. Operations keep the list's
 * order, which matters because a Clip operation changes renderer state for those after it. The
 * vector holds bare texture pointers, so the textures, pre-scaled copies included, must still
 * exist whenever draw() runs.
 */
#include "SdlReplay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Texture2D.h"

namespace bench {
namespace {

using engine::BlendMode;
using engine::cross;
using engine::dot;
using engine::DrawCommand;
using engine::nearZero;
using engine::sdlBlend;
using engine::snapAngle;
using engine::snapped;
using engine::Vec2;

SDL_Vertex vertex(Vec2 p, SDL_Color c, float s, float t) { return {{p.x, p.y}, c, {s, t}}; }

}  // namespace

SdlReplay::SdlReplay(SDL_Renderer* renderer, const engine::DrawList& list, engine::Size winSize, Style style,
                     engine::ScaledCopies* copies)
    : renderer_(renderer), copies_(style == Style::Raw ? copies : nullptr) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    float sx = winSize.width > 0 ? w / winSize.width : 1.f, sy = winSize.height > 0 ? h / winSize.height : 1.f;
    // World points have y going up and SDL pixels have y going down, hence the negative scale and
    // the shift by h. With 768×1024 points on a 1536×2048 output both scales are 2, and a point at
    // y = 1024 lands on -2·1024 + 2048 = 0, the top row.
    toPixels_ = {sx, 0, 0, -sy, 0, float(h)};
    whole_ = {0, 0, w, h};
    for (const DrawCommand& cmd : list.commands()) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Quad:
                addQuad(cmd, style);
                break;
            case DrawCommand::Kind::Triangles:
                addTriangles(cmd);
                break;
            case DrawCommand::Kind::PushClip:
                addClip(&cmd);
                break;
            case DrawCommand::Kind::PopClip:
                addClip(nullptr);
                break;
        }
    }
    // Pushes left without a pop would leave their clip set on the renderer after the replay. One
    // closing operation lifts it, since a new Op starts out as unclipped.
    if (!clips_.empty()) {
        clips_.clear();
        Op reset;
        reset.kind = Op::Clip;
        ops_.push_back(reset);
    }
    if (copies_) copies_->endFrame();
}

void SdlReplay::addQuad(const DrawCommand& cmd, Style style) {
    float w = cmd.size.width, h = cmd.size.height;
    // The empty-clip test is needed for correctness, not just speed: addClip turns an empty clip
    // into "no clip", so a quad let through here would be drawn over the whole output.
    if (cmd.color.a == 0 || w <= 0 || h <= 0 || (!clips_.empty() && SDL_RectEmpty(&clips_.back()))) return;
    engine::AffineTransform m = toPixels_.concat(cmd.transform);
    // The top-left corner in the quad's own space is (0, h), and the two edge vectors run from it.
    // On a 1024-pixel-high output at scale 1, a 100×50 quad placed at (10, 20) gives origin (10,
    // 954), across (100, 0) and down (0, 50).
    Vec2 origin = m.apply({0, h});
    Vec2 across{m.a * w, m.b * w};
    Vec2 down{-m.c * h, -m.d * h};
    float x0 = origin.x, x1 = origin.x, y0 = origin.y, y1 = origin.y;
    for (Vec2 p : {origin + across, origin + down, origin + across + down}) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const SDL_Rect& clip = clips_.empty() ? whole_ : clips_.back();
    // Tests the bounding box, so a turned quad near a corner may pass while showing nothing. Boxes
    // that only touch the clip's edge are dropped, and the negated form drops an origin that is
    // NaN too.
    if (!(x0 < clip.x + clip.w && x1 > clip.x && y0 < clip.y + clip.h && y1 > clip.y)) return;

    Op op;
    op.color = {cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a};
    SDL_Color c = op.color;
    op.texture = cmd.texture ? engine::SdlAccess::textureFor(*cmd.texture, renderer_) : nullptr;
    // With a null texture SDL would draw a plain coloured shape, so a quad whose texture can't be
    // had is left out.
    if (cmd.texture && !op.texture) return;
    float s0 = 0, s1 = 0, t0 = 0, t1 = 0;
    if (cmd.texture) {
        float tw = float(cmd.texture->getPixelsWide()), th = float(cmd.texture->getPixelsHigh());
        s0 = cmd.source.minX() / tw, s1 = cmd.source.maxX() / tw;
        t0 = cmd.source.minY() / th, t1 = cmd.source.maxY() / th;
    }
    auto asGeometry = [&](SDL_BlendMode blend) {
        op.kind = Op::Geometry;
        op.blend = blend;
        op.vertices = {vertex(origin, c, s0, t0), vertex(origin + across, c, s1, t0),
                       vertex(origin + across + down, c, s1, t1), vertex(origin + down, c, s0, t1)};
        op.indices = {0, 1, 2, 0, 2, 3};
        ops_.push_back(op);
    };
    if (style == Style::Naive)
        return asGeometry(cmd.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);

    if (!cmd.texture) {
        op.blend = sdlBlend(cmd.blend, cmd.color.a == 255);
        // Upright covers quarter turns as well: either both edges follow their own axes or they
        // have swapped them. A filled rectangle can't show any other angle.
        bool upright = (nearZero(across.y, across.length()) && nearZero(down.x, down.length())) ||
                       (nearZero(across.x, across.length()) && nearZero(down.y, down.length()));
        if (!upright) return asGeometry(op.blend);
        Vec2 far = origin + across + down;
        op.kind = Op::Fill;
        // Mirroring or a quarter turn can put origin at any corner, so the opposite corners are
        // sorted before snapping.
        op.target = snapped(std::min(origin.x, far.x), std::min(origin.y, far.y), std::max(origin.x, far.x),
                            std::max(origin.y, far.y));
        ops_.push_back(op);
        return;
    }
    op.blend = sdlBlend(cmd.blend, cmd.texture->isOpaque() && cmd.color.a == 255);
    float lengths = std::sqrt(dot(across, across) * dot(down, down));
    // Edges that aren't perpendicular mean a skew, which SDL's copy calls can't express. The dot
    // product is judged against the product of the edge lengths, so the quad's size is taken into
    // account.
    if (!nearZero(dot(across, down), lengths)) return asGeometry(op.blend);
    op.source = {int(std::lround(cmd.source.origin.x)), int(std::lround(cmd.source.origin.y)),
                 int(std::lround(cmd.source.size.width)), int(std::lround(cmd.source.size.height))};
    // With y down, an unmirrored quad has a positive cross product: (100, 0) and (0, 50) give
    // 5000. SDL flips before it turns, so one horizontal flip plus an angle covers both
    // mirrorings; a vertical one comes out as the flip and a half turn.
    bool mirrored = cross(across, down) < 0;
    Vec2 turnedX = mirrored ? across * -1.f : across;
    op.angle = snapAngle(std::atan2(turnedX.y, turnedX.x) * 180.0 / std::numbers::pi);
    if (op.angle == 0 && !mirrored) {
        op.kind = Op::Copy;
        op.target = snapped(origin.x, origin.y, origin.x + across.x, origin.y + down.y);
        SDL_Texture* copy = copies_ ? copies_->copyFor(*cmd.texture, op.texture, op.source, op.target,
                                                       clips_.empty() ? nullptr : &clips_.back())
                                    : nullptr;
        // The copy already has the target's size in pixels, so its source is the whole copy and no
        // longer a part of the original texture.
        if (copy) {
            op.texture = copy;
            op.source = {0, 0, int(op.target.w), int(op.target.h)};
        }
    } else {
        // SDL turns about the target's centre when given no pivot. The target is therefore the
        // unturned rectangle, with the edges' true lengths, around the quad's own centre.
        op.kind = Op::CopyTurned;
        op.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        float tw = across.length(), th = down.length();
        Vec2 centre = origin + (across + down) * 0.5f;
        op.target = snapped(centre.x - tw / 2, centre.y - th / 2, centre.x + tw / 2, centre.y + th / 2);
    }
    ops_.push_back(op);
}

void SdlReplay::addTriangles(const DrawCommand& cmd) {
    // Vertices that don't fill a last triangle are dropped: 8 vertices draw as 6.
    size_t count = cmd.vertices.size() - cmd.vertices.size() % 3;
    if (count == 0 || (!clips_.empty() && SDL_RectEmpty(&clips_.back()))) return;
    Op op;
    op.kind = Op::Geometry;
    op.texture = cmd.texture ? engine::SdlAccess::textureFor(*cmd.texture, renderer_) : nullptr;
    if (cmd.texture && !op.texture) return;
    op.blend = sdlBlend(cmd.blend, false);
    for (size_t i = 0; i < count; ++i) {
        const engine::Vertex& v = cmd.vertices[i];
        Vec2 p = toPixels_.apply(v.position);
        op.vertices.push_back({{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.texCoord.x, v.texCoord.y}});
    }
    ops_.push_back(std::move(op));
}

void SdlReplay::addClip(const DrawCommand* push) {
    if (push) {
        Vec2 a = toPixels_.apply({push->clip.minX(), push->clip.maxY()});
        Vec2 b = toPixels_.apply({push->clip.maxX(), push->clip.minY()});
        int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
        int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
        SDL_Rect wanted{x0, y0, x1 - x0, y1 - y0}, inside{};
        // An intersection that fails is still pushed, as an empty rectangle, so that the matching
        // pop removes this entry and not its parent.
        if (!SDL_IntersectRect(&wanted, clips_.empty() ? &whole_ : &clips_.back(), &inside)) inside = {0, 0, 0, 0};
        clips_.push_back(inside);
    } else {
        if (clips_.empty()) return;
        clips_.pop_back();
    }
    Op op;
    op.kind = Op::Clip;
    // An empty clip is sent as unclipped; addQuad and addTriangles add nothing until it is popped,
    // so nothing is drawn under it.
    op.unclipped = clips_.empty() || SDL_RectEmpty(&clips_.back());
    if (!op.unclipped) op.clip = clips_.back();
    ops_.push_back(op);
}

void SdlReplay::draw() const {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Op& op : ops_) {
        switch (op.kind) {
            case Op::Copy:
            case Op::CopyTurned:
                // Blend mode and modulation stay with the texture between calls, and several
                // operations may share one, so they are set anew for each copy.
                SDL_SetTextureBlendMode(op.texture, op.blend);
                SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
                SDL_SetTextureAlphaMod(op.texture, op.color.a);
                if (op.kind == Op::Copy)
                    SDL_RenderCopyF(renderer_, op.texture, &op.source, &op.target);
                else
                    SDL_RenderCopyExF(renderer_, op.texture, &op.source, &op.target, op.angle, nullptr, op.flip);
                break;
            case Op::Fill:
                SDL_SetRenderDrawBlendMode(renderer_, op.blend);
                SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderFillRectF(renderer_, &op.target);
                break;
            case Op::Geometry:
                // Geometry takes its blend mode from the texture when it has one and from the
                // renderer when it hasn't; its colours come with the vertices.
                if (op.texture)
                    SDL_SetTextureBlendMode(op.texture, op.blend);
                else
                    SDL_SetRenderDrawBlendMode(renderer_, op.blend);
                SDL_RenderGeometry(renderer_, op.texture, op.vertices.data(), int(op.vertices.size()),
                                   op.indices.empty() ? nullptr : op.indices.data(), int(op.indices.size()));
                break;
            case Op::Clip:
                SDL_RenderSetClipRect(renderer_, op.unclipped ? nullptr : &op.clip);
                break;
        }
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace bench
