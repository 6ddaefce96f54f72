/*
 * Lets native threads call static Java methods and carries strings across in both directions. A
 * call enters at `callStatic`, which checks the signature against the arguments, resolves class
 * and method through `StaticMethod`, converts text arguments, makes the call, clears what it threw
 * and converts a returned string. `getEnv` supplies the environment for the calling thread,
 * attaching it when needed, so `setJavaVM` has to come first. Failures are reported through
 * `clearException` or a plain log line, and leave no Java exception pending.
 */
#include "engine/platform/Jni.h"

#include <atomic>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Atomic because one thread may store the VM while others read it in `getEnv`.
std::atomic<JavaVM*> gVm{nullptr};

// Detaches a thread that getEnv() attached, when the thread ends.
struct Attachment {
    // Stays null on a thread that Java itself attached, so the destructor never detaches a thread
    // the VM still counts on.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment tAttachment;

constexpr std::string_view kStringType = "Ljava/lang/String;";

// Standard UTF-8 to modified UTF-8: NUL as C0 80, supplementary characters as
// two three-byte surrogates, malformed bytes as U+FFFD.
std::string toModifiedUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    // Writes one 16-bit unit as three bytes: 0xFFFD becomes EF BF BD.
    auto put3 = [&out](unsigned u) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    };
    // The bounds test is part of the check, so a sequence cut off by the end of the input falls
    // through to the replacement branch.
    auto cont = [&in](size_t i) { return i < in.size() && (static_cast<unsigned char>(in[i]) & 0xC0) == 0x80; };
    for (size_t i = 0; i < in.size();) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c == 0) {
            out += "\xC0\x80";
            i += 1;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            i += 1;
        } else if (c >= 0xC2 && c < 0xE0 && cont(i + 1)) {
            // Lead bytes C0 and C1 are excluded above because they could only encode ASCII in two
            // bytes. Valid two- and three-byte forms are the same in both encodings and are
            // copied.
            out.append(in.substr(i, 2));
            i += 2;
        } else if (c >= 0xE0 && c < 0xF0 && cont(i + 1) && cont(i + 2)) {
            out.append(in.substr(i, 3));
            i += 3;
        } else if (c >= 0xF0 && c < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            unsigned cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(in[i + 1]) & 0x3Fu) << 12) |
                          ((static_cast<unsigned char>(in[i + 2]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(in[i + 3]) & 0x3Fu);
            // Four well-formed bytes can still hold an overlong form or a value past Unicode's
            // end; the whole group then becomes one U+FFFD.
            if (cp < 0x10000 || cp > 0x10FFFF) {
                put3(0xFFFD);
            } else {
                // U+1F600 (F0 9F 98 80) leaves 0xF600 here, giving the surrogates D83D and DE00,
                // written as ED A0 BD ED B8 80.
                cp -= 0x10000;
                put3(0xD800 + (cp >> 10));
                put3(0xDC00 + (cp & 0x3FF));
            }
            i += 4;
        } else {
            put3(0xFFFD);
            // Advances by a single byte, so a valid character right after a bad lead byte is still
            // read.
            i += 1;
        }
    }
    return out;
}

// Modified UTF-8 back to standard UTF-8.
std::string fromModifiedUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    auto unit = [&in](size_t i) -> unsigned {  // a three-byte unit at i, or 0
        if (i + 2 >= in.size() || (static_cast<unsigned char>(in[i]) & 0xF0) != 0xE0) return 0;
        return ((static_cast<unsigned char>(in[i]) & 0x0Fu) << 12) |
               ((static_cast<unsigned char>(in[i + 1]) & 0x3Fu) << 6) | (static_cast<unsigned char>(in[i + 2]) & 0x3Fu);
    };
    for (size_t i = 0; i < in.size();) {
        unsigned hi = unit(i);
        // Past the end `unit` gives 0, which the surrogate range test rejects.
        unsigned lo = hi ? unit(i + 3) : 0;
        if (hi >= 0xD800 && hi < 0xDC00 && lo >= 0xDC00 && lo < 0xE000) {
            // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, undoing the split in
            // `toModifiedUtf8`.
            unsigned cp = 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            i += 6;
        } else if (in.substr(i, 2) == "\xC0\x80") {
            out += '\0';
            i += 2;
        } else {
            // Copying byte by byte is enough for everything else: continuation bytes lie in 80 to
            // BF and cannot be mistaken for the start of a surrogate or of C0 80.
            out += in[i];
            i += 1;
        }
    }
    return out;
}

