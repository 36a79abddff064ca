/*
 * Runs one device model, or a settings file without a device, around a single settings image.
 * DecodePacket hands packets to the codec, which reports back through the bindings made here, and
 * the write methods go out through the same codec. Name and contrast edits change the image
 * directly, and loading and saving reach it through FileSubject. What differs between models comes
 * from a behaviour row picked in the constructor. Tree, item editing and help texts are left to a
 * view, which may be absent.
 */
#include "models/QuibModel.h"

#include "link/Frame.h"

#include "device/Latin1.h"
#include "codec/ModelInfo.h"
#include "files/SettingsFileFormat.h"
#include "codec/Records.h"


#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr ModelBehaviour kBehaviours[] = {
    // model            maxKind, halfScale, tones, voiceCall, hardwareCodeGate
    {ModelId::qdm01, 5, true, false, false, true},
    {ModelId::qdm03, 5, false, true, true, false},
    {ModelId::qdm04, 5, false, true, true, false},
    {ModelId::qdm04_92, 6, false, true, true, false},
    {ModelId::qdm04_93, 6, false, true, true, false},
    {ModelId::qdm05_94, 6, false, true, true, false},
};
static_assert(OneRowPerModel(kBehaviours), "model behaviours: one row per model, in ModelId order");

// Called while the model is still being constructed, so it only takes addresses and captures
// references. The codec keeps these, which means that it must not be used after the model or the
// image is gone.
CodecBindings Bindings(QuibModel& model, SettingsImage& image) {
    CodecBindings b;
    b.image = &image;
    b.marks = &model;
    b.sender = &model;
    b.identity = &model;
    b.sessionState = &model.SessionState;
    b.setResponseValue = [&model](std::int32_t v) { model.SetResponseValue(v); };
    b.receivedEnvironments = &model.receivedEnvironments;
    b.fileService = [&model](const std::uint8_t* request, int length) {
        model.ServeDeviceFileRequest(request, length);
    };
    return b;
}

}  // namespace

// One counter per model class, not per object: constructing another model of the same class sets
// it back to 0.
std::uint32_t QuibModel::voiceCallCount[kModelCount] = {};

const ModelBehaviour& BehaviourOf(ModelId model) { return kBehaviours[static_cast<std::size_t>(model)]; }

std::int32_t MakeFileHandleSeed() {
    // rand() reaches 2^31-1 here; the seed is meant as the product of two
    // values in 0..32767, which always fits a signed 32-bit number.
    // Seeded once per run: seeding again within the same second would give
    // the same "random" values again.
    static const bool seeded = (std::srand(static_cast<unsigned>(std::time(nullptr))), true);
    (void)seeded;
    const std::int32_t a = std::rand() & 0x7FFF;
    const std::int32_t b = std::rand() & 0x7FFF;
    // The product is 0 when either factor is 0. That is harmless, because the file service adds
    // one before it issues a handle.
    return a * b;
}

// 0xFF is refused because MakePasswordField pads with it, so such a character could not be told
// from padding. An empty password is accepted and gives a field of padding only.
bool IsSendablePassword(const wxString& password) {
    if (password.length() > static_cast<size_t>(proto::kPasswordFieldBytes)) return false;
    for (wxUniChar c : password) {
        const auto v = c.GetValue();
        if (v == 0 || v >= 0xFF) return false;
    }
    return true;
}

bool MakePasswordField(const wxString& password, std::uint8_t* field) {
    if (!IsSendablePassword(password)) return false;
    // "ab" becomes 61 62 followed by FF up to the field's end. The length test above is what keeps
    // the copy inside the field, and a refused password leaves the field untouched.
    std::memset(field, 0xFF, proto::kPasswordFieldBytes);
    size_t i = 0;
    for (wxUniChar c : password) field[i++] = static_cast<std::uint8_t>(c.GetValue());
    return true;
}

