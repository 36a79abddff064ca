/*
 * Turns a record of device settings into the one-line text shown for a list entry. A label builder
 * starts from its caption, returns early with "not read" when NotGot says the model lacks the
 * entry, then, for the kinds that can be unused, returns the model's not-used text, and otherwise
 * appends the record's values. The word lists are rebuilt on each call in the current language,
 * and their order matters because stored codes are used as positions in them. Nothing is cached
 * here, so a label is as fresh as the record and model passed in.
 */
#include "listdialogs/EntryLabels.h"

#include "device/Latin1.h"
#include "device/SettingCatalogue.h"
#include "device/qdm_device.h"

#include <wx/intl.h>

#include <initializer_list>

namespace {

wxString FieldText(const char* field, std::size_t width) { return Latin1FieldToString(field, width); }

bool IsOneOf(const wxString& code, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (code == c) return true;
    return false;
}

// A value beyond the list is shown as its number instead of failing: with the two protocol names,
// 1 gives "Google" and 7 gives "7".
wxString NameAt(const wxArrayString& names, unsigned value) {
    if (value < names.size()) return names[value];
    return wxString::Format(wxS("%u"), value);
}

constexpr int kTextSetting = 173;  // the text and type of an assistance number
constexpr int kServers = 156;
constexpr int kBackupNumbers = 172;  // the newer family's backup numbers, one per server
constexpr int kToneSetting = 159;
constexpr int kMuteButtonToneSetting = 187;

// Firmware from which the device uses a server's security byte.
constexpr const char* kSecurityFirmware = "KR4B.01.045.0000";

// Fixed names of the server slots; they do not follow the language.
const char* const kSlotNames[] = {"Default", "EMG", "INF", "QUIB Outpost", "UnNamed", "UnNamed"};

// wxTRANSLATE only marks these strings for the message catalogue and leaves them untranslated;
// EnvironmentToneNames looks the translation up at run time. Translating here would fix the words
// at start-up, before a language may have been chosen.
const char* const kToneNames[] = {
    wxTRANSLATE("Tone_1"), wxTRANSLATE("Tone_2"),  wxTRANSLATE("Tone_3"),  wxTRANSLATE("Tone_4"),
    wxTRANSLATE("Tone_5"), wxTRANSLATE("Tone_6"),  wxTRANSLATE("Tone_7"),  wxTRANSLATE("Tone_8"),
    wxTRANSLATE("Tone_9"), wxTRANSLATE("Tone_10"), wxTRANSLATE("Tone_11"), wxTRANSLATE("Tone_12")};

// "Assistance Number 2 : "
wxString AssistanceCaption(int index) { return AssistanceNumberCaption(index) + " : "; }

// The text both server label builders share.
wxString ServerLabel(const MessageServerRecord& record, std::uint8_t index, qdm_device& model, bool showSecurity,
                     bool showBackup) {
    wxString text = MessageServerCaption(index) + wxS(": ");
    // This test comes before any look at the record, because an entry that was not got would
    // otherwise read as unused or show values that did not come from the device or a file.
    if (NotGot(model, kServers, index)) return text + NotReadText();
    // The address alone decides whether a slot is in use: a port or protocol stored without an
    // address still gives the not-used text.
    if (Latin1FieldLength(record.server_url, sizeof record.server_url) == 0) return text + model.notUsedText;
    text << _("URL") << wxS(": ") << Latin1FieldToString(record.server_url, sizeof record.server_url);
    text << wxS(", ") << _("Port") << wxS(": ") << static_cast<unsigned>(record.Port());
    text << wxS(", ") << _("Protocol") << wxS(": ") << NameAt(ServerProtocolNames(), record.protocol);
    // The security choice is kept in the record's `format` byte, which is used as a position in
    // ServerSecurityNames: 0 is "None", 1 is "SSL/TLS".
    if (showSecurity) text << wxS(", ") << _("Security") << wxS(": ") << NameAt(ServerSecurityNames(), record.format);
    if (showBackup) {
        const wxString number = Latin1FieldToString(record.service_number, sizeof record.service_number);
        text << wxS(", ") << _("Backup number") << wxS(": ");
        // The backup numbers are a list of their own, so they can be missing while the server
        // entry itself was got. The count is checked first because NotGot falls back to entry 0
        // for a setting without entries; a model whose list 172 is absent or too short for this
        // slot shows the number from the record instead.
        if (model.ListEntryCount(kBackupNumbers) > index && NotGot(model, kBackupNumbers, index))
            text << NotReadText();
        else
            text << (number.empty() ? wxString(wxS("-")) : number);
    }
    return text;
}

}  // namespace

wxString NotReadText() { return _("not read"); }

