#include "DemoScript.h"

#include <string>

namespace desktop {
namespace {

class ScriptWriter {
public:
    explicit ScriptWriter(std::string dir) : dir_(std::move(dir)) {}
    ScriptWriter& line(const std::string& l) {
        text_ += l + "\n";
        return *this;
    }
    // A screenshot and a dump of the screen, numbered in visiting order.
    ScriptWriter& shot(const std::string& name) {
        ++count_;
        std::string stem = dir_ + (count_ < 10 ? "0" : "") + std::to_string(count_) + "-" + name;
        return line("screenshot \"" + stem + ".png\"").line("dump \"" + stem + ".json\"");
    }
    ScriptWriter& tap(const std::string& picture, double then = 1) {
        return line("tap-image " + picture).line("wait " + std::to_string(then));
    }
    // Picks a tool from the leg spa's palette, waits for it to land and rubs
    // the leg between knee and shin `moves` times.
    ScriptWriter& stroke(const std::string& tool, int moves) {
        tap("Grid/GridButtons/button_" + tool + ".png", 1.2).line("down 384 154");
        for (int i = 0; i < moves; ++i) line(i % 2 ? "move 483 408" : "move 528 515");
        return line("up 483 408").line("wait 0.2");
    }
    // Where a shown ad's close button is; a tap there is harmless when none shows.
    ScriptWriter& closeAnyAd() { return line("tap 728 984").line("wait 0.5"); }
    const std::string& text() const { return text_; }

private:
    std::string dir_;
    std::string text_;
    int count_ = 0;
};

// One play-through from the character selection to the end scene with girl 1 or 2.
void playLoop(ScriptWriter& s, int girl) {
    std::string g = std::to_string(girl);
    s.line("wait 2.5").closeAnyAd().shot("character-selection");
    s.tap("Grid/Characters/Character_" + g + "/selection.png", 2.5).shot("leg-spa");
    s.stroke("razor", 51).shot("leg-spa-shaving");
    s.stroke("razor", 51).stroke("cream", 1).stroke("scrub", 1);
    // The last tools sit lower in the palette: scroll them into view.
    for (int i = 0; i < 3; ++i) s.tap("Grid/button_up.png", 0.5);
    s.stroke("sponge", 1).stroke("soap", 102).line("wait 1").shot("leg-spa-done");
    s.tap("BaseScene/button_next.png", 2).shot("shoe-making");
    s.tap("4_ShoesMaker/grid_items/heels/heel_" + g + "_grid.png");
    s.tap("4_ShoesMaker/buttons/button_strap.png", 1.5).tap("4_ShoesMaker/grid_items/straps/straps_" + g + "_grid.png");
    s.tap("4_ShoesMaker/buttons/button_adons.png", 1.5).tap("4_ShoesMaker/grid_items/adons/adons_" + g + "_grid.png");
    s.shot("shoes-made");
    s.tap("BaseScene/button_next.png", 2).shot("stockings");
    s.tap("5_StockingScene/stockings/stocking_" + std::to_string(girl + 5) + "_grid.png");
    s.tap("5_StockingScene/buttons/button_adons.png", 1.5);
    s.tap("5_StockingScene/leg_decorations/decoration_" + g + "_grid.png").shot("stockings-chosen");
    s.tap("BaseScene/button_next.png", 2.5).closeAnyAd().shot("end-scene");
    s.tap("Images/8_EndScene/nxt_character.png", 0.5);
}

}  // namespace

std::string demoScript(const std::string& dataDir) {
    ScriptWriter s(dataDir + "/demo/");
    s.line("wait 3").shot("main-menu");
    s.tap("Images/0_MainMenuScene/button_daily_dailybonus.png").shot("daily-bonus-board");
    s.tap("Images/DailyBonus/StatusBoard/cross.png");
    s.tap("0_MainMenuScene/button_feedback.png", 2).shot("parental-gate");
    s.line("tap-text Cancel").line("wait 2");
    s.line("key back").line("wait 1").shot("exit-dialog");
    s.tap("Images/Popup/no.png");
    s.tap("0_MainMenuScene/button_play.png", 0.1);
    playLoop(s, 1);
    playLoop(s, 2);
    s.line("wait 2.5").closeAnyAd().shot("character-selection-again");
    return s.text();
}

}  // namespace desktop