// deviceFiles receives a reference to fileHandleSeed before the seed has its value, which works
// because the service reads it only when it issues a handle. The worker is started last, after the
// seed, the hardware code and the names are set up.
QuibModel::QuibModel(ModelId modelId, wxWindow* ownerWindow, wxTreeCtrl* tree, const DeviceEntry& entry)
    : qdm_device(ownerWindow, tree, entry),
      model(modelId),
      behaviour(BehaviourOf(modelId)),
      image(modelId),
      codec(Bindings(*this, image)),
      deviceFiles(modelId, fileHandleSeed) {
    fileHandleSeed = MakeFileHandleSeed();
    if (behaviour.voiceCallMembers) voiceCallCount[static_cast<int>(model)] = 0;
    std::memset(hardwareCode, 0, sizeof hardwareCode);
    if (InfoOf(model).secondFamily) ApplySecondFamilyNames();
    StartWorker();
}

QuibModel::~QuibModel() {
    // The worker is stopped while this class's members and overrides still exist. The later
    // CloseAll in the destructor of deviceFiles then finds nothing left to close.
    StopWorker();
    CloseDeviceFiles();
    scanResultWindow = nullptr;
}

int QuibModel::PlayTone(std::uint8_t tone, std::uint8_t volume) {
    if (!behaviour.playsTones) return 0;
    return SendBytes({proto::kTest, proto::kTestPlayTone, tone, volume});
}

void QuibModel::DecodePacket(const std::uint8_t* payload, int length) {
    codec.DecodePacket(payload, length);
}

// Most kinds need a bit of the mask and a matching character of the hardware code; the characters
// are ASCII digits or letters, not numbers. With mask 0x0A, c[7] 'A', c[10] '3' and c[11] '0',
// kinds 2, 4 and 5 are there and kinds 0, 1, 3 and 6 are not.
bool QuibModel::HasFeature(unsigned int kind) {
    // A model without a device (a file window) shows every feature's
    // settings; one that took a device's hardware code (a file compared with
    // the device's window) has that device's features.
    if (!HasWorker() && !HardwareCodeKnown()) return true;
    // Comes after the test for a missing device, so a file window is told yes even for kinds above
    // the model's limit.
    if (kind > behaviour.maxFeatureKind) return false;
    const std::uint8_t mask = FeatureMaskForHardware(hardwareCode + 4);
    const std::uint8_t* c = hardwareCode;
    switch (kind) {
    case 0: return (mask & 0x01) && c[6] == '1';
    case 1: return (mask & 0x04) != 0;
    case 2: return (mask & 0x02) && c[7] == 'A';
    case 3: return (mask & 0x08) && c[11] == '1';
    case 4: return (mask & 0x08) && (c[10] == '2' || c[10] == '3');
    case 5: return true;
    case 6: return (mask & 0x80) && c[13] != '0';
    default: return false;
    }
}

// Without a worker no request is served, so no file is opened for a model that has no link. An
// empty reply means none is due, and nothing is sent.
void QuibModel::ServeDeviceFileRequest(const std::uint8_t* request, int length) {
    if (!HasWorker()) return;
    const std::vector<std::uint8_t> reply = deviceFiles.HandleRequest(request, length);
    if (!reply.empty()) SendAndWaitAck(reply.data(), static_cast<int>(reply.size()));
}

int QuibModel::CloseDeviceFiles() { return deviceFiles.CloseAll(); }

int QuibModel::WriteListEntry(int id, int index) { return codec.WriteListEntry(id, index); }
int QuibModel::WriteScalarSetting(int id) { return codec.WriteScalarSetting(id); }
int QuibModel::WriteSetting(int id, int entryCount) { return codec.WriteSetting(id, entryCount); }

