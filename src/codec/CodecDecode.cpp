// Decoding: device packets into the settings image, the marks and the
// device information.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include <wx/intl.h>

#include "device/DeviceIdentity.h"
#include "device/Latin1.h"
#include "device/SettingMarks.h"
#include "device/WifiApRecord.h"
#include "codec/ByteOrder.h"
#include "codec/Protocol.h"
#include "codec/Records.h"
#include "codec/SettingsCodec.h"
#include "codec/TextFields.h"

using namespace codec;

namespace {

constexpr int kEnvironmentsId = 157;
constexpr int kEnvironmentTonesId = 159;
constexpr int kMessageServersId = 156;
constexpr int kFirstToneEnvironment = 2;   // environments 0 and 1 never have a tone
constexpr std::uint8_t kUiKeyDeviceCount = 2;  // the device always reports two UI keys
constexpr std::size_t kAssistanceNumberBytes = 25;  // each number's field in the second family's packet 58

// Length of a padded number: up to the first 0xFF or NUL, at most `limit`.
std::size_t NumberLength(const std::uint8_t* bytes, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && bytes[n] != 0xFF && bytes[n] != 0x00) ++n;
    return n;
}
constexpr std::uint8_t kNoInfo = 0xFF;         // first byte of an information text the device lacks
// The GPS chip whose firmware text packet 65 may carry after a prefix.
constexpr std::uint8_t kGpsChipTag[] = {'G', 'S', 'D', '4'};
constexpr int kGpsChipTagPositions = 20;      // looked for from packet byte 1 on
constexpr std::size_t kChipTaggedGpsChars = 20;

// The NUL a device stores after the `kept` characters decoding keeps of a
// text field of `width` bytes, whatever the text (a model without the text
// keeps none: 0, nothing stored).
void PutTerminator(std::uint8_t* text, std::size_t width, std::size_t kept) {
    if (kept > 0 && kept < width) text[kept] = 0x00;
}

// Bits `width` wide at `from` in `value`, moved to `to`.
std::uint8_t MoveBits(std::uint8_t value, int from, int to, int width) {
    const unsigned mask = (1u << width) - 1u;
    return static_cast<std::uint8_t>(((value >> from) & mask) << to);
}

}  // namespace

// A received packet: the bytes, their count, and how many exist from a position.
struct SettingsCodec::Packet {
    const std::uint8_t* p;
    int n;
    // Bytes from position `from` to the end (0 when it lies beyond).
    std::size_t From(int from) const { return n > from ? static_cast<std::size_t>(n - from) : 0; }
    // True when the packet reaches at least `count` bytes.
    bool Has(int count) const { return n >= count; }
};

void SettingsCodec::DecodePacket(const std::uint8_t* payload, int length) {
    if (!payload || length < 1 || !b_.image || !b_.marks) return;
    const Packet packet{payload, length};
    const std::uint8_t id = payload[0];
    if (id > traits_.lastId) return;
    if (proto::IsInformationCode(id)) {
        DecodeInformation(packet);
    } else if (const ListRow* list = FindListRow(model_, id)) {
        DecodeListEntry(*list, packet);
    } else if (const ScalarRow* row = FindScalarRow(model_, id)) {
        DecodeScalar(*row, packet);
    }
}

void SettingsCodec::StoreReceivedText(std::uint8_t* dest, std::size_t width,
                                      const std::uint8_t* src, std::size_t available) const {
    if (traits_.textRule == TextRule::Terminated)
        CopyTerminatedField(dest, src, width, available);
    else
        CopyFieldUntilFF(dest, src, width, available);
}

void SettingsCodec::ShowInfo(InfoLabel label, const wxString& text) const {
    InfoSink* sink = b_.info ? b_.info : (b_.identity ? b_.identity->infoSink : nullptr);
    if (sink) sink->SetInfoText(label, text);
}

// --- single settings ---

