#pragma once
// One real JVM inside a test program, started on first use with a class path
// and kept for the rest of the process (a process can host only one).
//
// The JVM's own messages (the warnings of -Xcheck:jni among them) are kept so
// that a test can assert on them; they still reach standard error.

#include <jni.h>

#include <string>
#include <vector>

namespace engine::test {

class JvmHarness {
public:
    // Starts the JVM and hands it to engine::setJavaVM(). Later calls return
    // the same VM and ignore their arguments. Null when the JVM cannot start.
    static JavaVM* start(const std::string& classPath, const std::vector<std::string>& options = {});
    static JavaVM* vm();

    // What the JVM printed since the last clear.
    static std::string output();
    static void clearOutput();

    // The calling thread's JNI local references, over all its local frames,
    // as a JVMTI heap walk reports them (its JNI-local roots). Unlike the
    // warnings of -Xcheck:jni, this holds on every JDK update. -1 when the
    // VM offers no JVMTI with object tags.
    static int localReferences();
};

}  // namespace engine::test
