#include "TovlaHTTPServiceX.h"

#include <jansson.h>
#include <pthread.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "FileOperation.h"
#include "TovlaReachabilityX.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/render/PictureDecoder.h"
#include "engine/scene/Director.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/FileUtils.h"

namespace {

const char* const kGameImplementationTag = "gameImplementationAPI";
constexpr int kConnectTimeoutSeconds = 60;
constexpr std::string_view kIconExtension = ".png";

struct JsonRelease {
    void operator()(json_t* value) const { json_decref(value); }
};
using JsonDocument = std::unique_ptr<json_t, JsonRelease>;

// Scalars at the root are JSON too; they fail as "not an object", not as "not JSON".
JsonDocument loadDocument(const std::string& text, json_error_t& error) {
    return JsonDocument(json_loads(text.c_str(), JSON_DECODE_ANY, &error));
}

// No line of the run may show them, wherever they come back: a failed URL,
// an echoing server's document, the cache read at a later call.
void keepOutOfLogs(const std::string& key, const std::string& email, const std::string& token) {
    for (const std::string* secret : {&key, &email, &token}) engine::addLogSecret(*secret);
}

// The parser's message quotes the text near the fault, which may be a secret the server echoed.
void printParseError(const json_error_t& error) {
    std::fprintf(stderr, "error: on line %d: %s\n", error.line, engine::redactSecrets(error.text).c_str());
}

// A string member as text; empty when it is missing or not a string.
std::string textOf(json_t* object, const char* key) {
    const char* value = json_string_value(json_object_get(object, key));
    return value ? value : "";
}

// An integer member; 0 when it is missing or not an integer, held to the int range.
int integerOf(json_t* object, const char* key) {
    json_int_t value = json_integer_value(json_object_get(object, key));
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// Header lines go out as written: a control character would end the line early.
bool isHeaderSafe(const std::string& value) {
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// "http://127.0.0.1:PORT" or "http://localhost:PORT" and nothing after the port,
// so no user part or other host can follow.
bool isLoopbackBaseUrl(const std::string& url) {
    for (std::string_view prefix : {"http://127.0.0.1:", "http://localhost:"}) {
        if (url.rfind(prefix, 0) != 0) continue;
        std::string_view port = std::string_view(url).substr(prefix.size());
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (c < '0' || c > '9') return false;
        return true;
    }
    return false;
}

// C0 controls (NUL included), DEL and the C1 controls.
bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

// The next code point of well-formed UTF-8 at `at`, which moves past it; none
// for a stray, overlong or truncated sequence, a surrogate or a value past U+10FFFF.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xe0) == 0xc0 ? 2
                         : (lead & 0xf0) == 0xe0 ? 3
                         : (lead & 0xf8) == 0xf0 ? 4
                                                 : 0;
    if (length == 0 || at + length > text.size()) return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(at + i) & 0x3f);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return std::nullopt;
    at += length;
    return c;
}

// A secret of the run (the token, the key), plain or in an encoded form.
bool holdsSecret(const std::string& text) { return engine::redactSecrets(text) != text; }

std::string writablePath() { return engine::FileUtils::getInstance()->getWritablePath(); }

int priorityOf(const engine::Ptr<CrossPromo>& entry) { return entry ? entry->getPriority() : 0; }

// One placement object into the dictionary; false (with its message) when malformed.
bool parsePlacement(json_t* placement, int index, AdPlacementDictionary& dictionary) {
    if (!json_is_object(placement)) {
        std::fprintf(stderr, "error: commit data %d is not an object\n", index + 1);
        return false;
    }
    std::string tag = textOf(placement, "adPlacementTag");
    engine::log("SDK::id: %d, Placement Tag: %s", index, tag.c_str());
    json_t* networks = json_object_get(placement, "adPriorities");
    if (!json_is_array(networks)) {
        engine::log("SDK::adNetworks data not find");
        std::fprintf(stderr, "error: Ad Network Priorities is not a valid JSON Array\n");
        return false;
    }
    std::vector<engine::Ptr<NetworkAdObj>> entries;
    for (size_t j = 0; j < json_array_size(networks); ++j) {
        json_t* network = json_array_get(networks, j);
        int id = static_cast<int>(j);
        if (!json_is_object(network)) {
            std::fprintf(stderr, "error: commit data %d is not an object\n", id + 1);
            return false;
        }
        std::string name = textOf(network, "adNetworkName");
        std::string type = textOf(network, "adTypeTag");
        int priority = integerOf(network, "priority");
        engine::log("SDK::Network id: %d | Name: %s | Priority : %d | Type: %s", id, name.c_str(), priority,
                    type.c_str());
        entries.emplace_back(networkAdObj(name, id, priority, type));
    }
    dictionary.placements[tag] = std::move(entries);
    return true;
}

// The decoder's checks and the icon limit, before any decoding: a small
// hostile file must not make the decoder allocate gigabytes, nor spend a
// minute on scan after scan of a huge progressive picture.
bool isDecodableIcon(const std::string& bytes) {
    engine::PictureCheck checked = engine::PictureDecoder::check(bytes);
    if (!checked.ok()) {
        engine::log("Image: %s", checked.error.c_str());
        return false;
    }
    if (checked.size.width > TovlaHTTPServiceX::kMaxIconSide || checked.size.height > TovlaHTTPServiceX::kMaxIconSide) {
        engine::log("Image: refused a %ux%u icon: over the icon limit of %ux%u", checked.size.width,
                    checked.size.height, TovlaHTTPServiceX::kMaxIconSide, TovlaHTTPServiceX::kMaxIconSide);
        return false;
    }
    return true;
}

// Decodes the downloaded bytes and saves them as an RGB PNG, replacing any
// earlier icon only once the new one is whole on disk. On the icon saver's thread.
bool saveIcon(const std::string& bytes, const std::string& path, engine::BackgroundWriter::Report& report) {
    engine::DecodeResult decoded = engine::PictureDecoder::decode(bytes);
    if (!decoded.picture) {
        report.line("Image: " + decoded.error);
        return false;
    }
    std::optional<std::string> png = engine::Image::encodePng(decoded.picture->pixels, false);
    if (!png) {
        report.line("Image: cannot encode " + path);
        return false;
    }
    engine::DurableWrite written = engine::replaceFileDurably(path, *png);
    if (!written.ok) report.line("Image: cannot write " + path + ": " + written.describe());
    return written.ok;
}

// Icons are decoded, re-encoded and saved on a thread of their own, not on the
// background writer: going to the background and exiting wait for that one,
// and it holds the player's own data. Nothing waits for this thread but
// waitForIconSaves(); the process may end while it works, and a write cut short
// leaves a temporary file that the next launch removes.
struct IconSaver {
    struct Job {
        std::string bytes;
        std::string path;
    };
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable finished;
    std::deque<Job> queue;
    uint64_t posted = 0;
    uint64_t done = 0;
    std::vector<std::string> lines;  // for the log, on the main thread
    bool started = false;

