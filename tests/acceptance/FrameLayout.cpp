/*
 * Judges a dumped screen in two passes and returns its faults as lines of text. The first pass
 * goes down the node tree once, reports texts, buttons, popup panels and list items that leave
 * their bounds, and gathers what the buttons draw. The second pass compares the gathered drawings
 * by menu, so it has to follow the complete walk. Both rely on opacity masks read from the picture
 * files and kept in the FrameLayout between calls. Boxes and fractions have y up, while mask rows
 * run from the top down.
 */
#include "FrameLayout.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "LauncherJson.h"

namespace {

// Half a point: positions are printed to six digits and rounded to pixels.
constexpr double kSlack = 0.5;

// The pictures that are a popup's panel, by the popup's class.
const std::map<std::string, std::string> kPopupPanels = {
    {"ExitDialog", "Images/Popup/background.png"},
    {"TovlaParentalGateX", "TovlaParentalControls/pgx_background.png"},
    {"DailyBonusBoard", "DailyBonus/StatusBoard/background.png"},
    {"DailyBonusMessage", "DailyBonus/Popup/background.png"},
    {"PlayBonusMessage", "DailyBonus/background.png"},
    {"TovlaPrivacyPolicyX", "TovlaParentalControls/ppx_background.png"},
    {"PopupLayer", "Grid/grid_background.png"},
};

// Pictures whose drawn part no button laid out on the same picture may be
// drawn over: a photo frame's border. (The screen's button row stands over
// the whole screen, the frame included, by design.)
const std::vector<std::string> kUncovered = {"8_EndScene/frame.png"};

// A missing key or a value that is no number reads as 0, so an absent rectangle becomes an empty
// box at the origin.
double number(json_t* node, const char* key) { return json_number_value(json_object_get(node, key)); }
bool isShown(json_t* node) { return json_is_true(json_object_get(node, "shown")); }

FrameLayout::Box boxOf(json_t* node) {
    double x = number(node, "x"), y = number(node, "y");
    return {x, y, x + number(node, "w"), y + number(node, "h")};
}

// `part` is in fractions of `box`: the part (0.1, 0.2)-(0.9, 1) of the box (10, 20)-(110, 70) is
// (20, 30)-(100, 70).
FrameLayout::Box within(const FrameLayout::Box& box, const FrameLayout::Box& part) {
    double w = box.x1 - box.x0, h = box.y1 - box.y0;
    return {box.x0 + part.x0 * w, box.y0 + part.y0 * h, box.x0 + part.x1 * w, box.y0 + part.y1 * h};
}

std::string describe(const FrameLayout::Box& b) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)-(%.1f, %.1f)", b.x0, b.y0, b.x1, b.y1);
    return text;
}

std::string nameOf(json_t* node) {
    std::string name = field(node, "picture");
    if (name.empty()) name = "\"" + field(node, "text") + "\"";
    return name;
}

}  // namespace

bool FrameLayout::Mask::at(double u, double v) const {
    int x = static_cast<int>(u * width), y = static_cast<int>((1 - v) * height);
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    return opaque[static_cast<size_t>(y) * width + x];
}

// The state of one faults() call. It borrows the scene's nodes, and its drawings point at masks in
// the layout's map, whose entries keep their addresses as more are added.
struct FrameLayout::Walk {
    FrameLayout& layout;
    Box window;
    std::vector<std::string> faults;
    // Each menu's shown items, with what each draws.
    std::map<json_t*, std::vector<std::pair<json_t*, std::vector<Drawing>>>> menus;
    // The node each menu is laid out on.
    std::map<json_t*, json_t*> menuParents;
    // The shown pictures of kUncovered, with the node each is laid out on.
    std::vector<std::pair<json_t*, Drawing>> uncovered;

    static bool contains(const Box& outer, const Box& b) {
        return b.x0 >= outer.x0 - kSlack && b.y0 >= outer.y0 - kSlack && b.x1 <= outer.x1 + kSlack &&
               b.y1 <= outer.y1 + kSlack;
    }
    bool inside(const Box& b) const { return contains(window, b); }

