/*
 * Fills one object's tables of display texts through the wxWidgets translation lookup and gives a
 * setting's name by its id. The constructor runs FillCatalogue, which stores each text it looks up
 * in a member, so a language loaded later shows here only after another fill.
 * ApplySecondFamilyNames overwrites two of the stored names, so it has to follow the fill, and
 * every later refill. The word arrays are read by position, so the order of the words in each list
 * carries meaning and not just the words.
 */
#include "device/SettingCatalogue.h"

#include <wx/intl.h>
#include <wx/translation.h>

SettingCatalogue::SettingCatalogue() { FillCatalogue(); }

// Assigns every member anew and appends to none, so a second call leaves nothing of the former
// language behind. Where the loaded catalogues have no translation, _() gives back the English
// source text, so a missing entry shows as English and not as a blank. Keep each text a plain
// literal inside _(), since gettext's extraction tools collect the texts from there.
void SettingCatalogue::FillCatalogue() {
    // Ids without a name (0..2, 60..119 and a few others) stay empty.
    for (wxString& name : settingNames) name.clear();

    // The index is the setting id itself. std::array does not check an index given in brackets, so
    // an id above 198 needs a larger kSettingCount before it gets a name here.
    settingNames[3] = _("Device name");
    settingNames[4] = _("PIN code");
    settingNames[5] = _("Generic sound level");
    settingNames[6] = _("Lost GSM beep tone interval");
    settingNames[7] = _("White list mode");
    settingNames[8] = _("Service center number");
    settingNames[9] = _("Header translation");
    settingNames[10] = _("Header translation");
    // Settings 9 and 10 share one name, as do 51 and 130, 41 and 124, 131 and 138, and 168 and
    // 171. A name therefore does not identify a setting; only the id does.
    settingNames[11] = _("Automatic answer");
    settingNames[12] = _("Sleep time");
    settingNames[13] = _("Max GPS/GNSS search time");
    settingNames[14] = _("Status messages");
    settingNames[15] = _("SOS key activation mode");
    settingNames[16] = _("Activation method timeout");
    settingNames[17] = _("GPS/GNSS on time");
    settingNames[18] = _("Cancellation period");
    settingNames[19] = _("END key timeout");
    settingNames[20] = _("Display");
    settingNames[21] = _("Vibrator");
    settingNames[22] = _("Application sound level");
    settingNames[23] = _("Speaker level");
    settingNames[24] = _("SOS events");
    settingNames[25] = _("SOS key");
    settingNames[26] = _("ManDown");
    settingNames[27] = _("QUIB Button wireless alarm");
    settingNames[28] = _("Wireless alert unit");
    settingNames[29] = _("Event start delay");
    settingNames[30] = _("Call timeout");
    settingNames[31] = _("Full SOS cycles");
    settingNames[32] = _("Emergency number text");
    settingNames[33] = _("Post emergency beep");
    settingNames[34] = _("RSLP settings");
    settingNames[35] = _("Alerts when");
    settingNames[36] = _("Sensor mode");
    settingNames[37] = _("Polling interval");
    settingNames[38] = _("No alarm duration");
    settingNames[39] = _("Pre-alarm duration");
    settingNames[40] = _("Normal status delay");
    settingNames[41] = _("Motion sensitivity");
    settingNames[42] = _("Tilt angle");
    settingNames[43] = _("Activate in idle");
    settingNames[44] = _("Mode");
    settingNames[45] = _("Id");
    settingNames[46] = _("Service number");
    settingNames[47] = _("IP address");
    settingNames[48] = _("Port number");
    settingNames[49] = _("APN");
    settingNames[50] = _("User name");
    settingNames[51] = _("Password");
    settingNames[52] = _("DNS1");
    settingNames[53] = _("DNS2");
    settingNames[54] = _("International roaming blocking");
    settingNames[55] = _("Heartbeat interval");
    settingNames[56] = _("Reconnect interval");
    settingNames[57] = _("Connection mode");
    settingNames[58] = _("Assistance No.");
    settingNames[59] = _("White list");
    settingNames[120] = _("AGNSS mode");
    settingNames[121] = _("Post emergency mode");
    settingNames[122] = _("Power-off key disabled");
    settingNames[123] = _("Motion sensitive");
    settingNames[124] = _("Motion sensitivity");
    settingNames[127] = _("Display contrast");
    settingNames[128] = _("Sleep mode");
    settingNames[129] = _("Alarm call continue");
    settingNames[130] = _("Password");
    settingNames[131] = _("Amber alert");
    // Differs from the first text of beaconPartNames only in its capitals. The lookup is
    // case-sensitive, so the two are separate entries and each needs its own translation.
    settingNames[133] = _("QUIB Beacon Location Enabled");
    settingNames[134] = _("Activation phone number");
    settingNames[135] = _("Deactivation phone number");
    settingNames[136] = _("Pre-alarm time");
    settingNames[137] = _("Automatic mode time");
    settingNames[138] = _("Amber alert");
    settingNames[139] = _("Address");
    settingNames[140] = _("SOS ACK response time");
    settingNames[141] = _("QUIB device SRD receiver sleep duration");
    settingNames[142] = _("QUIB Beacon SRD search duration");
    settingNames[143] = _("Low battery warning forwarding");
    settingNames[144] = _("Internal RSLP command");
    settingNames[145] = _("Generic vibra mode");
    settingNames[146] = _("QUIB self-test");
    // Not translated: the device family's own name for this group.
    settingNames[150] = "New Common Commands for_lark_and_guardsman";
    settingNames[151] = _("File server URL");
    settingNames[152] = _("File server port number");
    settingNames[153] = _("File name");
    settingNames[154] = _("Server pass");
    settingNames[156] = _("Message servers");
    settingNames[157] = _("Environments");
    settingNames[158] = _("OSM message tone");
    settingNames[161] = _("Time");
    settingNames[162] = _("Charging station actions");
    settingNames[163] = _("No movement duration");
    settingNames[164] = _("Display Settings");
    settingNames[165] = _("Alert cycle repeat");
    settingNames[166] = _("Freefall enabled");
    settingNames[167] = _("Impact enabled");
    settingNames[168] = _("Ripcord");
    settingNames[170] = _("Realtime economy mode");
    settingNames[171] = _("Ripcord");
    settingNames[174] = _("Incoming call reject/end");
    settingNames[177] = _("Show beacon name on display");
    settingNames[178] = _("Use forced GPRS acknowledge");
    settingNames[180] = _("Pre-alarm cancel enabled");
    settingNames[181] = _("UI keys");
    settingNames[182] = _("UI key mode");
    settingNames[183] = _("Pause time");
    settingNames[184] = _("GPS/GNSS position validity period");
    settingNames[185] = _("Use fixed position source");
    settingNames[186] = _("Beacon sort & send");
    settingNames[187] = _("Mute button tone");
    settingNames[188] = _("Silent incoming/outgoing call initiation");
    settingNames[189] = _("Hide call numbers");
    settingNames[191] = _("Haptic vibra feedback");
    settingNames[192] = _("Beacon data preserve time");
    settingNames[193] = _("Amber alert call number");
    settingNames[194] = _("BLE beacon scan enabled");
    settingNames[195] = _("Wi-Fi AP scan enabled");
    settingNames[196] = _("Filtering by beacon name");
    settingNames[197] = _("Low battery warning mode");
    settingNames[198] = _("NFC enable");

    // The position is the part's number, so a new text belongs at the end unless the numbering
    // changes too. The compiler rejects a list that is longer than its array, but a shorter one
    // compiles and leaves the last labels empty.
    statusMessageNames = {_("ManDown on/off"), _("Low battery"), _("Docked"), _("Undocked"),
                          _("Power on"), _("Power off"), _("ManDown pre-alarm")};
    rslpPartNames = {_("Message resending"), _("Use Google format")};
    profileNames = {_("Normal"), _("Hands free"), _("SOS key"),
                    _("QUIB Button SRD wireless alarm"), _("Alarm ManDown function"),
                    _("Amber alert"), _("Alarm ripcord")};
    amberAlertPartNames = {_("Amber alert"), _("Mode"), _("Phone number type"), _("ACK needed")};
    amberAlertModeWords = {_("OFF"), _("Interactive"), _("Local")};
    // The same order as NumberMode, where Call is 0 and Sms is 1; keep the two in step if a stored
    // type is ever used as a mode.
    amberNumberTypeWords = {_("Call"), _("SMS")};
    selfTestPartNames = {_("Enabled"), _("Wait ACK"), _("Power off when docked")};
    beaconPartNames = {_("QUIB Beacon location enabled"), _("QUIB Tag enabled"),
                       _("Tag/Door Sensor enabled")};

    unitPercent = _("%");
    unitHours = _("h");
    unitSeconds = _("s");
    unitDegrees = _("deg");
    unitMilliG = _("mg");
    unitMinutes = _("min");
    // Only the word is translated; the angle brackets are added here, giving "<undefined>" in
    // English. Translators should not put brackets into their text.
    notUsedText = "<" + _("undefined") + ">";

    // Has to be set before the clock and date formats, which copy its first word. Moved below
    // them, it would give them an empty first label on the first fill and the former language's
    // word on a refill.
    onOffWords = {_("OFF"), _("ON")};
    // The clock and date formats start with the same "off" word as every
    // on/off value, in every language.
    timeFormatWords = {onOffWords[0], _("HH:mm"), _("H:mm"), _("ttH:mm"), _("H.mm")};
    // Index 0 is the "off" word and index 8 names a mode, so only the labels 1 to 7 are date
    // patterns.
    dateFormatWords = {onOffWords[0], _("dd.MM.yyyy"), _("dd/MM/yyyy"), _("dd/MM/yy"),
                       _("dd.MM.yy"), _("dd-MM-yy"), _("yyyy/MM/dd"), _("yyyy-MM-dd"),
                       _("Easy mode ..")};
    deniedAllowedWords = {_("Denied"), _("Allowed")};
    // Battery levels in percent: numbers, the same in every language.
    lowBatteryLevelWords = {_("OFF"), "20", "40", "60"};
    automaticAnswerWords = {_("Disabled"), _("Enabled"), _("Block all incoming calls")};
    // The order lets the index be read as two bits: 1 is SMS, 2 is Call, and 3, their sum, is
    // both. Sorting the words otherwise would break that.
    whiteListModeWords = {_("Disabled"), _("SMS"), _("Call"), _("SMS+Call")};
    callModeWords = {_("Blocked"), _("Allowed"), _("Auto answer"), _("HF answer"),
                     _("Silent HF answer")};
    connectionModeWords = {_("Only reconnect"), _("When connected to charger"), _("Always")};
    alertsWhenWords = {_("Horizontal"), _("Vertical"), _("No movement")};
    // The first two words agree with onOffWords, but the values 2 and 3 exist as well, so the
    // on/off array cannot stand in for this one.
    sensorModeWords = {_("OFF"), _("ON"), _("Enabled ON"), _("Enabled OFF")};
    agnssModeWords = {_("OFF"), _("Long-Term AGNSS"), _("Legacy AGNSS")};
    // From index 2 on, the index equals the number of presses: 2 gives "Two presses" and 7 gives
    // "Seven presses". Index 0 is the disabled state and index 1 the long press.
    sosKeyActivationWords = {_("Disabled"), _("Long press"), _("Two presses"),
                             _("Three presses"), _("Four presses"), _("Five presses"),
                             _("Six presses"), _("Seven presses")};
    sleepModeLabels = {_("Normal"), _("Medium"), _("Medium with LCD off"), _("Heavy")};
    // "Off" is a different source text from the "OFF" used in the other lists, so it is looked up,
    // and translated, on its own.
    osmToneWords = {_("Off"), _("Beep"), _("Continuous beep")};
    chargingStationPartNames = {_("Turn off when placed on charging station"),
                                _("Turn on when removed from charging station")};
    // The names of the parts only. The words for the values of the clock format, the date format
    // and the orientation are in timeFormatWords, dateFormatWords and orientationWords.
    displayPartNames = {_("Displaying duration"), _("Display clock"), _("Clock contrast"),
                        _("Display date"), _("Clock time displaying duration"), _("Time zone"),
                        _("Orientation"), _("Daylight saving")};
    alertCycleRepeatWords = {_("Once"), _("Repeating")};
    orientationWords = {_("Normal"), _("Upside down"), _("Automatic")};
    ripcordPartNames = {_("Enabled"), _("Replug cancellation enabled")};
    keyFunctionWords = {_("Primary function"), _("GNSS ON/OFF"), _("Mandown ON/OFF"),
                        _("Mandown Pause"), _("Amber alert ON/OFF"),
                        _("Assistance call/message"), _("Push to fix"), _("Power Off"),
                        _("Ripcord ON/OFF")};
    // Has no "Disabled" entry, so each pattern sits one place lower than in sosKeyActivationWords:
    // "Two presses" is 1 here and 2 there. An index for one array gives the wrong label in the
    // other.
    keyPressWords = {_("Long press"), _("Two presses"), _("Three presses"), _("Four presses"),
                     _("Five presses"), _("Six presses"), _("Seven presses")};
    beaconSortWords = {_("Two groups, send many"), _("Send strongest"),
                       _("One group, send many"), _("Send strongest within search time")};
    // The index counts steps of 100 ms, so 3 gives "300ms" and 10 gives "1000ms"; index 0 is off.
    vibraDurationWords = {_("OFF"),   _("100ms"), _("200ms"), _("300ms"),
                          _("400ms"), _("500ms"), _("600ms"), _("700ms"),
                          _("800ms"), _("900ms"), _("1000ms")};
    lowBatteryWarningWords = {_("Default"), _("Once"), _("Never")};
}

// Replaces the two names that FillCatalogue set, so a later fill brings the first names back and
// this has to be called again. The word arrays stay as they are, among them the "QUIB Button SRD
// wireless alarm" entry of profileNames.
void SettingCatalogue::ApplySecondFamilyNames() {
    settingNames[27] = _("QUIB Button remote");
    settingNames[28] = _("Wireless remote unit");
}

// An id in range that has no name gives an empty text, not its number: 60 gives "", while 199
// gives "199" and -1 gives "-1". A caller that lists settings has to expect the blank.
wxString SettingCatalogue::SettingName(int id) const {
    if (id >= 0 && id < kSettingCount) return settingNames[id];
    return wxString::Format("%d", id);
}
