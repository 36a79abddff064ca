// Construction and encoding: settings from the image into packets, and the
// writers that send them.
#include "codec/SettingsCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "device/PacketSender.h"
#include "device/SettingMarks.h"
#include "codec/ByteOrder.h"
#include "codec/Protocol.h"
#include "codec/Records.h"
#include "codec/TextFields.h"
#include "device/Latin1.h"

using namespace codec;
using proto::kCommandNumberBytes;
using proto::kEasyModeSlotBytes;
using proto::kServiceNumberBytes;
using proto::kWifiPassphraseBytes;
using proto::kWifiSsidBytes;

namespace {

// Setting 157 holds the environment records. The EnvironmentTones form has no image field of its
// own and reads its tones from this list.
constexpr int kEnvironmentsId = 157;
// Environments 0 and 1 are left out of the tones packet, so packet tone 0 belongs to environment
// 2.
constexpr int kFirstToneEnvironment = 2;
constexpr std::uint8_t kUiKeyModeCount = 7;  // the count position of setting 182 always carries 7
// Sum of the Display layout: show 1, contrast 1, timezone 2, three 32-bit values 12, orientation
// 1, dst 1, and two 0xFF bytes.
constexpr int kDisplayValueBytes = 20;
constexpr int kAssistanceEntryBytes = 111;   // the two numbers and 61 zero bytes
constexpr int kAssistanceNumbersBytes = 50;  // the two numbers alone

// Without an image there is still a model, so the traits lookup in the constructor has something
// to refer to. The encoders test the image themselves and then produce nothing.
ModelId ModelOf(const CodecBindings& b) { return b.image ? b.image->Model() : ModelId::qdm04; }

}  // namespace

// The traits are looked up from model_, and C++ initialises members in declaration order, so
// model_ has to stay declared before traits_ in the class.
SettingsCodec::SettingsCodec(const CodecBindings& bindings)
    : model_(ModelOf(bindings)), traits_(TraitsOf(model_)), b_(bindings) {}

std::size_t SettingsCodec::Decoded(int field, std::size_t offset) const {
    return DecodedTextChars(model_, field, offset);
}

std::size_t SettingsCodec::Written(int field, std::size_t offset) const {
    return WrittenTextChars(model_, field, offset);
}

// A text of another model's (none here, 0) is left as it is.
void SettingsCodec::EndReceivedText(std::uint8_t* text, std::size_t width, int field, std::size_t offset) const {
    if (const std::size_t kept = Decoded(field, offset)) EndTextAt(text, width, kept);
}

// Applied to the packet's copy after the raw bytes were copied in, so the image keeps its text
// while the packet's text ends at the length one write carries. A length of 0 means the model has
// no such text, and the bytes stay as copied.
void SettingsCodec::EndSentText(std::uint8_t* text, std::size_t width, int field, std::size_t offset) const {
    if (const std::size_t carried = Written(field, offset)) EndTextAt(text, width, carried);
}

// Turns a text row into an address in the image. For a list, the text of entry i starts at i times
// the record size plus the row's offset; a single setting has entry 0 only. Null means there is no
// such text to look at.
const std::uint8_t* SettingsCodec::TextInImage(const TextFieldRow& row, int index) const {
    if (!b_.image || index < 0) return nullptr;
    const std::uint8_t* field = b_.image->Field(row.field);
    if (!field) return nullptr;
    std::size_t at = row.offset;
    if (const ListRow* list = FindListRow(model_, row.field)) {
        if (index >= ListEntryCount(row.field)) return nullptr;
        at += static_cast<std::size_t>(index) * ListRecordSize(list->form);
    } else if (index != 0) {
        return nullptr;
    }
    // The whole text has to lie inside the field, so a caller may read row.bytes bytes from the
    // returned pointer.
    return at + row.bytes <= b_.image->FieldSize(row.field) ? field + at : nullptr;
}

// Collects the texts of one setting or entry that a write would have to cut. With a 60-byte field
// of which a write carries 59 characters, a text of 59 passes and one of 60 is reported with
// carried 59 and length 60.
std::vector<TextHeldBack> SettingsCodec::TextsHeldBack(int id, int index) const {
    std::vector<TextHeldBack> held;
    const TextFieldTable texts = AllTextFields();
    for (std::size_t i = 0; i < texts.count; ++i) {
        const TextFieldRow& row = texts.rows[i];
        // Compares the setting whose packets carry the text, not the field that stores it. A
        // server's service number therefore counts for setting 172 only, and an overlong one does
        // not hold back the write of the server's URL.
        if (row.setting != id) continue;
        const std::size_t carried = Written(row.field, row.offset);
        const std::uint8_t* text = carried ? TextInImage(row, index) : nullptr;
        if (!text) continue;
        const std::size_t length = Latin1FieldLength(text, row.bytes);
        if (length > carried) held.push_back({row.field, row.offset, carried, length});
    }
    return held;
}