void SettingsCodec::DecodeScalar(const ScalarRow& row, const Packet& packet) {
    if (row.form == ScalarForm::Ignored || (row.flags & kEncodeOnly)) return;
    if (row.form == ScalarForm::EnvironmentTones) {
        if (!DecodeEnvironmentTones(packet)) return;
        RecordArrival(row.id, 0);
        b_.marks->MarkSettingReceived(row.id, 0);
        return;
    }
    std::uint8_t* field = b_.image->Field(row.id);
    if (!field) return;
    const std::uint8_t* v = packet.p + 1;
    const std::size_t avail = packet.From(1);
    const std::size_t width = row.width;

    // Forms made only of numbers (and fixed byte groups) need all their bytes.
    std::size_t needed = 0;
    switch (row.form) {
    case ScalarForm::U8:
    case ScalarForm::U8Flag:
    case ScalarForm::U8FlagOut:
    case ScalarForm::U8Max2:
    case ScalarForm::Bits: needed = 1; break;
    case ScalarForm::U16LE:
    case ScalarForm::U16BE: needed = 2; break;
    case ScalarForm::U32LE:
    case ScalarForm::U32BE: needed = 4; break;
    case ScalarForm::Bytes: needed = width; break;
    case ScalarForm::Display: needed = 18; break;
    case ScalarForm::Economy: needed = 13; break;
    case ScalarForm::WifiNetwork: needed = 33; break;  // the SSID field and the authentication byte
    case ScalarForm::UiKeyMode: needed = 2; break;
    default: needed = 0; break;  // text forms take what arrived
    }
    if (avail < needed) return;

    SettingsImage& image = *b_.image;
    switch (row.form) {
    case ScalarForm::U8:
    case ScalarForm::U8FlagOut: image.SetNumber(row.id, v[0]); break;
    case ScalarForm::U8Flag: image.SetNumber(row.id, v[0] ? 1 : 0); break;
    case ScalarForm::U8Max2: image.SetNumber(row.id, v[0] > 2 ? 0 : v[0]); break;
    case ScalarForm::U16LE: image.SetNumber(row.id, bytes::GetLE16(v)); break;
    case ScalarForm::U16BE: image.SetNumber(row.id, bytes::GetBE16(v)); break;
    case ScalarForm::U32LE: image.SetNumber(row.id, bytes::GetLE32(v)); break;
    case ScalarForm::U32BE: image.SetNumber(row.id, bytes::GetBE32(v)); break;
    case ScalarForm::Bytes: image.SetBytes(row.id, v, width); break;
    case ScalarForm::Text:
    case ScalarForm::TextRawOut:
        StoreReceivedText(field, width, v, avail);
        EndReceivedText(field, width, row.id, 0);
        break;
    case ScalarForm::RawInPaddedOut:
        // The device sends a narrower field than the image keeps: the text
        // ends where the device's field ends, so no part of an earlier, longer
        // text stays behind it. A number ends at the device's padding (0xFF)
        // or a NUL, which are never taken for digits.
        CopyUnchangedField(field, v, row.aux,
                           (row.flags & kPaddedNumber) ? NumberLength(v, std::min<std::size_t>(row.aux, avail)) : avail);
        if (row.aux < width) field[row.aux] = 0x00;
        EndReceivedText(field, width, row.id, 0);
        break;
    case ScalarForm::Bits:
        // Image bits that no part covers keep their value.
        for (int part = 0; const BitRow* bit = FindBitPart(model_, row.id, part); ++part)
            image.SetBitPart(row.id, part, MoveBits(v[0], bit->packetShift, 0, bit->width));
        break;
    case ScalarForm::Display: {
        auto* d = image.Record<DisplaySettings>(row.id);
        if (!d) return;
        d->show = v[0];
        d->clock_contrast = v[1];
        d->SetTimezone(bytes::GetBE16(v + 2));
        d->SetTimeOffset(static_cast<std::int32_t>(bytes::GetBE32(v + 4)));
        d->SetDisplayOnTime(bytes::GetBE32(v + 8));
        d->SetClockShowTime(bytes::GetBE32(v + 12));
        d->orientation = v[16] & 0x03;
        d->dst = v[17] & 0x01;
        break;
    }
    case ScalarForm::Economy: {
        auto* e = image.Record<RealtimeEconomyMode>(row.id);
        if (!e) return;
        e->enabled = v[0] ? 1 : 0;
        for (int i = 0; i < 3; ++i) e->SetParam(i, bytes::GetBE32(v + 1 + 4 * i));
        break;
    }
    case ScalarForm::WifiNetwork: {
        auto* w = image.Record<WifiNetworkSetting>(row.id);
        if (!w) return;
        auto* ssid = reinterpret_cast<std::uint8_t*>(w->ssid);
        auto* passphrase = reinterpret_cast<std::uint8_t*>(w->passphrase);
        StoreReceivedText(ssid, sizeof w->ssid, v, proto::kWifiSsidBytes);
        w->authentication = v[proto::kWifiSsidBytes];
        StoreReceivedText(passphrase, sizeof w->passphrase, v + proto::kWifiSsidBytes + 1,
                          packet.From(static_cast<int>(2 + proto::kWifiSsidBytes)));
        EndReceivedText(ssid, sizeof w->ssid, row.id, offsetof(WifiNetworkSetting, ssid));
        EndReceivedText(passphrase, sizeof w->passphrase, row.id, offsetof(WifiNetworkSetting, passphrase));
        break;
    }
    case ScalarForm::UiKeyMode:
        if (v[1] >= v[0]) return;  // the value must lie below the count the device gives
        field[0] = v[1];
        break;
    case ScalarForm::EasyMode: {
        auto* t = image.Record<EasyModeTexts>(row.id);
        if (!t) return;
        auto* record = reinterpret_cast<std::uint8_t*>(t);
        for (int i = 0; i < 3; ++i) {
            std::uint8_t* text = record + kEasyModeTextOffsets[i];
            CopyUnchangedField(text, v + 24 * i, sizeof t->gsm_text, packet.From(1 + 24 * i));
            EndReceivedText(text, sizeof t->gsm_text, row.id, kEasyModeTextOffsets[i]);
        }
        break;
    }
    case ScalarForm::Ignored:
    case ScalarForm::EnvironmentTones: return;
    }
    RecordArrival(row.id, 0);
    if (!(row.flags & kNoMark)) b_.marks->MarkSettingReceived(row.id, 0);
}