    // A forked child has no worker: it starts on a saver of its own.
    static IconSaver*& live() {
        static IconSaver* saver = [] {
            pthread_atfork(nullptr, nullptr, [] { live() = new IconSaver(); });
            return new IconSaver();
        }();
        return saver;
    }

    void post(Job job) {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(job));
        ++posted;
        if (!started) {
            try {
                std::thread([this] { run(); }).detach();
                started = true;
            } catch (const std::system_error&) {
                runHere(queue.back());
                queue.pop_back();
                return;
            }
        }
        work.notify_one();
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return !queue.empty(); });
            Job job = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            engine::BackgroundWriter::Report report = save(job);
            lock.lock();
            finish(report);
            lock.unlock();
            engine::Director::getInstance()->getScheduler().performInMainThread([] { live()->deliver(); });
            lock.lock();
        }
    }

    // No thread to be had: the icon is saved on the calling thread rather than never. Lock held.
    void runHere(const Job& job) {
        engine::BackgroundWriter::Report report = save(job);
        finish(report);
    }

    static engine::BackgroundWriter::Report save(const Job& job) {
        engine::BackgroundWriter::Report report;
        bool saved = saveIcon(job.bytes, job.path, report);
        report.line(saved ? "Image saved successfully" : "Image saved unsuccessfully");
        return report;
    }

    void finish(engine::BackgroundWriter::Report& report) {
        ++done;
        for (auto& line : report.lines()) lines.push_back(std::move(line));
        finished.notify_all();
    }

    void deliver() {
        std::vector<std::string> out;
        {
            std::lock_guard<std::mutex> lock(mutex);
            out.swap(lines);
        }
        for (const auto& line : out) engine::log("%s", line.c_str());
    }

    void waitForAll() {
        {
            std::unique_lock<std::mutex> lock(mutex);
            uint64_t target = posted;
            finished.wait(lock, [&] { return done >= target; });
        }
        deliver();
    }
};

}  // namespace

