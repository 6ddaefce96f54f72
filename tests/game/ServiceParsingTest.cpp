// The parsers of the service's document: a cached or sample document section
// by section, the error messages, the dictionary's tags across parses, the
// super-cross-promo switch, and a server section's fall-back to the cache.

#include <jansson.h>

#include <memory>

#include "ServiceFixture.h"

namespace {

using namespace servicetest;

using Strings = std::vector<std::string>;

// Feeds hand-written JSON to the service's parsers with no configuration request and compares what
// the recording delegate was handed, what reached standard error and the log, and what the service
// kept. Whole texts enter through parseResponseFromFile with a section selector; values already
// parsed go to parseAdPlacementPriorities and parseCrossPromo, whose second argument says whether
// the data came from the cache. Service and delegate last for a whole test, so loops clear the
// recorded calls between parses, while the dictionary and the cross-promotion list carry over.
// Tests of the fall-back write the cache file before they parse.
struct JsonFree {
    void operator()(json_t* v) const { json_decref(v); }
};
using Json = std::unique_ptr<json_t, JsonFree>;

// Malformed text gives a null pointer and, as no error object is passed, no reason for it. The
// owner drops the single reference json_loads returned; a null pointer never reaches the deleter.
Json parse(const std::string& text) { return Json(json_loads(text.c_str(), 0, nullptr)); }

class ServiceParsingTest : public ServiceFixture {
protected:
    // Parses `text` as the cache would be, keeping standard error.
    std::string parseFromFile(const std::string& text, int section = TovlaHTTPServiceX::AllSections) {
        // Keeps the parser's log lines apart from the test's own captures. A test that checks the
        // log calls the service directly with a capture of its own instead of using this helper.
        engine::LogCapture quiet;
        // GoogleTest allows one standard error capture at a time, so it is opened just before the
        // parse and closed by the return below. Two calls of this helper can then follow each
        // other in one test.
        testing::internal::CaptureStderr();
        service_->parseResponseFromFile(text, section);
        return testing::internal::GetCapturedStderr();
    }
    // Beta, priority 2, stands before Alpha, priority 1. A test that expects "Alpha", "Beta"
    // therefore sees the list sorted by rising priority and not in document order.
    std::string fullDocument() const {
        return doc::object({doc::adSection("ADMOB"), doc::crossSection({doc::detail("Beta", 2, iconUrl("b")),
                                                                        doc::detail("Alpha", 1, iconUrl("a"))})});
    }
};

TEST_F(ServiceParsingTest, CachedDocumentsGiveTheirSectionsOrTheFailureAnswers) {
    const std::string ads = doc::adSection("ADMOB");
    const std::string cross = doc::crossSection({doc::detail("Alpha", 1, iconUrl("a"))});
    struct Row {
        const char* name;
        std::string text;
        const char* order;   // delegate calls
        bool dictionary;     // the ad call had a dictionary (else null)
        Strings crossNames;  // names of the cross-promotion call, when there is one
        const char* error;   // standard error; "" for none
    };
    const std::vector<Row> rows = {
        {"no text", "", "ads,cross", false, {}, ""},
        {"not JSON", "{\"adPlacementPriorities\":", "ads,cross", false, {}, "error: on line 1: "},
        {"second line broken", "{\n  \"crossPromoMode\": tru\n}", "ads,cross", false, {}, "error: on line 2: "},
        {"root not an object", "[]", "ads,cross", false, {}, "error: root is not a valid JSON object\n"},
        // The one case with no cross-promotion call at all.
        {"ad section missing",
         doc::object({cross}),
         "ads",
         false,
         {},
         "error: Ad Placement Priorities is not a valid JSON Array\n"},
        {"ad section a string",
         doc::object({R"("adPlacementPriorities":"none")", cross}),
         "ads",
         false,
         {},
         "error: Ad Placement Priorities is not a valid JSON Array\n"},
        {"placement not an object",
         doc::object({R"("adPlacementPriorities":[[]])", cross}),
         "ads,cross",
         false,
         {"Alpha"},
         "error: commit data 1 is not an object\n"},
        {"networks missing",
         doc::object({R"("adPlacementPriorities":[{"adPlacementTag":"at_end"}])", cross}),
         "ads,cross",
         false,
         {"Alpha"},
         "error: Ad Network Priorities is not a valid JSON Array\n"},
        {"cross-promotion missing", doc::object({ads}), "ads,cross", true, {}, ""},
        {"details missing",
         doc::object({ads, R"("crossPromo":{})"}),
         "ads,cross",
         true,
         {},
         "error: Cross Promo Details is not a valid JSON Array\n"},
        {"details empty", doc::object({ads, doc::crossSection({})}), "ads,cross", true, {}, ""},
        {"game not an object",
         doc::object({ads, doc::crossSection({R"({"priority":1,"gameImpl":null})"})}),
         "ads,cross",
         true,
         {},
         "error: commit data 1 is not an object\n"},
        {"whole document", fullDocument(), "ads,cross", true, {"Alpha", "Beta"}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The service is the same for all rows, so the record has to start empty or order() would
        // also list the calls of earlier rows.
        delegate_.calls.clear();
        std::string errors = parseFromFile(row.text);
        EXPECT_EQ(delegate_.order(), row.order);
        ASSERT_NE(delegate_.ads(), nullptr);
        // Earlier rows do not leak in here: a failed ad section must hand over null even though
        // the service still owns its dictionary object.
        EXPECT_EQ(delegate_.ads()->dictionary != nullptr, row.dictionary);
        // The order check above has already settled whether this call belongs to the row, so the
        // condition just skips rows without one. A failure answer is an empty array, never a null
        // one.
        if (const DelegateCall* call = delegate_.cross()) {
            EXPECT_TRUE(call->hadArray);
            EXPECT_EQ(call->names, row.crossNames);
        }
        // The expected text is looked for as a part of the output, since the rest of a JSON error
        // is the library's own wording. Rows without an error demand that "error:" appears
        // nowhere.
        if (*row.error)
            EXPECT_NE(errors.find(row.error), std::string::npos) << errors;
        else
            EXPECT_EQ(errors.find("error:"), std::string::npos) << errors;
    }
}

TEST_F(ServiceParsingTest, TheSectionSelectorDeliversOnlyItsSections) {
    struct Row {
        int section;
        std::string text;
        const char* order;
    };
    // These rows compare the calls and not their content, so a section with data and a failure
    // answer both count as one call. The rows with empty or incomplete text show that a failure,
    // too, is answered just for the selected section.
    const std::vector<Row> rows = {
        {TovlaHTTPServiceX::AllSections, fullDocument(), "ads,cross"},
        {TovlaHTTPServiceX::AdSection, fullDocument(), "ads"},
        {TovlaHTTPServiceX::CrossPromoSection, fullDocument(), "cross"},
        {TovlaHTTPServiceX::AdSection, "", "ads"},
        {TovlaHTTPServiceX::CrossPromoSection, "", "cross"},
        {TovlaHTTPServiceX::CrossPromoSection, "{}", "cross"},
        // Without the ad section only the ad section's failure is answered.
        {TovlaHTTPServiceX::CrossPromoSection, doc::object({doc::crossSection({doc::detail("A", 1, iconUrl("a"))})}),
         "cross"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.section) + " " + row.text);
        delegate_.calls.clear();
        // The returned error text is dropped: some rows do print errors, and the helper keeps them
        // out of the test's output.
        parseFromFile(row.text, row.section);
        EXPECT_EQ(delegate_.order(), row.order);
    }
}

TEST_F(ServiceParsingTest, EntriesKeepTheirPlacementsNetworksInDocumentOrderWithTheirOwnTexts) {
    // The priorities 3, "high" and 1 are out of numeric order, so any sorting of the networks by
    // priority would change the expected list.
    const std::string text = doc::object(
        {R"("adPlacementPriorities":[)" +
         doc::placement("at_launch", {doc::network("ADMOB", 3, "Banner"),
                                      R"({"adNetworkName":"VUNGLE","adTypeTag":"Video","priority":"high"})",
                                      doc::network("CHARTBOOST", 1)}) +
         "," + doc::placement("at_end", {R"({"adNetworkName":"HEYZAP","adTypeTag":"Interstitial","priority":1.5})"}) +
         "]"});
    engine::LogCapture log;
    service_->parseResponseFromFile(text, TovlaHTTPServiceX::AdSection);
    ASSERT_NE(delegate_.ads(), nullptr);
    const auto& placements = delegate_.ads()->placements;
    // Each text is name, id, priority and type. Ids count from 0 in document order, so VUNGLE gets
    // id 1, and its priority "high", not being an integer, reads as 0.
    EXPECT_EQ(placements.at("at_launch"),
              (Strings{"ADMOB:0:3:Banner", "VUNGLE:1:0:Video", "CHARTBOOST:2:1:Interstitial"}));
    // The ids start again at 0 for the second placement, and the fraction 1.5 reads as priority 0,
    // not 1.
    EXPECT_EQ(placements.at("at_end"), (Strings{"HEYZAP:0:0:Interstitial"}));
    // The placement number in this log line counts from 0, unlike the "commit data" numbers in the
    // error messages, so the second placement is 1.
    EXPECT_TRUE(log.contains("SDK::id: 1, Placement Tag: at_end"));
    EXPECT_TRUE(log.contains("SDK::Network id: 0 | Name: ADMOB | Priority : 3 | Type: Banner"));
    EXPECT_TRUE(log.contains("SDK::Done Parsing Ad Mediation"));

    // The document is gone; the entries still have their texts.
    const auto& kept = service_->getAdPlacementDictionay()->placements.at("at_launch");
    // The entries are read from the service's live dictionary, because the recorder holds copied
    // strings that would survive even if the entries had lost theirs. The size is asserted first,
    // since indexing a shorter vector would be undefined.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1]->getAdName(), "VUNGLE");
    EXPECT_EQ(kept[1]->getAdType(), "Video");
}

TEST_F(ServiceParsingTest, EachParseReplacesTheTagsItReadsInTheOneDictionary) {
    // Taken before any parse: the dictionary exists from the start, and the address is compared
    // later to show that parses fill this object instead of making a new one.
    AdPlacementDictionary* dictionary = service_->getAdPlacementDictionay();
    ASSERT_NE(dictionary, nullptr);
    parseFromFile(
        doc::object({R"("adPlacementPriorities":[)" + doc::placement("at_launch", {doc::network("ADMOB", 1)}) + "," +
                     doc::placement("at_end", {doc::network("VUNGLE", 1)}) + "]"}),
        TovlaHTTPServiceX::AdSection);
    parseFromFile(
        doc::object({R"("adPlacementPriorities":[)" +
                     doc::placement("at_launch", {doc::network("HEYZAP", 4), doc::network("INMOBI", 5)}) + "]"}),
        TovlaHTTPServiceX::AdSection);
    ASSERT_EQ(delegate_.calls.size(), 2u);
    EXPECT_EQ(delegate_.calls[0].dictionary.get(), dictionary);
    EXPECT_EQ(delegate_.calls[1].dictionary.get(), dictionary);
    // HEYZAP takes id 0 again and ADMOB is gone, so a tag that is read anew has its list replaced
    // and not extended.
    EXPECT_EQ(delegate_.calls[1].placements.at("at_launch"),
              (Strings{"HEYZAP:0:4:Interstitial", "INMOBI:1:5:Interstitial"}));
    // The second document does not mention "at_end", so the networks of the first parse stay under
    // it.
    EXPECT_EQ(delegate_.calls[1].placements.at("at_end"), (Strings{"VUNGLE:0:1:Interstitial"}));
    EXPECT_EQ(service_->getAdPlacementDictionay(), dictionary);
}

TEST_F(ServiceParsingTest, OnlyAJsonBooleanChangesTheSuperCrossPromoMode) {
    struct Row {
        const char* member;  // "" for none
        bool before;
        bool after;
        const char* log;  // "" for none
    };
    // The starting values make a wrong reading visible: the string "true" starts from false and
    // the string "false" from true, so a parser that accepted strings would end on the other
    // value.
    const std::vector<Row> rows = {
        {R"("crossPromoMode":true)", false, true, "crossPromoMode = TRUE"},
        {R"("crossPromoMode":false)", true, false, "crossPromoMode = FALSE"},
        {R"("crossPromoMode":"true")", false, false, ""},
        {R"("crossPromoMode":"false")", true, true, ""},
        {R"("crossPromoMode":1)", false, false, ""},
        {R"("crossPromoMode":null)", true, true, ""},
        {"", true, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.member);
        delegate_.calls.clear();
        service_->setSuperCrossPromoMode(row.before);
        std::vector<std::string> members = {doc::adSection("ADMOB"),
                                            doc::crossSection({doc::detail("A", 1, iconUrl("a"))})};
        // The member goes behind both sections, yet the cross-promotion call must already carry
        // the new mode. The mode therefore has to be read before that section is delivered,
        // wherever it stands in the document.
        if (*row.member) members.push_back(row.member);
        engine::LogCapture log;
        service_->parseResponseFromFile(doc::object(members), TovlaHTTPServiceX::AllSections);
        EXPECT_EQ(service_->getSuperCrossPromoMode(), row.after);
        ASSERT_NE(delegate_.cross(), nullptr);
        EXPECT_EQ(delegate_.cross()->superCrossPromo, row.after);
        if (*row.log)
            EXPECT_TRUE(log.contains(row.log));
        else
            EXPECT_FALSE(log.contains("crossPromoMode = "));
    }
}

TEST_F(ServiceParsingTest, AServerPlacementThatFailsKeepsEarlierPlacementsAndMergesTheCacheOverThem) {
    writeCache(doc::object({R"("adPlacementPriorities":[)" + doc::placement("at_mid", {doc::network("CACHE_MID", 2)}) +
                            "," + doc::placement("at_end", {doc::network("CACHE_END", 3)}) + "]"}));
    // The earlier "at_end" is replaced by the cache, "at_launch" kept from the server.
    Json server = parse("[" + doc::placement("at_launch", {doc::network("SERVER_AD", 1)}) + "," +
                        doc::placement("at_end", {doc::network("SERVER_END", 1)}) + ", 17]");
    ASSERT_TRUE(server);
    engine::LogCapture quiet;
    testing::internal::CaptureStderr();
    // With false the data counts as the server's, so the third element, 17, makes the parser turn
    // to the cache file. The result is still false although the delegate gets a filled dictionary:
    // it tells whether this data parsed, not whether an answer was sent.
    bool parsed = service_->parseAdPlacementPriorities(server.get(), false);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(parsed);
    EXPECT_NE(errors.find("error: commit data 3 is not an object\n"), std::string::npos) << errors;
    ASSERT_EQ(delegate_.order(), "ads") << "one answer, from the cache";
    const auto& placements = delegate_.ads()->placements;
    EXPECT_EQ(placements.at("at_launch"), (Strings{"SERVER_AD:0:1:Interstitial"}));
    EXPECT_EQ(placements.at("at_mid"), (Strings{"CACHE_MID:0:2:Interstitial"}));
    EXPECT_EQ(placements.at("at_end"), (Strings{"CACHE_END:0:3:Interstitial"}));

    // From the cache itself a failure answers null, and the placements before it stay.
    delegate_.calls.clear();
    // The second element has a tag but no network list, so the parse fails after "at_start" has
    // been stored.
    Json cached = parse("[" + doc::placement("at_start", {doc::network("ADMOB", 1)}) + ", {\"adPlacementTag\":\"x\"}]");
    EXPECT_FALSE(service_->parseAdPlacementPriorities(cached.get(), true));
    ASSERT_EQ(delegate_.order(), "ads");
    EXPECT_EQ(delegate_.ads()->dictionary, nullptr);
    EXPECT_EQ(service_->getAdPlacementDictionay()->placements.count("at_start"), 1u);
}

TEST_F(ServiceParsingTest, AnEmptyDetailListFallsBackToTheCacheFromTheServerAndIsEmptyFromTheCache) {
    writeCache(
        doc::object({doc::adSection("CACHE_AD"), doc::crossSection({doc::detail("CacheGame", 1, iconUrl("c"))})}));
    Json empty = parse(R"({"crossPromoDetails":[]})");
    ASSERT_TRUE(empty);
    engine::LogCapture quiet;

    // The cache supplies CacheGame to both the delegate and the service's list, yet the call
    // returns false because the server's own section held no games.
    EXPECT_FALSE(service_->parseCrossPromo(empty.get(), false));
    ASSERT_EQ(delegate_.order(), "cross");
    EXPECT_EQ(delegate_.cross()->names, Strings{"CacheGame"});
    ASSERT_EQ(service_->getCrossPromoList().size(), 1u);

    delegate_.calls.clear();
    // The same empty list marked as cache data has nothing further to fall back on, so the
    // delegate gets an empty array.
    EXPECT_FALSE(service_->parseCrossPromo(empty.get(), true));
    ASSERT_EQ(delegate_.order(), "cross");
    EXPECT_TRUE(delegate_.cross()->names.empty());
    // A failed parse leaves the service's list as it was.
    ASSERT_EQ(service_->getCrossPromoList().size(), 1u);
    EXPECT_EQ(service_->getCrossPromoList()[0]->getName(), "CacheGame");
}

TEST_F(ServiceParsingTest, ASuccessfulCrossPromotionParseReplacesTheServicesList) {
    Json first = parse(R"({"crossPromoDetails":[)" + doc::detail("One", 1, iconUrl("1")) + "]}");
    Json second = parse(R"({"crossPromoDetails":[)" + doc::detail("Two", 5, iconUrl("2")) + "," +
                        doc::detail("Three", 4, iconUrl("3")) + "]}");
    engine::LogCapture log;
    EXPECT_TRUE(service_->parseCrossPromo(first.get(), false));
    EXPECT_TRUE(service_->parseCrossPromo(second.get(), false));
    const auto& list = service_->getCrossPromoList();
    ASSERT_EQ(list.size(), 2u);
    // Priority 4 comes before 5, the reverse of the document. "One" from the first parse is gone,
    // which is why the size is 2 and not 3.
    EXPECT_EQ(list[0]->getName(), "Three");
    EXPECT_EQ(list[1]->getName(), "Two");
    EXPECT_EQ(delegate_.order(), "cross,cross");
    EXPECT_EQ(delegate_.calls[1].names, (Strings{"Three", "Two"}));
    EXPECT_TRUE(log.contains("SDK::cross promo array size 2"));
    // This message is expected although both answers carried games, so it is no sign of an empty
    // list.
    EXPECT_TRUE(log.contains("SDK::Sending Empty Array in Delegate"));
    EXPECT_TRUE(log.contains("SDK::Done Sending Delegate"));
    EXPECT_FALSE(std::filesystem::exists(writable_.file("ads.data"))) << "the parsers never write the cache";
}

TEST_F(ServiceParsingTest, FailureCallbacksAnswerEachSectionAdsFirstAndNothingWithoutADelegate) {
    // Called without any parse: the ad answer is a null dictionary, while the cross-promotion
    // answer is an array that exists but is empty.
    service_->sendResponseCallBacksInCaseOfFailure(TovlaHTTPServiceX::AllSections);
    EXPECT_EQ(delegate_.order(), "ads,cross");
    EXPECT_EQ(delegate_.calls[0].dictionary, nullptr);
    EXPECT_TRUE(delegate_.calls[1].hadArray);
    EXPECT_TRUE(delegate_.calls[1].names.empty());

    auto alone = engine::Ptr<TovlaHTTPServiceX>(TovlaHTTPServiceX::create());
    engine::LogCapture log;
    alone->sendResponseCallBacksInCaseOfFailure(TovlaHTTPServiceX::AllSections);
    alone->sendCrossromoDelegate(CrossPromoList{});
    // A service with a delegate logs this line when it sends its list, so its absence shows that
    // nothing was sent here.
    EXPECT_FALSE(log.contains("SDK::Sending Empty Array in Delegate"));
    alone->parseResponseFromFile(fullDocument(), TovlaHTTPServiceX::AllSections);
    EXPECT_EQ(alone->getCrossPromoList().size(), 2u) << "parsing goes on without a delegate";
}

}  // namespace
