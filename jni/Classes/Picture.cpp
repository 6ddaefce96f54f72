/*
 * Falls back to a pictureless sprite when loading the file returns null.
 */
#include "Picture.h"

engine::Sprite* Picture::create(const std::string& file) {
    if (auto* sprite = engine::Sprite::create(file)) return sprite;
    return engine::Sprite::create();
}