    void outside(const std::string& what, json_t* node, const Box& b) {
        faults.push_back(what + " " + nameOf(node) + " drawn at " + describe(b) + ", outside the window");
    }

    // listPanel: the drawn part of the picture the scrolling list above the
    // node lies on, when there is one.
    void visit(json_t* node, json_t* parent, json_t* menu, json_t* item, bool inList, const Box* listPanel) {
        std::string kind = field(node, "kind");
        // A menu clears the item, so a sprite in a nested menu is not credited to the outer menu's
        // button. These are parameters, so siblings are unaffected.
        if (kind == "Menu") menu = node, item = nullptr, menuParents[node] = parent;
        if (kind == "MenuItem") item = node;
        if (isShown(node) && !inList) {
            if (kind == "Label" && !inside(boxOf(node))) outside("the text", node, boxOf(node));
            // A button picture without a mask gives null here and is not judged.
            const Mask* mask = kind == "Sprite" && item ? layout.mask(field(node, "picture")) : nullptr;
            if (mask) {
                Drawing drawing{field(node, "picture"), mask, boxOf(node)};
                if (!inside(within(drawing.box, mask->part)))
                    outside("the button", node, within(drawing.box, mask->part));
                auto& items = menus[menu];
                // Sprites of one item met in a row share an entry, so the layers of a button are
                // not compared with each other.
                if (items.empty() || items.back().first != item) items.push_back({item, {}});
                items.back().second.push_back(drawing);
            }
            const std::string picture = field(node, "picture");
            if (std::find(kUncovered.begin(), kUncovered.end(), picture) != kUncovered.end())
                if (const Mask* m = layout.mask(picture)) uncovered.push_back({parent, {picture, m, boxOf(node)}});
        }
        // Items of a list without a known panel are not judged.
        if (isShown(node) && inList && listPanel && !field(node, "picture").empty()) {
            Box seen = boxOf(json_object_get(node, "visibleRect"));
            if (!contains(*listPanel, seen))
                faults.push_back("the list's " + nameOf(node) + " shown at " + describe(seen) + ", off the panel at " +
                                 describe(*listPanel));
        }
        auto panel = kPopupPanels.find(field(node, "class"));
        if (panel != kPopupPanels.end()) checkPanel(node, panel->first, panel->second);
        // A list drawn on a picture shows its items on that picture alone.
        Box onPicture;
        // Only an outermost list looks for a panel; a nested one keeps the panel it was handed.
        // `onPicture` lives in this call's frame, which outlasts the visits to the children that
        // point at it.
        if (kind == "ScrollView" && !inList && parent && isShown(parent)) {
            const Mask* m = layout.mask(field(parent, "picture"));
            onPicture = m ? within(boxOf(parent), m->part) : Box{};
            listPanel = m ? &onPicture : nullptr;
        }
        // Set after the node's own checks, so the list node itself is still judged as lying
        // outside a list.
        inList = inList || kind == "ScrollView";
        size_t i;
        json_t* child;
        json_array_foreach(json_object_get(node, "children"), i, child)
            visit(child, node, menu, item, inList, listPanel);
    }

    // Searches the popup's subtree, the popup node included, and goes no deeper below a match.
    // Without a mask the whole box is judged.
    void checkPanel(json_t* node, const std::string& popup, const std::string& picture) {
        if (isShown(node) && field(node, "picture") == picture) {
            const Mask* mask = layout.mask(picture);
            Box drawn = mask ? within(boxOf(node), mask->part) : boxOf(node);
            if (!inside(drawn))
                faults.push_back(popup + "'s panel drawn at " + describe(drawn) + ", outside the window");
            return;
        }
        size_t i;
        json_t* child;
        json_array_foreach(json_object_get(node, "children"), i, child) checkPanel(child, popup, picture);
    }

    // front() needs a drawing to exist: visit() adds one right after it creates an entry.
    static std::string name(const std::vector<Drawing>& item) {
        return item.front().picture + " at " + describe(item.front().box);
    }

