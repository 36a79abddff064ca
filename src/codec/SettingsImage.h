#pragma once
// A model's settings image: every setting of one device or settings file, as
// one block of bytes laid out in the model's image order (SettingTables), plus
// what belongs to the settings but is no byte of the block (the UI-key array
// of setting 181, the message servers' index bytes as the device sent them).
// The block is allocated once and keeps its place for the
// image's life, so dialogs may keep pointers to records inside it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "codec/FieldAccess.h"
#include "codec/ModelId.h"
#include "codec/SettingTables.h"

// Where each setting's field lies in a model's image.
class ImageLayout {
public:
    static const ImageLayout& For(ModelId model);

    // False when the model's image has no field for the setting.
    bool Has(int id) const { return id >= 0 && id < kIds && offset_[id] >= 0; }
    // Offset of the field (for a list: of its first record). Only when Has(id).
    std::size_t Offset(int id) const { return Has(id) ? static_cast<std::size_t>(offset_[id]) : 0; }
    // Bytes of the field (for a list: all its records); 0 when the model has none.
    std::size_t Size(int id) const { return Has(id) ? size_[id] : 0; }
    std::size_t TotalSize() const { return total_; }

    explicit ImageLayout(ModelId model);

private:
    static constexpr int kIds = 256;
    std::array<int, kIds> offset_;
    std::array<std::size_t, kIds> size_;
    std::size_t total_ = 0;
};

class SettingsImage {
public:
    // All zero, except the tones of environments 0 and 1 (none), and no UI keys.
    explicit SettingsImage(ModelId model);
    SettingsImage(const SettingsImage&) = delete;
    SettingsImage& operator=(const SettingsImage&) = delete;

    ModelId Model() const { return model_; }
    const ImageLayout& Layout() const { return *layout_; }

    // The whole block; its first field is the 16-byte device name.
    std::uint8_t* Data() { return bytes_.get(); }
    const std::uint8_t* Data() const { return bytes_.get(); }
    std::size_t Size() const { return layout_->TotalSize(); }

    // A setting's field; null when the model has none. Settings that share
    // records (172 with 156, 173 with 58, 159 and 187 with 157) give the
    // records' field.
    std::uint8_t* Field(int id);
    const std::uint8_t* Field(int id) const;
    std::size_t FieldSize(int id) const { return layout_->Size(id); }

    // --- Field access by id (FieldAccess.h, FieldAccess.cpp) ---
    // Every accessor refuses (false, nothing changed, or 0 / empty) an id the
    // model has no field of that kind for, and never touches a byte outside
    // the setting's field.

    // What kind of field a setting has in this image.
    FieldKind KindOf(int id) const;

    // A number field (FieldKind::Number) as an unsigned 32-bit working value.
    // Width 1, 2 or 4 (NumberWidth; 0 when the setting is no number).
    int NumberWidth(int id) const;
    bool GetNumber(int id, std::uint32_t& value) const;
    std::uint32_t Number(int id) const;  // 0 when the setting is no number
    // Stores the value cut to the field's width.
    bool SetNumber(int id, std::uint32_t value);

    // Part `part` of a bit-field setting: the part's bits, shifted down.
    // Parts are numbered 0, 1, ... in the order of the setting's BitRows that
    // the model has (codec::FindBitPart): setting 14 0 ManDown, 1 power off,
    // 2 power on, 3 undocked, 4 docked, 5 low battery (2 bits), 6 ManDown
    // pre-alarm (second family); 34 0 resending, 1 Google format; 131 0 ACK
    // needed, 1 number type, 2 mode (4 bits); 133 0 beacon location, 1 tag;
    // 145 0 vibra, 1 light; 146 0 enable, 1 wait for ACK, 2 power-off
    // docking information; 162 0 off on the station, 1 on when removed.
    int BitPartCount(int id) const { return codec::BitPartCount(model_, id); }
    bool GetBitPart(int id, int part, std::uint32_t& value) const;
    std::uint32_t BitPart(int id, int part) const;  // 0 when there is no such part
    // Stores the value cut to the part's width; the other bits are kept.
    bool SetBitPart(int id, int part, std::uint32_t value);

