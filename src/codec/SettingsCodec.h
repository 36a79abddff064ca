#pragma once
// The packet codec: moves every setting and list entry between the device's
// packets and a model's settings image, and takes the device's information
// packets apart. One engine for all models, driven by the tables of
// SettingTables; it knows no window and no model class, only what it is bound
// to here.
//
// Contract:
//  - DecodePacket takes any bytes (untrusted): a packet shorter than its form
//    is ignored (a text field cut by the packet's end is taken up to there),
//    an id above the model's last or without a row is ignored, an entry index
//    at or beyond the list's entry count is ignored, a count byte that
//    disagrees with the model is ignored. Nothing is ever read or written
//    outside the packet or the image. It sends nothing itself; only the file
//    service (bound below) may reply.
//  - The writers build one packet per call from the image (never changing the
//    image) and send it through the PacketSender, returning its result
//    (0 acknowledged, -1 not). WriteScalarSetting returns kNotEncodable
//    without sending for an id it cannot encode; WriteListEntry does so for
//    an id it cannot encode or an index beyond the list. Both do so for a
//    setting or entry whose text the image holds longer than a write carries
//    (WritesWhole): a text is sent whole or not at all. An acknowledged
//    message server of the second family keeps the index byte it was sent
//    with as the device's (SettingsImage::DeviceIndexByte): the device holds
//    it now.
//  - Marks: decoding marks what it stored (SettingMarks::MarkSettingReceived)
//    by the rules of the tables, and every single setting or list entry it
//    stored as arrived (SettingMarks::MarkSettingArrived); WriteSetting marks
//    only what was written successfully (or was not pending); the other
//    writers never touch marks.
#include <cstdint>
#include <functional>
#include <vector>

#include "device/InfoSink.h"
#include "device/TextHeldBack.h"
#include "device/ServerCount.h"
#include "codec/ModelId.h"
#include "codec/SettingTables.h"
#include "codec/SettingsImage.h"

class SettingMarks;
class DeviceIdentity;
class PacketSender;

// What the engine works through. The model owns all of it and keeps it alive
// as long as the codec.
struct CodecBindings {
    SettingsImage* image = nullptr;      // required: the model's image (and its model id)
    SettingMarks* marks = nullptr;       // required
    PacketSender* sender = nullptr;      // writes and file-service replies; null: writes fail (-1)
    DeviceIdentity* identity = nullptr;  // information packets 0, 61, 63, 64, 65, 77, 81; null: ignored
    InfoSink* info = nullptr;            // the six information labels; null: identity->infoSink
    std::uint8_t* sessionState = nullptr;                // packet 76
    std::function<void(std::int32_t)> setResponseValue;  // packet 71 (the model takes its lock)
    std::uint32_t* receivedEnvironments = nullptr;       // bit i: environment i decoded
    std::function<void(const std::uint8_t*, int)> fileService;  // packet 79; empty: ignored
};

class SettingsCodec {
public:
    explicit SettingsCodec(const CodecBindings& bindings);

    ModelId Model() const { return model_; }

    // One packet from the device (payload and its length).
    void DecodePacket(const std::uint8_t* payload, int length);

    // [0x01, id, value] for a single setting. kNotEncodable without sending
    // when the model cannot encode the id (list settings included) or a text
    // of it is longer than a write carries.
    std::int32_t WriteScalarSetting(int id);
    // [0x02, id, index, entry]. 1 without sending when the model cannot encode
    // the id, the index is not below ListEntryCount, (181) no UI-key array
    // exists, or a text of the entry is longer than a write carries.
    std::int32_t WriteListEntry(int id, int index);
    // count 0: the single setting, marked received when written (result 0),
    // else -1. count above 0: every pending entry below count (and below the
    // list's entry count) in turn; the first failure ends the call with -1,
    // leaving that entry and the later ones unmarked; the others are marked
    // received. A count for an id that is no list of the model: -1.
    std::int32_t WriteSetting(int id, int count);

    int ListEntryCount(int id) const { return codec::ListEntryCount(model_, id); }

    // What the decoder has stored since ForgetArrivals: a single setting
    // (entry 0) or a list entry, whatever the marks say of it. A read asks
    // the device again for what did not arrive.
    void ForgetArrivals();
    bool HasArrived(int id, int entry) const;
    // The settings the model decodes (not the ignored or encode-only ones)
    // that have not arrived whole since ForgetArrivals, in ascending order: a
    // single setting that did not arrive, a list of which nothing or not every
    // entry the device sends has arrived, or servers whose index bytes
    // neither gave their count in both nibbles nor a count that form cannot
    // give (ListArrived).
    std::vector<std::uint8_t> SettingsNotArrived() const;
    // Of those, the lists a device may hold in part (MayHoldInPart) of which
    // some entry has arrived: a missing entry may be one the device does not
    // hold, or one lost on the way.
    std::vector<std::uint8_t> ListsArrivedInPart() const;

    // False when the image holds a text of setting `id` (of entry `index` of
    // a list; 0 for a single setting) longer than a write carries whole
    // (codec::WrittenTextChars). WriteScalarSetting and WriteListEntry send
    // nothing of such a setting or entry (kNotEncodable): the device keeps
    // its own text, never a cut one. The image holds every text whole as
    // the device sent it (decoding keeps the whole packet field), so a text
    // a write carries whole is the device's own text, also after a restore.
    bool WritesWhole(int id, int index) const;
    // Those texts, in the order of the text fields; empty when WritesWhole.
    std::vector<TextHeldBack> TextsHeldBack(int id, int index) const;

