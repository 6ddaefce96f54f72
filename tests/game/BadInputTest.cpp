// Input no finger means to give, on every screen of the play loop: touches far
// off the window, at points that are no number or infinite, ten fingers at
// once, a finger that begins twice, ends and cancels of touches that never
// began, and the back key pressed fifty times in one frame. Each screen must
// stay as it was, keep the player's choices, and answer a normal tap after.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CharacterSelectionScene.h"
#include "DailyBonusBoard.h"
#include "DressingSceneFixture.h"
#include "EndScene.h"
#include "ExitDialog.h"
#include "LegSpaScene.h"
#include "MainMenuScene.h"
#include "PopupLayer.h"
#include "ShoesMaking.h"
#include "StockingScene.h"
#include "TovlaParentalGateX.h"
#include "engine/scene/TransitionScene.h"

namespace {

using engine::Vec2;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Points off the window, far off it, and at the ends of what a float holds.
const Vec2 kOutside[] = {{-5, -5}, {-5000, 300}, {1e9f, 1e9f}, {-1e9f, 3e38f}, {FLT_MAX, -FLT_MAX}, {384, -1e9f}};
// Points that are no place at all.
const Vec2 kNoPlace[] = {{kNaN, 500}, {500, kNaN}, {kNaN, kNaN}, {kInf, 500}, {500, -kInf}, {-kInf, kInf}};

bool isFinite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

class BadInputTest : public DressingSceneFixture {
protected:
    // A screen of the play loop, how to get there, and a tap that shows the
    // screen still answers: `probe` taps (or drags) and says whether it worked.
    struct Screen {
        const char* name;
        std::function<void()> open;
        std::function<engine::Node*()> target;  // what the probe touches first
        std::function<bool()> probe;
        // What finger 1 holds follows whichever finger moves (the screen's
        // rule), so other fingers may move it, though only to a place.
        bool heldFollowsAnyFinger = false;
    };

    engine::TouchDispatcher& touches() { return director().getTouchDispatcher(); }

    // The top layer of the running scene: the screen itself.
    engine::Node* screenLayer() {
        engine::Scene* scene = running();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
    }
    // How many dialogs and gates hang in the running scene.
    size_t dialogs() {
        return all<ExitDialog>(running()).size() + all<TovlaParentalGateX>(running()).size() +
               all<DailyBonusBoard>(running()).size();
    }

    // The player's record, as far as input could change it.
    struct Choices {
        Character* girl;
        Heel* heel;
        Strap* strap;
        Stocking* stocking;
        LegDecoration* decoration;
        std::vector<Vec2> adons;
        bool operator==(const Choices&) const = default;
    };
    static Choices choices() {
        Choices c{player().selectedCharacter, player().selectedHeel,          player().selectedStrap,
                  player().selectedStocking,  player().selectedLegDecoration, {}};
        for (const auto& adon : player().placedAdons) c.adons.push_back(adon->getPosition());
        return c;
    }

    // --- the screens

