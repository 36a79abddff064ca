/*
 * Serves the file requests of a connected device: HandleRequest checks a packet against its own
 * length, opens, appends to or closes a file, and packs the outcome into a reply of fixed size.
 * Open files sit in a table shared by the services of one model class; a slot notes its handle and
 * the service that owns it, so one service cannot reach another's file. An open has to come first,
 * since append and close find their file through the handle it issued. A slot with a negative
 * descriptor is free, and CloseAll gives a service's slots back when it ends.
 */
#include "models/FileService.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "codec/ByteOrder.h"
#include "codec/Protocol.h"

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr std::int32_t kCloseFailed = -1;
constexpr const char* kFolderBelowDataHome = "/quib_configure/device-files";

// The user's home directory: $HOME when absolute, else the password database.
std::string HomeDirectory() {
    // An unset or relative HOME falls through to the password database, because a relative folder
    // would depend on the current directory.
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // sysconf may give -1 for "no fixed limit"; 16384 bytes are used then. The entry's strings
    // live in this buffer, so the result is copied into a std::string before the buffer goes.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

// Creates every missing directory of the absolute `path` with mode 0700.
bool MakeFolders(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    // Walks the prefixes from the top, parents first: "/a/b" makes "/a", then find returns npos
    // and substr yields the whole "/a/b", which is the last round. Starting at 1 skips the root
    // slash.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string prefix = path.substr(0, at);
        // EEXIST also comes back when the name is taken by something other than a directory;
        // O_DIRECTORY in OpenFolder refuses that case for the last part.
        if (mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) return true;
    }
}

// Opens the device-files folder (creating it when needed) as a directory
// descriptor: the folder itself must not be a symbolic link and must belong
// to this user; it is made private when it is not. -1 on failure.
int OpenFolder() {
    const std::string folder = DeviceFilesFolder();
    if (folder.empty() || !MakeFolders(folder)) return -1;
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return -1;
    // The checks use the descriptor and not the path, so they apply to the very directory that
    // openat works in later. A folder with mode 0755 has 055 left under the mask 077 and is set to
    // 0700. The caller closes the returned descriptor.
    struct stat st;
    if (fstat(dir, &st) != 0 || st.st_uid != geteuid() ||
        ((st.st_mode & 077) != 0 && fchmod(dir, kFolderMode) != 0)) {
        close(dir);
        return -1;
    }
    return dir;
}

// ISO-8859-1 bytes as UTF-8, the file system's encoding of names.
std::string Latin1ToUtf8(const std::string& text) {
    // A byte from 0x80 up becomes two: 0xE9 gives 0xC3 (0xC0 with the top bits 3) and 0xA9 (0x80
    // with the low bits 0x29). A name can so double in length on disk; if the file system finds it
    // too long, openat fails and the open is answered with 0.
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsControl(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// A text field of a request: its bytes without the NUL terminators a device
// may count at its end.
std::string RequestText(const std::uint8_t* bytes, std::size_t n) {
    while (n > 0 && bytes[n - 1] == 0) --n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

// The handle goes to bytes 2 to 5 and the result to bytes 6 to 9, high byte first. The casts to
// unsigned keep the bits, so a result of -1 is sent as FF FF FF FF.
std::vector<std::uint8_t> Reply(std::uint8_t subCommand, std::int32_t handle, std::int32_t result) {
    std::vector<std::uint8_t> reply(proto::kFileReplyLength, 0);
    reply[0] = proto::kFileReply;
    reply[1] = subCommand;
    bytes::PutBE32(reply.data() + 2, static_cast<std::uint32_t>(handle));
    bytes::PutBE32(reply.data() + 6, static_cast<std::uint32_t>(result));
    return reply;
}

}  // namespace

// The tables are static, so they outlive the services that use them. An id outside the model range
// gets the first table rather than an access past the array.
HostFileTable& HostFileTableOf(ModelId model) {
    static HostFileTable tables[kModelCount];
    const auto index = static_cast<std::size_t>(model);
    return tables[index < static_cast<std::size_t>(kModelCount) ? index : 0];
}

// Trailing slashes are dropped before the fixed part is added: "/data/" gives
// "/data/quib_configure/device-files". An empty result makes OpenFolder fail, and with it the
// open.
std::string DeviceFilesFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const std::string home = HomeDirectory();
        if (home.empty()) return std::string();
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + kFolderBelowDataHome;
}

// Keeps a reference to the seed and does not read it here, so the owner may still set it
// afterwards, as long as that happens before the first open.
FileService::FileService(ModelId model, std::int32_t& handleSeed)
    : table_(HostFileTableOf(model)), seed_(handleSeed) {}

// The table outlives the service, so a slot left behind would stay taken and keep an owner pointer
// to a destroyed object.
FileService::~FileService() { CloseAll(); }

// Without separators a name cannot lead out of the folder, and refusing names of dots only shuts
// out "." and ".."; ".a" passes. A NUL inside counts as a control character, as c_str() would
// otherwise cut the name short at that point.
bool FileService::IsAcceptedName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    bool dotsOnly = true;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c == ':' || IsControl(c)) return false;
        dotsOnly = dotsOnly && c == '.';
    }
    return !dotsOnly;
}

