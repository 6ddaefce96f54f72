#include "GameCenter.h"

#include "GameManager.h"
#include "HostClasses.h"
#include "engine/platform/Jni.h"

using namespace engine::jni;
using HostClasses::kGameCenter;

namespace {
// The getter's buffer: " " until the host gives a text.
const char* fillFrom(std::string& buffer, const char* method) {
    buffer.assign(1, ' ');
    if (auto text = callStaticString(kGameCenter, method, "()Ljava/lang/String;")) buffer = *text;
    return buffer.c_str();
}
}  // namespace

void GameCenter::login() { callStaticVoid(kGameCenter, "login", "()V"); }
void GameCenter::signIn() { callStaticVoid(kGameCenter, "signIn", "()V"); }
void GameCenter::signOut() { callStaticVoid(kGameCenter, "signOut", "()V"); }

bool GameCenter::isSignedIn() {
    if (GameManager::sharedGameManager()->isSignInDisabled) return false;
    return callStaticBoolean(kGameCenter, "isSignedIn", "()Z");
}

const char* GameCenter::getUserEmailAddress() {
    static std::string buffer;
    return fillFrom(buffer, "getUserEmailAddress");
}

const char* GameCenter::getUserGPAuthToken() {
    static std::string buffer;
    return fillFrom(buffer, "getUserGPAuthToken");
}

bool GameCenter::showAchievements() { return callStaticBoolean(kGameCenter, "showAchievements", "()Z"); }
void GameCenter::postAchievement(const std::string& id, int value) {
    callStaticVoid(kGameCenter, "postAchievement", "(Ljava/lang/String;I)V", id, value);
}
void GameCenter::clearAllAchievements() { callStaticVoid(kGameCenter, "clearAllAchievements", "()V"); }
bool GameCenter::showScores() { return callStaticBoolean(kGameCenter, "showScores", "()Z"); }
void GameCenter::postScore(const std::string& id, int score) {
    callStaticVoid(kGameCenter, "postScore", "(Ljava/lang/String;I)V", id, score);
}
void GameCenter::clearAllScores() { callStaticVoid(kGameCenter, "clearAllScores", "()V"); }
bool GameCenter::isGameInstalled(const std::string& packageName) {
    return callStaticBoolean(kGameCenter, "isApplicationInstalled", "(Ljava/lang/String;)Z", packageName);
}
