#include "PlayLoop.h"

namespace desktop {
namespace {

std::string number(double seconds) { return std::to_string(seconds); }

}  // namespace

ScriptWriter& ScriptWriter::line(const std::string& l) {
    text_ += l + "\n";
    return *this;
}

ScriptWriter& ScriptWriter::shot(const std::string& name) {
    if (dir_.empty()) return *this;
    ++count_;
    std::string stem = dir_ + (count_ < 10 ? "0" : "") + std::to_string(count_) + "-" + name;
    return line("screenshot \"" + stem + ".png\"").line("dump \"" + stem + ".json\"");
}

ScriptWriter& ScriptWriter::tap(const std::string& picture, double then) {
    return line("tap-image " + picture).line("wait " + number(then));
}

ScriptWriter& ScriptWriter::stroke(const std::string& tool, int moves) {
    tap("Grid/GridButtons/button_" + tool + ".png", 1.2).line("down 384 154");
    for (int i = 0; i < moves; ++i) line(i % 2 ? "move 483 408" : "move 528 515");
    return line("up 483 408").line("wait 0.2");
}

ScriptWriter& ScriptWriter::closeAnyAd() {
    if (dir_.empty()) return *this;
    return line("tap 728 984").line("wait 0.5");
}

void playLoop(ScriptWriter& s, const LoopChoices& c) {
    std::string g = std::to_string(c.girl);
    s.line("wait 2.5").closeAnyAd().shot("character-selection");
    s.tap("Grid/Characters/Character_" + g + "/selection.png", 2.5).shot("leg-spa");
    s.stroke("razor", 51).shot("leg-spa-shaving");
    s.stroke("razor", 51).stroke("cream", 1).stroke("scrub", 1);
    // The last tools sit lower in the palette: scroll them into view.
    for (int i = 0; i < 3; ++i) s.tap("Grid/button_up.png", 0.5);
    s.stroke("sponge", 1).stroke("soap", 102).line("wait 1").shot("leg-spa-done");
    s.tap("BaseScene/button_next.png", 2).shot("shoe-making");
    s.tap("4_ShoesMaker/grid_items/heels/heel_" + std::to_string(c.heel) + "_grid.png");
    s.tap("4_ShoesMaker/buttons/button_strap.png", 1.5)
        .tap("4_ShoesMaker/grid_items/straps/straps_" + std::to_string(c.strap) + "_grid.png");
    if (!c.adons.empty()) s.tap("4_ShoesMaker/buttons/button_adons.png", 1.5);
    for (int adon : c.adons) s.tap("4_ShoesMaker/grid_items/adons/adons_" + std::to_string(adon) + "_grid.png");
    // A placed add-on lies in the middle of the background; the dustbin is right of it.
    if (c.throwAwayAdon && !c.adons.empty()) s.line("drag 384 512 614 492 12").line("wait 0.5");
    s.shot("shoes-made");
    s.tap("BaseScene/button_next.png", 2).shot("stockings");
    s.tap("5_StockingScene/stockings/stocking_" + std::to_string(c.stocking) + "_grid.png");
    s.tap("5_StockingScene/buttons/button_adons.png", 1.5);
    s.tap("5_StockingScene/leg_decorations/decoration_" + std::to_string(c.decoration) + "_grid.png")
        .shot("stockings-chosen");
    s.tap("BaseScene/button_next.png", 2.5).closeAnyAd().shot("end-scene");
    s.tap("Images/8_EndScene/nxt_character.png", 0.5);
}

}  // namespace desktop
