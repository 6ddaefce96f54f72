// The gateLinks switch: every way out of the game (more games, both privacy
// pages, the house banner's icons and publisher picture, the play-game page's
// icons, sharing) first opens the parental gate; the tap's click and event
// come at the tap, the way out only after a right answer, and a wrong answer or
// Cancel leaves the game where it was. With the switch clear every way out is
// taken at the tap, as before. Every press is a real touch at a node's box.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BuildSettings.h"
#include "CharacterSelectionScene.h"
#include "CrossPromoFixture.h"
#include "EndScene.h"
#include "ExitGate.h"
#include "HouseIconsBannerLayer.h"
#include "MainMenuScene.h"
#include "PlayGameScene.h"
#include "TovlaParentalGateX.h"
#include "TovlaPrivacyPolicyX.h"
#include "engine/storage/Settings.h"

namespace {

using Calls = std::vector<std::string>;

enum class Answer { Right, Wrong, Cancel };
const char* const kAnswerNames[] = {"Right", "Wrong", "Cancel"};
void PrintTo(Answer answer, std::ostream* os) { *os << kAnswerNames[static_cast<int>(answer)]; }

class GateLinksTest : public CrossPromoFixture {
public:
    // One way out, ready on its screen.
    struct Exit {
        engine::Node* button = nullptr;  // what the player taps
        Calls atTap;                     // host calls at the tap, gated or not
        Calls onRightAnswer;             // the way out itself
        bool clicks = false;
        bool onMainMenu = false;
    };
    using Opener = Exit (GateLinksTest::*)();

    Exit moreGames() {
        launch();
        hostCalls();
        return {button(running(), MainMenuScene::kMoreFunPicture),
                {"GASendEvent Networking|Share|More"},
                {"CB.showMoreApps"},
                true,
                true};
    }
    Exit privacyPage() {
        launch();
        hostCalls();
        return {button(running(), MainMenuScene::kPrivacyPicture),
                {},
                {std::string("openURL ") + BuildSettings::kPrivacyUrlBrand2},
                false,
                true};
    }
    Exit privacyPanelLink() {
        engine::Settings::getInstance()->setBoolForKey("TovlaPrivacyPolicy", false);
        CharacterSelectionScene* screen = startScreen<CharacterSelectionScene>();
        TovlaPrivacyPolicyX::showPrivacyPolicy(screen);
        wait(3.1);  // slid in
        hostCalls();
        return {first<TovlaPrivacyPolicyX>(screen)->getLink(),
                {},
                {std::string("openURL ") + BuildSettings::kPrivacyPanelUrl}};
    }
    Exit bannerIcon() {
        installed({});
        HouseIconsBannerLayer* banner = screenWithBanner();
        const CrossPromo& entry = *banner->getEntries().front();
        return {banner->getItems().front().get(),
                {"GASendEvent CrossPromoX|Banner>MarketAppURL|" + entry.getPackageName()},
                {"openURL " + entry.getMarketUrl()}};
    }
    Exit bannerPublisher() {
        std::set<std::string> everyGame;
        for (const auto& entry : CrossPromoX::getGameItemsFromLocal()) everyGame.insert(entry->getPackageName());
        installed(everyGame);
        HouseIconsBannerLayer* banner = screenWithBanner();
        return {banner->getItems().front().get(),
                {"GASendEvent CrossPromoX|Banner>MarketPubURL|Zundrova Games"},
                {"openURL market://search?q=pub:Zundrova Games"}};
    }
    Exit playGameIcon() {
        installed({});
        PlayGameScene* page = PlayGameScene::create(nullptr, serverEntries(3));
        stage(page);
        hostCalls();
        return {page->getIconButtons().front().get(),
                {"GASendEvent CrossPromoX|Scene>MarketAppURL|com.velloria.example.game0"},
                {"openURL market://details?id=com.velloria.example.game0"}};
    }
    Exit share() {
        game().player->selectedCharacter = game().characters[1].get();
        startScreen<EndScene>();
        return {button(running(), "BaseScene/button_fb.png"),
                {"GASendEvent Networking|Share|FBConnect"},
                {"postFBStory Check out Velloria by Zundrova!!"},
                true};
    }

protected:
    void SetUp() override {
        CrossPromoFixture::SetUp();
        startHost();
    }

