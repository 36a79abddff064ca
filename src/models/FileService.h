#pragma once
// The device-driven file service. Through packet 79 a connected device opens
// files on this computer by name, appends data to them and closes them; each
// request is answered with [0x30, sub-command, handle (4, BE), result (4, BE)]:
//
//   request                                              reply result
//   [79, 0, n, name (n), m, mode (m)]           open     handle in the handle field; 0 = failure
//   [79, 1, handle (4, BE), k, data (k)]        append   bytes written; 0 = failure
//   [79, 3, handle (4, BE)]                     close    0 closed, -1 (0xFFFFFFFF) failure
//   [79, other sub-command, ...]                         no reply
//
// Every request is untrusted:
//  - Files live only in the device-files folder, DeviceFilesFolder(), a
//    private folder (mode 0700) created when needed; never anywhere else.
//  - A name is 1 to 255 bytes of ISO-8859-1 text (stored as UTF-8 on disk):
//    no '/', '\\' or ':', no control character, no NUL inside (NUL bytes at
//    its end are taken as its terminator), not dots only. A mode is "w" or
//    "a", optionally followed by "b" or "t" (no reading, no "+"), at most 99
//    bytes. Anything else is refused.
//  - Files are opened without following a symbolic link and only when they
//    are (or become) plain files with one link, created with mode 0600.
//  - A request cut short by the packet's end gets the failure reply; nothing
//    is read past the packet.
//  - Each model class has one table of 10 open files, shared by its models
//    (HostFileTableOf). A handle is never 0 and never equal to a handle still
//    open in the table; a model reaches only the files it opened itself, and
//    closes them all when it ends or its link is lost (CloseAll), so files a
//    device leaves open cannot use up the table.
// Everything runs on the GUI thread.
#include <cstdint>
#include <string>
#include <vector>

#include "codec/ModelId.h"

struct HostFileSlot {
    int fd = -1;                   // the open file; -1: the slot is free
    char path[256] = {};           // the name the device gave (ISO-8859-1), NUL-terminated
    std::int32_t byteCount = 0;    // bytes the device asked to append, whatever was written
    std::int32_t handle = 0;       // the handle issued for the file; 0 when the slot is free
    const void* owner = nullptr;   // the service that opened it
};

constexpr int kHostFileSlots = 10;

struct HostFileTable {
    HostFileSlot slots[kHostFileSlots];
};

// The table of a model class: one per class, kept for the program's life.
HostFileTable& HostFileTableOf(ModelId model);

// $XDG_DATA_HOME/quib_configure/device-files, where XDG_DATA_HOME defaults to
// ~/.local/share (a relative XDG_DATA_HOME is ignored). Empty when no home
// directory is known. The folder may not exist yet.
std::string DeviceFilesFolder();

class FileService {
public:
    static constexpr std::size_t kMaxNameBytes = 255;
    static constexpr std::size_t kMaxModeBytes = 99;

    // `handleSeed` is the model's last issued handle; it must outlive the service.
    FileService(ModelId model, std::int32_t& handleSeed);
    // Closes the files this service opened.
    ~FileService();
    FileService(const FileService&) = delete;
    FileService& operator=(const FileService&) = delete;

    // One request (a whole packet 79). Returns the reply to send, or nothing
    // when none is due (an unknown sub-command, or no sub-command at all).
    std::vector<std::uint8_t> HandleRequest(const std::uint8_t* packet, int length);

    // Opens `name` (ISO-8859-1 bytes) in the device-files folder with `mode`;
    // the new handle, or 0 when refused or the file cannot be opened.
    std::int32_t OpenHostFile(const std::string& name, const std::string& mode);
    // Appends `length` bytes; the number written, 0 for an unknown handle.
    std::int32_t WriteHostFile(std::int32_t handle, const std::uint8_t* data, int length);
    // 0 when closed; -1 for handle 0, an unknown handle or a failed close
    // (the slot is freed in every case but the unknown handle).
    std::int32_t CloseHostFile(std::int32_t handle);

    // Closes every file this service opened; returns how many were open.
    int CloseAll();
    // Files this service has open.
    int OpenCount() const;

    static bool IsAcceptedName(const std::string& name);
    static bool IsAcceptedMode(const std::string& mode);

private:
    HostFileSlot* Find(std::int32_t handle);
    bool HandleInUse(std::int32_t handle) const;
    std::int32_t IssueHandle();
    static void Free(HostFileSlot& slot);

    HostFileTable& table_;
    std::int32_t& seed_;
};
