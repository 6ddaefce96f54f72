/*
 * Hands out one process-wide instance, built on first call and shared.
 */
#include "GameManager.h"

GameManager* GameManager::sharedGameManager() {
    static GameManager instance;
    return &instance;
}
