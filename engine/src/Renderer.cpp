#include "engine/Renderer.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {
namespace {

float dot(Vec2 p, Vec2 q) { return p.x * q.x + p.y * q.y; }
float cross(Vec2 p, Vec2 q) { return p.x * q.y - p.y * q.x; }
bool nearZero(float value, float scale) { return std::fabs(value) <= 1e-4f * scale; }

SDL_BlendMode sdlBlend(BlendMode mode, bool opaque) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            break;
    }
    // Skipping the blend is exact for opaque pixels, and much cheaper.
    return opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

SDL_Color sdlColor(Color4B c) { return {c.r, c.g, c.b, c.a}; }

// Pixel rectangle from its edges, rounded so that neighbours share an edge.
SDL_FRect snapped(float x0, float y0, float x1, float y1) {
    float l = std::round(x0), t = std::round(y0);
    return {l, t, std::round(x1) - l, std::round(y1) - t};
}

// Angles within a thousandth of a degree of a quarter turn are taken as it:
// SDL copies those without resampling.
double snapAngle(double degrees) {
    double quarter = std::round(degrees / 90.0) * 90.0;
    if (std::fabs(degrees - quarter) < 1e-3) degrees = quarter;
    if (degrees <= -180.0) degrees += 360.0;
    if (degrees > 180.0) degrees -= 360.0;
    return degrees;
}

bool overlaps(const SDL_FRect& r, const SDL_Rect& clip) {
    return r.x < clip.x + clip.w && r.x + r.w > clip.x && r.y < clip.y + clip.h && r.y + r.h > clip.y;
}

bool holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

size_t pixelBytes(int width, int height) { return size_t(width) * size_t(height) * 4; }

}  // namespace

ScaledCopies::ScaledCopies(SDL_Renderer* renderer, size_t budgetBytes) : renderer_(renderer), budget_(budgetBytes) {
    if (SDL_GetRendererOutputSize(renderer, &outputWidth_, &outputHeight_) != 0) outputWidth_ = outputHeight_ = 0;
}

ScaledCopies::~ScaledCopies() {
    for (auto& [key, entry] : entries_)
        if (entry.copy) SDL_DestroyTexture(entry.copy);
}

uint64_t ScaledCopies::serialOf(SDL_Texture* texture) {
    // One count for every set of copies: the serial means the same to all of them.
    static uint64_t last = 0;
    auto serial = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture));
    if (serial == 0) {
        serial = uintptr_t(++last);
        SDL_SetTextureUserData(texture, reinterpret_cast<void*>(serial));
    }
    return serial;
}

SDL_Texture* ScaledCopies::copyFor(const Texture2D& picture, SDL_Texture* texture, const SDL_Rect& source,
                                   const SDL_FRect& target, const SDL_Rect* clip) {
    SDL_Rect at{int(target.x), int(target.y), int(target.w), int(target.h)};
    if (!texture || at.w <= 0 || at.h <= 0 || (at.w == source.w && at.h == source.h)) return nullptr;
    // A scaled picture crossing the output's edge SDL scales apart and then
    // cuts, as a copy is; one cut by the clip alone it samples afresh.
    if (clip && holds({0, 0, outputWidth_, outputHeight_}, at) && !holds(*clip, at)) return nullptr;
    SDL_ScaleMode mode;
    if (SDL_GetTextureScaleMode(texture, &mode) != 0 || mode != SDL_ScaleModeNearest) return nullptr;
    SDL_Surface* pixels = picture.getSurface();
    if (!pixels) return nullptr;

    Entry& entry = entries_[{serialOf(texture), source.x, source.y, source.w, source.h, at.w, at.h}];
    if (entry.lastFrame != frame_) {
        // Entries not asked for in the frame before are gone: this one was.
        ++entry.frames;
        entry.lastFrame = frame_;
    }
    if (!entry.copy && !entry.failed && entry.frames >= kSettleFrames) make(entry, pixels, source, at.w, at.h);
    return entry.copy;
}

void ScaledCopies::make(Entry& entry, SDL_Surface* pixels, const SDL_Rect& source, int width, int height) {
    if (bytes_ + pixelBytes(width, height) > budget_) return;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pixels->format->format);
    SDL_Rect whole{0, 0, width, height};
    if (scaled && SDL_SoftStretch(pixels, &source, scaled, &whole) == 0)
        entry.copy = SDL_CreateTextureFromSurface(renderer_, scaled);
    if (scaled) SDL_FreeSurface(scaled);
    if (!entry.copy) {
        // Drawn directly from now on; tried again only at another size.
        entry.failed = true;
        log("Renderer: no %dx%d copy of a picture: %s", width, height, SDL_GetError());
        return;
    }
    ++count_;
    bytes_ += pixelBytes(width, height);
}

