#pragma once
// The one switch of the game manager that the game-services bridge reads,
// standing in for the whole manager until the game library links in tests.

class GameManager {
public:
    static GameManager* sharedGameManager();
    // Set at creation, as the game manager does.
    bool isSignInDisabled = true;
};
