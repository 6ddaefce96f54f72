#pragma once
// Baselines for a recorded frame: its draw list turned once into SDL calls,
// then replayed with no scene graph in between.
//
// The raw replay makes the calls the engine's Renderer makes for each command
// (plain or turned copies, fills, geometry only where a quad is skewed), with
// the arguments worked out beforehand. The naive replay draws every quad as
// blended SDL_RenderGeometry, as a renderer without those choices would.
//
// Given a set of pre-scaled copies kept from frame to frame, the raw replay
// draws a copy wherever the Renderer draws one: the copies are made while
// the list is turned into calls, not while they are replayed.

#include <SDL.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "render/ScaledCopies.h"
#include "render/SdlAccess.h"

namespace bench {

class SdlReplay {
public:
    enum class Style { Raw, Naive };
    // winSize: the window in points that the list's world points fill.
    // copies: those of the raw replay, kept over the frames (null: none).
    SdlReplay(SDL_Renderer* renderer, const engine::DrawList& list, engine::Size winSize, Style style,
              engine::ScaledCopies* copies = nullptr);
    // Clears to black, makes the calls and presents.
    void draw() const;
    int calls() const { return int(ops_.size()); }

private:
    struct Op {
        enum Kind { Copy, CopyTurned, Geometry, Fill, Clip } kind = Copy;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color color{255, 255, 255, 255};
        SDL_Rect source{};
        SDL_FRect target{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool unclipped = true;  // Clip: back to the whole output
        SDL_Rect clip{};
    };
    void addQuad(const engine::DrawCommand& cmd, Style style);
    void addTriangles(const engine::DrawCommand& cmd);
    void addClip(const engine::DrawCommand* push);

    SDL_Renderer* renderer_;
    engine::ScaledCopies* copies_;
    engine::AffineTransform toPixels_;
    SDL_Rect whole_{};
    std::vector<SDL_Rect> clips_;  // while compiling, innermost last
    std::vector<Op> ops_;
};

}  // namespace bench
