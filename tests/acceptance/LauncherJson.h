#pragma once
// Reading the launcher's JSON output (trace lines and scene dumps) in tests.

#include <jansson.h>

#include <memory>
#include <string>

struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using Json = std::unique_ptr<json_t, JsonDeleter>;

inline Json parse(const std::string& text) { return Json(json_loads(text.c_str(), 0, nullptr)); }

// The string at `key`, or "" when it is missing or not a string.
inline std::string field(json_t* object, const char* key) {
    json_t* v = json_object_get(object, key);
    return json_is_string(v) ? json_string_value(v) : "";
}
