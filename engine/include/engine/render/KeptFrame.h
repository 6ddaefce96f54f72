#pragma once
// The frame on screen at one moment, kept to be written later: a photo is of
// what the player saw when asking for it, not of what shows when it is saved
// (a flash drawn for it, a screen that came next, an ad over the game).
//
// The platform tells how the frame on screen is read; the game keeps it at
// the moment of the photo; the platform's writer of photos then writes the
// kept frame, which is let go once written. One frame is kept at a time: a
// new keep replaces it.
//
//   KeptFrame::setReader([&] { return renderer->readPixels(); });  // platform
//   KeptFrame::keep();                                             // game, at the tap
//   if (KeptFrame::isKept()) KeptFrame::save(path);                // platform, when asked

#include <functional>
#include <string>

#include "engine/render/Pixels.h"

namespace engine {

class KeptFrame {
public:
    // How the frame now on screen is read (empty pixels: it cannot be); none:
    // nothing can be kept.
    static void setReader(std::function<Pixels()> reader);
    // Keeps the frame now on screen; false when none can be read.
    static bool keep();
    static bool isKept();
    // Writes the kept frame as a PNG and lets it go; false when none is kept
    // or the file cannot be written.
    [[nodiscard]] static bool save(const std::string& path);
};

}  // namespace engine
