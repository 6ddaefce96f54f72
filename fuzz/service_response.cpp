// The configuration server's answer, whatever its body: the request goes out
// through the stand-in transport and the response handler parses what comes
// back, falling back to the cache section by section.

#include "ServiceHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ServiceHarness harness;
    const std::string body = fuzz::asText(data, size);
    harness.begin(body);
    harness.service().makeGameImplementationCall("key-0001", "", "");
    harness.finish();

    // With a whole cache behind it, every answer gives both sections, ads first.
    FUZZ_CHECK(harness.order() == "ac");
    // The cache is replaced only by a whole document, byte for byte.
    std::string cache = fuzz::readFile(harness.cachePath());
    FUZZ_CHECK(cache == fuzz::kCachedDocument || cache == body);
    return 0;
}
