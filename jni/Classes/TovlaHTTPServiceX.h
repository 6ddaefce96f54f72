#pragma once
// The worker of the game-implementation service: sends the request to the
// maker's configuration server, parses its document into the ad placement
// dictionary and the cross-promotion list, keeps the last good document in
// "ads.data" and falls back to it (or to the app's sample document) section by
// section, and downloads the promotion icons. Everything runs on the main
// thread; the HTTP client alone transfers on its worker.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "TovlaServiceDelegate.h"
#include "engine/core/Ref.h"
#include "engine/storage/DurableFile.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine
struct json_t;

class TovlaHTTPServiceX : public engine::Ref {
public:
    // Which sections of a document to deliver.
    enum Section : int { AllSections = 0, AdSection = 1, CrossPromoSection = 2 };

    static TovlaHTTPServiceX* create();
    static TovlaHTTPServiceX* create(TovlaServiceDelegate* delegate);

    virtual AdPlacementDictionary* getAdPlacementDictionay() const { return adPlacementDictionary_.get(); }
    virtual void setAdPlacementDictionay(AdPlacementDictionary* dictionary) { adPlacementDictionary_ = dictionary; }
    virtual const CrossPromoList& getCrossPromoList() const { return crossPromoList_; }
    virtual void setCrossPromoList(const CrossPromoList& list) { crossPromoList_ = list; }
    virtual bool getSuperCrossPromoMode() const { return superCrossPromoMode_; }
    virtual void setSuperCrossPromoMode(bool on) { superCrossPromoMode_ = on; }
    virtual bool init();

    // Not owned. A null delegate is refused and the stored one kept.
    void setDelagate(TovlaServiceDelegate* delegate);
    TovlaServiceDelegate* getDelagate() const { return delegate_; }
    void setDevMode(bool on) { devMode_ = on; }
    bool getIsDevMode() const { return devMode_; }
    // The development endpoint in dev mode, else the production endpoint.
    std::string getURL() const;

    // With the network present: the request. Without: every section from the cache, at once.
    void makeGameImplementationCall(const std::string& key, const std::string& email, const std::string& token);
    void getGameImplementationDetails(const std::string& key, const std::string& email, const std::string& token);
    void onHttpResponseGameImplementation(engine::HttpClient* client, engine::HttpResponse* response);

    void sendCrossromoDelegate(const CrossPromoList& array);
    void sendResponseCallBacksInCaseOfFailure(int section);

    void getGameImplementationFromFile(int section);
    void parseResponseFromFile(const std::string& text, int section);
    // `fromFile`: the document is the cache or the sample; a server section that
    // fails falls back to the cache for that section alone.
    bool parseAdPlacementPriorities(json_t* array, bool fromFile);
    bool parseCrossPromo(json_t* object, bool fromFile);
    // Ascending priority; equal priorities keep their order.
    static CrossPromoList& sortPriorities(CrossPromoList& array);

    // Queues the icon's download; at most kMaxIconDownloads run at once, the
    // others start in the order queued as those end.
    void downLoadImageWithParams(const std::string& url, const std::string& gameName);
    void onImageDownLoaded(engine::HttpClient* client, engine::HttpResponse* response);
    // The largest icon side in pixels; a bigger icon is refused, from its
    // header, before anything decodes it.
    static constexpr unsigned kMaxIconSide = 1024;
    // Blocks until every icon handed over so far is decoded and saved (or
    // refused) and logs what became of each: for tests. Going to the
    // background and exiting never wait for icons.
    static void waitForIconSaves();
    // Icon downloads in flight at once: each holds a socket, and a list of
    // thousands would take every file handle the game has.
    static constexpr std::size_t kMaxIconDownloads = 4;
    // Entries of a cross-promotion list used, after the sort; the banner shows
    // four, and the rest would only cost downloads and memory.
    static constexpr std::size_t kMaxCrossPromoEntries = 64;
    // What the durable write puts after a file's name while it writes.
    static constexpr std::size_t kMaxTemporarySuffixBytes = engine::kTemporarySuffixLength;
    // The longest file name the file system takes, in bytes.
    static constexpr std::size_t kMaxFileNameBytes = 255;
    // A game's name that is safe as one file in the writable directory, with
    // ".png" and the temporary suffix after it: valid UTF-8 that is not empty,
    // "." or "..", starts with no dot and holds no "/", "\\" or control
    // character, nor a secret of the run. Any other name, accents, colons and
    // question marks included, is the icon's file name as it stands.
    static bool isSafeIconName(const std::string& name);

    // Points the production endpoint at a configuration server on this machine
    // (http://127.0.0.1:… or http://localhost:…: tests, the launcher's
    // --config-server); anything else is refused and false returned. An empty
    // text restores the build setting.
    bool useLocalConfigServer(const std::string& url);
    // Test seam: where the network status comes from; empty restores the host's answer.
    void setNetworkStatusSourceForTesting(std::function<int()> source) { networkStatus_ = std::move(source); }

protected:
    TovlaHTTPServiceX() = default;

private:
    int networkStatus() const;
    AdPlacementDictionary* dictionary();
    // "crossPromoMode" when it is a JSON boolean; false when the document has none.
    bool readCrossPromoMode(json_t* root);

    bool devMode_ = false;
    std::string developmentBaseUrl_;
    std::string productionBaseUrl_;
    TovlaServiceDelegate* delegate_ = nullptr;  // not owned: the game manager outlives the service
    CrossPromoList crossPromoList_;
    engine::Ptr<AdPlacementDictionary> adPlacementDictionary_;
    bool superCrossPromoMode_ = false;
    // While a server answer that names its own mode is handled: cached sections leave the mode alone.
    bool answerCarriesMode_ = false;
    std::function<int()> networkStatus_;
    struct IconDownload {
        std::string url;
        std::string gameName;
    };
    void startWaitingDownloads();
    std::deque<IconDownload> waitingIcons_;
    std::size_t iconsInFlight_ = 0;
};