// Also true for a setting without texts and for an index outside the list. It judges text lengths
// only; whether there is anything to send is decided by the encoder.
bool SettingsCodec::WritesWhole(int id, int index) const { return TextsHeldBack(id, index).empty(); }

// --- single settings ---

int SettingsCodec::EncodeScalarInto(int id, std::uint8_t* out) const {
    const ScalarRow* row = FindScalarRow(model_, id);
    if (!row || row->form == ScalarForm::Ignored || !b_.image) return 0;
    const std::uint8_t* field = b_.image->Field(id);
    if (!field) return 0;
    const std::size_t width = row->width;
    out[0] = proto::kWriteSetting;
    out[1] = static_cast<std::uint8_t>(id);
    std::uint8_t* v = out + 2;

    const SettingsImage& image = *b_.image;
    const std::uint32_t number = image.Number(id);  // 0 for fields that are no number
    switch (row->form) {
    case ScalarForm::Ignored: return 0;
    case ScalarForm::U8:
    case ScalarForm::U8Flag:
    case ScalarForm::U8Max2: v[0] = static_cast<std::uint8_t>(number); return 3;
    // Four bytes in all: command, id, the fixed count, then the value. On the way in the same
    // setting is laid out as id, count, value.
    case ScalarForm::UiKeyMode:
        v[0] = kUiKeyModeCount;
        v[1] = static_cast<std::uint8_t>(number);
        return 4;
    case ScalarForm::U8FlagOut: v[0] = number ? 1 : 0; return 3;
    case ScalarForm::U16LE: bytes::PutLE16(v, static_cast<std::uint16_t>(number)); return 4;
    case ScalarForm::U16BE: bytes::PutBE16(v, static_cast<std::uint16_t>(number)); return 4;
    case ScalarForm::U32LE: bytes::PutLE32(v, number); return 6;
    case ScalarForm::U32BE: bytes::PutBE32(v, number); return 6;
    case ScalarForm::Bytes: image.GetBytes(id, v, width); return static_cast<int>(2 + width);
    case ScalarForm::Text:
    case ScalarForm::RawInPaddedOut:
        // The written length, which can be smaller than the field width, limits the characters;
        // the packet still spans the full width.
        PutPaddedText(v, field, width, Written(id, 0));
        return static_cast<int>(2 + width);
    case ScalarForm::TextRawOut:
        // Sent unchanged with its last byte as NUL, so the device always gets
        // a terminated text; the image keeps what it holds (a write never
        // changes the window's value).
        std::memcpy(v, field, width);
        // Relies on the row having a width of at least 1.
        v[width - 1] = 0x00;
        // A second, possibly earlier end: the written length of this text can be below width - 1.
        EndSentText(v, width, id, 0);
        return static_cast<int>(2 + width);
    // Rebuilds the packet byte from the parts, which may sit elsewhere than in the image byte. A
    // 2-bit part holding 3 with packetShift 4 contributes 0x30. The loop ends at the first part
    // number the model does not have.
    case ScalarForm::Bits: {
        unsigned value = 0;
        for (int part = 0; const BitRow* bit = FindBitPart(model_, id, part); ++part)
            value |= image.BitPart(id, part) << bit->packetShift;
        v[0] = static_cast<std::uint8_t>(value);
        return 3;
    }
    case ScalarForm::EnvironmentTones: {
        const int tones = EnvironmentCount(model_) - kFirstToneEnvironment;
        // More tones than the row's value bytes would run past the declared packet length, so
        // nothing is sent. With 5 environments and aux 6, the tones of environments 2, 3 and 4
        // fill v[0] to v[2], v[3] to v[5] stay zero, and the length is 8.
        if (tones <= 0 || tones > row->aux) return 0;
        for (int i = 0; i < tones; ++i) {
            const auto* env = b_.image->Entry<EnvironmentRecord>(kEnvironmentsId, kFirstToneEnvironment + i);
            // One missing record drops the whole packet; the tones already placed in the buffer
            // are discarded with it.
            if (!env) return 0;
            v[i] = env->tone;
        }
        return 2 + row->aux;  // bytes after the tones stay zero
    }
    case ScalarForm::Display: {
        const auto* d = image.Record<DisplaySettings>(id);
        if (!d) return 0;
        v[0] = d->show;
        v[1] = d->clock_contrast;
        bytes::PutBE16(v + 2, d->Timezone());
        // The cast keeps the two's complement bits, so an offset of -3600 travels as FF FF F1 F0.
        bytes::PutBE32(v + 4, static_cast<std::uint32_t>(d->TimeOffset()));
        bytes::PutBE32(v + 8, d->DisplayOnTime());
        bytes::PutBE32(v + 12, d->ClockShowTime());
        v[16] = d->orientation;
        v[17] = d->dst ? 1 : 0;
        v[18] = 0xFF;
        v[19] = 0xFF;
        return 2 + kDisplayValueBytes;
    }
    case ScalarForm::Economy: {
        const auto* e = image.Record<RealtimeEconomyMode>(id);
        if (!e) return 0;
        v[0] = e->enabled;
        // The three parameters start at v[1], v[5] and v[9]. With the enable byte that is 13 value
        // bytes, and 15 with command and id.
        for (int i = 0; i < 3; ++i) bytes::PutBE32(v + 1 + 4 * i, e->Param(i));
        return 15;
    }
    case ScalarForm::WifiNetwork: {
        const auto* w = image.Record<WifiNetworkSetting>(id);
        if (!w) return 0;
        const auto* ssid = reinterpret_cast<const std::uint8_t*>(w->ssid);
        const auto* pass = reinterpret_cast<const std::uint8_t*>(w->passphrase);
        // The smaller of slot and written length keeps the name from running into the
        // authentication byte, which has a fixed place right after the slot. Slot bytes not filled
        // here are the buffer's zeros.
        PutNulFilledText(v, std::min(kWifiSsidBytes, Written(id, offsetof(WifiNetworkSetting, ssid))), ssid,
                         sizeof w->ssid);
        v[kWifiSsidBytes] = w->authentication;
        PutNulFilledText(v + kWifiSsidBytes + 1,
                         std::min(kWifiPassphraseBytes, Written(id, offsetof(WifiNetworkSetting, passphrase))), pass,
                         sizeof w->passphrase);
        return static_cast<int>(2 + kWifiSsidBytes + 1 + kWifiPassphraseBytes);
    }
    case ScalarForm::EasyMode: {
        const auto* t = image.Record<EasyModeTexts>(id);
        if (!t) return 0;
        const auto* record = reinterpret_cast<const std::uint8_t*>(t);
        std::uint8_t* at = v;
        // The slots differ in size, so `at` advances by the slot and not by the characters
        // written; otherwise a short text would shift the ones after it. The size of gsm_text
        // serves as the source width for all three texts, which therefore need equally wide
        // fields.
        for (int i = 0; i < 3; ++i) {
            const std::size_t offset = kEasyModeTextOffsets[i];
            PutNulFilledText(at, std::min(kEasyModeSlotBytes[i], Written(id, offset)), record + offset,
                             sizeof t->gsm_text);
            at += kEasyModeSlotBytes[i];
        }
        return static_cast<int>(at - out);
    }
    }
    return 0;
}