// The entry number is replaced by 0 when the setting has no list entries, so callers can pass a
// profile or slot number without knowing whether the setting is a list. An entry number past the
// end of a real list is passed on unchanged.
bool NotGot(qdm_device& model, int id, int entry) {
    return model.IsEntryNotGot(id, model.ListEntryCount(id) > 0 ? entry : 0);
}

bool PresentOrNotRead(qdm_device& model, int id) {
    if (model.IsSettingPresent(id)) return true;
    const int entries = model.ListEntryCount(id);
    // One missing entry is enough. A setting with a count of 0 skips the loop and gives false.
    for (int entry = 0; entry < entries; ++entry)
        if (model.IsEntryNotGot(id, entry)) return true;
    return false;
}

// The names are fixed, untranslated strings. A new kind needs its own case here, or it falls
// through to the empty string.
const char* EntryKindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::SosEvent: return "QuibSosEventDialog";
    case EntryKind::AssistanceNumber: return "AssistanceNumberDialog";
    case EntryKind::AssistanceNumberExt: return "AssNumberExtDialog";
    case EntryKind::WhiteList: return "WhiteListDialog";
    case EntryKind::InternalCommand: return "InternalRSLPCommandDialog";
    case EntryKind::MessageServer: return "MessageServerDialog";
    case EntryKind::MessageServerEx: return "MessageServerDialogEx";
    case EntryKind::Environment: return "EnvironmentDialog";
    case EntryKind::WirelessUnit: return "WirelessAlertUnitDialog";
    }
    return "";
}

// --- captions ---

wxString SosEventCaption(int index) {
    // The mask is applied after adding one, so the number wraps within a byte: index 254 gives 255
    // and index 255 gives 0.
    return _("Event") + wxString::Format(" %u", static_cast<unsigned>((index + 1) & 0xFF));
}

wxString AssistanceNumberCaption(int index) { return _("Assistance Number ") + wxString::Format("%d", index + 1); }

// Here the mask comes before the addition, unlike in SosEventCaption: index 255 gives "256" and
// index 256 starts again at "1".
wxString WhiteListEntryNumber(int index) { return wxString::Format("%u", static_cast<unsigned>((index & 0xFF) + 1)); }

wxString InternalCommandCaption(int index) {
    return wxString::Format(wxS("%s %d"), _("Internal RSLP command"), index + 1);
}

wxString MessageServerSlotName(unsigned index) {
    // The bound is taken from the array, so adding a slot name needs no change here. Slots 4 and 5
    // both read "UnNamed"; slot 6 is the first to show its number.
    if (index < sizeof kSlotNames / sizeof kSlotNames[0]) return wxString::FromAscii(kSlotNames[index]);
    return wxString::Format(wxS("%u"), index);
}

wxString MessageServerCaption(unsigned index) { return _("IP Servers") + wxS(" ") + MessageServerSlotName(index); }

wxString EnvironmentCaption(const SettingCatalogue& names, int index) {
    return SettingCatalogue::LabelFor(names.profileNames, index);
}

wxString WirelessUnitCaption(int index) {
    return wxString::Format(wxS("%s %u"), _("Unit"), static_cast<unsigned>((index & 0xFFFF) + 1));
}

// --- words ---

wxArrayString SosEventTypeChoices(qdm_device& model) {
    // The order is a contract with SosEventTypeToChoice, which returns positions in this list.
    // Additions belong at the end, and each product group extends the one before it, so a word
    // keeps its position on every model that offers it.
    wxArrayString types;
    types.Add(_("Call"));
    types.Add(_("SMS RSLP"));
    const wxString code = model.GetProductCode();
    // These products add positions 2 and 3. The next test names the same products without KXV90EU,
    // so position 4 never appears without 2 and 3 before it.
    if (IsOneOf(code, {"KXV90EU", "KXV91EU", "KXV92EU", "KXV93EU"})) {
        types.Add(_("SMS Google"));
        types.Add(_("SMS text only"));
    }
    if (IsOneOf(code, {"KXV91EU", "KXV92EU", "KXV93EU"})) {
        types.Add(_("SMS Google hybrid location"));
        // Position 5 also depends on the firmware, so an older device offers five choices and a
        // newer one six.
        if (model.IsFirmwareAtLeast("KR4B.01.052.0000")) types.Add(_("SMS RSLP hybrid location"));
    }
    return types;
}

int SosEventTypeToChoice(std::uint8_t type) {
    // The top bit marks the hybrid location form and the low seven bits hold the type. For
    // example, 0x83 is type 3 with the bit set and gives position 4, while plain 3 gives position
    // 2.
    const bool hybrid = (type & 0x80) != 0;
    switch (type & 0x7F) {
    case 0: return 0;
    case 1: return hybrid ? 4 : 1;
    case 2: return 0;
    case 3: return hybrid ? 4 : 2;
    // The result can lie past the end of the list: 0x84 gives 6, but SosEventTypeChoices fills
    // positions 0 to 5 at most. Callers must check the position against the list they use.
    case 4: return hybrid ? 6 : 3;
    case 5: return 5;
    case 6: return 6;
    default: return 1;
    }
}