// The type at the start of a signature fragment ("I", "Ljava/lang/String;",
// "[I"...), or "" when it is malformed.
std::string_view firstType(std::string_view s) {
    // For "[[I)V" this counts two brackets and returns "[[I". Other letters are not checked: a ')'
    // comes back as a type of its own, which `typeOf` never yields, so `signatureFits` rejects a
    // signature with too few parameters.
    size_t n = 0;
    while (n < s.size() && s[n] == '[') ++n;
    if (n >= s.size()) return {};
    if (s[n] == 'L') {
        size_t end = s.find(';', n);
        return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
    }
    return s.substr(0, n + 1);
}

// Object arguments and results are limited to String: 'L' stands for that one class.
std::string_view typeOf(char letter) {
    switch (letter) {
        case 'L':
            return kStringType;
        case 'V':
            return "V";
        case 'Z':
            return "Z";
        case 'I':
            return "I";
        case 'J':
            return "J";
        case 'D':
            return "D";
        default:
            return "F";
    }
}

// Whether the signature takes exactly these arguments and returns `returns`.
bool signatureFits(std::string_view sig, char returns, const jni::detail::Arg* args, size_t count) {
    if (sig.empty() || sig[0] != '(') return false;
    sig.remove_prefix(1);
    for (size_t i = 0; i < count; ++i) {
        std::string_view t = firstType(sig);
        if (t.empty() || t != typeOf(args[i].letter)) return false;
        sig.remove_prefix(t.size());
    }
    if (sig.empty() || sig[0] != ')') return false;
    sig.remove_prefix(1);
    return sig == typeOf(returns);
}

}  // namespace

void setJavaVM(JavaVM* vm) { gVm = vm; }

JavaVM* getJavaVM() { return gVm; }

// The result belongs to the calling thread and must not be passed to another.
JNIEnv* getEnv() {
    JavaVM* vm = gVm;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        log("jni: GetEnv failed (%d)", static_cast<int>(got));
        return nullptr;
    }
    JavaVMAttachArgs attach{JNI_VERSION_1_6, const_cast<char*>("engine-native"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attach) != JNI_OK) {
        log("jni: could not attach the thread");
        return nullptr;
    }
    // Reached only when this call did the attaching; it arms the detach at thread end.
    tAttachment.vm = vm;
    return env;
}

namespace jni {

// Returns whether an exception was pending. It is cleared before anything else is asked of the VM,
// since most JNI calls are not allowed while one is pending.
bool clearException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string what = "unknown exception";
    jclass cls = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    if (toString) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // `toString` is Java code and may throw as well; that second exception is dropped and the
        // generic text stays.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else {
            what = toStdString(env, text).value_or(what);
        }
        env->DeleteLocalRef(text);
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(thrown);
    log("jni: %s: %s", context, what.c_str());
    return true;
}

// Stops at the first step that fails; `callStatic` tests the object before using it. A null name
// returns without a log line.
StaticMethod::StaticMethod(const char* classPath, const char* name, const char* signature) {
    if (!classPath || !name || !signature) return;
    env_ = getEnv();
    if (!env_) {
        log("jni: no Java environment for %s.%s", classPath, name);
        return;
    }
    // Nothing may run with an exception pending; one left over is dropped.
    clearException(env_, "exception left pending before a call");
    // The line names the VM's cause: a class that is there may still fail to initialise.
    cls_ = env_->FindClass(classPath);
    if (!cls_) {
        std::string context = std::string("class ") + classPath + " not found";
        // A pending exception is logged together with the context; the plain line covers a failure
        // that left none.
        if (!clearException(env_, context.c_str())) log("jni: %s", context.c_str());
        return;
    }
    method_ = env_->GetStaticMethodID(cls_, name, signature);
    if (!method_) {
        std::string context = std::string("static method ") + name + signature + " not found in " + classPath;
        if (!clearException(env_, context.c_str())) log("jni: %s", context.c_str());
    }
}