// --- list entries ---

std::uint8_t SettingsCodec::ServerIndexByte(const ListRow& row, int index) const {
    const auto* r = b_.image ? b_.image->Entry<MessageServerRecord>(row.id, index) : nullptr;
    if (!r) return 0;
    if (row.mark != ListMark::ServerNibbles) return r->index_max;
    return ServerIndexByteFor(r->index_max, ListEntryCount(row.id));
}

// Counterpart of EncodeScalarInto for one entry, with the same contract: zeroed buffer in, packet
// length out, 0 for nothing to send. The values start at out[3], so each returned length includes
// three bytes of command, id and index.
int SettingsCodec::EncodeListEntryInto(int id, int index, std::uint8_t* out) const {
    const ListRow* row = FindListRow(model_, id);
    if (!row || !b_.image || index < 0 || index >= ListEntryCount(id)) return 0;
    out[0] = proto::kWriteListEntry;
    out[1] = static_cast<std::uint8_t>(id);
    out[2] = static_cast<std::uint8_t>(index);
    std::uint8_t* v = out + 3;
    const SettingsImage& image = *b_.image;

    switch (row->form) {
    case ListForm::SosEvent: {
        const auto* r = image.Entry<SosEventRecord>(id, index);
        if (!r) return 0;
        // The record travels as it lies in memory, so its layout is the packet layout. The two
        // texts are then ended in the copy.
        std::memcpy(v, r, sizeof *r);
        EndSentText(v + offsetof(SosEventRecord, phoneNumber), sizeof r->phoneNumber, id,
                    offsetof(SosEventRecord, phoneNumber));
        EndSentText(v + offsetof(SosEventRecord, name), sizeof r->name, id, offsetof(SosEventRecord, name));
        return 3 + static_cast<int>(sizeof *r);
    }
    case ListForm::WirelessId: {
        const auto* r = image.Entry<WirelessAlertUnitId>(id, index);
        if (!r) return 0;
        if (traits_.radioIdLowFirst)
            bytes::PutLE16(v, r->Get());
        else
            bytes::PutBE16(v, r->Get());
        return 5 + row->param;  // the zero bytes after the id are the buffer's
    }
    // Both forms send the same two numbers at v[0] and v[25] and differ in length only: 114 bytes
    // for AssistanceNumbers, 53 for AssistanceRecord.
    case ListForm::AssistanceNumbers:
    case ListForm::AssistanceRecord: {
        const auto* r = image.Entry<AssistanceNumberRecord>(id, index);
        if (!r) return 0;
        std::memcpy(v, r->callNumber, sizeof r->callNumber);
        std::memcpy(v + 25, r->smsNumber, sizeof r->smsNumber);
        // Text lengths are looked up under storageId, because text rows are keyed by the field
        // that holds the records, which need not be the setting being sent.
        EndSentText(v, sizeof r->callNumber, row->storageId, offsetof(AssistanceNumberRecord, callNumber));
        EndSentText(v + 25, sizeof r->smsNumber, row->storageId, offsetof(AssistanceNumberRecord, smsNumber));
        // The second family follows the numbers with zero bytes up to the record's size.
        return 3 + (row->form == ListForm::AssistanceNumbers ? kAssistanceEntryBytes : kAssistanceNumbersBytes);
    }
    case ListForm::WhiteList: {
        const auto* r = image.Entry<WhiteListRecord>(id, index);
        if (!r) return 0;
        std::memcpy(v, r->number, sizeof r->number);
        EndSentText(v, sizeof r->number, id, offsetof(WhiteListRecord, number));
        // Keeps only the call mode bits the model has. With param 2 the mask is 3; actions 2 and
        // callMode 1 then give 1 | 0 | 4 = 5.
        const unsigned modeMask = (1u << row->param) - 1u;
        // Packet bit 0 is LOC (record bit 1), bit 1 TRG (record bit 0).
        v[25] = static_cast<std::uint8_t>(((r->actions >> 1) & 1u) | ((r->actions & 1u) << 1) |
                                          ((r->callMode & modeMask) << 2));
        v[26] = 0;
        return 30;
    }
    case ListForm::InternalCommand: {
        const auto* r = image.Entry<InternalCommandRecord>(id, index);
        if (!r) return 0;
        v[0] = r->mode;
        // The number slot is 24 bytes, so the command starts at v[25]. The length is 3 + 1 + 24 +
        // 60 = 88.
        std::memcpy(v + 1, r->phoneNumber, kCommandNumberBytes);
        std::memcpy(v + 25, r->command, sizeof r->command);
        EndSentText(v + 1, kCommandNumberBytes, id, offsetof(InternalCommandRecord, phoneNumber));
        EndSentText(v + 25, sizeof r->command, id, offsetof(InternalCommandRecord, command));
        return 88;
    }
    case ListForm::MessageServer: {
        const auto* r = image.Entry<MessageServerRecord>(id, index);
        if (!r) return 0;
        v[0] = ServerIndexByte(*row, index);
        v[1] = r->format;
        v[2] = r->protocol;
        bytes::PutBE16(v + 3, r->Port());
        bytes::PutBE32(v + 5, r->Messages());
        std::memcpy(v + 9, r->server_url, sizeof r->server_url);
        EndSentText(v + 9, sizeof r->server_url, id, offsetof(MessageServerRecord, server_url));
        // 3 header bytes, index byte, format, protocol, port 2, messages 4 and URL 60 add up to
        // 72.
        return 72;
    }
    case ListForm::ServiceNumber: {
        const auto* r = image.Entry<MessageServerRecord>(id, index);
        if (!r) return 0;
        std::memcpy(v, r->service_number, kServiceNumberBytes);
        EndSentText(v, kServiceNumberBytes, row->storageId, offsetof(MessageServerRecord, service_number));
        return 27;
    }
    case ListForm::AssistanceText: {
        const auto* r = image.Entry<AssistanceNumberRecord>(id, index);
        if (!r) return 0;
        // The position before the SMS type is unused and goes out as zero.
        v[0] = 0;
        v[1] = r->smsType;
        std::memcpy(v + 2, r->text, sizeof r->text);
        EndSentText(v + 2, sizeof r->text, row->storageId, offsetof(AssistanceNumberRecord, text));
        return 65;
    }
    case ListForm::Environment: {
        const auto* r = image.Entry<EnvironmentRecord>(id, index);
        if (!r) return 0;
        v[0] = r->earp_volume;
        v[1] = r->tone_volume;
        // Usage byte: bit 0 light, bit 1 vibra.
        v[2] = static_cast<std::uint8_t>(((r->flags & EnvironmentRecord::kLightBit) ? 0x01 : 0) |
                                         ((r->flags & EnvironmentRecord::kVibraBit) ? 0x02 : 0));
        return 6;
    }
    case ListForm::UiKey: {
        // The count comes from the key array itself, not from the model's table, and is repeated
        // in every entry's packet.
        const int keys = image.UiKeyCount();
        if (index >= keys) return 0;  // written only while the array exists
        v[0] = static_cast<std::uint8_t>(keys);
        v[1] = image.UiKeys()[index];
        return 5;
    }
    // The on/off state has no list of its own; it is read from the environments, whose number goes
    // out as the count.
    case ListForm::MuteButtonTone:
        v[0] = static_cast<std::uint8_t>(EnvironmentCount(model_));
        v[1] = image.MuteButtonTone(index) ? 1 : 0;
        return 5;
    }
    return 0;
}