void TovlaHTTPServiceX::waitForIconSaves() { IconSaver::live()->waitForAll(); }

TovlaHTTPServiceX* TovlaHTTPServiceX::create() {
    auto* service = new TovlaHTTPServiceX();
    service->init();
    return engine::pooled(service);
}

TovlaHTTPServiceX* TovlaHTTPServiceX::create(TovlaServiceDelegate* delegate) {
    auto* service = create();
    service->setDelagate(delegate);
    return service;
}

bool TovlaHTTPServiceX::init() {
    devMode_ = false;
    developmentBaseUrl_ = BuildSettings::kDevelopmentBaseUrl;
    productionBaseUrl_ = BuildSettings::kProductionBaseUrl;
    delegate_ = nullptr;
    crossPromoList_.clear();
    adPlacementDictionary_ = AdPlacementDictionary::create();
    superCrossPromoMode_ = false;
    return true;
}

void TovlaHTTPServiceX::setDelagate(TovlaServiceDelegate* delegate) {
    if (!delegate) {
        engine::log("SDK::TEST::delegate not fine");
        return;
    }
    delegate_ = delegate;
    engine::log("SDK::TEST::delegate is fine");
}

std::string TovlaHTTPServiceX::getURL() const { return devMode_ ? developmentBaseUrl_ : productionBaseUrl_; }

bool TovlaHTTPServiceX::useLocalConfigServer(const std::string& url) {
    if (url.empty()) {
        productionBaseUrl_ = BuildSettings::kProductionBaseUrl;
        return true;
    }
    if (!isLoopbackBaseUrl(url)) {
        engine::log("SDK::Production endpoint override refused: not a server on this machine");
        return false;
    }
    productionBaseUrl_ = url;
    return true;
}

int TovlaHTTPServiceX::networkStatus() const {
    return networkStatus_ ? networkStatus_() : TovlaReachabilityX::ReturnNetworkStatus();
}

AdPlacementDictionary* TovlaHTTPServiceX::dictionary() {
    if (!adPlacementDictionary_) adPlacementDictionary_ = AdPlacementDictionary::create();
    return adPlacementDictionary_.get();
}

void TovlaHTTPServiceX::makeGameImplementationCall(const std::string& key, const std::string& email,
                                                   const std::string& token) {
    keepOutOfLogs(key, email, token);
    if (networkStatus() == TovlaReachabilityX::kNetworkPresent)
        getGameImplementationDetails(key, email, token);
    else
        getGameImplementationFromFile(AllSections);
}

namespace {
// TLS, or plain HTTP that never leaves the machine (a local test or config server).
bool isPrivateChannel(const std::string& url) {
    for (const char* prefix : {"https://", "http://127.0.0.1:", "http://localhost:"})
        if (url.rfind(prefix, 0) == 0) return true;
    return false;
}
}  // namespace

// The e-mail address is neither sent nor logged; the token goes only into its
// header line, and only over TLS.
void TovlaHTTPServiceX::getGameImplementationDetails(const std::string& key, const std::string&,
                                                     const std::string& token) {
    keepOutOfLogs(key, "", token);
    auto* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::Get);
    bool signedIn = !token.empty();
    if (signedIn && !isHeaderSafe(token)) {
        engine::log("SDK::Auth token holds control characters; sending the request signed out");
        signedIn = false;
    }
    if (signedIn && !isPrivateChannel(getURL())) {
        // The token is a credential: it never travels in the clear.
        engine::log("SDK::Endpoint is not TLS; sending the request signed out");
        signedIn = false;
    }
    std::string url;
    if (signedIn) {
        engine::log("SDK::Game Center Singned In ");
        url = getURL() + "/rest/game/impl";
        request->setHeaders({"Authorization:" + token, "GIK:" + key});
    } else {
        engine::log("SDK::User not signed in");
        url = getURL() + "/rest/game/impl/" + key;
    }
    engine::log("SDK::GIK: %s", key.c_str());
    engine::log("SDK::urlString: %s", url.c_str());
    request->setUrl(url);
    request->setResponseCallback(this, &TovlaHTTPServiceX::onHttpResponseGameImplementation);
    request->setTag(kGameImplementationTag);
    auto* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(kConnectTimeoutSeconds);
    client->send(request);
}