    void openMainMenu() {
        launch();
        wait(0.1);
    }
    engine::MenuItemSprite* mainButton(const char* picture) { return button(running(), picture); }
    void openExitDialog() {
        openMainMenu();
        backKey();
        wait(1.0);
    }
    void openGate() {
        openMainMenu();
        tap(mainButton("0_MainMenuScene/button_feedback.png"));
        wait(1.6);
    }
    void openBonusBoard() {
        openMainMenu();
        tap(mainButton("Images/0_MainMenuScene/button_daily_dailybonus.png"));
        wait(1.0);
    }
    // The razor in hand, held by finger 1 on the resting tool.
    void openSpaWithRazorHeld() {
        start<LegSpaScene>();
        wait(0.5);
        auto* spa = screen<LegSpaScene>();
        ASSERT_NE(spa, nullptr);
        PopupLayer* palette = spa->getPalette();
        ASSERT_NE(palette, nullptr);
        engine::MenuItem* razor = palette->getItemButtons().at(1);
        touches().touchBegan(7, centreOf(razor));
        touches().touchEnded(7, centreOf(razor));
        wait(1.0);
        ASSERT_NE(spa->getTool(), nullptr);
        touches().touchBegan(1, toolPoint());
        ASSERT_EQ(spa->getTool()->getTag(), LegSpaScene::kToolHeld);
    }
    Vec2 toolPoint() {
        auto* spa = screen<LegSpaScene>();
        return spa->background->convertToWorldSpace(spa->getTool()->getPosition());
    }
    // Shaving works: a fresh finger picks the razor up and rubs hair away.
    bool shaves() {
        auto* spa = screen<LegSpaScene>();
        if (!spa || !spa->getTool() || !isFinite(spa->getTool()->getPosition())) return false;
        engine::Sprite* hair = spa->getHairLeg();
        int before = hair ? hair->getOpacity() : -1;
        touches().touchBegan(1, toolPoint());
        for (int i = 0; i < 6; ++i)
            touches().touchMoved(1, spa->background->convertToWorldSpace(i % 2 ? Vec2{483, 408} : Vec2{528, 515}));
        touches().touchEnded(1, spa->background->convertToWorldSpace({483, 408}));
        return hair && hair->getOpacity() < before;
    }
    // An add-on dropped on the shoe, held by finger 1.
    void openShoesWithAddOnHeld() {
        auto* shoes = start<ShoesMaking>();
        ASSERT_NE(shoes, nullptr);
        wait(ItemGrid::kSlideInSeconds);
        tap(button(shoes, "4_ShoesMaker/buttons/button_adons.png"));
        wait(ItemGrid::kSlideInSeconds);
        tapBox(shoes->getGrid(), game().adons.size() - 1);
        ASSERT_EQ(player().placedAdons.size(), 1u);
        touches().touchBegan(1, centreOf(addOnPicture()));
    }
    engine::Node* addOnPicture() {
        auto* shoes = screen<ShoesMaking>();
        return shoes && !shoes->getPlacedAdonPictures().empty() ? shoes->getPlacedAdonPictures().back() : nullptr;
    }
    // Dragging works: a fresh finger moves the add-on, and the player's record with it.
    bool dragsAddOn() {
        engine::Node* picture = addOnPicture();
        if (!picture || !isFinite(picture->getPosition())) return false;
        Vec2 from = centreOf(picture), before = player().placedAdons.back()->getPosition();
        touches().touchBegan(1, from);
        touches().touchMoved(1, from + Vec2{30, -30});
        touches().touchEnded(1, from + Vec2{30, -30});
        Vec2 after = player().placedAdons.back()->getPosition();
        return std::fabs(after.x - before.x - 30) < 0.5f && std::fabs(after.y - before.y + 30) < 0.5f;
    }
    engine::Node* frameMenuButton() {
        auto* frame = dynamic_cast<BaseScene*>(screenLayer());
        return frame ? frame->menuButton : nullptr;
    }
    // The frame's menu button unfolds the menu.
    bool menuUnfolds() {
        auto* frame = dynamic_cast<BaseScene*>(screenLayer());
        if (!frame || !frame->menuButton || frame->isMenuOpen) return false;
        tap(frame->menuButton);
        return frame->isMenuOpen;
    }

    // Opens the screen of that name from screens(), on a clean director, with no touch down.
    void openScreen(const std::string& name) {
        std::vector<Screen> list = screens();
        auto found = std::find_if(list.begin(), list.end(), [&](const Screen& s) { return s.name == name; });
        ASSERT_NE(found, list.end()) << name;
        director().reset();
        found->open();
        if (HasFatalFailure()) return;
        touches().cancelAll();
    }