std::vector<std::uint8_t> SettingsCodec::EncodeScalar(int id) const {
    // The zero fill matters: padding bytes that the encoder only counts are taken from here. A
    // length of 0 yields an empty vector, which the writers read as not encodable.
    std::uint8_t out[proto::kEncodeBufferSize] = {};
    const int n = EncodeScalarInto(id, out);
    return std::vector<std::uint8_t>(out, out + n);
}

std::vector<std::uint8_t> SettingsCodec::EncodeListEntry(int id, int index) const {
    std::uint8_t out[proto::kEncodeBufferSize] = {};
    const int n = EncodeListEntryInto(id, index, out);
    return std::vector<std::uint8_t>(out, out + n);
}

// --- writers ---

std::int32_t SettingsCodec::Send(const std::vector<std::uint8_t>& packet) {
    if (!b_.sender) return -1;
    return b_.sender->SendAndWaitAck(packet.data(), static_cast<int>(packet.size()));
}

// Checks before it sends: first that no text would be cut, then that a packet exists. After that
// the sender's result is passed on, with 0 for success.
std::int32_t SettingsCodec::WriteScalarSetting(int id) {
    if (!WritesWhole(id, 0)) return kNotEncodable;  // never a cut text: the device keeps its own
    const std::vector<std::uint8_t> packet = EncodeScalar(id);
    if (packet.empty()) return kNotEncodable;  // nothing sent: not written either
    return Send(packet);
}