// [159, tones of environments 2 .. last]: stored only when every tone is
// there and a valid one; environments 0 and 1 are set to no tone in any case,
// a short packet included. False only for a model without tones.
bool SettingsCodec::DecodeEnvironmentTones(const Packet& packet) {
    const int environments = EnvironmentCount(model_);
    const int tones = environments - kFirstToneEnvironment;
    if (tones <= 0) return false;
    bool valid = packet.Has(1 + tones);
    for (int i = 0; valid && i < tones; ++i) valid = packet.p[1 + i] <= EnvironmentRecord::kMaxTone;
    for (int env = 0; env < environments; ++env) {
        auto* e = b_.image->Entry<EnvironmentRecord>(kEnvironmentsId, env);
        if (!e) return false;
        if (env < kFirstToneEnvironment)
            e->tone = EnvironmentRecord::kNoTone;
        else if (valid)
            e->tone = packet.p[1 + env - kFirstToneEnvironment];
    }
    return true;
}

// --- list entries ---

void SettingsCodec::DecodeListEntry(const ListRow& row, const Packet& packet) {
    if (!packet.Has(2)) return;
    const int index = packet.p[1];
    const int count = ListEntryCount(row.id);
    const std::uint8_t* v = packet.p + 2;
    const std::size_t avail = packet.From(2);

    if (row.mark == ListMark::EnvironmentAndTones && index >= count) {
        // An environment the model lacks: only the tones setting is marked.
        if (avail >= 3) b_.marks->MarkSettingReceived(kEnvironmentTonesId, 0);
        return;
    }
    if (index >= count) return;

    switch (row.form) {
    case ListForm::SosEvent: {
        auto* r = b_.image->Entry<SosEventRecord>(row.id, index);
        if (!r || avail < sizeof(SosEventRecord)) return;
        std::memcpy(r, v, sizeof(SosEventRecord));
        EndReceivedText(reinterpret_cast<std::uint8_t*>(r->phoneNumber), sizeof r->phoneNumber, row.storageId,
                        offsetof(SosEventRecord, phoneNumber));
        EndReceivedText(reinterpret_cast<std::uint8_t*>(r->name), sizeof r->name, row.storageId,
                        offsetof(SosEventRecord, name));
        break;
    }
    case ListForm::WirelessId: {
        auto* r = b_.image->Entry<WirelessAlertUnitId>(row.id, index);
        if (!r || avail < 2) return;
        r->Set(traits_.radioIdLowFirst ? bytes::GetLE16(v) : bytes::GetBE16(v));
        break;
    }
    case ListForm::AssistanceNumbers: {
        auto* r = b_.image->Entry<AssistanceNumberRecord>(row.id, index);
        if (!r) return;
        // Each number's 25-byte field whole, as the device holds it: a
        // number that fills it keeps every character (the record's field is
        // as wide; a shorter number ends at its NUL or 0xFF).
        constexpr std::size_t offsets[2] = {offsetof(AssistanceNumberRecord, callNumber),
                                            offsetof(AssistanceNumberRecord, smsNumber)};
        static_assert(sizeof(AssistanceNumberRecord::callNumber) == kAssistanceNumberBytes &&
                          sizeof(AssistanceNumberRecord::smsNumber) == kAssistanceNumberBytes,
                      "a number's packet field fits its record's field");
        for (int i = 0; i < 2; ++i) {
            auto* dest = reinterpret_cast<std::uint8_t*>(r) + offsets[i];
            const int at = static_cast<int>(kAssistanceNumberBytes) * i;
            CopyUnchangedField(dest, v + at, kAssistanceNumberBytes, packet.From(2 + at));
            PutTerminator(dest, kAssistanceNumberBytes, Decoded(row.storageId, offsets[i]));
        }
        break;
    }
    case ListForm::AssistanceRecord: {
        // The whole record as far as the packet reaches; the rest keeps its contents.
        auto* r = b_.image->Entry<AssistanceNumberRecord>(row.id, index);
        if (!r) return;
        std::memcpy(r, v, std::min(avail, sizeof(AssistanceNumberRecord)));
        EndReceivedText(reinterpret_cast<std::uint8_t*>(r->callNumber), sizeof r->callNumber, row.storageId,
                        offsetof(AssistanceNumberRecord, callNumber));
        EndReceivedText(reinterpret_cast<std::uint8_t*>(r->smsNumber), sizeof r->smsNumber, row.storageId,
                        offsetof(AssistanceNumberRecord, smsNumber));
        EndReceivedText(reinterpret_cast<std::uint8_t*>(r->text), sizeof r->text, row.storageId,
                        offsetof(AssistanceNumberRecord, text));
        break;
    }
    case ListForm::WhiteList: {
        auto* r = b_.image->Entry<WhiteListRecord>(row.id, index);
        if (!r || avail < 26) return;
        std::memcpy(r->number, v, sizeof r->number);
        EndReceivedText(reinterpret_cast<std::uint8_t*>(r->number), sizeof r->number, row.storageId,
                        offsetof(WhiteListRecord, number));
        const std::uint8_t action = v[25];
        const std::uint8_t modeMask = static_cast<std::uint8_t>((1u << row.param) - 1u);
        r->callMode = (action >> 2) & modeMask;
        // Packet bit 0 is LOC and bit 1 TRG; the record keeps TRG in bit 0 and LOC in bit 1.
        r->actions = static_cast<std::uint8_t>((r->actions & ~0x03) | MoveBits(action, 0, 1, 1) |
                                               MoveBits(action, 1, 0, 1));
        break;
    }
    case ListForm::InternalCommand: {
        auto* r = b_.image->Entry<InternalCommandRecord>(row.id, index);
        if (!r || avail < 1) return;
        r->mode = v[0];
        CopyUnchangedField(reinterpret_cast<std::uint8_t*>(r->phoneNumber), v + 1, proto::kCommandNumberBytes,
                           packet.From(3));
        PutTerminator(reinterpret_cast<std::uint8_t*>(r->phoneNumber), sizeof r->phoneNumber,
                      Decoded(row.storageId, offsetof(InternalCommandRecord, phoneNumber)));
        CopyUnchangedField(reinterpret_cast<std::uint8_t*>(r->command), v + 25, sizeof r->command,
                           packet.From(27));
        EndReceivedText(reinterpret_cast<std::uint8_t*>(r->command), sizeof r->command, row.storageId,
                        offsetof(InternalCommandRecord, command));
        break;
    }
    case ListForm::MessageServer: {
        auto* r = b_.image->Entry<MessageServerRecord>(row.id, index);
        if (!r || avail < 9) return;
        if (serverProbe_ && row.mark == ListMark::ServerNibbles) {
            // Asked by a write: the device's byte of this record, and its
            // contents only where the window has not got the record.
            b_.image->SetDeviceIndexByte(index, v[0]);
            if (!b_.marks->IsEntryNotGot(row.id, index) || b_.marks->IsSettingPending(row.id, index)) return;
        }
        r->index_max = v[0] & row.param;
        if (row.mark == ListMark::ServerNibbles) {
            // The record counts the servers the byte names (ServerCountOf),
            // no more than the list holds, which the tree, the dialogs and
            // the files read; the device's own byte is kept beside it, so
            // that a write knows what it repairs
            // (SettingsCodec::ServerIndexByte, PlanServerWrite).
            r->index_max = static_cast<std::uint8_t>(std::min<int>(ServerCountOf(v[0]), ListEntryCount(row.id)));
            b_.image->SetDeviceIndexByte(index, v[0]);
        }
        r->format = v[1];
        r->protocol = v[2];
        r->SetPort(bytes::GetBE16(v + 3));
        r->SetMessages(bytes::GetBE32(v + 5));
        CopyUnchangedField(reinterpret_cast<std::uint8_t*>(r->server_url), v + 9, sizeof r->server_url,
                           packet.From(11));
        EndReceivedText(reinterpret_cast<std::uint8_t*>(r->server_url), sizeof r->server_url, row.storageId,
                        offsetof(MessageServerRecord, server_url));
        // A record a write asked for is no arrival of a read.
        if (serverProbe_ && row.mark == ListMark::ServerNibbles) return;
        break;
    }
    case ListForm::ServiceNumber: {
        auto* r = b_.image->Entry<MessageServerRecord>(row.id, index);
        if (!r) return;
        auto* dest = reinterpret_cast<std::uint8_t*>(r->service_number);
        StoreReceivedText(dest, proto::kServiceNumberBytes, v, avail);
        PutTerminator(dest, sizeof r->service_number,
                      Decoded(row.storageId, offsetof(MessageServerRecord, service_number)));
        break;
    }
    case ListForm::AssistanceText: {
        auto* r = b_.image->Entry<AssistanceNumberRecord>(row.id, index);
        if (!r || avail < 2) return;
        r->smsType = v[1];
        auto* dest = reinterpret_cast<std::uint8_t*>(r->text);
        StoreReceivedText(dest, sizeof r->text, v + 2, packet.From(4));
        PutTerminator(dest, sizeof r->text, Decoded(row.storageId, offsetof(AssistanceNumberRecord, text)));
        break;
    }
    case ListForm::Environment: {
        auto* r = b_.image->Entry<EnvironmentRecord>(row.id, index);
        if (!r || avail < 3) return;
        r->earp_volume = v[0];
        r->tone_volume = v[1];
        // Usage byte: bit 0 light, bit 1 vibra (the reverse of the record).
        const std::uint8_t keep = static_cast<std::uint8_t>(
            r->flags & ~(EnvironmentRecord::kVibraBit | EnvironmentRecord::kLightBit));
        r->flags = static_cast<std::uint8_t>(keep | MoveBits(v[2], 0, 1, 1) | MoveBits(v[2], 1, 0, 1));
        if (row.mark == ListMark::EnvironmentAndTones && b_.receivedEnvironments)
            *b_.receivedEnvironments |= 1u << index;
        break;
    }
    case ListForm::UiKey: {
        if (avail < 2 || v[0] != kUiKeyDeviceCount) return;
        if (b_.image->UiKeyCount() == 0 && !b_.image->CreateUiKeys(kUiKeyDeviceCount)) return;
        if (b_.image->UiKeyCount() != v[0] || index >= b_.image->UiKeyCount()) return;
        b_.image->UiKeys()[index] = v[1];
        break;
    }
    case ListForm::MuteButtonTone: {
        if (avail < 2 || v[0] != EnvironmentCount(model_)) return;
        if (!b_.image->SetMuteButtonTone(index, v[1] != 0)) return;
        break;
    }
    }
    RecordArrival(row.id, index);
    MarkListEntry(row, index, avail > 0 ? v[0] : 0);
}

