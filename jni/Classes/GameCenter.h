#pragma once
// Game services of the host: sign-in, achievements, scores, and the signed-in
// user's e-mail address and token. The address and the token are personal
// data: they are handed on, never logged.

#include <string>

class GameCenter {
public:
    static void login();
    static void signIn();
    static void signOut();
    // False without asking the host while the game manager's isSignInDisabled is set.
    static bool isSignedIn();
    // The host's text, or " " when it has none. Valid until the same getter is called again.
    static const char* getUserEmailAddress();
    static const char* getUserGPAuthToken();
    static bool showAchievements();
    static void postAchievement(const std::string& achievementId, int value);
    static void clearAllAchievements();
    static bool showScores();
    static void postScore(const std::string& leaderboardId, int score);
    static void clearAllScores();
    static bool isGameInstalled(const std::string& packageName);
};