// "w", "ab" and "wt" pass, "r" and "w+" do not. The second letter has no effect later:
// OpenHostFile looks at the first one only.
bool FileService::IsAcceptedMode(const std::string& mode) {
    if (mode.empty() || mode.size() > 2) return false;
    if (mode[0] != 'w' && mode[0] != 'a') return false;
    return mode.size() == 1 || mode[1] == 'b' || mode[1] == 't';
}

// Resets the slot's fields but does not close the descriptor; callers close it first, or it would
// leak.
void FileService::Free(HostFileSlot& slot) { slot = HostFileSlot(); }

HostFileSlot* FileService::Find(std::int32_t handle) {
    if (handle == 0) return nullptr;
    for (HostFileSlot& slot : table_.slots)
        if (slot.fd >= 0 && slot.handle == handle && slot.owner == this) return &slot;
    return nullptr;
}

// Looks at the slots of every owner, unlike Find: services sharing a table count from seeds of
// their own and could otherwise hand out the same number twice.
bool FileService::HandleInUse(std::int32_t handle) const {
    for (const HostFileSlot& slot : table_.slots)
        if (slot.fd >= 0 && slot.handle == handle) return true;
    return false;
}

// The seed plus one (wrapping, skipping 0 and every handle still open),
// stored back as the seed.
std::int32_t FileService::IssueHandle() {
    // Counting is done unsigned because signed overflow is undefined. After 0xFFFFFFFF comes 0,
    // which is skipped, so 1 is next. The loop ends because the table holds only ten handles.
    std::uint32_t candidate = static_cast<std::uint32_t>(seed_);
    do {
        ++candidate;
    } while (candidate == 0 || HandleInUse(static_cast<std::int32_t>(candidate)));
    seed_ = static_cast<std::int32_t>(candidate);
    return seed_;
}

std::int32_t FileService::OpenHostFile(const std::string& name, const std::string& mode) {
    if (!IsAcceptedName(name) || !IsAcceptedMode(mode)) return 0;
    // The slot is looked for before the disk is touched, so a full table creates no file.
    HostFileSlot* slot = nullptr;
    for (HostFileSlot& s : table_.slots) {
        if (s.fd < 0) {
            slot = &s;
            break;
        }
    }
    if (!slot) return 0;

    const int dir = OpenFolder();
    if (dir < 0) return 0;
    // Non-blocking, so that a FIFO planted under the name cannot hang the
    // open; "w" empties the file only once it is known to be a plain file of
    // its own (not a second name of another file).
    const bool append = mode[0] == 'a';
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : 0);
    const int fd = openat(dir, Latin1ToUtf8(name).c_str(), flags, kFileMode);
    close(dir);
    if (fd < 0) return 0;
    // Non-blocking mode is switched off again once the file is known to be a plain one. Truncating
    // comes last in the chain, so a file that fails an earlier test keeps its contents.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || (!append && ftruncate(fd, 0) != 0)) {
        close(fd);
        return 0;
    }

    slot->fd = fd;
    std::memset(slot->path, 0, sizeof slot->path);
    std::memcpy(slot->path, name.data(), std::min(name.size(), sizeof slot->path - 1));
    slot->byteCount = 0;
    // The slot already has its descriptor but still holds handle 0 here; that cannot clash,
    // because IssueHandle does not give out 0.
    slot->handle = IssueHandle();
    slot->owner = this;
    return slot->handle;
}

