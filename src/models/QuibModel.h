#pragma once
// What the six model classes share: the settings image and its codec, the
// access state of the session, and the small operations (password, device
// name, contrast, access state, feature tests, list lengths, tones). The
// model classes differ only by their model id, which selects their tables and
// the few behaviours listed in ModelBehaviour.
#include "device/qdm_device.h"
#include "models/FileService.h"
#include "models/ModelView.h"
#include "codec/ModelId.h"
#include "codec/SettingsCodec.h"
#include "codec/SettingsImage.h"
#include "files/SettingsFileFormat.h"

#include <cstdint>

// Per-model differences of the small operations.
struct ModelBehaviour {
    ModelId model;
    unsigned maxFeatureKind;   // HasFeature answers kinds 0..max
    bool contrastHalfScale;    // contrast stored as v/2 + 25 (0..100 shown as 25..75)
    bool playsTones;           // PlayTone sends a command
    bool voiceCallMembers;     // voice-call limit members and class-level count
    bool hardwareCodeGate;     // MatchesHardwareCode may answer true
};
const ModelBehaviour& BehaviourOf(ModelId model);

// Password fields are 16 bytes: one byte per character, 0xFF after the text.
constexpr int kDeviceNameBytes = 16;

// True when the text fits a password field unchanged: at most 16 characters,
// each in U+0001..U+00FE (0xFF is the field's filler).
bool IsSendablePassword(const wxString& password);
// The 16-byte field of a password; false (field untouched) when it does not fit.
bool MakePasswordField(const wxString& password, std::uint8_t* field);

class QuibModel : public qdm_device {
public:
    QuibModel(ModelId model, wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry);
    ~QuibModel() override;

    ModelId Model() const { return model; }
    SettingsImage& Image() { return image; }
    const SettingsImage& Image() const { return image; }
    SettingsCodec& Codec() { return codec; }

    int PlayTone(std::uint8_t tone, std::uint8_t volume) override;
    void DecodePacket(const std::uint8_t* payload, int length) override;
    bool HasFeature(unsigned int kind) override;
    int WriteListEntry(int id, int index) override;
    int WriteScalarSetting(int id) override;
    int WriteSetting(int id, int entryCount) override;
    // -1 and nothing sent when a password does not fit its field.
    int ChangePassword(const wxString& oldPassword, const wxString& newPassword) override;
    std::uint8_t* GetSettingsData() override;
    int SendPassword(const wxString& password) override;
    int SendTestCommand(std::uint8_t code) override;
    wxString GetDeviceName() override;
    bool SetDeviceName(const wxString& name) override;
    int GetContrast() override;
    void SetContrast(int contrast) override;
    int PreviewContrast(int contrast) override;
    void SetSessionState(std::uint8_t state) override;
    int EndSession() override;
    std::uint8_t GetSessionState() override;
    bool IsConnected() override;
    int RequestSessionState() override;
    bool HasCallNumberLimit() override;
    int ListEntryCount(int id) override;
    std::size_t EditableTextChars(int field, std::size_t offset) override;
    bool WritesWhole(int id, int index) override;
    std::vector<TextHeldBack> TextsHeldBack(int id, int index) override;
    bool CheckSosEventLimit() override;
    void ForgetArrivals() override { codec.ForgetArrivals(); }
    std::vector<std::uint8_t> SettingsNotArrived() override { return codec.SettingsNotArrived(); }
    std::vector<std::uint8_t> ListsArrivedInPart() override { return codec.ListsArrivedInPart(); }
    bool HasArrived(int id, int entry) override { return codec.HasArrived(id, entry); }
    ServerCountSeen OddServerCount() override { return codec.OddServerCount(); }
    bool KnowsDeviceServers() override { return codec.KnowsDeviceServers(); }
    void ProbeServers(bool on) override { codec.ProbeServers(on); }
    ServerWritePlan PlanServerWrite() override { return codec.PlanServerWrite(); }
    void TakeServerPlan(const ServerWritePlan& plan) override { codec.TakeServerPlan(plan); }
    // qdm01 only: true when character 4 of the hardware code (information
    // packet 61) is '3' and character 12 is '1', or they are '4' and '0';
    // false in every other model and while no hardware code is known.
    bool MatchesHardwareCode() const;

    // The tree, its editing and its help texts are the view's (ModelView);
    // without a view they do nothing.
    int EditItem(const wxTreeItemId& item) override;
    void BuildSettingsTree() override;
    wxString GetHelpText(const wxTreeItemId& item) override;
    void SetView(ModelView* newView) { view = newView; }

    // Settings files (files/SettingsFileFormat.h). A load marks what it reads
    // pending; the model's own files have its root name, and every model
    // reads another model's file under that model's root name with its own
    // keys (the import).
    int LoadSettingsFile(const wxString& path) override;
    int LoadSettingsXml(const wxString& path, const wxString& rootName) override;
    int SaveSettingsFile(const wxString& path) override;
    // A settings file of the model's own held in memory, loaded as
    // LoadSettingsFile loads one; with `only`, its chosen elements alone.
    int LoadSettingsText(const std::string& text, const settingsfile::ElementChoice* only = nullptr);
    // What a settings file is read into and written from.
    settingsfile::Subject FileSubject();

    // The device-driven file service (packet 79): carries out one request and
    // sends its reply. A model without a link takes no requests.
    void ServeDeviceFileRequest(const std::uint8_t* request, int length);
    // Closes the files the device opened through this model; the settings
    // window calls it when the link is lost, the destructor in any case.
    // Returns how many were open.
    int CloseDeviceFiles();
    void OnLinkLost() override { CloseDeviceFiles(); }

    // Stored contrast byte for a slider value, and back.
    std::uint8_t ContrastToStored(int value) const;
    int StoredToContrast(std::uint8_t stored) const;

    std::int32_t fileHandleSeed = 0;
    std::uint8_t SessionState = kSessionNone;
    // Bit i: environment i (setting 157) holds a value from the device or a
    // settings file (second family). Cleared by the constructor only; set by
    // the packet decoder and the settings-file reader when they store entry i.
    std::uint32_t receivedEnvironments = 0;
    // A file window's: bit i, environment i holds the tone its settings file
    // gave while the window has not got the tones whole (setting 159); a
    // save gives it back.
    std::uint32_t tonesFromFile = 0;
    std::uint8_t voiceCallNoticePending = 0;
    std::uint8_t callNumberLimited = 0;
    // Class-level voice-call count, one per model class.
    static std::uint32_t voiceCallCount[kModelCount];

protected:
    const ModelId model;
    const ModelBehaviour& behaviour;
    SettingsImage image;
    SettingsCodec codec;
    FileService deviceFiles;  // files in the class's table, handles from fileHandleSeed
    ModelView* view = nullptr;  // not owned
};

// A seed for file-service handles, formed from two values in 0..32767.
std::int32_t MakeFileHandleSeed();
