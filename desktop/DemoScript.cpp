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
    ScriptWriter& shot(const std::string& name) { return line("screenshot \"" + dir_ + name + ".png\""); }
    // Picks a tool from the leg spa's palette, waits for it to land and rubs
    // the leg between knee and shin `moves` times.
    ScriptWriter& stroke(const std::string& tool, int moves) {
        line("tap-image Grid/GridButtons/button_" + tool + ".png").line("wait 1.2").line("down 384 154");
        for (int i = 0; i < moves; ++i) line(i % 2 ? "move 483 408" : "move 528 515");
        return line("up 483 408").line("wait 0.2");
    }
    const std::string& text() const { return text_; }

private:
    std::string dir_;
    std::string text_;
};

}  // namespace

std::string demoScript(const std::string& dataDir) {
    ScriptWriter s(dataDir + "/demo/");
    s.line("wait 3").shot("01-main-menu");
    s.line("tap-image Images/0_MainMenuScene/button_daily_dailybonus.png").line("wait 1").shot("02-daily-bonus-board");
    s.line("tap-image Images/DailyBonus/StatusBoard/cross.png").line("wait 1");
    s.line("tap-image 0_MainMenuScene/button_feedback.png").line("wait 2").shot("03-parental-gate");
    s.line("tap-text Cancel").line("wait 2");
    s.line("key back").line("wait 1").shot("04-exit-dialog");
    s.line("tap-image Images/Popup/no.png").line("wait 1");
    s.line("tap-image 0_MainMenuScene/button_play.png").line("wait 2.5").shot("05-character-selection");
    s.line("tap-image Grid/Characters/Character_1/selection.png").line("wait 2.5").shot("06-leg-spa");
    s.stroke("razor", 51).shot("07-leg-spa-shaving");
    s.stroke("razor", 51).stroke("cream", 1).stroke("scrub", 1);
    // The last tools sit lower in the palette: scroll them into view.
    for (int i = 0; i < 3; ++i) s.line("tap-image Grid/button_up.png").line("wait 0.5");
    s.stroke("sponge", 1).stroke("soap", 102).line("wait 1").shot("08-leg-spa-done");
    return s.text();
}

}  // namespace desktop