    std::vector<Screen> screens() {
        return {
            {"main menu", [this] { openMainMenu(); },
             [this] { return mainButton("0_MainMenuScene/button_feedback.png"); },
             [this] {
                 tap(mainButton("0_MainMenuScene/button_feedback.png"));
                 return first<TovlaParentalGateX>(running()) != nullptr;
             }},
            {"exit dialog", [this] { openExitDialog(); }, [this] { return button(running(), "Images/Popup/no.png"); },
             [this] {
                 tap(button(running(), "Images/Popup/no.png"));
                 wait(1.0);
                 return all<ExitDialog>(running()).empty();
             }},
            {"parental gate", [this] { openGate(); },
             [this]() -> engine::Node* {
                 auto* gate = first<TovlaParentalGateX>(running());
                 return gate ? gate->getDigitButtons()[1].get() : nullptr;
             },
             [this] {
                 auto* gate = first<TovlaParentalGateX>(running());
                 if (!gate) return false;
                 tap(gate->getDigitButtons()[1]);
                 return !gate->getTypedAnswer().empty();
             }},
            {"daily bonus board", [this] { openBonusBoard(); },
             [this] { return button(running(), "Images/DailyBonus/StatusBoard/cross.png"); },
             [this] {
                 tap(button(running(), "Images/DailyBonus/StatusBoard/cross.png"));
                 wait(0.5);
                 return all<DailyBonusBoard>(running()).empty();
             }},
            {"character selection",
             [this] {
                 start<CharacterSelectionScene>();
                 wait(1.0);
             },
             [this] { return frameMenuButton(); }, [this] { return menuUnfolds(); }},
            {"leg spa, razor held", [this] { openSpaWithRazorHeld(); },
             [this]() -> engine::Node* { return screen<LegSpaScene>()->getTool(); }, [this] { return shaves(); }},
            {"shoe making",
             [this] {
                 start<ShoesMaking>();
                 wait(ItemGrid::kSlideInSeconds);
             },
             [this] { return frameMenuButton(); }, [this] { return menuUnfolds(); }},
            {"shoe making, add-on held", [this] { openShoesWithAddOnHeld(); }, [this] { return addOnPicture(); },
             [this] { return dragsAddOn(); }, true},
            {"stockings",
             [this] {
                 start<StockingScene>();
                 wait(ItemGrid::kSlideInSeconds);
             },
             [this] { return frameMenuButton(); }, [this] { return menuUnfolds(); }},
            {"end scene",
             [this] {
                 start<EndScene>();
                 wait(1.0);
             },
             [this] { return frameMenuButton(); }, [this] { return menuUnfolds(); }},
        };
    }

