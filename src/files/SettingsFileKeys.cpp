/*
 * Describes, as constant data, the elements a settings file can hold: the setting each stands for,
 * the models that have it, and the bytes or bits of the image its attributes map to. Small
 * constexpr helpers build attribute rows, which are gathered into arrays that keys of the same
 * layout share; a second set of helpers ties such an array to a key in kKeys. FindKey narrows that
 * one table to a model by mask and name, and SettingIdOfElement rests on it, while AllKeys hands
 * the table out unfiltered. Nothing here changes at run time, so the functions need no order of
 * calls.
 */
#include "files/SettingsFileKeys.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#include "codec/FieldAccess.h"
#include "codec/Records.h"

namespace settingsfile {
namespace {

using namespace models;

// Model sets the rows use beyond those of ModelId.h.
constexpr ModelMask kNotQdm01 = kQdm03 | kSecondFamily;
// The complement also sets bits that belong to no model, and the & with kAll drops them. Settings
// 135 and 137 use this mask, so FindKey gives null for both on a kQdm04_93 model.
constexpr ModelMask kNotQdm04_93 = kAll & ~kQdm04_93;
// Settings 194, 195 and 196 share this mask, so a model has either all three or none of them.
constexpr ModelMask kBeaconScan = kQdm04_93 | kQdm92Twins;
// Models whose status-message parts have the ManDown pre-alarm bit in the file.
constexpr ModelMask kPreAlarmBit = kQdm04Twins | kQdm04_92;

// The byte count also decides which numbers a file may hold: FieldRange derives 0..255 from one
// byte and 0..65535 from two, while four bytes take signed and unsigned numbers alike. The rule is
// the last default, so a row that needs one has to name its models too.
constexpr AttrRow Int(const char* name, std::size_t offset, std::uint8_t bytes, ModelMask models = kAll,
                      ReadRule rule = ReadRule::AsIs) {
    // AttrRow keeps the offset in one byte and the cast drops higher bits silently: 260 would
    // become 4. Offsets therefore have to stay below 256.
    return {name, models, AttrKind::Int, static_cast<std::uint8_t>(offset), bytes, 0, rule, 0};
}
// Shift comes before width here, the reverse of AttrRow, where the width sits in `size`. Two
// swapped literals still compile but move the part: shift 4 with width 2 covers bits 4 and 5,
// shift 2 with width 4 covers bits 2 to 5.
constexpr AttrRow Bits(const char* name, std::size_t offset, std::uint8_t shift, std::uint8_t width = 1,
                       ModelMask models = kAll) {
    return {name, models, AttrKind::Bits, static_cast<std::uint8_t>(offset), width, shift, ReadRule::AsIs, 0};
}
// A part (FieldAccess.h) of the setting's byte or of its record.
constexpr AttrRow Bits(const char* name, const BitField& part, ModelMask models = kAll) {
    return Bits(name, part.offset, part.shift, part.width, models);
}
// The text at `offset` of the key's field or record: its length is the codec's
// (codec::DecodedTextChars), a text of at most that many characters loads whole.
constexpr AttrRow Text(const char* name, std::size_t offset, ModelMask models = kAll) {
    // The zero size is no length: AttrBytes and TextFits ask the codec by setting and offset. With
    // an offset the codec has no text field for, AttrBytes returns 0.
    return {name, models, AttrKind::Text, static_cast<std::uint8_t>(offset), 0, 0, ReadRule::AsIs, 0};
}
// Changes and returns a copy, so it can wrap a row inside an array initialiser. "Previous" means
// the position in the array: the type in kAssistanceNumber depends on ASS_text, and a row put
// between the two would tie it to another attribute.
constexpr AttrRow WithPrevious(AttrRow row) {
    row.flags |= kWithPrevious;
    return row;
}

// Replaces the AsIs that Text always sets, since Text has no parameter for a rule; name, mask and
// offset stay as they were.
constexpr AttrRow WithRule(AttrRow row, ReadRule rule) {
    row.rule = rule;
    return row;
}

// --- scalar values ---
constexpr AttrRow kU8[] = {Int("value", 0, 1)};
// Low byte first: the bytes 0x2C 0x01 are 300. A number above 65535 is outside FieldRange and is
// refused, not cut to 16 bits.
constexpr AttrRow kU16[] = {Int("value", 0, 2)};
// -1 and 4294967295 are both in range and give the same four bytes, because ApplyRule keeps the
// low 32 bits.
constexpr AttrRow kU32[] = {Int("value", 0, 4)};
// The range is tested before the rule: 7 fits a byte and is stored as 1, but 256 does not fit and
// the element is left.
constexpr AttrRow kFlag[] = {Int("value", 0, 1, kAll, ReadRule::Flag)};
// 2 stays 2 and 3 becomes 0, while a number above 255 already fails the range of one byte.
constexpr AttrRow kAtMost2[] = {Int("value", 0, 1, kAll, ReadRule::AtMost2)};
// Written out because Int would set the other kind, and with it the opposite byte order. Here the
// bytes 1, 2, 3, 4 make 0x01020304, which is 16909060.
constexpr AttrRow kIPv4[] = {{"value", kAll, AttrKind::IPv4, 0, 4, 0, ReadRule::AsIs, 0}};
// A text setting. A text holds what the device sent, whatever an editor
// would let one type: phone numbers with blanks, dashes or letters, as many
// characters as the device keeps.
constexpr AttrRow kText[] = {Text("value", 0)};
// The PIN: as its editor takes it, where the editor checks it (qdm01's takes any four characters).
constexpr AttrRow kPinCode[] = {
    WithRule(Text("value", 0, kAll & ~kQdm01), ReadRule::PinCode),
    Text("value", 0, kQdm01),
};

// --- parts ---
constexpr AttrRow kStatusMessages[] = {
    Bits("value.mandownOnOff", fields::kStatusManDown),
    Bits("value.power_off", fields::kStatusPowerOff),
    Bits("value.power_on", fields::kStatusPowerOn),
    Bits("value.undocked", fields::kStatusUndocked),
    Bits("value.docked", fields::kStatusDocked),
    Bits("value.low_battery", fields::kStatusLowBattery),
    Bits("value.mandown_prealarm", fields::kStatusPreAlarm, kPreAlarmBit),
};
// Parts sets no keepAbsentParts for this element, so a file that gives only message_resending
// makes the other part 0.
constexpr AttrRow kRslpSettings[] = {
    Bits("value.message_resending", fields::kRslpResending),
    Bits("value.use_google_format", fields::kRslpGoogleFormat),
};
// The amber-alert mode has four bits in the image; every reader takes all four.
constexpr AttrRow kAmberAlert[] = {
    Bits("value.ack_needed", fields::kAmberAck),
    Bits("value.phonenums_type", fields::kAmberNumberType),
    Bits("value.mode", fields::kAmberMode),
};
// Used by kQdm01 alone, as setting 145. The list in setting 157 holds the same two parts for each
// environment, as bits of the record's flags (kEnvironment).
constexpr AttrRow kEnvironmentNormal[] = {
    Bits("value.light_usage", fields::kGenericLight),
    Bits("value.vibra_usage", fields::kGenericVibra),
};
constexpr AttrRow kSelfTest[] = {
    Bits("value.DIN0825_enable", fields::kSelfTestEnable),
    Bits("value.DIN0825_wait_ack", fields::kSelfTestWaitAck),
    Bits("value.DIN0825_poweroff_docking_inf", fields::kSelfTestPowerOffDocking),
};
constexpr AttrRow kChargerActions[] = {
    Bits("value.power_off_placed_to_charger", fields::kChargerTurnOff),
    Bits("value.power_on_picked_from_charger", fields::kChargerTurnOn),
};
// The date format has four bits in the image (formats 0..8); every reader takes all four.
constexpr AttrRow kDisplaySettings[] = {
    Int("value.display_on_time", offsetof(DisplaySettings, display_on_time), 4),
    Bits("value.show.display_clock", fields::kClockFormat),
    Bits("value.show.display_date", fields::kDateFormat),
    Int("value.clock_show_time", offsetof(DisplaySettings, clock_show_time), 4),
    Int("value.time_offset", offsetof(DisplaySettings, time_offset), 4),
    Int("value.timezone", offsetof(DisplaySettings, timezone), 2),
    Int("value.clock_contrast", offsetof(DisplaySettings, clock_contrast), 1),
    Int("value.orientation", offsetof(DisplaySettings, orientation), 1),
    Int("value.dst", offsetof(DisplaySettings, dst), 1),
};
// Only `enabled` is normalised, so 5 is stored as 1; the three parameters take the whole 32-bit
// range as it stands. offsetof lets a row follow its member when the struct is reordered, but a
// changed member width has to be changed here by hand.
constexpr AttrRow kEconomyMode[] = {
    Int("value.enabled", offsetof(RealtimeEconomyMode, enabled), 1, kAll, ReadRule::Flag),
    Int("value.param1", offsetof(RealtimeEconomyMode, param1), 4),
    Int("value.param2", offsetof(RealtimeEconomyMode, param2), 4),
    Int("value.param3", offsetof(RealtimeEconomyMode, param3), 4),
};
// Three texts share setting 190, and only the offset tells them apart when the codec is asked for
// their lengths.
constexpr AttrRow kEasyModeTexts[] = {
    Text("value.gsm_text", offsetof(EasyModeTexts, gsm_text)),
    Text("value.gps_text", offsetof(EasyModeTexts, gps_text)),
    Text("value.bat_text", offsetof(EasyModeTexts, bat_text)),
};

// --- list records ---
constexpr AttrRow kSosEvent[] = {
    Int("value.event_type", offsetof(SosEventRecord, eventType), 1),
    Text("value.phone_number", offsetof(SosEventRecord, phoneNumber)),
    Text("value.name", offsetof(SosEventRecord, name)),
    Int("value.event_retries", offsetof(SosEventRecord, retries), 1),
    Int("value.event_group", offsetof(SosEventRecord, group), 1),
};
// The record is a bare number, so its offset is 0. Which unit it belongs to comes from the
// element's "index", not from this row.
constexpr AttrRow kWirelessUnit[] = {Int("value", 0, 2)};
// The text and SMS type of an assistance number travel as setting 173
// (SettingsFileTravel); a reader takes the type only with the text.
constexpr AttrRow kAssistanceNumber[] = {
    Text("value.ASS_call_number", offsetof(AssistanceNumberRecord, callNumber)),
    Text("value.ASS_SMS_number", offsetof(AssistanceNumberRecord, smsNumber)),
    Text("value.ASS_text", offsetof(AssistanceNumberRecord, text), kNotQdm01),
    WithPrevious(Int("value.type", offsetof(AssistanceNumberRecord, smsType), 1, kNotQdm01)),
};
// LOC and TRG are bits of one byte, so storing one has to leave the other as it is; CALL has a
// byte of its own. The shifts come from the record's own bit constants, which keeps the file and
// the record in step.
constexpr AttrRow kWhiteList[] = {
    Text("value.white_number", offsetof(WhiteListRecord, number)),
    Bits("value.actions_allowed.LOC", offsetof(WhiteListRecord, actions), BitOf(WhiteListRecord::kLocBit)),
    Bits("value.actions_allowed.TRG", offsetof(WhiteListRecord, actions), BitOf(WhiteListRecord::kTrgBit)),
    Int("value.actions_allowed.CALL", offsetof(WhiteListRecord, callMode), 1),
};
// Offsets count from the start of one record, not of setting 144; RecordBlock adds the index times
// the record size.
constexpr AttrRow kInternalCommand[] = {
    Int("value.mode", offsetof(InternalCommandRecord, mode), 1),
    Text("value.phonenum", offsetof(InternalCommandRecord, phoneNumber)),
    Text("value.command", offsetof(InternalCommandRecord, command)),
};
// The service number of a server travels as setting 172 (second family),
// and every server gives the count of servers in use (SettingsFileTravel).
constexpr AttrRow kMessageServer[] = {
    Int("value.index_max", offsetof(MessageServerRecord, index_max), 1),
    Int("value.format", offsetof(MessageServerRecord, format), 1),
    Int("value.protocol", offsetof(MessageServerRecord, protocol), 1),
    Int("value.server_portnum", offsetof(MessageServerRecord, server_portnum), 2),
    Int("value.messages", offsetof(MessageServerRecord, messages), 4),
    Text("value.server_url", offsetof(MessageServerRecord, server_url)),
    Text("value.service_number", offsetof(MessageServerRecord, service_number), kSecondFamily),
};
// Only the vibra and light bits of the flags are in the file.
constexpr AttrRow kEnvironment[] = {
    Int("value.earp_volume", offsetof(EnvironmentRecord, earp_volume), 1),
    Int("value.tone_volume", offsetof(EnvironmentRecord, tone_volume), 1),
    Bits("value.vibra_usage", offsetof(EnvironmentRecord, flags), BitOf(EnvironmentRecord::kVibraBit)),
    Bits("value.light_usage", offsetof(EnvironmentRecord, flags), BitOf(EnvironmentRecord::kLightBit)),
    Int("value.tone", offsetof(EnvironmentRecord, tone), 1),
};
// Taking the array by reference lets N come from its type, so attrCount cannot disagree with it.
// The row stores only a pointer, so the array has to outlive the table, as the namespace-scope
// constants above do. `models` and `presentOnly` are of one type and stand side by side: swapping
// them would compile.
template <std::size_t N>
constexpr KeyRow Key(const char* key, std::uint8_t id, ModelMask models, ModelMask presentOnly, Shape shape,
                     const AttrRow (&attrs)[N], ModelMask keepAbsent = 0,
                     std::uint8_t flags = 0) {
    // attrCount is a single byte, which limits an array to 255 rows.
    return {key, id, models, presentOnly, shape, attrs, static_cast<std::uint8_t>(N), keepAbsent, flags};
}
// With presentOnly left at 0, each model in `models` writes the element whether or not the setting
// is present.
template <std::size_t N>
constexpr KeyRow Scalar(const char* key, std::uint8_t id, ModelMask models, const AttrRow (&attrs)[N],
                        ModelMask presentOnly = 0) {
    return Key(key, id, models, presentOnly, Shape::Scalar, attrs);
}
// Passes no keepAbsent mask, so a missing attribute reads 0. The status_messages row calls Key
// directly because the models with the pre-alarm bit keep missing parts.
template <std::size_t N>
constexpr KeyRow Parts(const char* key, std::uint8_t id, ModelMask models, const AttrRow (&attrs)[N],
                       ModelMask presentOnly = 0) {
    return Key(key, id, models, presentOnly, Shape::Parts, attrs);
}
// Here `id` names the whole list, and presentOnly is judged entry by entry: a second-family device
// that holds two assistance numbers gets two ass_number elements.
template <std::size_t N>
constexpr KeyRow List(const char* key, std::uint8_t id, ModelMask models, const AttrRow (&attrs)[N],
                      ModelMask presentOnly = 0) {
    return Key(key, id, models, presentOnly, Shape::List, attrs);
}
// Takes no masks: FindKey finds such a key for every model, so a file that has it can be read,
// while kReadOnly keeps it out of written files.
template <std::size_t N>
constexpr KeyRow ReadOnly(const char* key, std::uint8_t id, const AttrRow (&attrs)[N]) {
    return Key(key, id, kAll, 0, Shape::Scalar, attrs, 0, kReadOnly);
}

// P: written only when present.
constexpr ModelMask P = kAll;

// Row order is the order of elements in a written file, not the order of ids: 138 stands between
// 27 and 28, and 48 before 46, so sorting by id would change the files. Rows may share an id, as
// the two ui_button_function rows do with 181. A key should occur once per model, since FindKey
// stops at the first match.
constexpr KeyRow kKeys[] = {
    Scalar("pin_code", 4, kAll, kPinCode),
    Scalar("generic_sound_level", 5, kQdm01, kU8),
    Scalar("lost_GSM_beep", 6, kAll, kU16),
    Scalar("white_list_usage", 7, kAll, kU8),
    Scalar("service_center_number", 8, kAll, kText),
    Scalar("RSLP_request_header", 9, kAll, kU8),
    Scalar("RSLP_response_header", 10, kAll, kU8),
    Scalar("automatic_answer", 11, kAll, kU8),
    Scalar("GPS_sleep_time", 12, kAll, kU16),
    Scalar("GPS_max_search_time", 13, kAll, kU16),
    Key("status_messages", 14, kAll, 0, Shape::Parts, kStatusMessages, kPreAlarmBit),
    Scalar("QS_key_activation_mode", 15, kAll, kU8),
    Scalar("QS_activation_method_timeout", 16, kAll, kU8),
    Scalar("QS_GPS_on_time", 17, kAll, kU16),
    Scalar("QS_cancellation_period", 18, kAll, kU8),
    Scalar("QS_end_key_timeout", 19, kAll, kU8),
    Scalar("QS_displays", 20, kAll, kU8),
    Scalar("QS_vibrator", 21, kAll, kU8),
    Scalar("QS_application_sound_level", 22, kQdm01, kU8),
    Scalar("QS_speaker_level", 23, kQdm01, kU8),
    List("quib_sos_event", 24, kAll, kSosEvent),
    Scalar("RSLP_SOS_text", 25, kAll, kText),
    Scalar("RSLP_MD_text", 26, kAll, kText),
    Scalar("RSLP_RF_SOS_text", 27, kAll, kText),
    Scalar("amber_alert_sos_text", 138, kAll, kText),
    List("wireless_alert_unit", 28, kAll, kWirelessUnit),
    Scalar("event_start_delay", 29, kAll, kU8),
    Scalar("call_timeout", 30, kAll, kU16),
    Scalar("full_sos_cycles", 31, kAll, kU8),
    Scalar("emergency_number_text", 32, kAll, kText),
    Scalar("post_emergency_beep", 33, kAll, kU8),
    Parts("rslp_settings", 34, kAll, kRslpSettings),
    Scalar("QS_MD_alerts_when", 35, kAll, kU8),
    Scalar("QS_MD_sensor_usage", 36, kAll, kU8),
    Scalar("QS_MD_polling_interval", 37, kAll, kU8),
    Scalar("QS_MD_no_alarm_duration", 38, kAll, kU16),
    Scalar("QS_MD_pre_alarm_duration", 39, kAll, kU16),
    Scalar("QS_MD_normal_status_delay", 40, kAll, kU8),
    Scalar("QS_MD_motion_sensibility", 41, kAll, kU16),
    Scalar("QS_MD_mandown_angle", 42, kAll, kU8),
    Scalar("QS_MD_activate_in_idle", 43, kAll, kU8),
    Scalar("GPRS_usage", 44, kAll, kU8),
    Scalar("GPRS_id", 45, kAll, kText),
    Scalar("GPRS_port_number", 48, kQdm01, kU16),
    Scalar("GPRS_service_number", 46, kAll, kText, kSecondFamily),
    Scalar("GPRS_APN", 49, kAll, kText),
    Scalar("GPRS_user_name", 50, kAll, kText),
    Scalar("GPRS_password", 51, kAll, kText),
    Scalar("GPRS_DNS1", 52, kAll, kIPv4),
    Scalar("GPRS_DNS2", 53, kAll, kIPv4),
    Scalar("GPRS_international_roam_block", 54, kAll, kU8),
    Scalar("heartbeat_interval", 55, kAll, kU32),
    Scalar("reconnect_interval", 56, kAll, kU32),
    Scalar("GPRS_connection_mode", 57, kAll, kU8),
    // The second family sends only the assistance numbers it holds: an
    // entry is written only when the window has it.
    List("ass_number", 58, kAll, kAssistanceNumber, kSecondFamily),
    List("white_list", 59, kAll, kWhiteList),
    Scalar("sleep_mode", 128, kAll, kU8),
    Scalar("gps_motion_sensitive_on", 123, kAll, kU8),
    Scalar("gps_motion_sensitivity", 124, kAll, kU8),
    Scalar("AGPS_usage", 120, kAll, kU8),
    Scalar("QS_alarm_call_continue", 129, kAll, kU8),
    Scalar("quib_sos_post_emergency_usage", 121, kAll, kU8),
    Scalar("power_off_button_disabled", 122, kAll, kU8),
    Scalar("indoor_module_power_state", 133, kAll, kU8),
    Parts("amber_alert", 131, kAll, kAmberAlert),
    Scalar("amber_alert_phonenum", 134, kAll, kText),
    Scalar("amber_alert_deactivation_phonenum", 135, kNotQdm04_93, kText),
    Scalar("amber_alert_prealarm_time", 136, kAll, kU32),
    Scalar("amber_alert_automatimodetime", 137, kNotQdm04_93, kU32),
    Scalar("GPRS_server_address", 139, kQdm01, kText),
    Scalar("RSLP_ack_responce_time", 140, kAll, kU16),
    Scalar("rfmodule_sleep_time", 141, kAll, kU8),
    Scalar("beacon_search_time", 142, kAll, kU8),
    Scalar("beacon_battery_warning_sending", 143, kAll, kU8),
    Parts("environment_normal", 145, kQdm01, kEnvironmentNormal),
    Parts("DIN0825_settings", 146, kAll, kSelfTest),
    List("internal_rslp_command", 144, kAll, kInternalCommand),
    List("message_servers", 156, kNotQdm01, kMessageServer, kSecondFamily),
    List("environment", 157, kNotQdm01, kEnvironment, kSecondFamily),
    Scalar("amber_alert_time", 161, kNotQdm01, kU32, P),
    Parts("desktop_charger_actions", 162, kNotQdm01, kChargerActions, P),
    Scalar("QS_MD_no_movement_duration", 163, kNotQdm01, kU16, P),
    Scalar("QS_MD_restart_mode", 165, kNotQdm01, kU8, P),
    Parts("display_settings", 164, kQdm04Twins, kDisplaySettings, P),
    // The device keeps these two bytes as it was sent them (the program sends
    // 1 for any other value than 0): they load as they stand.
    Scalar("QS_MD_freefall_en", 166, kSecondFamily, kU8, P),
    Scalar("QS_MD_impact_en", 167, kSecondFamily, kU8, P),
    Scalar("osm_message_tone", 158, kNotQdm01, kU8, P),
    Scalar("ripcord_enabled", 168, kQdm04Twins, kU8, P),
    Scalar("ripcord_cancel_enabled", 169, kQdm04Twins, kFlag, P),
    Parts("GPS_realtimepowermode", 170, kSecondFamily, kEconomyMode, P),
    Scalar("RIPCORD_SOS_text", 171, kQdm04Twins, kText, P),
    Scalar("Incoming_call_rejected", 174, kSecondFamily, kFlag, P),
    Scalar("Show_beacon_name", 177, kSecondFamily, kFlag, P),
    Scalar("Forced_gprs_ack", 178, kSecondFamily, kFlag, P),
    Scalar("MD_prealarm_cancel", 180, kQdm92Twins, kFlag, P),
    Key("ui_button_function.num_of_buttons", 181, kQdm04Twins, P, Shape::UiKeyCount, kU8),
    Key("ui_button_function.button_function", 181, kQdm04Twins, P, Shape::UiKeyEntry, kU8),
    Scalar("ui_button_method", 182, kQdm04Twins, kU8, P),
    Scalar("QS_MD_pause_time", 183, kQdm04Twins, kU32, P),
    Scalar("valid_gps_pos_time", 184, kSecondFamily, kU32, P),
    Scalar("use_fixed_position_source", 185, kSecondFamily, kU8, P),
    Scalar("beacon_data_sort_and_send", 186, kSecondFamily, kU8, P),
    Key("environment_button_tone_mute", 187, kSecondFamily, P, Shape::MuteTone, kU8),
    Scalar("silent_call_initiation", 188, kSecondFamily, kU8, P),
    Scalar("hide_call_numbers", 189, kSecondFamily, kU8, P),
    Parts("easy_mode_texts", 190, kQdm04Twins, kEasyModeTexts, P),
    Scalar("haptic_vibra_feedback", 191, kQdm04Twins, kU8, P),
    Scalar("beacon_data_preserve_time", 192, kSecondFamily, kU16, P),
    Scalar("amber_alert_call_num", 193, kQdm04Twins, kText, kQdm04),
    Scalar("ble_beacon_scan_enable", 194, kBeaconScan, kU8, P),
    Scalar("wifi_ap_scan_enable", 195, kBeaconScan, kU8, P),
    Scalar("beacon_name_filter", 196, kBeaconScan, kText, P),
    Scalar("ui_battery_warning_mode", 197, kSecondFamily, kAtMost2, P),
    // Read by every model, written by none.
    ReadOnly("AGPS_file_server_url", 151, kText),
    ReadOnly("AGPS_file_server_portnum", 152, kU16),
    ReadOnly("AGPS_file_name", 153, kText),
    ReadOnly("AGPS_serverpass", 154, kText),
};

}  // namespace

// The rows are static constants, so the pointer stays valid for the whole run. A caller that walks
// them has to test each row's `models` itself, and kReadOnly before writing.
KeyTable AllKeys() { return {kKeys, std::size(kKeys)}; }

// Scans the table from the top and compares names byte for byte, so case counts; `key` must not be
// null, since strcmp reads it. A name that exists for other models only is not found:
// generic_sound_level gives null outside kQdm01.
const KeyRow* FindKey(ModelId model, const char* key) {
    for (const KeyRow& row : kKeys)
        if (ModelIn(model, row.models) && std::strcmp(row.key, key) == 0) return &row;
    return nullptr;
}

// Several elements can give one number: both ui_button_function elements give 181, so the result
// does not lead back to a single row.
int SettingIdOfElement(ModelId model, const std::string& name) {
    const KeyRow* row = FindKey(model, name.c_str());
    // The id is an unsigned byte widened to int, so -1 cannot be mistaken for a setting.
    return row ? row->setting : -1;
}

}  // namespace settingsfile