void ScaledCopies::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastFrame == frame_) {
            ++it;
            continue;
        }
        if (it->second.copy) {
            SDL_DestroyTexture(it->second.copy);
            --count_;
            bytes_ -= pixelBytes(it->first.width, it->first.height);
        }
        it = entries_.erase(it);
    }
    ++frame_;
}

std::unique_ptr<Renderer> Renderer::createHeadless(int widthPx, int heightPx) {
    // The software renderer needs no video subsystem; keep any later SDL
    // video use away from a real display too.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<Renderer> r(new Renderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        log("Renderer: cannot create a %dx%d surface: %s", widthPx, heightPx, SDL_GetError());
        return nullptr;
    }
    if (!r->setUp(SDL_CreateSoftwareRenderer(r->surface_))) return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, int widthPx, int heightPx) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Renderer: no video: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, widthPx, heightPx,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        log("Renderer: cannot open a %dx%d window: %s", widthPx, heightPx, SDL_GetError());
        return nullptr;
    }
    for (Uint32 flags : {Uint32{SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE},
                         Uint32{SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE}}) {
        if (r->setUp(SDL_CreateRenderer(r->window_, -1, flags))) return r;
    }
    log("Renderer: no renderer for the window");
    return nullptr;
}

bool Renderer::setUp(SDL_Renderer* renderer) {
    if (!renderer) {
        log("Renderer: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    if (SDL_GetRendererOutputSize(renderer, &width_, &height_) != 0 || width_ <= 0 || height_ <= 0) {
        log("Renderer: no output size: %s", SDL_GetError());
        SDL_DestroyRenderer(renderer);
        return false;
    }
    if (window_) {
        // The window's frame is kept in a texture, so a screenshot reads what
        // was shown whatever the back buffer holds after presenting.
        frame_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        // Shown as it is: the window gets the frame's pixels, never a blend with what was there.
        if (!frame_ || SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE) != 0 ||
            SDL_SetRenderTarget(renderer, frame_) != 0) {
            log("Renderer: no frame texture: %s", SDL_GetError());
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = nullptr;
            SDL_DestroyRenderer(renderer);
            return false;
        }
    }
    renderer_ = renderer;
    target_ = {0, 0, width_, height_};
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        log("Renderer: %s, %dx%d pixels%s", info.name, width_, height_, window_ ? "" : ", headless");
        if (info.flags & SDL_RENDERER_SOFTWARE) scaledCopies_ = std::make_unique<ScaledCopies>(renderer);
    }
    return true;
}

Renderer::~Renderer() {
    detachFromDirector();
    if (renderer_) {
        // Textures hold copies made for this renderer: they go first.
        scaledCopies_.reset();
        Texture2D::releaseRendererTextures(renderer_);
        if (frame_) SDL_DestroyTexture(frame_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Renderer::attachToDirector() {
    Director::getInstance()->setFrameSink([this](const DrawList& list) { drawFrame(list); });
    attached_ = true;
}

void Renderer::detachFromDirector() {
    if (attached_) Director::getInstance()->setFrameSink(nullptr);
    attached_ = false;
}

void Renderer::check(int result, const char* call) {
    if (result == 0) return;
    ++stats_.failures;
    // Once per renderer: a failing call fails every frame.
    if (!loggedFailure_) log("Renderer: %s failed: %s", call, SDL_GetError());
    loggedFailure_ = true;
}

void Renderer::drawFrame(const DrawList& list) {
    if (!renderer_) return;
    stats_ = {};
    Size win = Director::getInstance()->getWinSize();
    float sx = win.width > 0 ? width_ / win.width : 1.f;
    float sy = win.height > 0 ? height_ / win.height : 1.f;
    toPixels_ = {sx, 0, 0, -sy, 0, float(height_)};

    if (frame_) check(SDL_SetRenderTarget(renderer_, frame_), "SDL_SetRenderTarget");
    clips_.clear();
    check(SDL_RenderSetClipRect(renderer_, nullptr), "SDL_RenderSetClipRect");
    check(SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE), "SDL_SetRenderDrawBlendMode");
    check(SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255), "SDL_SetRenderDrawColor");
    check(SDL_RenderClear(renderer_), "SDL_RenderClear");

    for (const DrawCommand& cmd : list.commands()) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Quad:
                drawQuad(cmd);
                break;
            case DrawCommand::Kind::Triangles:
                drawTriangles(cmd);
                break;
            case DrawCommand::Kind::PushClip:
                pushClip(cmd.clip);
                break;
            case DrawCommand::Kind::PopClip:
                popClip();
                break;
        }
    }
    if (!clips_.empty()) {
        clips_.clear();
        applyClip();
    }

    if (scaledCopies_) scaledCopies_->endFrame();

    if (frame_) {
        check(SDL_SetRenderTarget(renderer_, nullptr), "SDL_SetRenderTarget");
        check(SDL_RenderCopy(renderer_, frame_, nullptr, nullptr), "SDL_RenderCopy");
    }
    SDL_RenderPresent(renderer_);
}