void SettingsCodec::MarkListEntry(const ListRow& row, int index, std::uint8_t indexByte) {
    const int count = ListEntryCount(row.id);
    switch (row.mark) {
    case ListMark::PerEntry: b_.marks->MarkSettingReceived(row.id, index); break;
    case ListMark::WholeOnLast:
    case ListMark::WholeOnLastOrShortVariant:
        if (index == count - 1 || index == LastEntryOfWholeList(row)) b_.marks->MarkSettingReceived(row.id, 0);
        break;
    case ListMark::WholeEvery: b_.marks->MarkSettingReceived(row.id, 0); break;
    case ListMark::ServerNibbles: {
        const int counted = ServerCountOf(indexByte);
        serverCount_ = std::max(serverCount_, std::min(counted, count));
        // A count above the list, or one not in both nibbles (the low one
        // alone, as older writes of this tool left it, or the high one
        // alone), never closes the list below: the servers the count names,
        // at most the list's, are whole once they have all arrived.
        oddServerCount_.Take(indexByte, count);
        if (index + 1 == counted && ServerIndexByteInOwnForm(indexByte, count)) {
            b_.marks->MarkSettingReceived(row.id, 0);
            serversWhole_ = true;
        } else if (!serversWhole_ && oddServerCount_.Odd() && serverCount_ > 0 && EveryEntryInUseArrived(row)) {
            b_.marks->MarkSettingReceived(row.id, 0);
        }
        break;
    }
    case ListMark::EnvironmentAndTones:
        b_.marks->MarkSettingReceived(row.id, index);
        b_.marks->MarkSettingReceived(kEnvironmentTonesId, 0);
        break;
    }
}

