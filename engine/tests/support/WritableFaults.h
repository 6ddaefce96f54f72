#pragma once
// Faults of the writable directory, for tests, each undone when it goes out of
// scope (or at lift()).
//
// ReadOnlyDirectory: new entries cannot be made in the directory. chmod does
// that for everyone but root; for root the directory is also marked immutable
// (FS_IOC_SETFLAGS), which stops even root from creating, renaming or removing
// entries there. active() tells whether the fault holds on this machine.
//
// DiskFull: this process's file size limit (RLIMIT_FSIZE) with SIGXFSZ
// ignored, so a write past `bytes` fails (EFBIG) as one on a full disk does
// (ENOSPC), after a short write when it starts below the limit. Files already
// there stay readable and whole. Tests run one to a process, so the limit
// reaches nothing else.

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::string dir) : dir_(std::move(dir)) {
        struct stat st {};
        if (::stat(dir_.c_str(), &st) != 0) return;
        mode_ = st.st_mode & 07777;
        ::chmod(dir_.c_str(), 0555);
        changed_ = true;
        if (!active()) immutable_ = setImmutable(true);
    }
    ~ReadOnlyDirectory() { lift(); }
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    // True when a new file cannot be made in the directory.
    bool active() const {
        std::string probe = dir_ + "/.probe-XXXXXX";
        int fd = ::mkstemp(probe.data());
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    void lift() {
        if (immutable_) setImmutable(false);
        if (changed_) ::chmod(dir_.c_str(), mode_);
        immutable_ = changed_ = false;
    }

private:
    bool setImmutable(bool on) const {
        int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }

    std::string dir_;
    mode_t mode_ = 0755;
    bool changed_ = false;
    bool immutable_ = false;
};

class DiskFull {
public:
    explicit DiskFull(rlim_t bytes) {
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        active_ = ::getrlimit(RLIMIT_FSIZE, &previous_) == 0;
        if (!active_) return;
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~DiskFull() { lift(); }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

    bool active() const { return active_; }
    void lift() {
        if (active_) ::setrlimit(RLIMIT_FSIZE, &previous_);
        if (previousHandler_ != SIG_ERR) ::signal(SIGXFSZ, previousHandler_);
        active_ = false;
        previousHandler_ = SIG_ERR;
    }

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_ERR;
    bool active_ = false;
};