    // A screen on its own, past its "game_start"/"game_end" ad timer so the
    // host hears nothing more from it.
    template <class Screen>
    Screen* startScreen() {
        director().reset();
        director().setFixedStep(true);
        director().runWithScene(Screen::scene());
        wait(2);
        hostCalls();
        return first<Screen>(running());
    }
    // The character selection with the house banner slid in over the built-in list.
    HouseIconsBannerLayer* screenWithBanner() {
        game().isHouseBannerOn = true;
        startScreen<CharacterSelectionScene>();
        return first<HouseIconsBannerLayer>(running());
    }

    TovlaParentalGateX* gate() { return first<TovlaParentalGateX>(running()); }
    // With links gated, the gate opened from a banner icon over a screen, and
    // the screen's camera button it slid in above (both in world space).
    struct GateOverCamera {
        engine::Node* camera;
        engine::Rect panel, box;
    };
    GateOverCamera openGateOverTheCamera() {
        Exit exit = bannerIcon();
        engine::Node* camera = button(running(), "BaseScene/button_camera.png");
        EXPECT_NE(camera, nullptr);
        game().gateLinks = true;
        tap(exit.button);
        wait(1.6);  // slid in
        hostCalls();
        engine::Rect panel = sprites(gate(), "TovlaParentalControls/pgx_background.png").at(0)->worldBoundingBox();
        return {camera, panel, camera ? camera->worldBoundingBox() : engine::Rect{}};
    }
    void type(int number) {
        for (char digit : std::to_string(number)) tap(gate()->getDigitButtons()[static_cast<size_t>(digit - '0')]);
    }
    // The scene's screen layer: the game is where it was while this stays.
    engine::Node* screenLayer() { return running()->getChildren().front().get(); }
};

struct WayOut {
    const char* name;
    GateLinksTest::Opener open;
};
void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }

const WayOut kWaysOut[] = {
    {"MoreGames", &GateLinksTest::moreGames},
    {"PrivacyPage", &GateLinksTest::privacyPage},
    {"PrivacyPanelLink", &GateLinksTest::privacyPanelLink},
    {"BannerIcon", &GateLinksTest::bannerIcon},
    {"BannerPublisher", &GateLinksTest::bannerPublisher},
    {"PlayGameIcon", &GateLinksTest::playGameIcon},
    {"Share", &GateLinksTest::share},
};

class GatedWayOutTest : public GateLinksTest, public ::testing::WithParamInterface<std::tuple<WayOut, Answer>> {};

std::string nameOfCase(const ::testing::TestParamInfo<std::tuple<WayOut, Answer>>& info) {
    return std::string(std::get<0>(info.param).name) + kAnswerNames[static_cast<int>(std::get<1>(info.param))];
}

TEST_P(GatedWayOutTest, TheWayOutWaitsForARightAnswerAndNothingElseLeaves) {
    const auto& [way, answer] = GetParam();
    Exit exit = (this->*way.open)();
    ASSERT_NE(exit.button, nullptr);
    game().gateLinks = true;
    engine::Node* screen = screenLayer();

    tap(exit.button);
    EXPECT_EQ(hostCalls(), exit.atTap);
    EXPECT_EQ(isPlaying("Sounds/click.wav"), exit.clicks);
    ASSERT_NE(gate(), nullptr);
    EXPECT_FLOAT_EQ(gate()->getScale(), ExitGate::kScale);
    if (exit.onMainMenu) {
        // Where the rating gate stands.
        EXPECT_EQ(gate()->getParent(), first<MainMenuScene>(running()));
        EXPECT_EQ(gate()->getZOrder(), MainMenuScene::kGateZOrder);
        EXPECT_EQ(first<MainMenuScene>(running())->feedbackGate.get(), gate());
    } else {
        // In front of the screen layer and all it holds.
        EXPECT_EQ(gate()->getParent(), running());
        for (const auto& sibling : running()->getChildren())
            if (sibling.get() != gate()) {
                EXPECT_LT(sibling->getZOrder(), gate()->getZOrder());
            }
    }

    wait(1.6);  // slid in
    switch (answer) {
        case Answer::Right:
            type(gate()->getAnswer());
            tap(gate()->getDoneButton());
            EXPECT_EQ(hostCalls(), exit.onRightAnswer);
            break;
        case Answer::Wrong:
            type(gate()->getAnswer() + 1);
            tap(gate()->getDoneButton());
            EXPECT_EQ(hostCalls(), Calls{});
            break;
        case Answer::Cancel:
            tap(gate()->getCancelButton());
            EXPECT_EQ(hostCalls(), Calls{});
            break;
    }
    wait(3);  // verdict and slide-out
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(hostCalls(), Calls{});
    EXPECT_EQ(screenLayer(), screen);
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, GatedWayOutTest,
                         ::testing::Combine(::testing::ValuesIn(kWaysOut),
                                            ::testing::Values(Answer::Right, Answer::Wrong, Answer::Cancel)),
                         nameOfCase);