// The message is two command bytes, the old password's field and then the new one's. If either
// password cannot be sent, the result is -1 and the device hears nothing.
int QuibModel::ChangePassword(const wxString& oldPassword, const wxString& newPassword) {
    std::uint8_t message[2 + 2 * proto::kPasswordFieldBytes] = {proto::kSession, proto::kSessionChangePassword};
    if (!MakePasswordField(oldPassword, message + 2) ||
        !MakePasswordField(newPassword, message + 2 + proto::kPasswordFieldBytes))
        return -1;
    // Cleared before sending, because the outcome is read from this state and not from the send's
    // result: a state left from an earlier login would look like success. If it is still
    // kSessionNone afterwards, the change counts as failed.
    SessionState = kSessionNone;
    SendAndWaitAck(message, sizeof message);
    frame::Wipe(message, sizeof message);  // the passwords are sent: no copy stays
    return SessionState == kSessionNone ? -1 : 0;
}

std::uint8_t* QuibModel::GetSettingsData() { return image.Data(); }

// Returns the result of the send, or -1 for a password that does not fit the field; unlike
// ChangePassword it does not look at the session state.
int QuibModel::SendPassword(const wxString& password) {
    std::uint8_t message[2 + proto::kPasswordFieldBytes] = {proto::kSession, proto::kSessionLogin};
    if (!MakePasswordField(password, message + 2)) return -1;
    const int result = SendAndWaitAck(message, sizeof message);
    frame::Wipe(message, sizeof message);  // the password is sent: no copy stays
    return result;
}

int QuibModel::SendTestCommand(std::uint8_t code) { return SendBytes({proto::kTest, code}); }

wxString QuibModel::GetDeviceName() { return Latin1FieldToString(image.Field(3), kDeviceNameBytes); }

// A name that cannot be written in Latin-1 or is too long is refused before the field is touched.
// Only the image changes; nothing is sent to the device.
bool QuibModel::SetDeviceName(const wxString& name) {
    std::string bytes;
    if (!TypedTextToLatin1(name, bytes) || bytes.size() > EditableTextChars(3, 0)) return false;
    std::uint8_t* field = image.Field(3);
    // The whole field is zeroed first, so a shorter name leaves no tail of the longer one before
    // it.
    std::memset(field, 0, kDeviceNameBytes);
    std::memcpy(field, bytes.data(), bytes.size());
    return true;
}

// On the half scale 0 to 100 is stored as 25 to 75. The division drops the remainder: 60 and 61
// both give 55, which reads back as 60.
std::uint8_t QuibModel::ContrastToStored(int value) const {
    const int v = value & 0xFF;
    return static_cast<std::uint8_t>(behaviour.contrastHalfScale ? v / 2 + 25 : v);
}

int QuibModel::StoredToContrast(std::uint8_t stored) const {
    if (!behaviour.contrastHalfScale) return stored;
    const int v = stored * 2 - 50;  // 25..75 shown as 0..100
    // Stored values outside 25..75 are held to the ends of the scale: 20 would give -10 and shows
    // as 0, 80 would give 110 and shows as 100.
    return v < 0 ? 0 : (v > 100 ? 100 : v);
}

// An image without field 127 reads as contrast 0, and SetContrast then changes nothing.
int QuibModel::GetContrast() {
    const std::uint8_t* field = image.Field(127);
    return field ? StoredToContrast(*field) : 0;
}

void QuibModel::SetContrast(int contrast) {
    if (std::uint8_t* field = image.Field(127)) *field = ContrastToStored(contrast);
}

// Sends the value in its stored form but leaves the image as it is, so a preview does not alter
// the settings.
int QuibModel::PreviewContrast(int contrast) { return SendBytes({proto::kPreviewContrast, ContrastToStored(contrast)}); }

void QuibModel::SetSessionState(std::uint8_t state) { SessionState = state; }
int QuibModel::EndSession() { return SendBytes({proto::kSession, proto::kSessionEnd}); }
std::uint8_t QuibModel::GetSessionState() { return SessionState; }
bool QuibModel::IsConnected() { return IsLinkUp(); }
int QuibModel::RequestSessionState() { return SendBytes({proto::kSession, proto::kSessionAccessRequest}); }