bool TovlaHTTPServiceX::readCrossPromoMode(json_t* root) {
    json_t* mode = json_object_get(root, "crossPromoMode");
    if (!json_is_boolean(mode)) return false;
    bool on = json_is_true(mode);
    engine::log("crossPromoMode = %s", on ? "TRUE" : "FALSE");
    superCrossPromoMode_ = on;
    return true;
}

// The body is parsed whatever the status code says; only a section that
// parses from the server counts, and only a document whose two sections both
// parsed becomes the cache.
void TovlaHTTPServiceX::onHttpResponseGameImplementation(engine::HttpClient*, engine::HttpResponse* response) {
    engine::log("SDK::Http Response Game Implementation");
    if (!response) {
        getGameImplementationFromFile(AllSections);
        return;
    }
    const std::string body = response->getResponseData();
    json_error_t error;
    JsonDocument root = loadDocument(body, error);
    if (!root) {
        getGameImplementationFromFile(AllSections);
        printParseError(error);
        // The parse failure alone would not say that a body came and was dropped.
        if (std::size_t limit = response->getExceededBodyLimit())
            engine::log("SDK::Response body over the limit of %zu bytes, not read", limit);
        return;
    }
    if (!json_is_object(root.get())) {
        getGameImplementationFromFile(AllSections);
        std::fprintf(stderr, "error: root is not a valid JSON object\n");
        return;
    }
    // A section that falls back to the cache must not take the cache's older mode with it.
    answerCarriesMode_ = readCrossPromoMode(root.get());

    engine::log("SDK::ADMEDIATION PARSING");
    bool adsParsed = false;
    json_t* placements = json_object_get(root.get(), "adPlacementPriorities");
    if (json_is_array(placements)) {
        adsParsed = parseAdPlacementPriorities(placements, false);
    } else {
        engine::log("SDK::adPlacementPriorities data not find");
        std::fprintf(stderr, "error: Ad Placement Priorities is not a valid JSON Array\n");
        getGameImplementationFromFile(AdSection);
    }

    engine::log("SDK::CROSS PROMO PARSING");
    bool crossPromoParsed = false;
    json_t* crossPromo = json_object_get(root.get(), "crossPromo");
    if (json_is_object(crossPromo))
        crossPromoParsed = parseCrossPromo(crossPromo, false);
    else
        getGameImplementationFromFile(CrossPromoSection);

    answerCarriesMode_ = false;

    if (adsParsed && crossPromoParsed) {
        engine::log("SDK::Saving Server Response : %s", body.c_str());
        FileOperation::saveToFile(body);
    }
}

void TovlaHTTPServiceX::sendCrossromoDelegate(const CrossPromoList& array) {
    if (!delegate_) return;
    engine::log("SDK::Sending Empty Array in Delegate");
    delegate_->onCrossPromoResponse(&array, superCrossPromoMode_);
    engine::log("SDK::Done Sending Delegate");
}

void TovlaHTTPServiceX::sendResponseCallBacksInCaseOfFailure(int section) {
    if (!delegate_) return;
    if (section == AllSections || section == AdSection) delegate_->onAdMediationResponse(nullptr);
    if (section == AllSections || section == CrossPromoSection) sendCrossromoDelegate(CrossPromoList{});
}

void TovlaHTTPServiceX::getGameImplementationFromFile(int section) {
    engine::log("SDK::Reading game implementation From File");
    std::string source;
    std::string text = FileOperation::readFile(&source);
    // Named, so a parse failure that follows can be traced to its file.
    engine::log("SDK::Game implementation file: %s", source.c_str());
    parseResponseFromFile(text, section);
}