int SettingsCodec::LastEntryOfWholeList(const ListRow& row) const {
    const int count = ListEntryCount(row.id);
    switch (row.mark) {
    case ListMark::WholeOnLastOrShortVariant: {
        // Devices of the variants E and S have two entries only.
        const bool shortVariant = b_.identity && (b_.identity->IsVariantE() || b_.identity->IsVariantS());
        return shortVariant ? std::min(1, count - 1) : count - 1;
    }
    case ListMark::ServerNibbles:
        // The servers in use, as the index bytes count them: none is a list
        // that is whole as it is.
        return std::min(serverCount_, count) - 1;
    case ListMark::PerEntry:
        // Entries that are parts of another list's records (the assistance
        // texts) are as many as that list has on this device.
        if (row.storageId != row.id)
            if (const ListRow* records = FindListRow(model_, row.storageId))
                if (records->mark == ListMark::WholeOnLastOrShortVariant)
                    return std::min(LastEntryOfWholeList(*records), count - 1);
        break;
    case ListMark::WholeOnLast:
    case ListMark::WholeEvery:
    case ListMark::EnvironmentAndTones: break;
    }
    return count - 1;
}

bool SettingsCodec::ListArrived(const ListRow& row) const {
    const std::uint32_t got = row.id < kArrivalIds ? arrived_[row.id] : 0u;
    if (got == 0) return false;
    const int last = LastEntryOfWholeList(row);
    if (last < 0) return true;
    // Servers in use whose index bytes neither gave their count in both
    // nibbles nor one that form cannot give are no list the marks call
    // whole: the window would show none.
    if (row.mark == ListMark::ServerNibbles && !serversWhole_ && !oddServerCount_.Odd()) return false;
    return EveryEntryInUseArrived(row);
}

