#pragma once
// A decoded picture: its pixels in ARGB8888, and the renderer's copy of them
// made on first use. Content size in points = pixel size ÷ content scale factor.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Pixels.h"

namespace engine {

struct RendererCopy;

class Texture2D : public Ref {
public:
    // Takes the pixels; null when there are none.
    static Texture2D* createWithPixels(Pixels pixels, const std::string& name = "");
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const;
    const Pixels& getPixels() const { return pixels_; }
    // Every pixel fully opaque: it can be drawn without blending.
    bool isOpaque() const { return opaque_; }
    // The name it was loaded by (a file name), for diagnostics and dumps.
    const std::string& getName() const { return name_; }
    // Differs between any two pixel contents a process has held, whichever
    // texture held them: a drawing kept from an earlier frame is still valid
    // while the id it was drawn from is unchanged.
    uint64_t getPixelsId() const { return pixelsId_; }

    // The pixels with colour premultiplied by alpha, getPixelsWide() to a row,
    // made on first use; empty without pixels. An opaque picture is its own
    // premultiplied copy: the span is then its own pixels, valid until
    // they are replaced.
    std::span<const uint32_t> getPremultipliedPixels();
    // Whether each kClearTile × kClearTile tile of the picture (rows of tiles
    // from the top, the last ones cut by its edges) is wholly transparent:
    // blending it leaves what is behind as it was. Made with the
    // premultiplied pixels; empty without pixels.
    static constexpr int kClearTile = 32;
    const std::vector<uint8_t>& getClearTiles();

    // Drops the renderer's copy (a lost drawing context); made again on next use.
    void releaseRendererTexture();
    // Drops the renderer copies every live texture holds: when the drawing
    // context is lost.
    static void releaseRendererTextures();
    // Replaces the pixels (a label re-rendered); the renderer's copy follows.
    // Empty pixels leave the texture as it was.
    void replacePixels(Pixels pixels);

    // The picture, or a part of it, at other sizes, for a renderer that draws
    // it scaled: made by that renderer, kept until the pixels change or the
    // texture goes (so a cached picture's copies go with the cache's entry).
    // A copy is made for a part and size drawn again while it is among the
    // last kMaxScaledCopies drawn without one, so a picture that grows or
    // shrinks from frame to frame gets none; a picture stays at one of a few
    // sizes, so kMaxScaledCopies copies are kept. One that would need more
    // keeps changing size (it breathes or pulses): its copies go and it
    // makes no more until its pixels change, as each would go before it paid
    // for itself and they would hold memory for nothing.
    static constexpr size_t kMaxScaledCopies = 4;
    // The texels a copy is made from (x, y, w, h) and its size (width, height).
    struct ScaledPart {
        int x = 0, y = 0, w = 0, h = 0;
        int width = 0, height = 0;
        bool operator==(const ScaledPart&) const = default;
    };
    // Such a copy, w × h premultiplied pixels in rows of w: it has those
    // pixels and its clear tiles only (no surface, no renderer texture).
    static Texture2D* createScaledCopy(int w, int h, std::vector<uint32_t> premultiplied, const std::string& name);
    // Null when none is kept for the part.
    Texture2D* getScaledCopy(const ScaledPart& part) const;
    // Notes that the part was drawn without a copy; true when a copy of it
    // pays: it is among the last parts so noted (drawn at that size again)
    // and fewer than kMaxScaledCopies are kept.
    bool wantsScaledCopy(const ScaledPart& part);
    // Takes a reference.
    void keepScaledCopy(const ScaledPart& part, Texture2D* copy);
    // Bytes of those copies' pixels.
    size_t getScaledCopyBytes() const;

private:
    friend class SdlAccess;  // makes and drops the renderer's copy
    Texture2D(Pixels pixels, std::string name);
    Texture2D(int w, int h, std::vector<uint32_t> premultiplied, std::string name);
    void adopt(Pixels pixels);
    static uint64_t nextPixelsId();

    Pixels pixels_;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
    uint64_t pixelsId_ = 0;
    std::string name_;
    std::vector<uint32_t> premultiplied_;
    std::vector<uint8_t> clearTiles_;
    struct ScaledCopy {
        ScaledPart part;
        Ptr<Texture2D> copy;
    };
    std::vector<ScaledCopy> scaledCopies_;
    std::array<ScaledPart, kMaxScaledCopies> uncopied_{};  // the last parts drawn without a copy
    size_t nextUncopied_ = 0;
    bool changesSize_ = false;  // no more copies until the pixels change
    std::unique_ptr<RendererCopy> rendererCopy_;
};

}  // namespace engine