bool QuibModel::HasCallNumberLimit() {
    return behaviour.voiceCallMembers ? callNumberLimited != 0 : qdm_device::HasCallNumberLimit();
}

// Compares ASCII characters: '3' at position 4 goes with '1' at 12, and '4' with '0'. Models
// without the gate answer false whatever their code is.
bool QuibModel::MatchesHardwareCode() const {
    if (!behaviour.hardwareCodeGate) return false;
    const std::uint8_t c4 = hardwareCode[4], c12 = hardwareCode[12];
    return (c4 == '3' && c12 == '1') || (c4 == '4' && c12 == '0');
}

int QuibModel::ListEntryCount(int id) { return codec.ListEntryCount(id); }
std::size_t QuibModel::EditableTextChars(int field, std::size_t offset) {
    return codec::EditableTextChars(model, field, offset);
}
bool QuibModel::WritesWhole(int id, int index) { return codec.WritesWhole(id, index); }
std::vector<TextHeldBack> QuibModel::TextsHeldBack(int id, int index) { return codec.TextsHeldBack(id, index); }

// Models without the voice call members keep the base class's rule; the others allow at most three
// voice call events.
bool QuibModel::CheckSosEventLimit() {
    if (!behaviour.voiceCallMembers) return qdm_device::CheckSosEventLimit();
    int voiceCalls = 0;
    for (int i = 0; i < ListEntryCount(24); ++i) {
        const SosEventRecord* event = image.Entry<SosEventRecord>(24, i);
        if (!event) break;
        // The counter moves only when the event has type 2 and a phone number, because && stops at
        // the first false part. Three such events pass; the fourth makes the result false.
        if (event->eventType == 2 && event->phoneNumber[0] != 0 && ++voiceCalls > 3) return false;
    }
    return true;
}

int QuibModel::EditItem(const wxTreeItemId& item) { return view ? view->EditItem(*this, item) : 0; }

void QuibModel::BuildSettingsTree() {
    if (view) view->BuildSettingsTree(*this);
}

wxString QuibModel::GetHelpText(const wxTreeItemId& item) {
    return view ? view->GetHelpText(*this, item) : wxString();
}

settingsfile::Subject QuibModel::FileSubject() {
    // A window without a device has its file as its only source.
    const bool fileWindow = GetDeviceEntry().productId == 0;
    // Only a file window hands over a place for tones read from the file; a model with a device
    // passes null.
    return {image, *this, receivedEnvironments, fileWindow, fileWindow ? &tonesFromFile : nullptr};
}

int QuibModel::LoadSettingsFile(const wxString& path) {
    return LoadSettingsXml(path, wxString::FromAscii(settingsfile::RootName(model)));
}

// Takes the root name as a parameter, so a file with another model's root can be read into this
// image; LoadSettingsFile passes the model's own.
int QuibModel::LoadSettingsXml(const wxString& path, const wxString& rootName) {
    return settingsfile::LoadSettingsFile(FileSubject(), path, rootName, &fileNotes);
}

int QuibModel::LoadSettingsText(const std::string& text, const settingsfile::ElementChoice* only) {
    // The notes on reading are reset so that they describe this text alone; those on saving are
    // left as they were.
    fileNotes.skipped.clear();
    fileNotes.countsTaken.clear();
    fileNotes.readProblem = FileReadProblem::None;
    fileNotes.readError = 0;
    return settingsfile::ReadSettings(FileSubject(), text, settingsfile::RootName(model), &fileNotes.skipped,
                                      &fileNotes.countsTaken, only);
}

int QuibModel::SaveSettingsFile(const wxString& path) {
    fileNotes.leftOut.clear();
    return settingsfile::SaveSettingsFile(FileSubject(), path, &fileNotes.saveError,
                                          &fileNotes.leftOut);
}