void Renderer::drawQuad(const DrawCommand& cmd) {
    float w = cmd.size.width, h = cmd.size.height;
    if (cmd.color.a == 0 || w <= 0 || h <= 0 || (!clips_.empty() && SDL_RectEmpty(&clips_.back()))) {
        ++stats_.skipped;
        return;
    }
    AffineTransform m = toPixels_.concat(cmd.transform);
    // In pixels (y down): the picture's top-left corner, the way along its
    // rows and the way down its columns.
    Vec2 origin = m.apply({0, h});
    Vec2 across{m.a * w, m.b * w};
    Vec2 down{-m.c * h, -m.d * h};

    Vec2 corners[3] = {origin + across, origin + down, origin + across + down};
    float x0 = origin.x, x1 = origin.x, y0 = origin.y, y1 = origin.y;
    for (Vec2 p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    if (!overlaps({x0, y0, x1 - x0, y1 - y0}, clips_.empty() ? target_ : clips_.back())) {
        ++stats_.skipped;
        return;
    }

    if (!cmd.texture) {
        fillQuad(cmd, origin, across, down);
        return;
    }
    SDL_Texture* texture = cmd.texture->textureFor(renderer_);
    if (!texture) {
        check(-1, "SDL_CreateTextureFromSurface");
        return;
    }
    float lengths = std::sqrt(dot(across, across) * dot(down, down));
    if (nearZero(dot(across, down), lengths))
        copyPicture(cmd, texture, origin, across, down);
    else
        drawQuadGeometry(cmd, texture, origin, across, down);
}

void Renderer::copyPicture(const DrawCommand& cmd, SDL_Texture* texture, Vec2 origin, Vec2 across, Vec2 down) {
    SDL_Rect src{int(std::lround(cmd.source.origin.x)), int(std::lround(cmd.source.origin.y)),
                 int(std::lround(cmd.source.size.width)), int(std::lround(cmd.source.size.height))};
    bool opaque = cmd.texture->isOpaque() && cmd.color.a == 255;
    auto prepare = [&](SDL_Texture* drawn) {
        check(SDL_SetTextureBlendMode(drawn, sdlBlend(cmd.blend, opaque)), "SDL_SetTextureBlendMode");
        check(SDL_SetTextureColorMod(drawn, cmd.color.r, cmd.color.g, cmd.color.b), "SDL_SetTextureColorMod");
        check(SDL_SetTextureAlphaMod(drawn, cmd.color.a), "SDL_SetTextureAlphaMod");
    };

    // A mirror image is a horizontal flip, then a turn.
    bool mirrored = cross(across, down) < 0;
    Vec2 turnedX = mirrored ? across * -1.f : across;
    double angle = snapAngle(std::atan2(turnedX.y, turnedX.x) * 180.0 / std::numbers::pi);
    ++stats_.copies;
    if (angle == 0 && !mirrored) {
        SDL_FRect dst = snapped(origin.x, origin.y, origin.x + across.x, origin.y + down.y);
        SDL_Texture* copy = scaledCopies_ ? scaledCopies_->copyFor(*cmd.texture, texture, src, dst,
                                                                   clips_.empty() ? nullptr : &clips_.back())
                                          : nullptr;
        if (copy) ++stats_.scaled;
        prepare(copy ? copy : texture);
        check(SDL_RenderCopyF(renderer_, copy ? copy : texture, copy ? nullptr : &src, &dst), "SDL_RenderCopyF");
        return;
    }
    prepare(texture);
    // SDL turns the destination rectangle about its centre.
    float w = across.length(), h = down.length();
    Vec2 centre = origin + (across + down) * 0.5f;
    SDL_FRect dst = snapped(centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2);
    check(SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                            mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE),
          "SDL_RenderCopyExF");
}