    // Opens each screen afresh, applies the input, and checks the screen kept
    // its place, its dialogs and the player's choices, then answers a tap.
    void onEveryScreen(const std::function<void()>& input) {
        for (const Screen& s : screens()) {
            SCOPED_TRACE(s.name);
            director().reset();
            s.open();
            if (HasFatalFailure()) return;
            engine::Node* layer = screenLayer();
            size_t dialogsBefore = dialogs();
            Choices before = choices();
            input();
            frames(2);
            EXPECT_EQ(screenLayer(), layer) << "the screen was left";
            EXPECT_EQ(director().getNextScene(), nullptr);
            EXPECT_EQ(dialogs(), dialogsBefore);
            Choices after = choices();
            for (Vec2 p : after.adons) EXPECT_TRUE(isFinite(p)) << "an add-on went to no place";
            if (s.heldFollowsAnyFinger) after.adons = before.adons;
            EXPECT_TRUE(after == before) << "the player's choices changed";
            if (auto* spa = screen<LegSpaScene>()) {
                EXPECT_TRUE(isFinite(spa->getTool()->getPosition()));
            }
            // Whatever finger 1 held is let go, as the player would.
            touches().cancelAll();
            EXPECT_TRUE(s.probe()) << "a normal tap no longer works";
        }
    }
};

TEST_F(BadInputTest, TouchesFarOffTheWindowChangeNothing) {
    onEveryScreen([this] {
        for (Vec2 p : kOutside) {
            touches().touchBegan(3, p);
            touches().touchMoved(3, p * 0.5f);
            touches().touchEnded(3, p);
        }
    });
}

TEST_F(BadInputTest, TouchesAtNoPlaceChangeNothing) {
    onEveryScreen([this] {
        // The finger holding something (the razor on the spa) wanders to no place.
        for (Vec2 p : kNoPlace) touches().touchMoved(1, p);
        for (Vec2 p : kNoPlace) {
            touches().touchBegan(3, p);
            touches().touchEnded(3, p);
            // A real touch that wanders off to no place, and ends there.
            touches().touchBegan(4, {-20, -20});
            touches().touchMoved(4, p);
            touches().touchEnded(4, p);
            touches().touchCancelled(4, p);
        }
    });
}

TEST_F(BadInputTest, TenFingersAtOnceOffTheButtonsChangeNothing) {
    onEveryScreen([this] {
        std::vector<std::pair<int, Vec2>> fingers, moved;
        for (int id = 0; id < 10; ++id) {
            fingers.push_back({id, {-40.0f - 10 * id, -30.0f - 5 * id}});
            moved.push_back({id, {-60.0f - 10 * id, -50.0f}});
        }
        touches().touchesBegan(fingers);
        touches().touchesMoved(moved);
        touches().touchesMoved(moved);
        touches().touchesEnded(moved);
        // And one by one, as fingers come and go.
        for (auto& [id, p] : fingers) touches().touchBegan(id, p);
        for (auto& [id, p] : moved) touches().touchMoved(id, p);
        for (auto& [id, p] : moved) touches().touchCancelled(id, p);
    });
}

TEST_F(BadInputTest, TouchesThatNeverBeganAndFingersThatBeginTwiceChangeNothing) {
    onEveryScreen([this] {
        touches().touchMoved(6, {300, 300});
        touches().touchEnded(6, {300, 300});
        touches().touchCancelled(8, {300, 300});
        touches().touchesCancelled({{9, {1, 1}}, {10, {2, 2}}});
        touches().touchBegan(5, {-30, -30});
        touches().touchBegan(5, {-40, -40});
        touches().touchEnded(5, {-40, -40});
    });
}

// A finger begins on the button a screen answers, begins again off it and
// lifts there: no tap, and the button must not stay taken by the lost touch.
TEST_F(BadInputTest, AFingerBegunTwiceOnAButtonLeavesTheButtonFree) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        director().reset();
        s.open();
        if (HasFatalFailure()) return;
        touches().cancelAll();
        engine::Node* target = s.target();
        ASSERT_NE(target, nullptr);
        touches().touchBegan(1, centreOf(target));
        touches().touchBegan(1, {-50, -50});
        touches().touchEnded(1, {-50, -50});
        frames(1);
        EXPECT_TRUE(s.probe()) << "the button is still held by the lost touch";
    }
}