    void checkMenus() {
        for (const auto& [menu, items] : menus)
            for (size_t i = 0; i < items.size(); ++i) {
                for (size_t j = i + 1; j < items.size(); ++j)
                    if (drawnOverEachOther(items[i].second, items[j].second))
                        faults.push_back("buttons drawn over each other: " + name(items[i].second) + " and " +
                                         name(items[j].second));
                // A frame counts only against menus that share its parent node.
                for (const auto& [laidOn, picture] : uncovered)
                    if (menuParents[menu] == laidOn && drawnOverEachOther(items[i].second, {picture}))
                        faults.push_back("the button " + name(items[i].second) + " drawn over " + picture.picture +
                                         " at " + describe(picture.box));
            }
    }
};

bool FrameLayout::drawnOverEachOther(const std::vector<Drawing>& a, const std::vector<Drawing>& b) {
    // Every point of the window where both draw, sampled a quarter point apart.
    for (const Drawing& p : a)
        for (const Drawing& q : b) {
            Box pb = within(p.box, p.mask->part), qb = within(q.box, q.mask->part);
            double x0 = std::max(pb.x0, qb.x0), x1 = std::min(pb.x1, qb.x1);
            double y0 = std::max(pb.y0, qb.y0), y1 = std::min(pb.y1, qb.y1);
            // Overlaps of half a point or less in either direction are put down to rounding.
            if (x1 - x0 <= kSlack || y1 - y0 <= kSlack) continue;
            // Samples sit in the middle of quarter-point cells: an overlap from 10 to 11 is tried
            // at 10.125, 10.375, 10.625 and 10.875.
            for (double y = y0 + 0.125; y < y1; y += 0.25)
                for (double x = x0 + 0.125; x < x1; x += 0.25) {
                    // The mask covers the whole picture, so the point is taken as a fraction of
                    // the full box, not of the opaque part.
                    auto on = [x, y](const Drawing& d) {
                        return d.mask->at((x - d.box.x0) / (d.box.x1 - d.box.x0),
                                          (y - d.box.y0) / (d.box.y1 - d.box.y0));
                    };
                    if (on(p) && on(q)) return true;
                }
        }
    return false;
}

std::vector<std::string> FrameLayout::faults(json_t* scene, double width, double height) {
    Walk walk{*this, {0, 0, width, height}, {}, {}, {}, {}};
    walk.visit(scene, nullptr, nullptr, nullptr, false, nullptr);
    walk.checkMenus();
    return walk.faults;
}

// Results, failures included, are remembered, so a picture's file is tried only once. The returned
// pointer stays good as other masks are added.
const FrameLayout::Mask* FrameLayout::mask(const std::string& picture) {
    if (picture.empty() || missing_.count(picture)) return nullptr;
    if (auto found = masks_.find(picture); found != masks_.end()) return &found->second;
    SDL_Surface* loaded = nullptr;
    for (const std::string& path : {assetsDir_ + "/" + picture, assetsDir_ + "/Images/" + picture})
        if (!loaded) loaded = IMG_Load(path.c_str());
    SDL_Surface* pixels = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!pixels) {
        missing_[picture] = true;
        return nullptr;
    }
    Mask m;
    m.width = pixels->w, m.height = pixels->h;
    m.opaque.resize(static_cast<size_t>(m.width) * m.height);
    // The limits start inside out, so the first opaque pixel sets all four, and `right` stays -1
    // when there is none.
    int left = m.width, right = -1, top = m.height, bottom = -1;
    for (int y = 0; y < m.height; ++y) {
        // Rows are stepped by pitch, in bytes, since a row may be padded beyond its pixels.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < m.width; ++x) {
            // Alpha is the top byte of an ARGB8888 value: 127 is clear, 128 is opaque.
            if ((row[x] >> 24) < 128) continue;
            m.opaque[static_cast<size_t>(y) * m.width + x] = true;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    SDL_FreeSurface(pixels);
    if (right < 0) {
        missing_[picture] = true;
        return nullptr;
    }
    double w = m.width, h = m.height;
    // The +1 takes in the last pixel's far edge, and y is flipped. In a 10 by 10 picture with
    // columns 2 to 7 and rows 1 to 4 opaque, the part is (0.2, 0.5)-(0.8, 0.9).
    m.part = {left / w, (h - 1 - bottom) / h, (right + 1) / w, (h - top) / h};
    return &(masks_[picture] = std::move(m));
}