bool SettingsCodec::EveryEntryInUseArrived(const ListRow& row) const {
    const std::uint32_t got = row.id < kArrivalIds ? arrived_[row.id] : 0u;
    const int last = LastEntryOfWholeList(row);
    if (last < 0) return got != 0;
    if (last >= SettingMarks::kEntryBits) return false;
    const std::uint32_t whole = last == 31 ? ~0u : (2u << last) - 1u;
    return (got & whole) == whole;
}

bool SettingsCodec::MayHoldInPart(const ListRow& row) {
    // The UI keys and the mute button tones carry the list's count in every
    // entry: the device sends all of them.
    const bool countInEntries = row.form == ListForm::UiKey || row.form == ListForm::MuteButtonTone;
    return row.mark == ListMark::PerEntry && !countInEntries;
}

std::vector<std::uint8_t> SettingsCodec::ListsArrivedInPart() const {
    std::vector<std::uint8_t> lists;
    for (int id = 0; id <= traits_.lastId && id < kArrivalIds; ++id)
        if (const ListRow* row = FindListRow(model_, id))
            if (MayHoldInPart(*row) && arrived_[id] != 0 && !ListArrived(*row))
                lists.push_back(static_cast<std::uint8_t>(id));
    return lists;
}

// --- what arrived ---

void SettingsCodec::RecordArrival(int id, int entry) {
    if (id >= 0 && id < kArrivalIds && entry >= 0 && entry < SettingMarks::kEntryBits) arrived_[id] |= 1u << entry;
    // Whatever a read named as not arrived has now come.
    b_.marks->MarkSettingArrived(id, entry);
}

void SettingsCodec::ForgetArrivals() {
    std::fill(std::begin(arrived_), std::end(arrived_), 0u);
    serverCount_ = 0;
    serversWhole_ = false;
    oddServerCount_ = ServerCountSeen{};
}

ServerCountSeen SettingsCodec::OddServerCount() const {
    return oddServerCount_.Odd() ? oddServerCount_ : ServerCountSeen{};
}

bool SettingsCodec::KnowsDeviceServers() const {
    const ListRow* row = FindListRow(model_, kMessageServersId);
    if (!row || row->mark != ListMark::ServerNibbles || !b_.image) return true;
    for (int i = 0; i < ListEntryCount(row->id); ++i)
        if (b_.image->DeviceIndexByte(i) < 0) return false;
    return true;
}