class UngatedWayOutTest : public GateLinksTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(UngatedWayOutTest, WithTheSwitchClearTheWayOutIsTakenAtTheTap) {
    Exit exit = (this->*GetParam().open)();
    ASSERT_NE(exit.button, nullptr);
    EXPECT_EQ(game().gateLinks, BuildSettings::kGateLinks);
    game().gateLinks = false;

    tap(exit.button);
    Calls expected = exit.atTap;
    expected.insert(expected.end(), exit.onRightAnswer.begin(), exit.onRightAnswer.end());
    EXPECT_EQ(hostCalls(), expected);
    EXPECT_EQ(gate(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, UngatedWayOutTest, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// The gate opens above the screen's own buttons: a tap on the part of one
// that its panel covers reaches the gate, not the button.
TEST_F(GateLinksTest, OnAScreenTheGateCoversItsButtonsAndTheirTapsToo) {
    auto [camera, panel, box] = openGateOverTheCamera();
    ASSERT_NE(camera, nullptr);
    float left = std::max(panel.minX(), box.minX()), right = std::min(panel.maxX(), box.maxX());
    float bottom = std::max(panel.minY(), box.minY()), top = std::min(panel.maxY(), box.maxY());
    ASSERT_LT(left, right) << "the panel covers part of the camera button";
    ASSERT_LT(bottom, top);
    engine::Vec2 covered{(left + right) / 2, (bottom + top) / 2};

    tapAt(covered);
    EXPECT_EQ(hostCalls(), Calls{});
    tap(gate()->getCancelButton());
    wait(3);
    tapAt(covered);
    EXPECT_EQ(hostCalls(), Calls{"GASendEvent Engagement|Share|Picture"}) << "with the gate gone the button answers";
}

// Only the main menu keeps its buttons beside the gate; on any other screen
// the gate stands over the whole window, so a tap beside its panel reaches
// nothing either.
TEST_F(GateLinksTest, OnAScreenATapBesideTheGatesPanelReachesNothing) {
    auto [camera, panel, box] = openGateOverTheCamera();
    ASSERT_NE(camera, nullptr);
    std::optional<engine::Vec2> beside;
    for (engine::Vec2 p : {engine::Vec2{box.minX() + 2, box.minY() + 2}, engine::Vec2{box.minX() + 2, box.maxY() - 2},
                           engine::Vec2{box.maxX() - 2, box.minY() + 2}, engine::Vec2{box.maxX() - 2, box.maxY() - 2}})
        if (!panel.containsPoint(p) && camera->isWorldPointVisible(p)) beside = p;
    ASSERT_TRUE(beside) << "part of the camera button lies beside the panel";

    tapAt(*beside);
    EXPECT_EQ(hostCalls(), Calls{});
    tap(gate()->getCancelButton());
    wait(3);
    tapAt(*beside);
    EXPECT_EQ(hostCalls(), Calls{"GASendEvent Engagement|Share|Picture"}) << "with the gate gone the button answers";
}

}  // namespace
