/*
 * Starts with the second catalogue character, or with none when fewer than two exist.
 */
#include "Player.h"

#include "GameManager.h"

bool Player::init() {
    if (!BaseItem::init()) return false;
    const auto& girls = GameManager::sharedGameManager()->characters;
    selectedCharacter = girls.size() > 1 ? girls[1].get() : nullptr;
    return true;
}
