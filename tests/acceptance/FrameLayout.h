#pragma once
// What a player could not use on one dumped screen: a shown button whose
// drawn picture, or a shown text, is not wholly inside the window; two shown
// buttons of one menu drawn over each other; a shown popup's panel that
// leaves the window; a button laid out with a photo frame drawn over the
// frame's border; a scrolling list on a panel that shows any of its items off
// that panel.
//
// "Drawn" is the picture's opaque pixels (alpha of at least half), found in
// its file and laid over the node's box, not the box itself: two round
// buttons whose boxes meet at a corner are not over each other. What lies inside
// a scrolling list is the list's to clip, so only the part of it the list
// shows is judged, against the panel the list lies on.

#include <jansson.h>

#include <map>
#include <string>
#include <vector>

class FrameLayout {
public:
    struct Box {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    // Pictures are looked up under `assetsDir` and its "Images" folder.
    explicit FrameLayout(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

    // One line for each fault on the screen dumped as `scene`, in a window
    // of `width` by `height` points.
    std::vector<std::string> faults(json_t* scene, double width, double height);

private:
    // A picture's opaque pixels, row 0 at the top.
    struct Mask {
        int width = 0, height = 0;
        std::vector<bool> opaque;
        Box part;                           // the opaque part as fractions of the size, y up
        bool at(double u, double v) const;  // fractions, y up
    };
    // A shown picture where it is drawn.
    struct Drawing {
        std::string picture;
        const Mask* mask;
        Box box;
    };
    struct Walk;

    // None when the file cannot be read or nothing of it is opaque.
    const Mask* mask(const std::string& picture);
    static bool drawnOverEachOther(const std::vector<Drawing>& a, const std::vector<Drawing>& b);

    std::string assetsDir_;
    std::map<std::string, Mask> masks_;
    std::map<std::string, bool> missing_;
};
