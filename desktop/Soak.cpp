#include "Soak.h"

#include <algorithm>
#include <cstdio>

#include "GameApplication.h"
#include "ProcessMemory.h"
#include "engine/core/Numbers.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace desktop {
namespace {

bool beginsATouch(Command::Kind kind) {
    using K = Command::Kind;
    switch (kind) {
        case K::Tap:
        case K::Down:
        case K::Drag:
        case K::TapImage:
        case K::TapText:
        case K::DragImage:
        case K::Key:
            return true;
        default:
            return false;
    }
}

std::string joined(const std::vector<int>& numbers) {
    std::string out;
    for (int n : numbers) out += (out.empty() ? "" : "+") + std::to_string(n);
    return out.empty() ? "none" : out;
}

}  // namespace

int Soak::pick(int first, int last) {
    return first + static_cast<int>(random_() % static_cast<uint32_t>(last - first + 1));
}

// Only what a player reaches without scrolling the grids: the unlocked heels,
// straps and leg decorations, and the stockings and add-ons whose boxes have
// their centre in the grid's view when it has slid in.
LoopChoices Soak::drawChoices() {
    LoopChoices c;
    c.girl = pick(1, 2);
    c.heel = pick(1, 3);
    c.strap = pick(1, 3);
    int adons = pick(0, 3);
    for (int i = 0; i < adons; ++i) c.adons.push_back(pick(21, 25));
    c.throwAwayAdon = adons > 0 && pick(0, 2) == 0;
    c.stocking = pick(5, 9);
    c.decoration = pick(1, 3);
    return c;
}

std::string Soak::cacheAgain(std::string& drawn) {
    std::string lines;
    const TovlaAdServiceX::MediationState ads = GameApplication::adState();
    for (const char* placement : {"game_start", "game_end"}) {
        // The game loads a placement again after its show, not after a failed load.
        auto shown = ads.interstitials.find(placement);
        if (shown != ads.interstitials.end() && shown->second.network != "none") continue;
        bool ready = pick(0, 1) == 1;
        (ready ? cachedReady_ : cachedFailed_)++;
        lines += std::string("host ") + (ready ? "interstitialReady" : "interstitialFailedToLoad") + " 6 " + placement +
                 "\n";
        drawn += std::string(drawn.empty() ? "" : ", ") + placement + (ready ? " ready" : " failed");
    }
    return lines;
}

int Soak::closeShownAd(std::string& error) {
    Command tap{Command::Kind::Tap, 0, {hooks_.adClose.x, hooks_.adClose.y}, "", {}, 0};
    Command wait{Command::Kind::Wait, 0, {0.5}, "", {}, 0};
    if (int code = hooks_.run({tap, wait}, error)) return code;
    if (hooks_.adShowing()) {
        error = "the shown ad stayed after a tap on its close button";
        return 2;
    }
    ++adsClosed_;
    ++loopAdsClosed_;
    return 0;
}

// Command by command, so that an ad shown meanwhile is closed before the next touch.
int Soak::play(const std::string& script, std::string& error) {
    ScriptError parseError;
    auto commands = parseScript(script, parseError);
    if (!commands) {
        error = "soak script line " + std::to_string(parseError.line) + ": " + parseError.message;
        return 2;
    }
    for (const Command& c : *commands) {
        if (beginsATouch(c.kind) && hooks_.adShowing())
            if (int code = closeShownAd(error)) return code;
        if (int code = hooks_.run({c}, error)) return code;
    }
    return 0;
}

int Soak::run(std::string& error) {
    auto* director = engine::Director::getInstance();
    ScriptWriter start;
    start.line("wait 3").tap("0_MainMenuScene/button_play.png", 0.1);
    if (int code = play(start.text(), error)) return code;
    for (int loop = 1; loop <= loops_; ++loop) {
        LoopChoices choices = drawChoices();
        std::string cached;
        ScriptWriter s;
        if (loop > 1) s.line(cacheAgain(cached));
        playLoop(s, choices);
        double started = director->getTotalTime();
        loopAdsClosed_ = 0;
        if (int code = play(s.text(), error)) {
            error = "loop " + std::to_string(loop) + ": " + error;
            return code;
        }
        report(loop, choices, cached, director->getTotalTime() - started);
    }
    summarise();
    return 0;
}

void Soak::report(int loop, const LoopChoices& c, const std::string& cached, double loopSeconds) {
    ProcessMemory memory = readProcessMemory();
    residentKb_.push_back(memory.residentKb);
    std::printf(
        "soak loop %d/%d: girl %d heel %d strap %d add-ons %s%s stocking %d decoration %d | cached %s | "
        "ads closed %d | rss %ld KB | textures %zu | game time %s s (loop %s s)\n",
        loop, loops_, c.girl, c.heel, c.strap, joined(c.adons).c_str(), c.throwAwayAdon ? " (one thrown away)" : "",
        c.stocking, c.decoration, cached.empty() ? "at launch" : cached.c_str(), loopAdsClosed_, memory.residentKb,
        engine::TextureCache::getInstance()->getTextureCount(),
        engine::formatFixed(engine::Director::getInstance()->getTotalTime(), 1).c_str(),
        engine::formatFixed(loopSeconds, 1).c_str());
    std::fflush(stdout);
}

namespace {

// The median resident set of loops first to last (from 1, clamped to those run).
long medianKb(const std::vector<long>& kb, int first, int last) {
    first = std::clamp(first, 1, static_cast<int>(kb.size()));
    last = std::clamp(last, first, static_cast<int>(kb.size()));
    std::vector<long> window(kb.begin() + (first - 1), kb.begin() + last);
    std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
    return window[window.size() / 2];
}

}  // namespace

void Soak::summarise() const {
    ProcessMemory memory = readProcessMemory();
    int reference = std::min(kReferenceLoop, loops_);
    long referenceKb = medianKb(residentKb_, kReferenceLoop + 1, kReferenceLoop + kWindow);
    long lastKb = medianKb(residentKb_, loops_ - kWindow + 1, loops_);
    double ratio = referenceKb > 0 ? static_cast<double>(lastKb) / static_cast<double>(referenceKb) : 0;
    std::printf(
        "soak summary: %d loops | cached again %d ready, %d failed | ads closed %d | rss after loop 1 %ld KB, "
        "after loop %d %ld KB, after loop %d %ld KB | median of loops %d-%d (reference) %ld KB, "
        "of the last %d %ld KB | ratio %s | peak %ld KB\n",
        loops_, cachedReady_, cachedFailed_, adsClosed_, residentKb_.front(), reference,
        residentKb_[static_cast<size_t>(reference - 1)], loops_, residentKb_.back(),
        std::min(kReferenceLoop + 1, loops_), std::min(kReferenceLoop + kWindow, loops_), referenceKb,
        std::min(kWindow, loops_), lastKb, engine::formatFixed(ratio, 4).c_str(), memory.peakKb);
    std::fflush(stdout);
}

}  // namespace desktop