StaticMethod::~StaticMethod() { releaseClass(); }

void StaticMethod::releaseClass() {
    if (cls_) env_->DeleteLocalRef(cls_);
    // Makes a second release harmless: `callStatic` releases early and the destructor calls this
    // again.
    cls_ = nullptr;
}

// Keeps a null pointer as a Java null; a string view could not be built from it.
jstring toJString(JNIEnv* env, const char* text) { return text ? toJString(env, std::string_view(text)) : nullptr; }

jstring toJString(JNIEnv* env, std::string_view text) {
    if (!env) return nullptr;
    // `NewStringUTF` stops at the first zero byte. The conversion writes NUL as C0 80, so text
    // after an embedded NUL survives.
    jstring s = env->NewStringUTF(toModifiedUtf8(text).c_str());
    if (!s) clearException(env, "NewStringUTF");
    return s;
}

// An empty optional means no string or a failed read, as distinct from an empty string.
std::optional<std::string> toStdString(JNIEnv* env, jstring text) {
    if (!env || !text) return std::nullopt;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        clearException(env, "GetStringUTFChars");
        return std::nullopt;
    }
    // The characters are the VM's until released, so they are copied out first.
    std::string out = fromModifiedUtf8(std::string_view(chars, static_cast<size_t>(env->GetStringUTFLength(text))));
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

namespace detail {

Result callStatic(const char* classPath, const char* name, const char* signature, char returns, const Arg* args,
                  size_t count) {
    Result result;
    if (!signature || !signatureFits(signature, returns, args, count)) {
        log("jni: signature %s does not fit the arguments of %s.%s", signature ? signature : "(null)",
            classPath ? classPath : "(null)", name ? name : "(null)");
        return result;
    }
    StaticMethod m(classPath, name, signature);
    if (!m) return result;
    JNIEnv* env = m.env();

    std::vector<jvalue> values(count);
    std::vector<jstring> strings;
    for (size_t i = 0; i < count; ++i) {
        values[i] = args[i].value;
        if (args[i].letter != 'L' || args[i].isNull) continue;
        jstring s = toJString(env, args[i].text);
        // Strings made for earlier arguments are released before giving up. A natively attached
        // thread has no return to Java that would free its local references.
        if (!s) {
            m.releaseClass();
            for (jstring made : strings) env->DeleteLocalRef(made);
            return result;
        }
        values[i].l = s;
        // Kept apart from `values`, where references and plain numbers are mixed.
        strings.push_back(s);
    }

    jclass cls = m.cls();
    jmethodID id = m.method();
    jobject returned = nullptr;
    // The call variant has to match the method's return type; `signatureFits` has already tied
    // `returns` to the signature.
    switch (returns) {
        case 'V':
            env->CallStaticVoidMethodA(cls, id, values.data());
            break;
        case 'Z':
            result.value.z = env->CallStaticBooleanMethodA(cls, id, values.data());
            break;
        case 'I':
            result.value.i = env->CallStaticIntMethodA(cls, id, values.data());
            break;
        case 'J':
            result.value.j = env->CallStaticLongMethodA(cls, id, values.data());
            break;
        case 'F':
            result.value.f = env->CallStaticFloatMethodA(cls, id, values.data());
            break;
        default:
            returned = env->CallStaticObjectMethodA(cls, id, values.data());
            break;
    }
    std::string context = std::string(classPath) + "." + name + " threw";
    // Must precede the string conversion below, which makes further JNI calls. After a throw the
    // returned value means nothing.
    result.ok = !clearException(env, context.c_str());

    m.releaseClass();
    for (jstring made : strings) env->DeleteLocalRef(made);
    if (returned) {
        // The cast holds because an 'L' return was matched against String exactly. A Java null
        // leaves `text` untouched while `ok` is true.
        if (result.ok) result.text = toStdString(env, static_cast<jstring>(returned));
        env->DeleteLocalRef(returned);
    }
    return result;
}

}  // namespace detail
}  // namespace jni
}  // namespace engine