void Renderer::drawQuadGeometry(const DrawCommand& cmd, SDL_Texture* texture, Vec2 origin, Vec2 across, Vec2 down) {
    bool opaque = cmd.texture->isOpaque() && cmd.color.a == 255;
    // Geometry ignores the texture's colour and alpha modulation: the vertices carry them.
    check(SDL_SetTextureBlendMode(texture, sdlBlend(cmd.blend, opaque)), "SDL_SetTextureBlendMode");
    float tw = float(cmd.texture->getPixelsWide()), th = float(cmd.texture->getPixelsHigh());
    float s0 = cmd.source.minX() / tw, s1 = cmd.source.maxX() / tw;
    float t0 = cmd.source.minY() / th, t1 = cmd.source.maxY() / th;
    SDL_Color c = sdlColor(cmd.color);
    auto at = [c](Vec2 p, float s, float t) { return SDL_Vertex{{p.x, p.y}, c, {s, t}}; };
    const SDL_Vertex quad[4] = {at(origin, s0, t0), at(origin + across, s1, t0), at(origin + across + down, s1, t1),
                                at(origin + down, s0, t1)};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    ++stats_.geometry;
    check(SDL_RenderGeometry(renderer_, texture, quad, 4, kIndices, 6), "SDL_RenderGeometry");
}

void Renderer::fillQuad(const DrawCommand& cmd, Vec2 origin, Vec2 across, Vec2 down) {
    check(SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(cmd.blend, cmd.color.a == 255)), "SDL_SetRenderDrawBlendMode");
    bool upright = (nearZero(across.y, across.length()) && nearZero(down.x, down.length())) ||
                   (nearZero(across.x, across.length()) && nearZero(down.y, down.length()));
    if (upright) {
        Vec2 far = origin + across + down;
        SDL_FRect r = snapped(std::min(origin.x, far.x), std::min(origin.y, far.y), std::max(origin.x, far.x),
                              std::max(origin.y, far.y));
        check(SDL_SetRenderDrawColor(renderer_, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a),
              "SDL_SetRenderDrawColor");
        ++stats_.fills;
        check(SDL_RenderFillRectF(renderer_, &r), "SDL_RenderFillRectF");
        return;
    }
    SDL_Color c = sdlColor(cmd.color);
    auto at = [c](Vec2 p) { return SDL_Vertex{{p.x, p.y}, c, {0, 0}}; };
    const SDL_Vertex quad[4] = {at(origin), at(origin + across), at(origin + across + down), at(origin + down)};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    ++stats_.geometry;
    check(SDL_RenderGeometry(renderer_, nullptr, quad, 4, kIndices, 6), "SDL_RenderGeometry");
}

void Renderer::drawTriangles(const DrawCommand& cmd) {
    size_t count = cmd.vertices.size() - cmd.vertices.size() % 3;
    if (count == 0 || (!clips_.empty() && SDL_RectEmpty(&clips_.back()))) {
        ++stats_.skipped;
        return;
    }
    SDL_Texture* texture = cmd.texture ? cmd.texture->textureFor(renderer_) : nullptr;
    if (cmd.texture && !texture) {
        check(-1, "SDL_CreateTextureFromSurface");
        return;
    }
    SDL_BlendMode blend = sdlBlend(cmd.blend, false);
    if (texture)
        check(SDL_SetTextureBlendMode(texture, blend), "SDL_SetTextureBlendMode");
    else
        check(SDL_SetRenderDrawBlendMode(renderer_, blend), "SDL_SetRenderDrawBlendMode");
    vertices_.clear();
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = cmd.vertices[i];
        Vec2 p = toPixels_.apply(v.position);
        vertices_.push_back({{p.x, p.y}, sdlColor(v.color), {v.texCoord.x, v.texCoord.y}});
    }
    ++stats_.geometry;
    check(SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(count), nullptr, 0), "SDL_RenderGeometry");
}

void Renderer::pushClip(const Rect& world) {
    Vec2 a = toPixels_.apply({world.minX(), world.maxY()});
    Vec2 b = toPixels_.apply({world.maxX(), world.minY()});
    int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
    int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
    SDL_Rect wanted{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect inside{};
    // Nested clips intersect; an empty result draws nothing until popped.
    if (!SDL_IntersectRect(&wanted, clips_.empty() ? &target_ : &clips_.back(), &inside)) inside = {0, 0, 0, 0};
    clips_.push_back(inside);
    applyClip();
}

void Renderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (clips_.empty() || SDL_RectEmpty(&clips_.back())) {
        // An empty clip is handled by skipping the drawing.
        check(SDL_RenderSetClipRect(renderer_, nullptr), "SDL_RenderSetClipRect");
        return;
    }
    check(SDL_RenderSetClipRect(renderer_, &clips_.back()), "SDL_RenderSetClipRect");
}

SurfacePtr Renderer::readPixels() const {
    if (!renderer_) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    int result = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch);
    if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
    if (result != 0) {
        log("Renderer: cannot read the frame: %s", SDL_GetError());
        return nullptr;
    }
    return out;
}

bool Renderer::saveScreenshot(const std::string& path) const {
    SurfacePtr pixels = readPixels();
    return pixels && Image::savePng(pixels.get(), path, false);
}

}  // namespace engine
