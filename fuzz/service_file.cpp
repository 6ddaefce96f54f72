// A cached or sample document, whatever it holds, read with each section
// selector: everything, the ad section alone, the cross-promotion section alone.

#include "ServiceHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ServiceHarness harness;
    const std::string text = fuzz::asText(data, size);
    // Every section first, then each alone: the answers each selector allows.
    const struct {
        int section;
        const char* orders[2];
    } selectors[] = {
        {TovlaHTTPServiceX::AllSections, {"ac", "a"}},  // "a" alone: the ad section is missing
        {TovlaHTTPServiceX::AdSection, {"a", "a"}},
        {TovlaHTTPServiceX::CrossPromoSection, {"c", "c"}},
    };
    for (const auto& s : selectors) {
        harness.begin();
        harness.service().parseResponseFromFile(text, s.section);
        harness.finish();
        FUZZ_CHECK(harness.order() == s.orders[0] || harness.order() == s.orders[1]);
        // Reading never writes the cache.
        FUZZ_CHECK(fuzz::readFile(harness.cachePath()) == fuzz::kCachedDocument);
    }
    return 0;
}
