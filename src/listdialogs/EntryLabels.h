#pragma once
// What the settings tree shows of a list entry: its caption and its label,
// made from the entry's record and the model's words alone. No window is
// needed: the tree, its outline in memory and the console program read the
// same labels, and each entry's dialog calls these for its item's text.
#include "codec/Records.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

class qdm_device;
class SettingCatalogue;

// The word the tree shows for a value, or an entry, that the window has not
// got, in place of its value: "not read".
wxString NotReadText();
// True when the window has not got entry `entry` of setting `id` of the
// model (a setting that is no list: entry 0).
bool NotGot(qdm_device& model, int id, int entry);
// True when the window has got an entry of list `id` of the model, or has
// not got one (a read named it as not arrived, or nothing gave it yet): the
// parts of a list a complete read shows, shown and labelled whether they
// were got or read "not read". False for a list the model does not have.
bool PresentOrNotRead(qdm_device& model, int id);

// The kinds of list entries the tree shows, one a dialog class.
enum class EntryKind : std::uint8_t {
    SosEvent, AssistanceNumber, AssistanceNumberExt, WhiteList, InternalCommand, MessageServer, MessageServerEx,
    Environment, WirelessUnit,
};
// The name of the dialog class of a kind, as the tree outline shows it.
const char* EntryKindName(EntryKind kind);

// --- captions: what the tree calls an entry, before its values ---

// "Event 2" for index 1.
wxString SosEventCaption(int index);
// "Assistance Number 1" for index 0.
wxString AssistanceNumberCaption(int index);
// The white-list entry's number as the tree shows it before its text: "3" for index 2.
wxString WhiteListEntryNumber(int index);
// "Internal RSLP command 2" for index 1.
wxString InternalCommandCaption(int index);
// Name of a server slot ("Default", "EMG", "INF", "QUIB Outpost", "UnNamed");
// not translated. An index beyond the names gives its number.
wxString MessageServerSlotName(unsigned index);
// "IP Servers EMG" for slot 1.
wxString MessageServerCaption(unsigned index);
// The profile's name ("SOS key" for index 2).
wxString EnvironmentCaption(const SettingCatalogue& names, int index);
// "Unit 2" for index 1.
wxString WirelessUnitCaption(int index);

// --- the words of the entries' choices, which the labels show too ---

// The SOS event types the model's device offers, in choice order.
wxArrayString SosEventTypeChoices(qdm_device& model);
// The choice position of an SOS event type code.
int SosEventTypeToChoice(std::uint8_t type);
// An assistance number's SMS types.
wxArrayString AssistanceTypeChoices();
// An internal command's modes.
wxArrayString InternalCommandModeNames();
// A message server's protocols and security forms.
wxArrayString ServerProtocolNames();
wxArrayString ServerSecurityNames();
// The environments' tones, "Tone_1" to "Tone_12".
wxArrayString EnvironmentToneNames();

// --- labels: the entry item's whole text ---

// "Event 2: Phone No.:112, Name: Home, Type:Call, Retries:3, Group:0", or the
// caption and the not-used text when the entry has no number.
wxString SosEventLabel(const SosEventRecord& record, int index, qdm_device& model);
// "Assistance Number 1 : Call No:112, SMS No:-", or the caption and the
// not-used text when both numbers are empty ("not read" for an entry the
// window has not got).
wxString AssistanceNumberLabel(const AssistanceNumberRecord& record, int index, qdm_device& model);
// As above, and the SMS type and text when the SMS number is not empty ("not
// read" for each while the window has not got them).
wxString AssistanceNumberExtLabel(const AssistanceNumberRecord& record, int index, qdm_device& model);
// "3: 112, LOC:ON, TRG:OFF, call:Auto answer", or the entry number and the
// not-used text when the entry has no number.
wxString WhiteListLabel(const WhiteListRecord& record, int index, qdm_device& model);
// "Internal RSLP command 2: Mode:At startup, Phone No.:555, Command: ?LOC";
// an entry that is off: the caption and the not-used text.
wxString InternalCommandLabel(const InternalCommandRecord& record, int index, qdm_device& model);
// "IP Servers EMG: URL: ADDR, Port: 9000, Protocol: Google" (qdm03); with
// `showBackup` also ", Backup number: ..."; a slot without address: the slot
// and the not-used text.
wxString MessageServerLabel(const MessageServerRecord& record, std::uint8_t index, qdm_device& model,
                            bool showBackup);
// The newer family's text: as above, with ", Security: ..." from firmware
// KR4B.01.045.0000 on, and always the backup number ("-" when it is empty).
wxString MessageServerExLabel(const MessageServerRecord& record, std::uint8_t index, qdm_device& model);
// "SOS key: Earpiece Volume = 3, Tone Volume = 4, Light Mode = OFF, Vibra Mode = ON,
// Mute button tone = OFF, Tone = Tone_6": the mute part where setting 187 is
// present, the tone part from profile 2 on ("OFF" for no tone). A value the
// window has not got reads "not read" ("Tone = not read"); an environment it
// has not got, "SOS key: not read".
wxString EnvironmentLabel(const EnvironmentRecord& record, int index, qdm_device& model);
// "Unit 2 :1A2B"; a unit that is not used: "Unit 1 : " and the not-used text.
wxString WirelessUnitLabel(std::uint16_t id, int index, qdm_device& model);
