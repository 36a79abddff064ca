// Settings files on disk: reading and replacing them, and loading and
// saving a model's settings through the reader and the writer. A save never
// leaves a half-written file behind and never reports a failed write as done.
#include "files/SettingsFileFormat.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "codec/ModelInfo.h"
#include "device/Latin1.h"
#include "device/qdm_device.h"

namespace settingsfile {
namespace {

// The path as the system gives it; empty when it cannot be expressed.
std::string SystemPath(const wxString& path) {
    const wxCharBuffer name = path.fn_str();
    return name.data() ? std::string(name.data()) : std::string();
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // nothing more fits
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is done either way
    ::close(fd);
}

}  // namespace

bool ReadWholeFile(const wxString& path, std::string& bytes, ReadFailure* failure) {
    const auto fail = [failure](FileReadProblem problem, int error = 0) {
        if (failure) *failure = {problem, error};
        return false;
    };
    if (failure) *failure = {};
    const std::string name = SystemPath(path);
    if (name.empty()) return fail(FileReadProblem::Unreadable, ENOENT);
    // Looked at before it is opened: opening a pipe, even without waiting,
    // would let a writer that waits for a reader go on into nothing.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return fail(FileReadProblem::Unreadable, errno);
    if (!S_ISREG(info.st_mode)) return fail(FileReadProblem::NotAFile);
    if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) return fail(FileReadProblem::TooBig);
    // Never waits, should the path have become a pipe since.
    Descriptor file{::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return fail(FileReadProblem::Unreadable, errno);
    if (::fstat(file.fd, &info) != 0) return fail(FileReadProblem::Unreadable, errno);
    if (!S_ISREG(info.st_mode)) return fail(FileReadProblem::NotAFile);
    if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) return fail(FileReadProblem::TooBig);
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(FileReadProblem::Unreadable, errno);
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxFileBytes) return fail(FileReadProblem::TooBig);  // grew while read
    }
    return true;
}

bool ReplaceFile(const wxString& path, const std::string& bytes, int* error) {
    // Each failure keeps the system's reason for the caller.
    const auto fail = [error](int reason) {
        if (error) *error = reason;
        return false;
    };
    std::string target = SystemPath(path);
    if (target.empty()) return fail(ENOENT);
    // A link is followed: the file it names is replaced, not the link.
    struct stat linkInfo {};
    if (::lstat(target.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real) return fail(errno);  // a link to nothing stays as it is
        target = real;
        std::free(real);
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Only a regular file that may be written is replaced.
    if (exists && S_ISDIR(old.st_mode)) return fail(EISDIR);
    if (exists && !S_ISREG(old.st_mode)) return fail(EINVAL);
    if (exists && ::access(target.c_str(), W_OK) != 0) return fail(errno);

    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) return fail(EISDIR);
    std::string temp = dir + "/." + base + ".XXXXXX";
    // For the owner only (0600), whatever the file it replaces allowed.
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) return fail(errno);
    int reason = 0;
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) reason = errno;
    if (::close(fd) != 0 && reason == 0) reason = errno;
    if (reason == 0 && ::rename(temp.c_str(), target.c_str()) != 0) reason = errno;
    if (reason != 0) {
        ::unlink(temp.c_str());
        return fail(reason);
    }
    SyncDirectory(dir);
    return true;
}

const char* RootName(ModelId model) { return InfoOf(model).rootName; }

int SaveSettingsFile(const Subject& subject, const wxString& path, int* error,
                     std::vector<std::uint8_t>* leftOut) {
    if (error) *error = 0;
    const std::string bytes = PrintSettings(subject, leftOut);
    if (bytes.empty()) {
        if (error) *error = ENOMEM;  // printing into memory is all that can fail
        return -1;
    }
    return ReplaceFile(path, bytes, error) ? 0 : -1;
}

int LoadSettingsFile(const Subject& subject, const wxString& path, const wxString& rootName,
                     SettingsFileNotes* notes) {
    if (notes) {
        notes->skipped.clear();
        notes->countsTaken.clear();
        notes->readProblem = FileReadProblem::None;
        notes->readError = 0;
    }
    std::string bytes;
    ReadFailure failure;
    if (!ReadWholeFile(path, bytes, &failure)) {
        if (notes) {
            notes->readProblem = failure.problem;
            notes->readError = failure.error;
        }
        return kLoadUnreadable;
    }
    bool representable = true;
    const std::string root = StringToLatin1(rootName, &representable);
    if (!representable) return kLoadUnreadable;
    return ReadSettings(subject, bytes, root, notes ? &notes->skipped : nullptr,
                        notes ? &notes->countsTaken : nullptr);
}

bool IsSettingsFile(const wxString& path, const char* rootName) {
    std::string bytes;
    return ReadWholeFile(path, bytes) && HasRoot(bytes, rootName);
}

}  // namespace settingsfile