// Fifty presses of the back key before the next frame: each screen does what
// one press does, once. Quitting happens only where the frame's rule says so.
TEST_F(BadInputTest, FiftyBackKeysInOneFrameActAsOne) {
    struct Case {
        const char* screen;  // a name from screens()
        const char* after;   // the screen's class once the key has acted
        size_t exitDialogs;
        bool quits;
        int screenMeasures;  // screens built by the key
    } cases[] = {
        {"main menu", "MainMenuScene", 1, false, 0},
        {"exit dialog", "MainMenuScene", 1, false, 0},
        // Under a popup the key opens no dialog: it would be hidden under the popup.
        {"parental gate", "MainMenuScene", 0, false, 0},
        {"daily bonus board", "MainMenuScene", 0, false, 0},
        {"character selection", "CharacterSelectionScene", 0, true, 0},
        {"leg spa, razor held", "LegSpaScene", 0, false, 0},
        {"shoe making", "ShoesMaking", 0, false, 0},
        {"shoe making, add-on held", "ShoesMaking", 0, false, 0},
        {"stockings", "ShoesMaking", 0, false, 1},
        {"end scene", "EndScene", 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        openScreen(c.screen);
        if (HasFatalFailure()) return;
        Choices before = choices();
        HostRecorder::drain();
        for (int i = 0; i < 50; ++i) backKey();
        int measures = 0;
        for (const auto& call : HostRecorder::drain()) measures += call.starts_with("GASendScreenMeasure ");
        EXPECT_EQ(measures, c.screenMeasures);
        bool ended = !director().mainLoop();
        wait(1.0);  // any fade and dialog motion is over
        EXPECT_EQ(ended, c.quits);
        EXPECT_EQ(director().isEndRequested(), c.quits);
        ASSERT_NE(screenLayer(), nullptr);
        EXPECT_STREQ(screenLayer()->kindName(), c.after);
        EXPECT_EQ(all<ExitDialog>(running()).size(), c.exitDialogs);
        if (c.screenMeasures == 0) {
            EXPECT_TRUE(choices() == before);
        }
    }
}

// Taps on every button of both scenes at several moments of each screen
// change: the change runs to its end, once, and nothing else starts.
TEST_F(BadInputTest, TapsDuringEveryScreenChangeStartNothing) {
    struct Change {
        const char* from;  // a name from screens()
        std::function<void()> leave;
        const char* to;
    };
    Change changes[] = {
        {"main menu", [this] { tap(mainButton("0_MainMenuScene/button_play.png")); }, "CharacterSelectionScene"},
        {"character selection", [] { BaseScene::replaceSceneWithFade(LegSpaScene::scene()); }, "LegSpaScene"},
        {"leg spa, razor held", [] { BaseScene::replaceSceneWithFade(ShoesMaking::scene()); }, "ShoesMaking"},
        {"shoe making", [] { BaseScene::replaceSceneWithFade(StockingScene::scene()); }, "StockingScene"},
        {"stockings", [] { BaseScene::replaceSceneWithFade(EndScene::scene()); }, "EndScene"},
        {"end scene", [] { BaseScene::replaceSceneWithFade(CharacterSelectionScene::scene()); },
         "CharacterSelectionScene"},
        {"shoe making", [] { BaseScene::replaceSceneWithFade(MainMenuScene::scene()); }, "MainMenuScene"},
    };
    const double moments[] = {0.0, 0.1, 0.25, 0.3, 0.45};  // seconds into the 0.5 s change
    for (const auto& c : changes) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        openScreen(c.from);
        if (HasFatalFailure()) return;
        Choices before = choices();
        c.leave();
        frames(1);
        auto* change = dynamic_cast<engine::TransitionScene*>(running());
        ASSERT_NE(change, nullptr);
        double at = 0;
        for (double moment : moments) {
            wait(moment - at);
            at = moment;
            ASSERT_EQ(running(), change) << "the change ended early, at " << moment;
            for (engine::Scene* side : {change->getOutScene(), change->getInScene()})
                for (engine::MenuItem* item : all<engine::MenuItem>(side)) tap(item);
            backKey();
        }
        wait(1.0);
        ASSERT_NE(screenLayer(), nullptr);
        EXPECT_STREQ(screenLayer()->kindName(), c.to);
        EXPECT_EQ(director().getNextScene(), nullptr);
        EXPECT_EQ(dialogs(), 0u);
        EXPECT_FALSE(director().isEndRequested());
        EXPECT_EQ(choices().girl, before.girl);
    }
}

// The leg's contact test reads a pixel of the leg's shape: a box centred on
// no place, or far off, touches nothing (and reads no pixel).
TEST_F(BadInputTest, TheLegIsTouchedOnlyByABoxCentredOnIt) {
    start<LegSpaScene>();
    auto* spa = screen<LegSpaScene>();
    ASSERT_NE(spa, nullptr);
    struct Case {
        Vec2 centre;
        bool touches;
    } cases[] = {
        {{528, 515}, true},    {{kNaN, 515}, false},  {{528, kNaN}, false},      {{kInf, 515}, false},
        {{528, -kInf}, false}, {{1e30f, 515}, false}, {{-1e30f, -1e30f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y);
        EXPECT_EQ(spa->isTouchingLayers({c.centre.x - 10, c.centre.y - 10, 20, 20}), c.touches);
    }
}

}  // namespace
