#pragma once
// The abstract base of the six device models. It holds what every model
// shares: the device it was built for and the link to its worker thread, the
// setting names and value labels, the changed-setting marks, the device's
// identity texts and the tree item table; and it declares the operations
// through which the settings window, its progress windows and the dialogs use
// a model. Everything runs on the GUI thread.
#include "device/DeviceCommands.h"
#include "device/DeviceIdentity.h"
#include "device/PacketSender.h"
#include "device/ServerCount.h"
#include "device/SettingCatalogue.h"
#include "device/SettingMarks.h"
#include "device/SettingsFileNotes.h"
#include "device/TextHeldBack.h"
#include "link/DeviceEntry.h"
#include "link/WorkerLink.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class wxTreeCtrl;
class wxWindow;

// Result of loading a settings file.
enum SettingsFileLoadResult { kLoadOk = 0, kLoadUnreadable = 1, kLoadNoSettings = 2 };

// Session states: no answer yet, access requested, access granted, password required.

constexpr int kSettingItemCount = 257;  // 0..198 setting ids, 199..256 parts and further groups
constexpr int kGroupItemCount = 40;

class qdm_device : public SettingMarks,
                   public DeviceIdentity,
                   public SettingCatalogue,
                   public PacketSender {
public:
    qdm_device(wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry);
    ~qdm_device() override;

    // --- operations every model provides ---
    virtual int PlayTone(std::uint8_t tone, std::uint8_t volume) = 0;
    virtual int EditItem(const wxTreeItemId& item) = 0;
    virtual void BuildSettingsTree() = 0;
    virtual int LoadSettingsFile(const wxString& path) = 0;
    virtual int LoadSettingsXml(const wxString& path, const wxString& rootName);
    virtual void DecodePacket(const std::uint8_t* payload, int length) = 0;
    virtual int SaveSettingsFile(const wxString& path) = 0;
    bool HasFeature(unsigned int kind) override = 0;
    virtual int WriteListEntry(int id, int index) = 0;
    virtual int WriteScalarSetting(int id) = 0;
    virtual int ChangePassword(const wxString& oldPassword, const wxString& newPassword) = 0;
    virtual std::uint8_t* GetSettingsData() = 0;
    virtual int SendPassword(const wxString& password) = 0;
    virtual int SendTestCommand(std::uint8_t code) = 0;
    virtual wxString GetDeviceName() = 0;
    // False, and nothing stored, when the device cannot hold the name.
    virtual bool SetDeviceName(const wxString& name) = 0;
    virtual int GetContrast() = 0;
    virtual void SetContrast(int contrast) = 0;
    virtual int PreviewContrast(int contrast) = 0;
    virtual void SetSessionState(std::uint8_t state) = 0;
    virtual int EndSession() = 0;
    virtual std::uint8_t GetSessionState() = 0;
    virtual bool IsConnected() = 0;
    virtual int RequestSessionState() = 0;
    virtual int WriteSetting(int id, int entryCount) = 0;
    virtual wxString GetHelpText(const wxTreeItemId& item) = 0;
    virtual bool HasCallNumberLimit();
    virtual int ListEntryCount(int id) = 0;
    // The most any editor of the text at `offset` of image field `field` (of
    // each record of a list) takes: the characters a write carries whole and
    // the device gives back (codec::EditableTextChars). 0 when the model has
    // no text there. A text the device sent may be longer: an editor shows
    // it whole and keeps it when it is left as it was.
    virtual std::size_t EditableTextChars(int field, std::size_t offset) = 0;
    // False when the window holds a text of setting `id` (entry `index` of a
    // list, 0 for a single setting) longer than a write carries whole: the
    // model does not send it (SettingsCodec::WritesWhole).
    virtual bool WritesWhole(int id, int index) = 0;
    // Those texts, in the order of the codec's text fields; empty when the
    // setting or entry is written whole.
    virtual std::vector<TextHeldBack> TextsHeldBack(int id, int index) = 0;
    virtual bool CheckSosEventLimit();
    // A read forgets what has arrived from the device, then asks again for
    // the settings of which nothing, or not every list entry, has arrived
    // since (ascending ids).
    virtual void ForgetArrivals() = 0;
    virtual std::vector<std::uint8_t> SettingsNotArrived() = 0;
    // Of those, the lists a device may hold in part (it leaves out the
    // entries it does not hold) of which some entry has arrived.
    virtual std::vector<std::uint8_t> ListsArrivedInPart() = 0;
    // A single setting (entry 0) or a list entry has arrived since ForgetArrivals.
    virtual bool HasArrived(int id, int entry) = 0;
    // What the servers' index bytes gave since ForgetArrivals that the device
    // should not hold (nothing, in a model without a count of servers).
    virtual ServerCountSeen OddServerCount() { return {}; }
    // A write of message servers: whether the window knows the index byte
    // every server record holds on the device; while ProbeServers is on, the
    // device's answers give those bytes (and the contents of the records the
    // window has not got) and nothing else. PlanServerWrite says what the
    // write does with the count (device/ServerCount.h); TakeServerPlan gives
    // every record its count and marks pending the records the write
    // changes on the device. Without a count of servers: known, and a plan
    // that changes nothing.
    virtual bool KnowsDeviceServers() { return true; }
    virtual void ProbeServers(bool) {}
    virtual ServerWritePlan PlanServerWrite() {
        ServerWritePlan none;
        none.ok = true;
        return none;
    }
    virtual void TakeServerPlan(const ServerWritePlan&) {}

    // The link to the device was lost: let go of what the device held open.
    virtual void OnLinkLost() {}

    // --- command layer ---
    int RequestDeviceSearch();
    int PostPayload(const std::uint8_t* payload, int length);
    // 0 when the device acknowledged the payload; -1 when it was given up,
    // the link was lost, the wait ran out, or (at once) there is no worker
    // or the device is not open.
    int SendAndWaitAck(const std::uint8_t* payload, int length) override;
    int QueryInfo0D();
    int QueryInfo0E();
    int QueryInfo13();
    int QueryInfo0F();
    int QueryInfo10();
    int QueryInfo2B();
    int RebootDevice();
    int ResetToDefaults();
    int StartRfLearn();
    int StopRfLearn();
    int SendTestPacket(const std::uint8_t* bytes, int count);
    int SendVibraTest(std::uint8_t pattern);
    int RequestSetting(std::uint8_t id);
    int PostWifiScanCommand(std::uint8_t channel);

    int GetResponseValue();
    void SetResponseValue(int value);

    // Hands a packet the worker delivered to DecodePacket, counting it: a
    // window waiting for the device's answers compares the count with the
    // link's delivered packets to tell whether some still wait in the queue.
    void HandleDeliveredPacket(const std::uint8_t* payload, int length);
    std::uint32_t PacketsHandled() const { return packetsHandled; }
    // How often the device has granted access (an access answer, also one
    // to a password change): a window that sends a command more than once,
    // as the link does when an acknowledgement is lost, sees a grant even
    // when a later copy was refused.
    std::uint32_t AccessGrants() const { return accessGrants; }
    // What the worker has seen of the device (nothing without a worker).
    LinkActivity GetLinkActivity() { return link.Shared().Activity(); }
    // How often the worker has lost the open device. A window keeps the count
    // from before a command or a wait: a different count afterwards tells a
    // lost device from a device that did not answer, even once it is back.
    std::uint32_t LinkLosses() { return link.Shared().losses.load(); }
    // True when the device is away now, or was lost since the loss count was
    // `lossesBefore` (it may be back already).
    bool DeviceLostSince(std::uint32_t lossesBefore) { return !IsConnected() || LinkLosses() != lossesBefore; }
    // The owner window has dealt with the link's losses up to now (its lost
    // link's handler ran, its wait window came): a window of the device
    // that says a loss waits for that first, where the owner hears losses
    // at all (a window on a test rig may not).
    void NoteLossHeard() {
        lossesHeard = LinkLosses();
        ownerHearsLosses = true;
    }
    bool LossHeardByOwner() { return !ownerHearsLosses || lossesHeard == LinkLosses(); }
    // The link's loss count when the latest command of SendAndWaitAck was
    // queued for the worker; none when it was refused at once (no worker,
    // or the device not open): that command never went out. The worker
    // sends a command only on the link it was queued on, so a command
    // acknowledged with a count other than the one a window began with was
    // acknowledged by a device that came back in the meantime.
    std::optional<std::uint32_t> LastCommandQueuedAt() const { return lastCommandQueuedAt; }
    // How many frames the worker has sent again for want of their
    // acknowledgement: a device may have handled a frame more than once.
    std::uint32_t LinkRetransmissions() { return link.Shared().retransmissions.load(); }
    // The device's pace is measured afresh from now on (a read, the
    // information sequence): the delays seen before no longer count.
    void ForgetAnswerPace();

    bool HasWorker() const { return link.HasWorker(); }
    bool IsLinkUp() const { return link.IsDeviceOpen(); }
    const DeviceEntry& GetDeviceEntry() const { return device; }
    wxWindow* GetOwner() const { return owner; }
    wxTreeCtrl* GetTree() const { return treeCtrl; }

    // How long a command waits for its release (tests shorten it).
    int ackWaitMs = kAckWaitMs;
    // Worker timing used by models built from now on (tests shorten it).
    static LinkTiming defaultLinkTiming;

    wxTreeItemId rootItem;
    // What the tree's root shows where the window has not got the device's
    // name and never can: a file window's file and model (settings files
    // carry no device name). Empty in a device window, whose root then reads
    // that the name was not read.
    wxString rootInsteadOfName;
    wxTreeItemId groupItems[kGroupItemCount];
    wxTreeItemId settingItem[kSettingItemCount];

    // Filled by LoadSettingsFile, LoadSettingsXml and SaveSettingsFile.
    SettingsFileNotes fileNotes;

protected:
    // Starts the worker when the entry names a device; called by the model
    // constructors once their image is ready.
    void StartWorker();
    // Ends the worker; called first thing by the model destructors.
    void StopWorker();
    int SendBytes(std::initializer_list<std::uint8_t> bytes);

    wxWindow* owner;
    wxTreeCtrl* treeCtrl;
    DeviceEntry device;

private:
    WorkerLink link;
    int responseValue = 0;  // under the link's device lock
    std::uint32_t packetsHandled = 0;
    std::uint32_t accessGrants = 0;
    std::uint32_t lossesHeard = 0;
    bool ownerHearsLosses = false;
    std::optional<std::uint32_t> lastCommandQueuedAt;
};