std::int32_t SettingsCodec::WriteListEntry(int id, int index) {
    if (!WritesWhole(id, index)) return kNotEncodable;
    const std::vector<std::uint8_t> packet = EncodeListEntry(id, index);
    if (packet.empty()) return kNotEncodable;
    const std::int32_t result = Send(packet);
    // packet[3] is v[0], the index byte just sent. It is taken over only after result 0, so a
    // failed write leaves the remembered device byte as it was.
    const ListRow* row = FindListRow(model_, id);
    // The device holds the server's index byte it was sent.
    if (result == 0 && row && row->mark == ListMark::ServerNibbles && b_.image)
        b_.image->SetDeviceIndexByte(index, packet[3]);
    return result;
}

// A count of 0 means a single setting, a count above 0 that many entries of a list. Any failure
// comes back as -1, whatever the inner writers returned.
std::int32_t SettingsCodec::WriteSetting(int id, int count) {
    if (!b_.marks || count < 0) return -1;
    if (count == 0) {
        // A single setting is sent without asking whether it is pending; only list entries are
        // filtered by their mark.
        if (WriteScalarSetting(id) != 0) return -1;
        b_.marks->MarkSettingReceived(id, 0);
        return 0;
    }
    // A count above the model's list is cut to it. A setting that is no list has 0 entries and
    // fails.
    const int entries = std::min(count, ListEntryCount(id));
    if (entries <= 0) return -1;
    for (int index = 0; index < entries; ++index) {
        // Entries that are not pending are skipped but still marked received. The first failure
        // stops the loop: with entries 1 and 3 pending and 3 failing, 0 to 2 are marked received,
        // while 3 stays pending and later ones are untouched, so a repeated call resumes at 3.
        if (b_.marks->IsSettingPending(id, index) && WriteListEntry(id, index) != 0) return -1;
        b_.marks->MarkSettingReceived(id, index);
    }
    return 0;
}
