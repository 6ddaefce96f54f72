// The privacy policy panel: shown only while "TovlaPrivacyPolicy" is not set,
// its layout and notice, the link, the slide-in and the accept that stores and
// flushes the key before the panel slides out.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BuildSettings.h"
#include "CrossPromoFixture.h"
#include "TovlaPrivacyPolicyX.h"
#include "engine/scene/Label.h"
#include "engine/storage/Settings.h"

namespace {

// Works on a bare node as the screen, so what the tests find on it comes from the panel and not
// from a game scene.
class PrivacyPolicyTest : public CrossPromoFixture {
protected:
    // A running screen node with the panel offered to it.
    engine::Node* parentWithPanelOffered() {
        // The parent comes back whether or not a panel was added; panelOn tells which. The one
        // frame run here already starts the slide-in, so a new panel is close to its starting
        // height but no longer exactly on it.
        engine::Node* parent = engine::Node::create();
        stage(parent);
        TovlaPrivacyPolicyX::showPrivacyPolicy(parent);
        frames(1);
        return parent;
    }
    static TovlaPrivacyPolicyX* panelOn(engine::Node* parent) { return first<TovlaPrivacyPolicyX>(parent); }

    // The key as the settings file on disk holds it.
    std::string storedFile() const {
        // Reads the file through its own stream, past the values the settings hold in memory, so a
        // key shows up only once it has been written out. A file that can't be opened gives an
        // empty string.
        std::ifstream in(engine::Settings::getInstance()->getFilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PrivacyPolicyTest, PanelIsAddedWhileTheKeyIsNotSetAndNeverOnceItIs) {
    engine::Node* parent = parentWithPanelOffered();
    TovlaPrivacyPolicyX* panel = panelOn(parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), parent);
    EXPECT_EQ(panel->getTarget(), parent);
    EXPECT_FALSE(panel->getCallback());
    EXPECT_FALSE(panel->isTouchEnabled());

    engine::Settings::getInstance()->setBoolForKey("TovlaPrivacyPolicy", true);
    // A new screen is staged for the second offer, since the first one still carries its panel.
    engine::Node* later = parentWithPanelOffered();
    EXPECT_EQ(panelOn(later), nullptr);
    // With the key set there is no panel to add, and a null parent must pass without a crash.
    TovlaPrivacyPolicyX::showPrivacyPolicy(nullptr);
}

TEST_F(PrivacyPolicyTest, PanelSitsInTheMiddleWithHeaderIconLinkAcceptAndTheNoticeAtItsTop) {
    TovlaPrivacyPolicyX* panel = panelOn(parentWithPanelOffered());
    engine::Sprite* sheet = panel->getBackground();
    EXPECT_EQ(sheet->getPictureName(), "TovlaParentalControls/ppx_background.png");
    // Half of the 768x1024 window in each direction.
    EXPECT_EQ(sheet->getPosition(), engine::Vec2(384, 512));
    engine::Size p = sheet->getContentSize();

    engine::Sprite* header = sprites(panel, "TovlaParentalControls/ppx_header.png").at(0);
    EXPECT_EQ(header->getParent(), sheet);
    // The header's top edge meets the sheet's. On a sheet 600 high, a header 80 high has its
    // middle at 560.
    EXPECT_FLOAT_EQ(header->getPositionY() + header->getContentSize().height * 0.5f, p.height);
    engine::Sprite* icon = sprites(panel, "Icon@2x.png").at(0);
    EXPECT_EQ(icon->getParent(), header);
    EXPECT_FLOAT_EQ(icon->getPositionX(), icon->getContentSize().width * 0.9f);

    engine::MenuItemImage* accept = panel->getAcceptButton();
    EXPECT_EQ(pictureOf(accept->getNormalImage()), "TovlaParentalControls/ppx_accept.png");
    EXPECT_EQ(pictureOf(accept->getSelectedImage()), "TovlaParentalControls/ppx_accept.png");
    // Centred across the sheet, with the bottom edge 10 points above the sheet's: a button 60 high
    // has its middle at 40.
    EXPECT_EQ(accept->getPosition(), engine::Vec2(p.width * 0.5f, accept->getContentSize().height * 0.5f + 10));
    // The button's direct parent is the menu that holds it, and that menu lies on the sheet. Order
    // 1 draws it over siblings left at 0.
    EXPECT_EQ(accept->getParent()->getParent(), sheet);
    EXPECT_EQ(accept->getParent()->getZOrder(), 1);

    engine::Label* link = label(panel, "Privacy Policy");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getColor(), engine::Color3B(0, 0, 255));
    EXPECT_FLOAT_EQ(link->getFontSize(), 20);
    EXPECT_EQ(panel->getLink()->getParent(), accept->getParent());

