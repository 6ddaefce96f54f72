#pragma once
// The game-implementation service's file store: the last server document in
// "ads.data" in the writable directory, the app's sample document as fall-back.

#include <string>

class FileOperation {
public:
    // Replaces "ads.data" with the text, on the background writer: a temporary
    // file (readable by this user only), fsynced, then renamed over it, so an
    // interrupted write leaves the old document. Durable once
    // engine::BackgroundWriter::waitForPending() returns; a failure is logged.
    static void saveToFile(const std::string& text);
    // The text last saved while it is still being written, else "ads.data" when
    // it is a regular file and no link, otherwise the asset "SampleJson.txt";
    // `source`, when given, receives the name of the file the text came from. A
    // link or other entry at "ads.data" is set aside unread, with a log line.
    static std::string readFile(std::string* source = nullptr);
    static std::string getFilePath();
};
