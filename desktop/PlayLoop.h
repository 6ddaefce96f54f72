#pragma once
// One play-through of the game's loop as launcher script text: character
// selection, leg spa, shoe making, stockings, end scene and on to the next
// character, by real touches on the pictures a player would tap.

#include <string>
#include <vector>

namespace desktop {

// What the player picks on the way; item numbers are those of the picture files.
struct LoopChoices {
    int girl = 1;                // 1 or 2
    int heel = 1;                // 1 to 3, the unlocked heels
    int strap = 1;               // 1 to 3
    std::vector<int> adons;      // add-ons placed on the shoe, in order
    bool throwAwayAdon = false;  // drag the last placed add-on into the dustbin
    int stocking = 6;            // 1 to 9
    int decoration = 1;          // 1 to 3, the unlocked leg decorations
};

class ScriptWriter {
public:
    // With a folder, shot() saves a screenshot and a dump there, numbered in
    // visiting order, and closeAnyAd() taps where an ad's close button is.
    // Without one, both write nothing: whoever runs the script watches for ads.
    // Without `screenshots` shot() saves the dump alone.
    explicit ScriptWriter(std::string shotFolder = "", bool screenshots = true)
        : dir_(std::move(shotFolder)), screenshots_(screenshots) {}

    ScriptWriter& line(const std::string& l);
    ScriptWriter& shot(const std::string& name);
    ScriptWriter& tap(const std::string& picture, double then = 1);
    // A tap on a picture in a list, after dragging the list until it shows.
    ScriptWriter& listTap(const std::string& picture, double then = 1);
    // Picks a tool from the leg spa's palette, waits for it to land and rubs
    // girl number `girl`'s leg between knee and shin `moves` times.
    ScriptWriter& stroke(int girl, const std::string& tool, int moves);
    // A tap on a shown ad's close button; harmless when none shows.
    ScriptWriter& closeAnyAd();
    const std::string& text() const { return text_; }

private:
    std::string dir_;
    bool screenshots_;
    std::string text_;
    int count_ = 0;
};

// From the character selection, with its interstitial's time to show, to the
// next character selection.
void playLoop(ScriptWriter& s, const LoopChoices& choices);

}  // namespace desktop
