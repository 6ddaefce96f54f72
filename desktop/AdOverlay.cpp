/*
 * Keeps a small node tree of its own, built when an ad's name is set and dropped when the name
 * changes or is cleared. The button's picture and the hit test both come from closeRect(), so they
 * can't drift apart.
 */
#include "AdOverlay.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

namespace desktop {

void AdOverlay::setShowing(const std::string& what) {
    if (what == showing_) return;
    showing_ = what;
    root_.reset();
    // build() reads showing_ for the card's text, so the name must be stored first.
    if (!showing_.empty()) build();
}

engine::Rect AdOverlay::closeRect() const {
    // The origin is at the bottom left: a 768×1024 window puts the button at (688, 944).
    return {window_.width - kCloseSize, window_.height - kCloseSize, kCloseSize, kCloseSize};
}

bool AdOverlay::isOnClose(engine::Vec2 p) const { return isShowing() && closeRect().containsPoint(p); }

void AdOverlay::build() {
    root_ = engine::Node::create();
    // Children are added back to front: the dimming layer first, then the card, its texts and the
    // button.
    root_->addChild(engine::LayerColor::create({0, 0, 0, 200}, window_.width, window_.height));

    auto* card = engine::LayerColor::create({255, 255, 255, 255}, window_.width * 0.8f, window_.height * 0.3f);
    card->setPosition(window_.width * 0.1f, window_.height * 0.35f);
    root_->addChild(card);
    auto* title = engine::Label::create("Advertisement", "Arial", 40);
    title->setColor({40, 40, 40});
    title->setPosition(window_.width * 0.5f, window_.height * 0.55f);
    root_->addChild(title);
    auto* what = engine::Label::create(showing_, "Arial", 24);
    what->setColor({90, 90, 90});
    what->setPosition(window_.width * 0.5f, window_.height * 0.45f);
    root_->addChild(what);

    engine::Rect close = closeRect();
    auto* button = engine::LayerColor::create({220, 40, 60, 255}, close.size.width, close.size.height);
    button->setPosition(close.origin);
    root_->addChild(button);
    auto* cross = engine::Label::create("X", "Arial", 44);
    cross->setPosition(close.midX(), close.midY());
    root_->addChild(cross);
}

void AdOverlay::draw(engine::DrawList& list) {
    if (root_) root_->visit(list, engine::AffineTransform::identity());
}

}  // namespace desktop
