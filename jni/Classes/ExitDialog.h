#pragma once
// "Do you want to quit ?" with a yes and a no button. Yes ends the
// application; no shrinks the dialog away and hands control back to the
// opener through its close call-back.

#include <functional>
#include <string>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

class ExitDialog : public engine::LayerColor {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static ExitDialog* create(engine::Ref* target, const std::string& text, Callback onClose);
    static ExitDialog* create();
    static engine::Scene* scene();

    // Yes: shrinks the dialog away, then quits.
    void destroySelf(engine::Ref* sender);
    void quitGame();
    // No: shrinks the dialog away, then removes it.
    void closeDialog();
    void removeExitDialog();

    const char* kindName() const override { return "ExitDialog"; }

    engine::Size windowSize;
    engine::Ref* target = nullptr;  // non-owning: the opener
    Callback onClose;
    std::string text;                     // kept, not shown: the question is the dialog's own
    engine::LayerColor* panel = nullptr;  // non-owning: a child of the dialog
    engine::Menu* buttons = nullptr;      // non-owning: on the panel

private:
    ExitDialog(engine::Ref* target, std::string text, Callback onClose);
    void setContent();
    void shrinkThen(std::function<void()> next);
};