    engine::ScrollView* text = panel->getTextView();
    EXPECT_EQ(text->getParent(), sheet);
    EXPECT_EQ(text->getViewSize(), engine::Size(p.width * 0.94f, p.height * 0.4f));
    EXPECT_EQ(text->getDirection(), engine::ScrollView::Direction::Vertical);
    engine::Size b = accept->getContentSize();
    // The text view is placed by the accept button's size, so a new button picture moves it too. A
    // 200x60 button puts it at (20, 114), clear of the button's top edge at 70.
    EXPECT_EQ(text->getPosition(), engine::Vec2(b.width * 0.1f, b.height * 1.9f));
    // The top of the notice shows first.
    EXPECT_FLOAT_EQ(text->getContentOffset().y, text->minContainerOffset().y);
    // A negative offset also shows that the notice is taller than its view, so there is something
    // to scroll.
    EXPECT_LT(text->getContentOffset().y, 0);
}

TEST_F(PrivacyPolicyTest, NoticeOpensWithTheBrandParagraphAndEndsWithTheSupportAddress) {
    TovlaPrivacyPolicyX* panel = panelOn(parentWithPanelOffered());
    std::string expected = TovlaPrivacyPolicyX::noticeText(true, true);
    // The label is looked up by the whole notice, so a null here means that the panel shows a
    // different text.
    engine::Label* notice = label(panel, expected);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getColor(), engine::Color3B::black());
    EXPECT_EQ(notice->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(notice->getFontSize(), 20);

    EXPECT_TRUE(expected.starts_with("PRIVACY POLICY:\nAs a designer of kids games, we understand"));
    EXPECT_NE(expected.find(std::string("here: ") + BuildSettings::kPrivacyPanelPageText + ".\n\nADVERTISEMENT:\n"),
              std::string::npos);
    EXPECT_TRUE(expected.ends_with(std::string("questions or comments: ") + BuildSettings::kSupportEmail));
    EXPECT_EQ(expected.find("CAUTION"), std::string::npos);

    // With both flags off the brand opening gives way to the plain one, and the caution ends the
    // text instead of the support address.
    std::string plain = TovlaPrivacyPolicyX::noticeText(false, false);
    EXPECT_TRUE(plain.starts_with("PRIVACY POLICY:\nWe understand how important privacy is"));
    EXPECT_TRUE(plain.ends_with("CAUTION: This app is not intented for use by kids under 13 years of age.\n\n"));
}

TEST_F(PrivacyPolicyTest, SlidesInFromAboveWithAnElasticEaseAndComesToRest) {
    TovlaPrivacyPolicyX* panel = panelOn(parentWithPanelOffered());
    // The panel starts one window height up. The 5 percent, about 51 points, covers the frame that
    // has already run.
    EXPECT_NEAR(panel->getPositionY(), 1024, 1024 * 0.05);
    float lowest = panel->getPositionY();
    for (int i = 0; i < 180; ++i) {
        frames(1);
        // The lowest point is kept for every frame, because the end position alone can't show
        // whether the panel dipped below zero on its way.
        lowest = std::min(lowest, panel->getPositionY());
    }
    EXPECT_EQ(panel->getPosition(), engine::Vec2(0, 0));
    // The elastic ease overshoots below its rest before it settles.
    EXPECT_LT(lowest, 0);
}

TEST_F(PrivacyPolicyTest, LinkOpensThePolicyPageDirectly) {
    startHost();
    TovlaPrivacyPolicyX* panel = panelOn(parentWithPanelOffered());
    // The panel has to be at rest before the link is tapped.
    wait(3);
    // Called for its effect, with the result dropped: calls made before the tap are taken off the
    // list, so the exact comparison below sees only what the tap caused.
    hostCalls();
    tap(label(panel, "Privacy Policy"));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{std::string("openURL ") + BuildSettings::kPrivacyPanelUrl}));
}

TEST_F(PrivacyPolicyTest, AcceptStoresAndFlushesTheKeyBeforeSlidingOut) {
    engine::Node* parent = parentWithPanelOffered();
    TovlaPrivacyPolicyX* panel = panelOn(parent);
    wait(3);
    // The check after the tap that the panel hasn't moved yet only means something if it was at
    // rest here.
    ASSERT_EQ(panel->getPosition(), engine::Vec2(0, 0));

    tap(panel->getAcceptButton());
    // Flushed at once, before the slide-out has moved anything: on disk once the writer is done.
    ASSERT_TRUE(engine::Settings::getInstance()->waitForFlushes());
    EXPECT_NE(storedFile().find("\"TovlaPrivacyPolicy\": true"), std::string::npos) << storedFile();
    EXPECT_EQ(panel->getPosition(), engine::Vec2(0, 0));
    // Drops the values in memory for the stored ones, so the key read next comes from the file and
    // not from the tap's own change.
    engine::Settings::getInstance()->reload();
    EXPECT_TRUE(engine::Settings::getInstance()->getBoolForKey("TovlaPrivacyPolicy"));

    // A second tap on the way out changes nothing.
    frames(1);
    tap(panel->getAcceptButton());
    // Taken while the panel still exists, since it is removed at the end of the slide. A sheet 400
    // high gives 600, and the check below then accepts 594 to 606.
    float distance = panel->getBackground()->getContentSize().height * 1.5f;
    // The two waits bracket the removal: the panel is still there, almost at its end, after 1.4
    // seconds and gone 0.2 seconds later.
    wait(1.4);
    EXPECT_EQ(panelOn(parent), panel);
    EXPECT_NEAR(panel->getPositionY(), distance, distance * 0.01f);
    wait(0.2);
    // Slid out by one and a half panels and gone from the screen.
    EXPECT_EQ(panelOn(parent), nullptr);

    // Offering it again to the same screen adds nothing, as the stored key now answers for it.
    TovlaPrivacyPolicyX::showPrivacyPolicy(parent);
    EXPECT_EQ(panelOn(parent), nullptr);
}

TEST_F(PrivacyPolicyTest, RendersThePanelOverTheScreen) {
    renderHeadless();
    ASSERT_NE(panelOn(parentWithPanelOffered()), nullptr);
    wait(3.2);
    ASSERT_TRUE(screenshot("/tmp/promo_privacy.png"));
    // The panel's light sheet in the middle, the black screen around it.
    engine::Color4B sheet = pixelAt({384, 500});
    // The three channels add up to 765 at most, so over 600 means an average above 200 each. The
    // limit of 30 for the screen around it means under 10 each.
    EXPECT_GT(sheet.r + sheet.g + sheet.b, 600);
    engine::Color4B outside = pixelAt({10, 10});
    EXPECT_LT(outside.r + outside.g + outside.b, 30);
}

}  // namespace