std::int32_t FileService::WriteHostFile(std::int32_t handle, const std::uint8_t* data, int length) {
    HostFileSlot* slot = Find(handle);
    if (!slot || length < 0 || (length > 0 && !data)) return 0;
    // Added up in 64 bits and held at INT32_MAX, so a long run of appends cannot overflow the
    // counter. It grows by the requested length even if the write below falls short.
    slot->byteCount = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(slot->byteCount) + length, INT32_MAX));
    int written = 0;
    // write may take only part of the data: if 120 of 200 bytes go first, the next round offers
    // the other 80. An interrupted call is repeated; any other error, or no progress, ends the
    // loop with the count reached so far.
    while (written < length) {
        const ssize_t n = write(slot->fd, data + written, static_cast<std::size_t>(length - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<int>(n);
    }
    return written;
}

std::int32_t FileService::CloseHostFile(std::int32_t handle) {
    HostFileSlot* slot = Find(handle);
    if (!slot) return kCloseFailed;
    // The slot is freed whatever close reports: on Linux the descriptor is gone even after an
    // error, and closing it again could hit a file opened since.
    const int result = close(slot->fd);
    Free(*slot);
    return result == 0 ? 0 : kCloseFailed;
}

int FileService::CloseAll() {
    int closed = 0;
    for (HostFileSlot& slot : table_.slots) {
        if (slot.fd >= 0 && slot.owner == this) {
            close(slot.fd);
            Free(slot);
            ++closed;
        }
    }
    return closed;
}

int FileService::OpenCount() const {
    int open = 0;
    for (const HostFileSlot& slot : table_.slots) open += slot.fd >= 0 && slot.owner == this;
    return open;
}

std::vector<std::uint8_t> FileService::HandleRequest(const std::uint8_t* packet, int length) {
    if (!packet || length < 2 || packet[0] != proto::kFileService) return {};
    const auto n = static_cast<std::size_t>(length);
    const std::uint8_t sub = packet[1];
    // The handle of an append or close: bytes 2 to 5, high byte first.
    const bool hasHandle = n >= 6;
    const std::int32_t handle = hasHandle ? static_cast<std::int32_t>(bytes::GetBE32(packet + 2)) : 0;

    switch (sub) {
    case proto::kFileOpen: {
        // [79, 0, n, name (n), m, mode (m)]: every part inside the packet.
        if (n < 3) return Reply(sub, 0, 0);
        // Example: [79, 0, 3, 'l', 'o', 'g', 1, 'w'] has n = 8, so modeAt is 6 and the mode's
        // length 1; 6 + 1 + 1 = 8 does not exceed n, and "log" is opened with "w".
        const std::size_t nameLength = packet[2];
        const std::size_t modeAt = 3 + nameLength;
        if (modeAt >= n) return Reply(sub, 0, 0);
        const std::size_t modeLength = packet[modeAt];
        if (modeAt + 1 + modeLength > n) return Reply(sub, 0, 0);
        if (modeLength > kMaxModeBytes) return Reply(sub, 0, 0);
        const std::int32_t opened = OpenHostFile(RequestText(packet + 3, nameLength),
                                                 RequestText(packet + modeAt + 1, modeLength));
        return Reply(sub, opened, 0);
    }
    case proto::kFileAppend: {
        // [79, 1, handle (4), k, data (k)]: the data must lie inside the packet.
        if (!hasHandle || n < 7 || 7 + static_cast<std::size_t>(packet[6]) > n) return Reply(sub, handle, 0);
        return Reply(sub, handle, WriteHostFile(handle, packet + 7, packet[6]));
    }
    case proto::kFileClose:
        if (!hasHandle) return Reply(sub, 0, kCloseFailed);
        return Reply(sub, handle, CloseHostFile(handle));
    default:
        return {};
    }
}