void TovlaHTTPServiceX::parseResponseFromFile(const std::string& text, int section) {
    if (text.empty()) {
        sendResponseCallBacksInCaseOfFailure(section);
        return;
    }
    json_error_t error;
    JsonDocument root = loadDocument(text, error);
    if (!root) {
        printParseError(error);
        sendResponseCallBacksInCaseOfFailure(section);
        return;
    }
    if (!json_is_object(root.get())) {
        std::fprintf(stderr, "error: root is not a valid JSON object\n");
        sendResponseCallBacksInCaseOfFailure(section);
        return;
    }
    if (!answerCarriesMode_) readCrossPromoMode(root.get());

    if (section == AllSections || section == AdSection) {
        json_t* placements = json_object_get(root.get(), "adPlacementPriorities");
        if (!json_is_array(placements)) {
            std::fprintf(stderr, "error: Ad Placement Priorities is not a valid JSON Array\n");
            if (delegate_) {
                engine::log("SDK::Sending Ad Mediation Delegate");
                delegate_->onAdMediationResponse(nullptr);
            }
            return;
        }
        parseAdPlacementPriorities(placements, true);
    }
    if (section == AllSections || section == CrossPromoSection) {
        engine::log("SDK::CROSS PROMO PARSING");
        json_t* crossPromo = json_object_get(root.get(), "crossPromo");
        if (json_is_object(crossPromo))
            parseCrossPromo(crossPromo, true);
        else
            sendCrossromoDelegate(CrossPromoList{});
    }
}

bool TovlaHTTPServiceX::parseAdPlacementPriorities(json_t* array, bool fromFile) {
    bool parsed = json_is_array(array);
    for (size_t i = 0; parsed && i < json_array_size(array); ++i)
        parsed = parsePlacement(json_array_get(array, i), static_cast<int>(i), *dictionary());
    if (parsed) {
        engine::log("SDK::Done Parsing Ad Mediation");
        if (delegate_) delegate_->onAdMediationResponse(dictionary());
        return true;
    }
    // Placements set before the failure stay in the dictionary.
    if (fromFile) {
        if (delegate_) delegate_->onAdMediationResponse(nullptr);
    } else {
        getGameImplementationFromFile(AdSection);
    }
    return false;
}

bool TovlaHTTPServiceX::parseCrossPromo(json_t* object, bool fromFile) {
    json_t* details = json_object_get(object, "crossPromoDetails");
    bool parsed = json_is_array(details);
    if (!parsed) {
        engine::log("SDK::cross Promo Details tag empty");
        std::fprintf(stderr, "error: Cross Promo Details is not a valid JSON Array\n");
    } else if (json_array_size(details) == 0) {
        parsed = false;
    }
    CrossPromoList list;
    if (parsed) engine::log("SDK::cross promo array size %i", static_cast<int>(json_array_size(details)));
    for (size_t i = 0; parsed && i < json_array_size(details); ++i) {
        json_t* detail = json_array_get(details, i);
        json_t* game = json_object_get(detail, "gameImpl");
        if (!json_is_object(detail) || !json_is_object(game)) {
            std::fprintf(stderr, "error: commit data %d is not an object\n", static_cast<int>(i) + 1);
            parsed = false;
            break;
        }
        int priority = integerOf(detail, "priority");
        std::string name = textOf(game, "gameImplementationName");
        // A server that echoes a secret as a game's name must not get it shown
        // in the banner, nor made a file name of the data folder.
        if (holdsSecret(name)) {
            engine::log("SDK::cross promo entry %d left out: its name holds a secret", static_cast<int>(i) + 1);
            continue;
        }
        std::string icon = textOf(game, "icon");
        // A name that cannot be a file of ours gets no icon file, so no local path.
        std::string localImagePath =
            isSafeIconName(name) ? writablePath() + name + std::string(kIconExtension) : std::string();
        list.emplace_back(CrossPromo::create(
            priority, name.c_str(), icon.c_str(), localImagePath.c_str(), textOf(game, "link").c_str(),
            textOf(game, "gameImplementationKey").c_str(), textOf(game, "packageName").c_str()));
    }
    if (parsed) {
        sortPriorities(list);
        if (list.size() > kMaxCrossPromoEntries) {
            engine::log("SDK::cross promo list of %zu entries: only the first %zu are used", list.size(),
                        kMaxCrossPromoEntries);
            list.resize(kMaxCrossPromoEntries);
        }
        // The icons of the list this one replaces are no longer wanted.
        waitingIcons_.clear();
        for (const auto& entry : list) downLoadImageWithParams(entry->getImageUrl(), entry->getName());
        crossPromoList_ = std::move(list);
        sendCrossromoDelegate(crossPromoList_);
        return true;
    }
    if (fromFile)
        sendCrossromoDelegate(CrossPromoList{});
    else
        getGameImplementationFromFile(CrossPromoSection);
    return false;
}

