#pragma once
// The palette's scroll view: the engine's scroll view plus a step of the
// content by a fixed distance, as the palette's arrows need.

#include "engine/scene/ScrollView.h"

class TovlaScrollView : public engine::ScrollView {
public:
    // Without a container the scroll view makes its own.
    static TovlaScrollView* create(engine::Size viewSize, engine::Node* container = nullptr);

    // Moves the content by `distance` along y (vertical) or x, stopping at the
    // range a drag may reach (the inset range). An axis the view does not
    // scroll along stays where it is. The move actually made becomes the last
    // scroll distance.
    void moveScroll(float distance, bool vertical);

protected:
    using engine::ScrollView::ScrollView;
};
