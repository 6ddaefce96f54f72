#pragma once
// The options the launcher creates the host's JVM with; the cold-start
// baseline (bench/) creates its JVM with the very same ones.

#include <jni.h>

#include <string>
#include <vector>

namespace desktop {

// `archive` is the class-data archive to map, or empty for none (see
// ClassDataArchive.h: only an archive that passed its check may be given).
inline std::vector<std::string> jvmOptions(const std::string& archive) {
    std::vector<std::string> options{
        // The host classes on the boot class path: the JDK then finds them at once,
        // without first starting its application class loader (jar and file-system
        // classes, code sources, permissions), some 5 ms of every launch. The game's
        // class lookups all go through the boot loader, from any thread.
        std::string("-Xbootclasspath/a:") + VELLORIA_HOST_JAR,
        "-Djava.awt.headless=true",
        // The host lives on a megabyte or two, yet the calls of every frame leave
        // garbage (touch arrays, strings). The default collector, with a heap sized
        // from the machine's memory, kept placing new objects in regions never used
        // before, so the resident set grew by some 45 KB every play-through. The
        // serial collector reuses one small young generation at the same addresses.
        "-XX:+UseSerialGC",
        "-Xmn2m",
    };
    // The JDK's start-up classes and the host's, parsed and verified at build
    // time; the JVM loads them as usual when the archive does not fit its jar or
    // its JDK (JavaHost logs that).
    if (!archive.empty()) options.push_back("-XX:SharedArchiveFile=" + archive);
    return options;
}

// jvmOptions() as JNI_CreateJavaVM takes them, the strings kept alive with them.
class JvmInitArgs {
public:
    explicit JvmInitArgs(const std::string& archive) : strings_(jvmOptions(archive)) {
        for (std::string& s : strings_) options_.push_back({s.data(), nullptr});
        args_.version = JNI_VERSION_1_8;
        args_.nOptions = static_cast<jint>(options_.size());
        args_.options = options_.data();
        args_.ignoreUnrecognized = JNI_FALSE;
    }
    JvmInitArgs(const JvmInitArgs&) = delete;
    JvmInitArgs& operator=(const JvmInitArgs&) = delete;

    JavaVMInitArgs* get() { return &args_; }

private:
    std::vector<std::string> strings_;
    std::vector<JavaVMOption> options_;
    JavaVMInitArgs args_{};
};

}  // namespace desktop
