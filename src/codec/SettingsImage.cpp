/*
 * Lays a model's setting fields end to end in one byte block and finds each by setting id through
 * offsets computed once per model. Ids whose data belongs to another setting resolve to that
 * setting's bytes, so a change through one id shows through the other. Typed access to list
 * records passes through EntryBytes, which checks index and record size before giving out a
 * pointer. The UI keys and the index bytes of the message servers are kept in containers beside
 * the block, not in it.
 */
#include "codec/SettingsImage.h"

#include <cstring>
#include <utility>

#include "device/Latin1.h"
#include "codec/Records.h"

namespace {

constexpr int kEnvironmentsId = 157;
constexpr int kMessageServersId = 156;
constexpr int kUiKeysId = 181;
constexpr std::int16_t kNoDeviceByte = -1;

// Bytes the field of setting `id` takes in the model's image; 0 when the
// setting keeps no field of its own.
std::size_t StorageSize(ModelId model, int id) {
    if (const codec::ListRow* list = codec::FindListRow(model, id)) {
        // A list kept in another setting's field counts as zero here; otherwise its bytes would be
        // reserved twice.
        if (list->storageId != id) return 0;
        if (list->form == codec::ListForm::UiKey) return 1;  // the count byte
        return static_cast<std::size_t>(codec::ListEntryCount(model, id)) *
               codec::ListRecordSize(list->form);
    }
    if (const codec::ScalarRow* row = codec::FindScalarRow(model, id)) return row->width;
    return 0;
}

// The setting whose field holds `id`'s data, when that is another setting.
int StorageOf(ModelId model, int id) {
    if (const codec::ListRow* list = codec::FindListRow(model, id)) return list->storageId;
    if (const codec::ScalarRow* row = codec::FindScalarRow(model, id))
        if (row->form == codec::ScalarForm::EnvironmentTones) return kEnvironmentsId;
    return id;
}

}  // namespace

ImageLayout::ImageLayout(ModelId model) {
    offset_.fill(-1);
    size_.fill(0);
    // Each field starts where the previous one ended: sizes 1, 4 and 2 give offsets 0, 1 and 5,
    // and a total of 7.
    for (std::uint8_t id : codec::ImageOrder(model)) {
        offset_[id] = static_cast<int>(total_);
        size_[id] = StorageSize(model, id);
        total_ += size_[id];
    }
    // Sharing ids are resolved in a second pass, because the field they point to may be placed
    // after them in the image order. An id whose storage has no place keeps offset -1.
    for (int id = 0; id < kIds; ++id) {
        const int storage = StorageOf(model, id);
        if (storage != id && offset_[storage] >= 0) {
            offset_[id] = offset_[storage];
            size_[id] = size_[storage];
        }
    }
}

namespace {

// One layout per model, in ModelId order, made for every model.
template <std::size_t... Model>
std::array<ImageLayout, sizeof...(Model)> Layouts(std::index_sequence<Model...>) {
    return {{ImageLayout(static_cast<ModelId>(Model))...}};
}

}  // namespace

const ImageLayout& ImageLayout::For(ModelId model) {
    // Built on the first call and kept until the program ends, so an image can hold a plain
    // pointer to its layout.
    static const std::array<ImageLayout, kModelCount> layouts = Layouts(std::make_index_sequence<kModelCount>{});
    return layouts[static_cast<std::size_t>(model)];
}

SettingsImage::SettingsImage(ModelId model)
    : model_(model), layout_(&ImageLayout::For(model)),
      deviceIndexBytes_(static_cast<std::size_t>(codec::ListEntryCount(model, kMessageServersId)), kNoDeviceByte) {
    // At least one byte, so that Data() is never null even for a model whose
    // tables are still empty.
    const std::size_t size = layout_->TotalSize() ? layout_->TotalSize() : 1;
    bytes_.reset(new std::uint8_t[size]);
    std::memset(bytes_.get(), 0, size);
    // The block was just zeroed, which would read as tone 0, so both records are set to kNoTone
    // explicitly. The null test skips models without these entries.
    for (int env = 0; env < 2; ++env)
        if (auto* e = Entry<EnvironmentRecord>(kEnvironmentsId, env)) e->tone = EnvironmentRecord::kNoTone;
}

std::uint8_t* SettingsImage::Field(int id) {
    return layout_->Has(id) ? bytes_.get() + layout_->Offset(id) : nullptr;
}

const std::uint8_t* SettingsImage::Field(int id) const {
    return layout_->Has(id) ? bytes_.get() + layout_->Offset(id) : nullptr;
}

void* SettingsImage::EntryBytes(int listId, int index, std::size_t recordSize) {
    const codec::ListRow* list = codec::FindListRow(model_, listId);
    if (!list || index < 0 || index >= codec::ListEntryCount(model_, listId)) return nullptr;
    const codec::ListRow* storage = codec::FindListRow(model_, list->storageId);
    // The size is compared with the form of the list that owns the bytes, so a caller's record
    // type must match the stored records even when it asks through a sharing list.
    if (!storage || codec::ListRecordSize(storage->form) != recordSize || recordSize == 0)
        return nullptr;
    std::uint8_t* field = Field(list->storageId);
    if (!field) return nullptr;
    const std::size_t offset = static_cast<std::size_t>(index) * recordSize;
    // The index was checked against the requested list's count, but the bytes may belong to
    // another list, so the end is checked too: index 2 with 10-byte records needs a field of at
    // least 30 bytes.
    if (offset + recordSize > FieldSize(list->storageId)) return nullptr;
    return field + offset;
}

bool SettingsImage::MuteButtonTone(int environment) const {
    const auto* env = Entry<EnvironmentRecord>(kEnvironmentsId, environment);
    return env && env->MuteButtonTone();
}

bool SettingsImage::SetMuteButtonTone(int environment, bool on) {
    auto* env = Entry<EnvironmentRecord>(kEnvironmentsId, environment);
    if (!env) return false;
    env->SetMuteButtonTone(on);
    return true;
}

int SettingsImage::UiKeyCount() const { return static_cast<int>(uiKeys_.size()); }

bool SettingsImage::CreateUiKeys(int count) {
    std::uint8_t* countByte = Field(kUiKeysId);
    // The keys can be created only once per image, and the count must fit its single byte. A
    // refused call changes nothing.
    if (!countByte || !uiKeys_.empty() || count < 1 || count > 255) return false;
    uiKeys_.assign(static_cast<std::size_t>(count), 0);
    *countByte = static_cast<std::uint8_t>(count);
    return true;
}

int SettingsImage::DeviceIndexByte(int server) const {
    // An index out of range gives the same -1 as a server whose byte is not known.
    if (server < 0 || static_cast<std::size_t>(server) >= deviceIndexBytes_.size()) return kNoDeviceByte;
    return deviceIndexBytes_[static_cast<std::size_t>(server)];
}

bool SettingsImage::SetDeviceIndexByte(int server, int byte) {
    const bool kept = server >= 0 && static_cast<std::size_t>(server) < deviceIndexBytes_.size();
    // -1 is accepted and returns a server to the unknown state. The 16-bit elements keep it
    // distinct from 0xFF, which is stored as 255.
    if (!kept || byte < kNoDeviceByte || byte > 0xFF) return false;
    deviceIndexBytes_[static_cast<std::size_t>(server)] = static_cast<std::int16_t>(byte);
    return true;
}
