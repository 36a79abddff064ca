#pragma once
// A text that keeps its setting or list entry from being written: a write
// would not carry the text the window holds whole (SettingsCodec::TextsHeldBack,
// qdm_device::TextsHeldBack).
#include <cstddef>

struct TextHeldBack {
    int field = 0;            // the image field holding it (the list's, for a text of an entry's record)
    std::size_t offset = 0;   // its place in the field or record
    std::size_t carried = 0;  // the characters one write carries of it
    std::size_t held = 0;     // the characters the window holds of it, more than `carried`
};
