#pragma once
// Host bridge: Saving the current frame to the gallery (the host takes the picture).
// Each call looks its host method up again; a failed lookup does nothing.

#include <string>

class ScreenshotX {
public:
    static void saveScreenshotToGallery(const std::string& name, int width, int height);
};