    // What the message servers' index bytes gave since ForgetArrivals that a
    // write does not send back (ServerNibbles): a count above the list, or
    // one not in both nibbles. Nothing in a model without the count.
    ServerCountSeen OddServerCount() const;

    // A write of message servers (ServerNibbles) first knows the index byte
    // every record holds on the device (KnowsDeviceServers). Where it does
    // not, it asks the device for its servers with ProbeServers on: an
    // answer then gives the device's byte of its record, and the record's
    // contents only where the window has not got that record (nothing the
    // window got is overwritten, and nothing is marked or counted as arrived
    // by it). True without a server list that counts its servers.
    void ProbeServers(bool on) { serverProbe_ = on; }
    bool KnowsDeviceServers() const;
    // What a write does with the count (device/ServerCount.h), from the
    // device's bytes, the records the window has got and the count it holds;
    // ok with nothing to change without such a list, or before the device's
    // bytes are known.
    ServerWritePlan PlanServerWrite() const;
    // Gives every record the plan's count, and marks pending every record
    // whose byte on the device the plan changes; a record the window has not
    // got goes with the device's own contents (ProbeServers).
    void TakeServerPlan(const ServerWritePlan& plan);

    // The packet the writers would send, without sending it; empty when there
    // is none. Used by the writers, by tests and by the device emulator. A
    // text goes in it with no more characters than a write carries.
    std::vector<std::uint8_t> EncodeScalar(int id) const;
    std::vector<std::uint8_t> EncodeListEntry(int id, int index) const;

private:
    struct Packet;
    void DecodeInformation(const Packet& packet);
    void DecodeChipTaggedGpsText(const Packet& packet);
    void ShowModuleText() const;
    void DecodeScalar(const codec::ScalarRow& row, const Packet& packet);
    void DecodeListEntry(const codec::ListRow& row, const Packet& packet);
    bool DecodeEnvironmentTones(const Packet& packet);
    void MarkListEntry(const codec::ListRow& row, int index, std::uint8_t indexByte);
    // The last entry a whole list has on this device, as far as it has told
    // (-1: none, the list is whole with any entry): the list's last entry;
    // the second on a firmware variant with two assistance numbers
    // (WholeOnLastOrShortVariant, shared with the present marks); the last
    // of the servers in use, as the highest count the server entries' index
    // bytes name counts them (ServerCountOf, ServerNibbles).
    int LastEntryOfWholeList(const codec::ListRow& row) const;
    // Some entry and every entry up to that one have arrived; of servers in
    // use (ServerNibbles), an index byte also gave its entry's count in both
    // nibbles, which marks the list whole, or the count was one that form
    // cannot give (OddServerCount: the servers that arrived are marked
    // whole then, EveryEntryInUseArrived). Servers whose bytes give counts in
    // both nibbles that close nothing stay not arrived.
    bool ListArrived(const codec::ListRow& row) const;
    // Some entry and every entry up to the last a whole list has on this
    // device (LastEntryOfWholeList: of servers, the last in use) have arrived.
    bool EveryEntryInUseArrived(const codec::ListRow& row) const;
    // A list marked per entry without a count in its packets: a device
    // leaves out the assistance numbers, texts and service numbers it does
    // not hold.
    static bool MayHoldInPart(const codec::ListRow& row);
    void StoreReceivedText(std::uint8_t* dest, std::size_t width, const std::uint8_t* src,
                           std::size_t available) const;
    // The characters the decoder keeps, and a write carries whole, of the
    // text at `offset` of image field `field` (codec::DecodedTextChars,
    // codec::WrittenTextChars); 0 for none.
    std::size_t Decoded(int field, std::size_t offset) const;
    std::size_t Written(int field, std::size_t offset) const;
    // Ends a received text of `width` bytes in the image after the characters
    // decoding keeps of it, and a text of `width` bytes in a packet after the
    // characters a write carries (codec::EndTextAt).
    void EndReceivedText(std::uint8_t* text, std::size_t width, int field, std::size_t offset) const;
    void EndSentText(std::uint8_t* text, std::size_t width, int field, std::size_t offset) const;
    // The bytes of the text of `row` in the image: of the field, or of entry
    // `index` of the list whose records hold it; null when there are none.
    const std::uint8_t* TextInImage(const codec::TextFieldRow& row, int index) const;
    void ShowInfo(InfoLabel label, const wxString& text) const;
    int EncodeScalarInto(int id, std::uint8_t* out) const;
    int EncodeListEntryInto(int id, int index, std::uint8_t* out) const;
    // The index byte message server `index` goes with (`row`: the model's
    // server list): qdm03's byte as it stands; in the second family the count
    // the record holds, at most the list's length, in both nibbles, as a
    // device sends it. A device that sent its count so gets its own byte
    // back; one that counted more servers than the list holds (a count a
    // file may give too) or gave the count not in both nibbles is repaired
    // (ServerIndexByteFor).
    std::uint8_t ServerIndexByte(const codec::ListRow& row, int index) const;
    std::int32_t Send(const std::vector<std::uint8_t>& packet);
    void RecordArrival(int id, int entry);

    ModelId model_;
    const codec::ModelTraits& traits_;
    CodecBindings b_;
    static constexpr int kArrivalIds = 256;  // every id a packet can name
    std::uint32_t arrived_[kArrivalIds] = {};  // one bit per entry, by setting id
    int serverCount_ = 0;  // highest count the server entries' index bytes named since ForgetArrivals,
                           // at most the list's length
    bool serversWhole_ = false;  // since ForgetArrivals, an index byte gave its entry's count in both nibbles
    ServerCountSeen oddServerCount_;  // since ForgetArrivals
    bool serverProbe_ = false;        // a write asks the device for its servers (ProbeServers)
};