ServerWritePlan SettingsCodec::PlanServerWrite() const {
    ServerWritePlan none;
    none.ok = true;
    const ListRow* row = FindListRow(model_, kMessageServersId);
    if (!row || row->mark != ListMark::ServerNibbles || !b_.image || !KnowsDeviceServers()) return none;
    const int held = std::min(ListEntryCount(row->id), 15);
    std::uint8_t device[15] = {};
    std::uint32_t given = 0;
    int windowCount = 0;
    bool firstGot = false;
    for (int i = 0; i < held; ++i) {
        device[i] = static_cast<std::uint8_t>(b_.image->DeviceIndexByte(i));
        const auto* r = b_.image->Entry<MessageServerRecord>(row->id, i);
        if (!r || b_.marks->IsEntryNotGot(row->id, i)) continue;
        given |= 1u << i;
        // The window's count is its first record's; without that record,
        // the highest its other records give (as the tree counts them).
        if (i == 0) firstGot = true;
        if (i == 0 || !firstGot) windowCount = std::max<int>(windowCount, r->index_max);
    }
    return ::PlanServerWrite(held, device, given, windowCount);
}

void SettingsCodec::TakeServerPlan(const ServerWritePlan& plan) {
    const ListRow* row = FindListRow(model_, kMessageServersId);
    if (!plan.ok || !row || row->mark != ListMark::ServerNibbles || !b_.image) return;
    for (int i = 0; i < ListEntryCount(row->id) && i < SettingMarks::kEntryBits; ++i) {
        auto* r = b_.image->Entry<MessageServerRecord>(row->id, i);
        if (!r) continue;
        r->index_max = static_cast<std::uint8_t>(plan.count);
        if (plan.changes & (1u << i)) b_.marks->MarkSettingChanged(row->id, i);
    }
}

bool SettingsCodec::HasArrived(int id, int entry) const {
    if (id < 0 || id >= kArrivalIds || entry < 0 || entry >= SettingMarks::kEntryBits) return false;
    return (arrived_[id] >> entry) & 1u;
}

std::vector<std::uint8_t> SettingsCodec::SettingsNotArrived() const {
    std::vector<std::uint8_t> missing;
    for (int id = 0; id <= traits_.lastId; ++id) {
        if (proto::IsInformationCode(static_cast<std::uint8_t>(id))) continue;
        bool complete = true;
        if (const ListRow* list = FindListRow(model_, id)) {
            complete = ListArrived(*list);
        } else if (const ScalarRow* row = FindScalarRow(model_, id)) {
            const bool decoded = row->form != ScalarForm::Ignored && !(row->flags & kEncodeOnly);
            complete = !decoded || HasArrived(id, 0);
        }
        if (!complete) missing.push_back(static_cast<std::uint8_t>(id));
    }
    return missing;
}

// --- information packets ---