    // A setting's text (stops at the field's width, its first NUL or 0xFF).
    // Empty for a setting without a text field.
    wxString Text(int id) const;
    // Stores a text (see StoreLatin1Text): false, field unchanged, for a
    // setting without a text field, a text the device cannot store or one too long
    // (more than width - 1 bytes; width for 4, 32 and 196).
    bool SetText(int id, const wxString& text);
    // Bytes the setting's text may take (TextCapacity); 0 when no text.
    std::size_t TextCapacity(int id) const;

    // Raw bytes of a Bytes field (PIN code, DNS addresses, file-server
    // fields): `size` must be the field's width.
    bool GetBytes(int id, std::uint8_t* out, std::size_t size) const;
    bool SetBytes(int id, const std::uint8_t* in, std::size_t size);

    // A record setting as its record type (164 DisplaySettings, 170
    // RealtimeEconomyMode, 175 WifiNetworkSetting, 190 EasyModeTexts); null
    // when the model lacks it or R is not its size.
    template <class R>
    R* Record(int id) {
        return KindOf(id) == FieldKind::Record && FieldSize(id) == sizeof(R)
                   ? reinterpret_cast<R*>(Field(id)) : nullptr;
    }
    template <class R>
    const R* Record(int id) const { return const_cast<SettingsImage*>(this)->Record<R>(id); }
    // A named number of a record (fields::kTimeOffset, ...).
    bool GetNumber(const RecordField& f, std::uint32_t& value) const;
    std::uint32_t Number(const RecordField& f) const;
    bool SetNumber(const RecordField& f, std::uint32_t value);

    // Entry `index` of a list setting as its record type; null when the model
    // has no such list, the index is not below the list's entry count, or R
    // is not the list's record type.
    template <class R>
    R* Entry(int listId, int index) {
        return static_cast<R*>(EntryBytes(listId, index, sizeof(R)));
    }
    template <class R>
    const R* Entry(int listId, int index) const {
        return static_cast<const R*>(const_cast<SettingsImage*>(this)->EntryBytes(listId, index, sizeof(R)));
    }

    // The mute button tone of an environment (setting 187): bit 3 of the
    // environment's flags, the one store that packets, the environment dialog
    // and settings files share. Get: false for an environment the model lacks.
    // Set: false (nothing changed) for such an environment.
    bool MuteButtonTone(int environment) const;
    bool SetMuteButtonTone(int environment, bool on);

    // The UI-key array of setting 181 (kept beside the block); the image's
    // count byte mirrors its size. 0 while there is no array.
    int UiKeyCount() const;
    std::uint8_t* UiKeys() { return uiKeys_.empty() ? nullptr : uiKeys_.data(); }
    const std::uint8_t* UiKeys() const { return uiKeys_.empty() ? nullptr : uiKeys_.data(); }
    // Creates the array with `count` zero bytes (1..255) and stores the count;
    // false (nothing changed) when the model has no UI keys, an array exists
    // already, or the count is out of range.
    bool CreateUiKeys(int count);

    // The index byte of message server `server` (setting 156) as the device
    // holds it, kept beside the block: what it sent, or the byte of the last
    // acknowledged write. The server's record holds the count of servers in
    // use (index_max, after a decode never above the list's length), which
    // the settings files, the tree and the dialogs read, while the device
    // holds that count in both nibbles of the byte. A byte that differs from
    // the one a write sends (a count above the list, or not in both nibbles:
    // ServerCount.h), or records naming different counts, are what the next
    // write of a server repairs (SettingsCodec::PlanServerWrite). -1 for a
    // server that has not come from the device (a write then asks the device
    // for it first), and for a server the model lacks.
    int DeviceIndexByte(int server) const;
    // Keeps `byte` (0..255) as the server's byte from the device; -1 forgets
    // it. False (nothing kept) for a server the model lacks or another value.
    bool SetDeviceIndexByte(int server, int byte);

private:
    void* EntryBytes(int listId, int index, std::size_t recordSize);

    ModelId model_;
    const ImageLayout* layout_;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::vector<std::uint8_t> uiKeys_;
    std::vector<std::int16_t> deviceIndexBytes_;  // per message server; -1: none
};
