/*
 * Builds a launcher script as text, one command to a line. The ScriptWriter methods all end up in
 * line(), which appends to the text, and return the writer so that calls can be chained. playLoop
 * uses them to write one whole round of the game. Nothing is played here: the waits written
 * between the commands are what gives the game time to follow, so commands and waits must keep
 * their order.
 */
#include "PlayLoop.h"

#include "engine/core/Numbers.h"

namespace desktop {
namespace {

// Read back by the script parser, which takes a decimal point only.
std::string number(double seconds) { return engine::formatFixed(seconds, 6); }

constexpr const char* kDustbin = "4_ShoesMaker/buttons/button_dustbin.png";

}  // namespace

ScriptWriter& ScriptWriter::line(const std::string& l) {
    text_ += l + "\n";
    return *this;
}

// The number goes up once per call, so a screenshot and its dump share it. The folder is joined on
// without a separator and has to end in its own: "out/" gives "out/01-leg-spa.json" for a first
// shot of leg-spa.
ScriptWriter& ScriptWriter::shot(const std::string& name) {
    if (dir_.empty()) return *this;
    ++count_;
    std::string stem = dir_ + (count_ < 10 ? "0" : "") + std::to_string(count_) + "-" + name;
    if (screenshots_) line("screenshot \"" + stem + ".png\"");
    return line("dump \"" + stem + ".json\"");
}

ScriptWriter& ScriptWriter::tap(const std::string& picture, double then) {
    return line("tap-image " + picture).line("wait " + number(then));
}

// `then` is waited only after the tap; no wait is written between the scrolling and the tap.
ScriptWriter& ScriptWriter::listTap(const std::string& picture, double then) {
    line("scroll-to-image " + picture);
    return tap(picture, then);
}

// The tool comes to rest on its spot; the strokes run between knee and shin,
// at points of the girl's picture, which her leg's parts are laid out on
// whatever the frame's shape.
ScriptWriter& ScriptWriter::stroke(int girl, const std::string& tool, int moves) {
    listTap("Grid/GridButtons/button_" + tool + ".png", 1.2);
    line("down-image 3_LegSpaScene/Tools/tool_" + tool + ".png 0.5 0.5");
    const std::string picture = "Grid/Characters/Character_" + std::to_string(girl) + "/leg_spa.png";
    const std::string knee = "move-image " + picture + " 0.5384615 0.5029";
    const std::string shin = "move-image " + picture + " 0.4519138 0.3984";
    // Even steps go to the knee and odd ones to the shin, so a single move only reaches the knee.
    for (int i = 0; i < moves; ++i) line(i % 2 ? shin : knee);
    return line("up-image " + picture + " 0.4519138 0.3984").line("wait 0.2");
}

ScriptWriter& ScriptWriter::closeAnyAd() {
    if (dir_.empty()) return *this;
    return line("close-ad").line("wait 0.5");
}

void playLoop(ScriptWriter& s, const LoopChoices& c) {
    std::string g = std::to_string(c.girl);
    s.line("wait 2.5").closeAnyAd().shot("character-selection");
    s.tap("Grid/Characters/Character_" + g + "/selection.png", 2.5).shot("leg-spa");
    // Half of the razor's 102 moves come before this shot, so that it catches the shaving under
    // way.
    s.stroke(c.girl, "razor", 51).shot("leg-spa-shaving");
    s.stroke(c.girl, "razor", 51).stroke(c.girl, "cream", 1).stroke(c.girl, "scrub", 1);
    s.stroke(c.girl, "sponge", 1).stroke(c.girl, "soap", 102).line("wait 1").shot("leg-spa-done");
    s.tap("BaseScene/button_next.png", 2).shot("shoe-making");
    s.listTap("4_ShoesMaker/grid_items/heels/heel_" + std::to_string(c.heel) + "_grid.png");
    s.tap("4_ShoesMaker/buttons/button_strap.png", 1.5)
        .listTap("4_ShoesMaker/grid_items/straps/straps_" + std::to_string(c.strap) + "_grid.png");
    if (!c.adons.empty()) s.tap("4_ShoesMaker/buttons/button_adons.png", 1.5);
    for (int adon : c.adons) s.listTap("4_ShoesMaker/grid_items/adons/adons_" + std::to_string(adon) + "_grid.png");
    // The add-on placed last lies on top of the others: carried onto the dustbin, it is thrown away.
    if (c.throwAwayAdon && !c.adons.empty()) {
        // The picture without "_grid" is the add-on on the shoe; the one with it is the entry in
        // the list.
        std::string adon = "4_ShoesMaker/grid_items/adons/adons_" + std::to_string(c.adons.back()) + ".png";
        s.line("down-image " + adon + " 0.5 0.5")
            .line(std::string("move-image ") + kDustbin + " 0.5 0.5")
            .line(std::string("up-image ") + kDustbin + " 0.5 0.5")
            .line("wait 0.5");
    }
    s.shot("shoes-made");
    s.tap("BaseScene/button_next.png", 2).shot("stockings");
    s.listTap("5_StockingScene/stockings/stocking_" + std::to_string(c.stocking) + "_grid.png");
    s.tap("5_StockingScene/buttons/button_adons.png", 1.5);
    s.listTap("5_StockingScene/leg_decorations/decoration_" + std::to_string(c.decoration) + "_grid.png")
        .shot("stockings-chosen");
    s.tap("BaseScene/button_next.png", 2.5).closeAnyAd().shot("end-scene");
    // A short wait is enough, as the next round opens with 2.5 seconds of its own.
    s.tap("Images/8_EndScene/nxt_character.png", 0.5);
}

}  // namespace desktop