void SettingsCodec::DecodeInformation(const Packet& packet) {
    const std::uint8_t* p = packet.p;
    DeviceIdentity* identity = b_.identity;
    switch (p[0]) {
    case proto::kIdentity:
        if (!identity) return;
        if (identity->SplitIdentityString(p, packet.n))
            ShowInfo(InfoLabel::DeviceFirmware, Latin1CStringToString(identity->firmwareVersion));
        else
            ShowInfo(InfoLabel::DeviceFirmware, _("Parse failed"));
        return;
    case proto::kHardwareCode:
        if (!identity || !packet.Has(1 + proto::kHardwareCodeBytes)) return;
        std::memcpy(identity->hardwareCode, p + 1, proto::kHardwareCodeBytes);
        ShowInfo(InfoLabel::SerialNumber, DeviceIdentity::CondenseVersionText(identity->hardwareCode));
        // The texts that depend on the device's features, shown before its
        // hardware code was known, are shown as they are now.
        if (traits_.gpsText == GpsTextRule::InfoField) identity->ShowInfoTextAgain();
        if (identity->moduleInfoKnown) ShowModuleText();
        return;
    case proto::kImei: {
        if (!identity) return;
        wchar_t imei[proto::kImeiBytes + 1];
        CopyToWide(imei, proto::kImeiBytes + 1, p + 1,
                   std::min<std::size_t>(proto::kImeiBytes, packet.From(1)));
        ShowInfo(InfoLabel::Imei, wxString(imei));
        return;
    }
    case proto::kRevision:
        if (!identity) return;
        if (traits_.revisionNoneMark && packet.Has(2) && p[1] == kNoInfo) {
            ShowInfo(InfoLabel::GsmFirmware, wxString("-"));
            return;
        }
        ShowInfo(InfoLabel::GsmFirmware, identity->StoreRevisionText(p + 1, packet.From(1)));
        return;
    case proto::kGpsFirmware:
        if (!identity) return;
        if (traits_.gpsText == GpsTextRule::ChipTagged) {
            DecodeChipTaggedGpsText(packet);
            return;
        }
        identity->ShowInfoText(p + 2, std::min<std::size_t>(proto::kGpsFirmwareBytes, packet.From(2)));
        return;
    case proto::kResponseValue:
        if (!packet.Has(3) || !b_.setResponseValue) return;
        b_.setResponseValue(static_cast<std::int32_t>(traits_.radioIdLowFirst ? bytes::GetLE16(p + 1)
                                                                              : bytes::GetBE16(p + 1)));
        return;
    case proto::kAccessAnswer:
        if (!packet.Has(2) || !b_.sessionState) return;
        *b_.sessionState =
            p[1] == proto::kAccessGranted ? kSessionGranted : kSessionPassword;
        return;
    case proto::kModuleInfo: {
        if (!identity || !packet.Has(proto::kModuleInfoLength)) return;
        ModuleInfo& m = identity->moduleInfo;
        m.secondWord = bytes::GetLE16(p + 1);
        std::memcpy(m.moduleTag, p + 3, sizeof m.moduleTag);
        m.firstWord = bytes::GetLE16(p + 7);
        std::memcpy(m.moduleVersion, p + 9, sizeof m.moduleVersion);
        m.firstLong = bytes::GetLE32(p + 16);
        m.secondLong = bytes::GetLE32(p + 20);
        identity->moduleInfoKnown = true;
        ShowModuleText();
        return;
    }
    case proto::kFileService:
        if (traits_.fileService && b_.fileService) b_.fileService(p, packet.n);
        return;
    case proto::kWifiAccessPoint: {
        const int at = traits_.wifiRecordOffset;
        if (at == 0 || !identity || !identity->scanResultWindow) return;
        if (!packet.Has(at + proto::kWifiRecordBytes)) return;
        if (at == 2 && p[1] != 0) return;
        const std::uint8_t* r = p + at;
        WifiApRecord record;
        std::memset(&record, 0, sizeof record);
        const std::size_t ssid = strnlen(reinterpret_cast<const char*>(r), sizeof record.ssid);
        std::memcpy(record.ssid, r, ssid);
        std::memcpy(record.mac, r + 34, sizeof record.mac);
        record.channel = r[40];
        record.rssi = static_cast<std::int8_t>(r[41]);
        record.authentication = r[42];
        record.moreFollows = r[43];
        identity->PostRecordEvent(record);
        return;
    }
    default: return;
    }
}

// The radio module's text: "No module" for hardware without one; "N/A"
// while the hardware code, which tells, is not known.
void SettingsCodec::ShowModuleText() const {
    const DeviceIdentity* identity = b_.identity;
    if (!identity) return;
    wxString text;
    if (!identity->HardwareCodeKnown())
        text = _("N/A");
    else if (!identity->FormatModuleId(text))
        text = _("No module");
    ShowInfo(InfoLabel::SrdFirmware, text);
}

// [65, flag, ...]: "-" when the flag byte is 0xFF. Otherwise the firmware
// text starts where the chip's tag "GSD4" begins (when it stands within the
// first 20 positions from byte 1), else at byte 2; at most 20 characters of
// the 26-byte field are shown.
void SettingsCodec::DecodeChipTaggedGpsText(const Packet& packet) {
    if (!packet.Has(2)) return;
    const std::uint8_t* p = packet.p;
    if (p[1] == kNoInfo) {
        ShowInfo(InfoLabel::GpsFirmware, wxString("-"));
        return;
    }
    const int tag = FindBytes(p + 1, packet.From(1), kGpsChipTag, sizeof kGpsChipTag, kGpsChipTagPositions);
    const int start = tag >= 0 ? 1 + tag : 2;
    const std::size_t width =
        std::min({packet.From(start), static_cast<std::size_t>(proto::kGpsFirmwareBytes), kChipTaggedGpsChars});
    ShowInfo(InfoLabel::GpsFirmware, Latin1FieldToString(p + start, width));
}
