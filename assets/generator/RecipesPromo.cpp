// The maker's brand pictures: game icons, publisher banners, splash screens
// and the cross-promotion page backgrounds.

#include <algorithm>

#include "Drawing.h"
#include "Icons.h"
#include "PictureJob.h"
#include "Random.h"

namespace velloria::assets {

namespace {

// Paints branded pictures as a coloured gradient with white symbols or sparkles on it and outlined
// white words on top. The three recipes share brandText for their lettering, and take colours and
// words from the job. Sizes are shares of the canvas, so most of the layout scales with the
// picture. Random decoration is seeded from the job entry's name, so the same entry gives the same
// picture each time. World y grows upward, which is why gradients name the top colour at height h.
TextStyle brandText(float size, Color color, Color outline) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.outline = outline;
    // The outline is a tenth of the text size, rounded down but at least 1: size 64 gives 6, and
    // size 8 would give 0 and is raised to 1.
    s.outlineWidth = std::max(1, int(size / 10));
    return s;
}

// Draws a symbol of about size s around o, mostly in white so that it stands out from a coloured
// background. Kinds without a branch of their own are passed to drawIcon by name, so ordinary icon
// names work here too.
void motif(Canvas& c, const std::string& kind, Point o, float s) {
    const Color white = Color::white();
    if (kind == "fish") {
        c.fill(Path()
                   .ellipse(o, s * 0.32f, s * 0.2f)
                   .polygon(
                       {{o.x + s * 0.22f, o.y}, {o.x + s * 0.45f, o.y + s * 0.2f}, {o.x + s * 0.45f, o.y - s * 0.2f}}),
               white);
        c.fill(Path().circle({o.x - s * 0.16f, o.y + s * 0.05f}, s * 0.04f), Color::rgb(60, 60, 90));
    } else if (kind == "cat") {
        c.fill(Path()
                   .circle(o, s * 0.3f)
                   .polygon({{o.x - s * 0.3f, o.y + s * 0.1f},
                             {o.x - s * 0.26f, o.y + s * 0.42f},
                             {o.x - s * 0.04f, o.y + s * 0.26f}})
                   .polygon({{o.x + s * 0.3f, o.y + s * 0.1f},
                             {o.x + s * 0.04f, o.y + s * 0.26f},
                             {o.x + s * 0.26f, o.y + s * 0.42f}}),
               white);
        c.fill(Path()
                   .circle({o.x - s * 0.11f, o.y + s * 0.04f}, s * 0.045f)
                   .circle({o.x + s * 0.11f, o.y + s * 0.04f}, s * 0.045f),
               Color::rgb(60, 60, 90));
    } else if (kind == "crown") {
        c.fill(Path().polygon({{o.x - s * 0.36f, o.y - s * 0.22f},
                               {o.x + s * 0.36f, o.y - s * 0.22f},
                               {o.x + s * 0.4f, o.y + s * 0.24f},
                               {o.x + s * 0.18f, o.y + s * 0.04f},
                               {o.x, o.y + s * 0.3f},
                               {o.x - s * 0.18f, o.y + s * 0.04f},
                               {o.x - s * 0.4f, o.y + s * 0.24f}}),
               white);
    } else if (kind == "sun") {
        // The yellow disc, at 0.24 of s, is smaller than the star's inner radius of 0.3, which
        // leaves a white ring between the disc and the rays.
        c.fill(Path().star(o, s * 0.42f, s * 0.3f, 12), white);
        c.fill(Path().circle(o, s * 0.24f), Color::rgb(255, 220, 90));
    } else if (kind == "moon") {
        // The crescent is a disc with a second disc erased from it. That needs its own layer,
        // because erasing on c would also cut a hole in the background.
        Canvas layer = c.blank();
        layer.fill(Path().circle(o, s * 0.34f), white);
        layer.erase(Path().circle({o.x + s * 0.16f, o.y + s * 0.12f}, s * 0.28f));
        c.drawLayer(layer);
        c.fill(Path().star({o.x + s * 0.24f, o.y - s * 0.18f}, s * 0.09f, s * 0.04f, 5), white);
    } else if (kind == "cupcake") {
        c.fill(Path().polygon({{o.x - s * 0.26f, o.y},
                               {o.x + s * 0.26f, o.y},
                               {o.x + s * 0.18f, o.y - s * 0.32f},
                               {o.x - s * 0.18f, o.y - s * 0.32f}}),
               white.withAlpha(0.85f));
        c.fill(Path()
                   .circle({o.x - s * 0.15f, o.y + s * 0.06f}, s * 0.15f)
                   .circle({o.x + s * 0.15f, o.y + s * 0.06f}, s * 0.15f)
                   .circle({o.x, o.y + s * 0.18f}, s * 0.18f),
               white);
        c.fill(Path().circle({o.x, o.y + s * 0.38f}, s * 0.06f), Color::rgb(230, 40, 80));
    } else if (kind == "shoe") {
        drawIcon(c, "heel", o, s * 0.95f, white);
    } else if (kind == "bubble") {
        // The two circles are a little further apart (about 0.38 of s) than their radii add up to
        // (0.37), so they stay two separate bubbles.
        c.fill(Path()
                   .circle({o.x - s * 0.1f, o.y - s * 0.06f}, s * 0.24f)
                   .circle({o.x + s * 0.2f, o.y + s * 0.18f}, s * 0.13f),
               white.withAlpha(0.85f));
    } else {
        drawIcon(c, kind, o, s * 0.9f, white);
    }
}

// A store-style game icon: symbol and name on a full square, opaque to the
// corners (a downloaded icon loses its alpha, so round corners would turn black).
void appIcon(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const Color main = job.color("color", Color::rgb(255, 111, 168));
    c.fillAll(Paint::linear(main.lighter(0.35f), {0, h}, main, {0, 0}));
    // A soft shine centred just above the upper edge. It is wider than the icon and reaches down
    // to 0.72 of the height, so only its lower curve is seen.
    c.fill(Path().ellipse({w * 0.5f, h * 1.02f}, w * 0.75f, h * 0.3f), Color::white().withAlpha(0.18f));
    const std::string name = job.str("name");
    // A name makes the symbol smaller and moves it up to leave room for the text. In a 100 x 100
    // icon it shrinks from 80 to 62 and its centre rises from 50 to 60, so it spans about 29 to 91
    // while the name is placed at 16.
    motif(c, job.str("motif", "star"), {w * 0.5f, name.empty() ? h * 0.5f : h * 0.6f},
          w * (name.empty() ? 0.8f : 0.62f));
    if (!name.empty()) {
        TextStyle s = brandText(h * 0.13f, Color::white(), main.darker(0.55f));
        s.maxWidth = w - 6;
        job.text().drawAt(c, name, {w * 0.5f, h * 0.16f}, s);
    }
}

// The strip shown in the house banner when every promoted game is installed.
void publisherBanner(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const Color main = job.color("color", Color::rgb(255, 111, 168));
    c.fillAll(Paint::linear(main.lighter(0.2f), {0, h}, main.darker(0.1f), {0, 0}));
    // Sparkles come before the text so that none of them covers a letter.
    sparkles(c, {0, 0, w, h}, 14, seedOf(job.entry().name.c_str()), Color::white().withAlpha(0.7f), h * 0.12f);
    TextStyle s = brandText(h * 0.34f, Color::white(), main.darker(0.5f));
    s.maxWidth = w * 0.9f;
    job.text().draw(c, job.str("text"), {w * 0.5f, h * 0.5f}, s);
}

// Brand splash and cross-promotion page backgrounds.
void brandScreen(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const Color top = job.color("color", Color::rgb(255, 160, 205));
    const Color bottom = job.color("color2", Color::rgb(170, 140, 255));
    c.fillAll(Paint::linear(top, {0, h}, bottom, {0, 0}));
    // One generator feeds everything below, so the order of the draws matters. Adding a draw, or
    // changing the number of circles, also moves all later circles and the sparkles, whose seed is
    // taken from it afterwards.
    Random rnd(seedOf(job.entry().name.c_str()));
    for (int i = 0; i < 30; ++i) {
        float r = rnd.range(10, 40);
        Point p{rnd.range(0, w), rnd.range(0, h)};
        c.fill(Path().circle(p, r), Color::white().withAlpha(0.12f));
    }
    sparkles(c, {0, 0, w, h}, 24, rnd.next(), Color::white().withAlpha(0.7f), 12);
    // Text is sized from the shorter side, so turning the screen does not change the size of the
    // words.
    const float unit = std::min(w, h);
    // Narrow windows show less than the design's width (600 of 768 points on a
    // 480 x 800 screen): the words keep to the middle.
    const float room = unit * 0.72f;
    TextStyle big = brandText(unit * 0.1f, Color::white(), top.darker(0.45f));
    // With a shorter side of 768, room is about 553, which stays within the 600 that a narrow
    // window shows.
    big.maxWidth = room;
    job.text().draw(c, job.str("text"), {w * 0.5f, h * job.num("text_y", 0.32f)}, big);
    const std::string sub = job.str("subtitle");
    if (!sub.empty()) {
        TextStyle small = brandText(unit * 0.045f, Color::white(), top.darker(0.45f));
        small.maxWidth = room;
        // Reads "text_y" with the same default as the title, so the two lines move together. Keep
        // both defaults equal when changing one.
        job.text().draw(c, sub, {w * 0.5f, h * (job.num("text_y", 0.32f) + 0.09f)}, small);
    }
}

}  // namespace

// Links the recipe names to the functions above, which are local to this source file and are
// reached from outside through the book.
void addPromoRecipes(RecipeBook& book) {
    book.add("app_icon", appIcon);
    book.add("publisher_banner", publisherBanner);
    book.add("brand_screen", brandScreen);
}

}  // namespace velloria::assets
