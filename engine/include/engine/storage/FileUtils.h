#pragma once
// Finds and reads the application's files.
//
// A name is looked up under each search root in turn, first inside the
// resource directory and then as it stands, so that "hair.png" and
// "Images/hair.png" both resolve when the resource directory is "Images".
// Absolute paths are used as they are. The writable directory holds what the
// game saves.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    void setSearchPaths(std::vector<std::string> roots);
    void addSearchPath(const std::string& root);
    const std::vector<std::string>& getSearchPaths() const { return roots_; }

    void setResourceDirectory(const std::string& dir) { resourceDir_ = dir; }
    const std::string& getResourceDirectory() const { return resourceDir_; }

    // The full path of an existing file, or "" (with a notice in the log
    // unless notices are off).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // The whole file, or nothing when it is missing, unreadable or not a regular file.
    [[nodiscard]] std::optional<std::string> getFileData(const std::string& name) const;

    // Ends with '/'. Created when set.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;
    // The writable directory until one is set (and again after reset()) is a
    // folder of this name in the system's temporary directory; the app names
    // it at launch. Until then it is the temporary directory itself.
    void setDefaultWritableFolder(const std::string& name);

    // The "file not found" notice in the log.
    void setPopupNotify(bool on) { notify_ = on; }
    bool isPopupNotify() const { return notify_; }

    // Search roots, resource directory and writable path back to their defaults
    // (the default folder's name stays).
    void reset();

private:
    FileUtils();
    std::string find(const std::string& name) const;
    std::string defaultWritablePath() const;

    std::vector<std::string> roots_;
    std::string resourceDir_;
    std::string writable_;
    std::string defaultFolder_;
    bool writableSet_ = false;
    bool notify_ = true;
};

}  // namespace engine
