#pragma once
// A well-formed device packet for every single setting and list entry of a
// model, built from the form its table row gives (not from the codec's code):
// numbers with distinct bytes, texts in the device's padded form, bit fields
// with every carried bit set. Used by the round trip and the short-packet
// and index tests.
#include <string>

#include "codec_rig.h"
#include "codec/SettingTables.h"

namespace codectest {

// A text that fits a field of `width` with room for its terminator.
inline std::string SampleText(int id, std::size_t width) {
    std::string s = "T" + std::to_string(id) + "abcdefghijklmnopqrstuvwxyz";
    return s.substr(0, width > 1 ? width - 1 : 0);
}

// Packet bits that the bit rows of a setting carry.
inline std::uint8_t CarriedBits(ModelId model, int id) {
    unsigned bits = 0;
    const codec::BitTable t = codec::AllBitRows();
    for (std::size_t i = 0; i < t.count; ++i)
        if (t.rows[i].id == id && ModelIn(model, t.rows[i].models))
            bits |= ((1u << t.rows[i].width) - 1u) << t.rows[i].packetShift;
    return static_cast<std::uint8_t>(bits);
}

inline Bytes SampleScalarPacket(ModelId model, const codec::ScalarRow& row) {
    using F = codec::ScalarForm;
    const std::uint8_t id = row.id;
    switch (row.form) {
    case F::Ignored: return {id, 0x11};
    case F::U8: return {id, 0x5A};
    case F::U8Flag:
    case F::U8FlagOut: return {id, 0x01};
    case F::U8Max2: return {id, 0x02};
    case F::U16LE:
    case F::U16BE: return {id, 0x12, 0x34};
    case F::U32LE:
    case F::U32BE: return {id, 0x12, 0x34, 0x56, 0x78};
    case F::Bytes: {
        Bytes b{id};
        for (std::size_t i = 0; i < row.width; ++i) b.push_back(static_cast<std::uint8_t>('0' + i % 10));
        return b;
    }
    case F::Text: return Cat({{id}, Padded(SampleText(id, row.width), row.width)});
    // Sent back unchanged, so the device's field is NUL-filled.
    case F::TextRawOut: return Cat({{id}, Text(SampleText(id, row.width), row.width)});
    case F::RawInPaddedOut: return Cat({{id}, Padded(SampleText(id, row.aux), row.aux)});
    case F::Bits: return {id, CarriedBits(model, id)};
    case F::EnvironmentTones: {
        Bytes b{id};
        for (int env = 2; env < codec::EnvironmentCount(model); ++env) b.push_back(static_cast<std::uint8_t>(env + 3));
        return b;
    }
    case F::Display:
        return Hex("A4 21 32 00 3C FF FF F1 F0 00 00 00 1E 00 00 01 2C 02 01");
    case F::Economy: return Hex("AA 01 00 00 00 0A 00 00 01 00 01 02 03 04");
    case F::WifiNetwork:
        return Cat({{id}, Text("homenet", 32), {0x03}, Text("passphrase", 64)});
    case F::UiKeyMode: return {id, 0x07, 0x03};
    case F::EasyMode:
        return Cat({{id}, Text("GSM ok", 24), Text("GPS ok", 24), Text("Battery ok", 24)});
    }
    return {id};
}

// Entry `index` of a list setting as the device sends it, in the form of the
// model's row; marking rules that look at the packet (message-server nibbles)
// are satisfied at the list's last index.
inline Bytes SampleListPacket(ModelId model, const codec::ListRow& row, int index) {
    using L = codec::ListForm;
    const std::uint8_t id = row.id, i = static_cast<std::uint8_t>(index);
    const int count = codec::ListEntryCount(model, row.id);
    switch (row.form) {
    case L::SosEvent: return Cat({{id, i, 2}, Text("0123456789", 24), Text("Alice", 13), {3, 1}});
    case L::WirelessId: return {id, i, 0x1A, static_cast<std::uint8_t>(0x2B + index)};
    case L::AssistanceNumbers: return Cat({{id, i}, Padded("+4930123", 25), Padded("+4930999", 25)});
    case L::AssistanceRecord:
        return Cat({{id, i}, Padded("+4930123", 25), Padded("+4930999", 25), Padded("Help", 60), {1}});
    case L::WhiteList: return Cat({{id, i}, Padded("+4917", 25), {0x0D}});
    case L::InternalCommand: return Cat({{id, i, 1}, Text("+4930555", 24), Text("?LOC", 60)});
    case L::MessageServer: {
        const auto n = static_cast<std::uint8_t>(count);
        const std::uint8_t indexByte = row.mark == codec::ListMark::ServerNibbles ? static_cast<std::uint8_t>(n << 4 | n) : n;
        return Cat({{id, i, indexByte, 1, 0, 0x1F, 0x90, 0, 0, 1, 2}, Text("srv.example.org", 60)});
    }
    case L::ServiceNumber: return Cat({{id, i}, Padded("112", 24)});
    case L::AssistanceText: return Cat({{id, i, 0, 2}, Padded("Help me", 60)});
    case L::Environment: return {id, i, 10, 20, 0x01};
    case L::UiKey: return {id, i, 2, 5};
    case L::MuteButtonTone: return {id, i, static_cast<std::uint8_t>(codec::EnvironmentCount(model)), 1};
    }
    return {id, i};
}

// True for entry forms that end in a text field, which a packet cut short
// still delivers up to its end.
inline bool EndsInText(codec::ListForm form) {
    using L = codec::ListForm;
    return form == L::AssistanceNumbers || form == L::AssistanceRecord || form == L::InternalCommand ||
           form == L::MessageServer || form == L::ServiceNumber || form == L::AssistanceText;
}

// The list rows a model has.
inline std::vector<const codec::ListRow*> ListRowsOf(ModelId model) {
    std::vector<const codec::ListRow*> rows;
    const codec::ListTable t = codec::AllListRows();
    for (std::size_t k = 0; k < t.count; ++k)
        if (ModelIn(model, t.rows[k].models)) rows.push_back(&t.rows[k]);
    return rows;
}

}  // namespace codectest