// Ascending with equal priorities in document order, as an exchange sort leaves
// them, but in n log n and without a log line per comparison: the list comes
// from the server, and thousands of entries held the main thread for minutes.
CrossPromoList& TovlaHTTPServiceX::sortPriorities(CrossPromoList& array) {
    std::stable_sort(array.begin(), array.end(),
                     [](const auto& a, const auto& b) { return priorityOf(a) < priorityOf(b); });
    std::string order;
    for (const auto& entry : array) {
        if (!order.empty()) order += ", ";
        order += entry ? entry->getName() + " (" + std::to_string(entry->getPriority()) + ")" : "(none)";
    }
    engine::log("SDK::cross promo order %s", order.c_str());
    return array;
}

bool TovlaHTTPServiceX::isSafeIconName(const std::string& name) {
    // A leading dot also covers "." and "..".
    if (name.empty() || name.front() == '.' || holdsSecret(name)) return false;
    if (name.size() + kIconExtension.size() + kMaxTemporarySuffixBytes > kMaxFileNameBytes) return false;
    for (std::size_t at = 0; at < name.size();) {
        std::optional<char32_t> c = nextCodePoint(name, at);
        if (!c || *c == '/' || *c == '\\' || isControlCharacter(*c)) return false;
    }
    return true;
}

void TovlaHTTPServiceX::downLoadImageWithParams(const std::string& url, const std::string& gameName) {
    if (!isSafeIconName(gameName)) {
        engine::log("SDK::Icon download skipped: the game's name cannot be a file name");
        return;
    }
    waitingIcons_.push_back({url, gameName});
    startWaitingDownloads();
}

void TovlaHTTPServiceX::startWaitingDownloads() {
    while (iconsInFlight_ < kMaxIconDownloads && !waitingIcons_.empty()) {
        IconDownload next = std::move(waitingIcons_.front());
        waitingIcons_.pop_front();
        engine::log("gameName == %s", next.gameName.c_str());
        auto* request = engine::HttpRequest::create();
        request->setRequestType(engine::HttpRequest::Type::Get);
        request->setUrl(next.url);
        request->setResponseCallback(this, &TovlaHTTPServiceX::onImageDownLoaded);
        request->setTag(next.gameName);
        ++iconsInFlight_;
        engine::HttpClient::getInstance()->send(request);
    }
}

void TovlaHTTPServiceX::onImageDownLoaded(engine::HttpClient*, engine::HttpResponse* response) {
    if (iconsInFlight_ > 0) --iconsInFlight_;
    // Queued before this answer is read: its fate does not hold up the next download.
    startWaitingDownloads();
    if (!response) {
        engine::log("No Response");
        return;
    }
    engine::log("response code: %d", static_cast<int>(response->getResponseCode()));
    if (!response->isSucceeded()) {
        engine::log("response failed");
        engine::log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    std::string name = response->getHttpRequest() ? response->getHttpRequest()->getTag() : std::string();
    if (!isSafeIconName(name)) {
        engine::log("SDK::Icon not saved: the game's name cannot be a file name");
        return;
    }
    std::string fileName = name + std::string(kIconExtension);
    std::string path = writablePath() + fileName;
    engine::log("name == %s", fileName.c_str());
    engine::log("image saved writable path %s", path.c_str());
    const std::string& bytes = response->getResponseData();
    if (!isDecodableIcon(bytes)) {
        engine::log("Image saved unsuccessfully");
        return;
    }
    // Decoding and encoding a store icon takes tens of milliseconds: off the frame loop.
    IconSaver::live()->post({bytes, path});
}
