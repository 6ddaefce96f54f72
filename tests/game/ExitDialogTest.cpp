/*
 * Checks the quit dialog: its panel size, its fixed question and how the no button closes it.
 * open() builds a dialog on a running scene and records each close callback in closes, so a test
 * can tell both whether and how often it was called. Closing takes time, so the tests tap, wait,
 * and then look at the callback and the scene tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExitDialog.h"
#include "ScreenFixture.h"

namespace {

class ExitDialogTest : public ScreenFixture {
protected:
    ExitDialog* open(const std::string& text) {
        auto* scene = runScene();
        auto* dialog = ExitDialog::create(scene, text, [this](engine::Ref* sender) { closes.push_back(sender); });
        scene->addChild(dialog);
        return dialog;
    }
    std::vector<engine::Ref*> closes;
};

TEST_F(ExitDialogTest, ThePanelIsSizedFromTheWindowsWidthOnly) {
    // The height also follows the width: a 480 by 1200 window gives a 336 by 192 panel, and a 1024
    // by 768 one gives 716.8 by 409.6.
    const struct { engine::Size window; } cases[] = {{{768, 1024}}, {{480, 1200}}, {{1024, 768}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.height);
        // Reset first, then set the new view, then open: the panel takes its size from the window
        // when the dialog is built.
        director().reset();
        director().setOpenGLView(engine::GLView::create(c.window));
        auto* dialog = open("");
        EXPECT_FLOAT_EQ(dialog->panel->getContentSize().width, 0.7f * c.window.width);
        EXPECT_FLOAT_EQ(dialog->panel->getContentSize().height, 0.4f * c.window.width);
        EXPECT_EQ(centreOf(dialog->panel), (engine::Vec2{c.window.width / 2, c.window.height / 2}));
        EXPECT_EQ(dialog->panel->getZOrder(), 100);
        EXPECT_EQ(dialog->panel->getOpacity(), 0);
    }
}

TEST_F(ExitDialogTest, AsksItsOwnQuestionWhateverTextItIsGiven) {
    for (const char* text : {"", "Leave now?"}) {
        SCOPED_TRACE(text);
        director().reset();
        auto* dialog = open(text);
        // The given text is kept in the field but not displayed, as the label search below
        // confirms for the text that is not empty.
        EXPECT_EQ(dialog->text, text);
        auto* question = label(dialog, "Do you want to quit ?");
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getColor(), engine::Color3B::black());
        engine::Size p = dialog->panel->getContentSize();
        EXPECT_EQ(question->getPosition(), (engine::Vec2{0.5f * p.width, 0.65f * p.height}));
        if (*text) {
            EXPECT_EQ(label(dialog, text), nullptr);
        }
    }
}

TEST_F(ExitDialogTest, NoShrinksTheDialogAwayThenCallsCloseWithoutASound) {
    auto* dialog = open("");
    engine::Size p = dialog->panel->getContentSize();
    auto* no = button(dialog, "Images/Popup/no.png");
    auto* yes = button(dialog, "Images/Popup/yes.png");
    ASSERT_NE(no, nullptr);
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(no->getPosition(), (engine::Vec2{0.4f * p.width, 0.25f * p.height}));
    EXPECT_EQ(yes->getPosition(), (engine::Vec2{0.6f * p.width, 0.25f * p.height}));
    // Holds a reference, because the dialog removes itself from the scene and its scale and parent
    // are still read after that.
    engine::Ptr<ExitDialog> keep(dialog);
    tap(no);
    // At 0.2 s the dialog is still shrinking and nothing has been called; by 0.3 s it is gone. The
    // callback must come once, with a null sender.
    wait(0.2);
    EXPECT_TRUE(closes.empty());
    EXPECT_GT(dialog->getScale(), 0.0f);
    wait(0.1);
    EXPECT_EQ(closes, std::vector<engine::Ref*>{nullptr});
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(playingEffects().empty());
    EXPECT_FALSE(director().isEndRequested());
}

TEST_F(ExitDialogTest, ADialogWithoutATargetClosesWithoutACallBack) {
    auto* scene = runScene();
    // The callback is given but the target is null, and that alone keeps it from being called. The
    // dialog still has to leave the scene, which is checked by searching the tree because no
    // reference is held here.
    auto* dialog = ExitDialog::create(nullptr, "", [this](engine::Ref* sender) { closes.push_back(sender); });
    scene->addChild(dialog);
    tap(button(dialog, "Images/Popup/no.png"));
    wait(0.3);
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(first<ExitDialog>(scene), nullptr);
}

}  // namespace
