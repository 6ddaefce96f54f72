#pragma once
// What a player has earned, planted in a data folder before a hostile run and
// checked after it: the settings (a daily-bonus grant, the privacy acceptance,
// the first-session flag) and a saved photo.

#include <gtest/gtest.h>
#include <jansson.h>

#include <string>

#include "LauncherJson.h"
#include "TempDir.h"

namespace playersdata {

// The launch's clock: an hour after the last bonus, so no new one is due.
constexpr const char* kNowMs = "1700000000000";
constexpr const char* kSettings = R"({
  "DLB_CCDefaults_Key_LastOpened": "1699996400000",
  "DLB_CCDefaults_Key_RewardType": "1",
  "DLB_CCDefaults_Key_UnlockDelay": "1",
  "DLB_CCDefaults_Key_UnlockIndex": "5",
  "TovlaPrivacyPolicy": true,
  "isAfterFirstSession": true
}
)";
constexpr const char* kPhoto = "\x89PNG not really, but the player's own bytes";

inline void plant(const TempDir& dir, const std::string& data = "data") {
    dir.write(data + "/UserDefault.json", kSettings);
    dir.write(data + "/gallery/screenshot-1.png", kPhoto);
}

// The grant, the acceptance and the flag read back from the file, and the photo as it was.
inline void expectKept(const TempDir& dir, const std::string& data = "data") {
    Json settings = parse(dir.read(data + "/UserDefault.json"));
    ASSERT_TRUE(settings) << dir.read(data + "/UserDefault.json");
    EXPECT_EQ(field(settings.get(), "DLB_CCDefaults_Key_UnlockIndex"), "5");
    EXPECT_TRUE(json_is_true(json_object_get(settings.get(), "TovlaPrivacyPolicy")));
    EXPECT_TRUE(json_is_true(json_object_get(settings.get(), "isAfterFirstSession")));
    EXPECT_EQ(dir.read(data + "/gallery/screenshot-1.png"), kPhoto);
}

}  // namespace playersdata