// The record's smsType is used directly as a position here, so reordering the words would change
// what stored values mean.
wxArrayString AssistanceTypeChoices() {
    wxArrayString types;
    types.Add(_("RSLP"));
    types.Add(_("Google"));
    types.Add(_("Text only"));
    return types;
}

wxArrayString InternalCommandModeNames() {
    // The position is the stored mode. InternalCommandLabel treats mode 0 as unused, so "OFF" does
    // not appear in that label.
    wxArrayString modes;
    modes.Add(_("OFF"));
    modes.Add(_("At startup"));
    modes.Add(_("Post emergency"));
    return modes;
}

wxArrayString ServerProtocolNames() {
    wxArrayString names;
    names.Add(_("RSLP"));
    names.Add(_("Google"));
    return names;
}

wxArrayString ServerSecurityNames() {
    wxArrayString names;
    names.Add(_("None"));
    names.Add(_("SSL/TLS"));
    return names;
}

wxArrayString EnvironmentToneNames() {
    wxArrayString names;
    for (const char* name : kToneNames) names.Add(wxGetTranslation(name));
    return names;
}

// --- labels ---

wxString SosEventLabel(const SosEventRecord& record, int index, qdm_device& model) {
    wxString text = SosEventCaption(index) + ": ";
    if (NotGot(model, 24, index)) return text + NotReadText();
    const wxString number = Latin1FieldToString(record.phoneNumber, sizeof record.phoneNumber);
    if (number.empty()) return text + model.notUsedText;
    const int position = SosEventTypeToChoice(record.eventType);
    const wxArrayString types = SosEventTypeChoices(model);
    // A type this model does not offer leaves the word empty while the rest of the label is still
    // shown. The size is cast to int so that both sides of the comparison are signed.
    const wxString type = position < static_cast<int>(types.size()) ? types[position] : wxString();
    text << _("Phone No.") << ":" << number << ", " << _("Name") << ": "
         << Latin1FieldToString(record.name, sizeof record.name) << ", " << _("Type") << ":" << type << ", "
         << _("Retries") << ":" << static_cast<unsigned>(record.retries) << ", " << _("Group") << ":"
         << static_cast<unsigned>(record.group);
    return text;
}

wxString AssistanceNumberLabel(const AssistanceNumberRecord& record, int index, qdm_device& model) {
    wxString text = AssistanceCaption(index);
    if (NotGot(model, 58, index)) return text + NotReadText();
    const wxString call = FieldText(record.callNumber, sizeof record.callNumber);
    const wxString sms = FieldText(record.smsNumber, sizeof record.smsNumber);
    if (call.empty() && sms.empty()) return text + model.notUsedText;
    // On models with the call number limit, the call part is left out from index 2 on, so
    // "Assistance Number 3" shows its SMS number alone.
    if (!(model.HasCallNumberLimit() && index > 1))
        text << _("Call No") << ":" << (call.empty() ? wxString("-") : call) << ", ";
    text << _("SMS No") << ":" << (sms.empty() ? wxString("-") : sms);
    return text;
}

wxString AssistanceNumberExtLabel(const AssistanceNumberRecord& record, int index, qdm_device& model) {
    wxString text = AssistanceCaption(index);
    if (NotGot(model, 58, index)) return text + NotReadText();
    const wxString call = FieldText(record.callNumber, sizeof record.callNumber);
    const wxString sms = FieldText(record.smsNumber, sizeof record.smsNumber);
    if (call.empty() && sms.empty()) return text + model.notUsedText;
    text << _("Call No") << ":" << (call.empty() ? wxString("-") : call) << ", " << _("SMS No") << ":";
    // The SMS type and text describe the SMS number, so without one the label ends here with "-".
    if (sms.empty()) return text + "-";
    // Type and text come from setting 173, apart from the numbers in 58, and can be missing on
    // their own. As with the backup numbers, the count is checked first so that a model without
    // that entry shows what the record holds.
    if (model.ListEntryCount(kTextSetting) > index && NotGot(model, kTextSetting, index))
        return text << sms << ", " << _("SMS type") << ":" << NotReadText() << ", " << _("Text") << ":"
                    << NotReadText();
    const wxArrayString types = AssistanceTypeChoices();
    const wxString type = record.smsType < types.size() ? types[record.smsType] : wxString();
    text << sms << ", " << _("SMS type") << ":" << type << ", " << _("Text") << ":"
         << FieldText(record.text, sizeof record.text);
    return text;
}

