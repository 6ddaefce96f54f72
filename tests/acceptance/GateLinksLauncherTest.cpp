// --gate-links through the launcher: the more-games button waits for the
// parental gate, Cancel leaves nothing opened, the right answer typed on the
// keypad opens the page; without the option the page opens at the tap.

#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LauncherJson.h"
#include "LauncherRun.h"

namespace {

const char* const kTapMoreGames = "wait 1\ntap-image 0_MainMenuScene/button_morefun.png\n";

std::vector<std::string> methods(const LauncherResult& r) {
    std::vector<std::string> out;
    for (const auto& text : r.trace) {
        Json line(json_loads(text.c_str(), 0, nullptr));
        const char* method = json_string_value(json_object_get(line.get(), "method"));
        json_t* args = json_object_get(line.get(), "args");
        std::string name = method ? method : "";
        // Events carry their label, so the more-games event can be told apart.
        const char* label = json_string_value(json_array_get(args, 2));
        if (name == "GASendEvent" && label) name += std::string(" ") + label;
        out.push_back(name);
    }
    return out;
}

bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The answer to the first "A + B =" or "A - B =" label in a dump.
std::optional<int> answerIn(json_t* node) {
    const char* text = json_string_value(json_object_get(node, "text"));
    int a = 0, b = 0;
    char op = 0, equals = 0;
    if (text && std::sscanf(text, "%d %c %d %c", &a, &op, &b, &equals) == 4 && equals == '=' &&
        (op == '+' || op == '-'))
        return op == '+' ? a + b : a - b;
    json_t* children = json_object_get(node, "children");
    for (size_t i = 0; i < json_array_size(children); ++i)
        if (auto answer = answerIn(json_array_get(children, i))) return answer;
    return std::nullopt;
}

TEST(GateLinksLauncherTest, MoreGamesWaitsForTheRightAnswerTypedOnTheGate) {
    const std::vector<std::string> gated = {"--gate-links", "--seed", "7"};
    LauncherRun asked;
    std::string dump = asked.dir().file("gate.json");
    LauncherResult cancelled =
        asked.run(std::string(kTapMoreGames) + "wait 1.6\ndump \"" + dump + "\"\ntap-text Cancel\nwait 3\n", gated);
    ASSERT_EQ(cancelled.exitCode, 0) << cancelled.errors;
    EXPECT_TRUE(has(methods(cancelled), "GASendEvent More"));
    EXPECT_FALSE(has(methods(cancelled), "showMoreApps"));
    Json state(json_loads(asked.dir().read("gate.json").c_str(), 0, nullptr));
    ASSERT_TRUE(state);
    std::optional<int> answer = answerIn(json_object_get(state.get(), "scene"));
    ASSERT_TRUE(answer) << "the gate shows its question";

    // The same seed asks the same question.
    std::string typing;
    for (char digit : std::to_string(*answer)) typing += std::string("tap-text ") + digit + "\n";
    LauncherRun answered;
    LauncherResult passed =
        answered.run(std::string(kTapMoreGames) + "wait 1.6\n" + typing + "tap-text Done\nwait 0.1\n", gated);
    ASSERT_EQ(passed.exitCode, 0) << passed.errors;
    EXPECT_TRUE(has(methods(passed), "showMoreApps"));

    LauncherRun plain;
    LauncherResult open = plain.run(std::string(kTapMoreGames) + "wait 0.1\n", {"--seed", "7"});
    ASSERT_EQ(open.exitCode, 0) << open.errors;
    EXPECT_TRUE(has(methods(open), "showMoreApps"));
}

}  // namespace
