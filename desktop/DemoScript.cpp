/*
 * Builds the demo's text step by step and returns it; nothing is run here. Each dialog is opened,
 * shot and dismissed before the next tap, and the play loop is then written once for each of two
 * girls.
 */
#include "DemoScript.h"

#include "PlayLoop.h"

namespace desktop {
namespace {

// The demo's picks for girl 1 or 2: her own numbers all through.
LoopChoices demoChoices(int girl) {
    LoopChoices c;
    c.girl = c.heel = c.strap = c.decoration = girl;
    c.adons = {girl};
    // Girl 1 gets stocking 6 and girl 2 stocking 7.
    c.stocking = girl + 5;
    return c;
}

}  // namespace

std::string demoScript(const std::string& dataDir, bool screenshots) {
    ScriptWriter s(dataDir + "/demo/", screenshots);
    s.line("wait 3").shot("main-menu");
    s.tap("Images/0_MainMenuScene/button_daily_dailybonus.png").shot("daily-bonus-board");
    s.tap("Images/DailyBonus/StatusBoard/cross.png");
    s.tap("0_MainMenuScene/button_feedback.png", 2).shot("parental-gate");
    s.line("tap-text Cancel").line("wait 2");
    s.line("key back").line("wait 1").shot("exit-dialog");
    s.tap("Images/Popup/no.png");
    s.tap("0_MainMenuScene/button_play.png", 0.1);
    playLoop(s, demoChoices(1));
    playLoop(s, demoChoices(2));
    // Any ad is closed before the shot, so that it doesn't cover the screen.
    s.line("wait 2.5").closeAnyAd().shot("character-selection-again");
    return s.text();
}

}  // namespace desktop