wxString WhiteListLabel(const WhiteListRecord& record, int index, qdm_device& model) {
    wxString text = WhiteListEntryNumber(index) + ": ";
    if (NotGot(model, 59, index)) return text + NotReadText();
    const wxString number = Latin1FieldToString(record.number, sizeof record.number);
    if (number.empty()) return text + model.notUsedText;
    // The on/off words are indexed by the bit: 0 is the word for off, 1 the word for on.
    text << number << ", " << _("LOC") << ":" << model.onOffWords[(record.actions & WhiteListRecord::kLocBit) ? 1 : 0]
         << ", " << _("TRG") << ":" << model.onOffWords[(record.actions & WhiteListRecord::kTrgBit) ? 1 : 0] << ", "
         << _("call") << ":" << SettingCatalogue::LabelFor(model.callModeWords, record.callMode);
    return text;
}

wxString InternalCommandLabel(const InternalCommandRecord& record, int index, qdm_device& model) {
    wxString text = InternalCommandCaption(index) + wxS(": ");
    if (NotGot(model, 144, index)) return text + NotReadText();
    // The mode decides here, not the phone number: a command that is off reads as unused even if
    // its number and text are still stored.
    if (record.mode == 0) return text + model.notUsedText;
    text << _("Mode") << wxS(":") << NameAt(InternalCommandModeNames(), record.mode);
    text << wxS(", ") << _("Phone No.") << wxS(":")
         << Latin1FieldToString(record.phoneNumber, sizeof record.phoneNumber);
    text << wxS(", ") << _("Command") << wxS(": ") << Latin1FieldToString(record.command, sizeof record.command);
    return text;
}

wxString MessageServerLabel(const MessageServerRecord& record, std::uint8_t index, qdm_device& model,
                            bool showBackup) {
    return ServerLabel(record, index, model, false, showBackup);
}

wxString MessageServerExLabel(const MessageServerRecord& record, std::uint8_t index, qdm_device& model) {
    // The model's firmware decides on the security part at each call, so the same record can give
    // different labels on two devices.
    return ServerLabel(record, index, model, model.IsFirmwareAtLeast(kSecurityFirmware), true);
}

wxString EnvironmentLabel(const EnvironmentRecord& record, int index, qdm_device& model) {
    const auto& onOff = model.onOffWords;
    wxString text = EnvironmentCaption(model, index) + wxS(": ");
    if (NotGot(model, 157, index)) return text + NotReadText();
    text << _("Earpiece Volume") << wxS(" = ") << static_cast<unsigned>(record.earp_volume);
    text << wxS(", ") << _("Tone Volume") << wxS(" = ") << static_cast<unsigned>(record.tone_volume);
    text << wxS(", ") << _("Light Mode") << wxS(" = ") << onOff[(record.flags & EnvironmentRecord::kLightBit) != 0];
    text << wxS(", ") << _("Vibra Mode") << wxS(" = ") << onOff[(record.flags & EnvironmentRecord::kVibraBit) != 0];
    // The mute bit sits in the record's flags but belongs to setting 187, so it has its own
    // presence test and its own "not read", apart from the values of 157 above.
    if (PresentOrNotRead(model, kMuteButtonToneSetting))
        text << wxS(", ") << model.SettingName(kMuteButtonToneSetting) << wxS(" = ")
             << (NotGot(model, kMuteButtonToneSetting, index)
                     ? NotReadText()
                     : onOff[(record.flags & EnvironmentRecord::kMuteButtonToneBit) != 0]);
    // Profiles 0 and 1 end before the tone part. From profile 2 on it is always present, even for
    // a stored "no tone", where the dialog hides its tone row.
    if (index >= 2) {
        wxString name;
        const wxArrayString tones = EnvironmentToneNames();
        // Entry 0 is asked for whatever the profile, because setting 159 carries the tones of the
        // environments as one value. This comes first, since record.tone means nothing until that
        // value has been got.
        if (NotGot(model, kToneSetting, 0))
            name = NotReadText();
        else if (record.tone <= EnvironmentRecord::kMaxTone)
            name = record.tone < tones.size() ? tones[record.tone] : wxString();
        else if (record.tone == EnvironmentRecord::kNoTone)
            name = onOff[0];
        else  // a tone beyond the list shows its number
            name = wxString::Format(wxS("%u"), static_cast<unsigned>(record.tone));
        text << wxS(", ") << _("Tone") << wxS(" = ") << name;
    }
    return text;
}

wxString WirelessUnitLabel(std::uint16_t id, int index, qdm_device& model) {
    if (NotGot(model, 28, index)) return WirelessUnitCaption(index) + wxS(" : ") + NotReadText();
    // An id of 0 marks an unused unit. Others are padded to four hex digits, so 0x2B on index 0
    // reads "Unit 1 :002B".
    if (id != 0) return WirelessUnitCaption(index) + wxString::Format(wxS(" :%04X"), static_cast<unsigned>(id));
    return WirelessUnitCaption(index) + wxS(" : ") + model.notUsedText;
}
