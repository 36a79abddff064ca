#pragma once
// Moving fixed-width text fields between packets and the settings image.
// Image texts are read the same way everywhere: a text ends at its field's
// width, its first NUL or its first 0xFF (device/Latin1.h), so 0xFF padding
// that a field received unchanged may hold is never taken for characters.
#include <cstddef>
#include <cstdint>

namespace codec {

// The receiving rule of the qdm04_92 twins: up to `width` bytes, a NUL or
// 0xFF is stored as NUL and ends the copy; a field filled to its width keeps
// every byte, as the device holds it (readers stop at the width). Only
// `available` bytes arrived: the missing ones count as a 0xFF after the last.
// Bytes after the stop keep their contents.
void CopyTerminatedField(std::uint8_t* dest, const std::uint8_t* src, std::size_t width,
                         std::size_t available);

// Copies `width` bytes unchanged. When fewer arrived (the packet ended inside
// the field), copies those and stores a NUL after them.
void CopyUnchangedField(std::uint8_t* dest, const std::uint8_t* src, std::size_t width,
                        std::size_t available);

// Packet form of an image text field of `width` bytes: the text (at most
// `carried` characters of it, what a write carries), a NUL when room is left,
// 0xFF in every remaining byte.
void PutPaddedText(std::uint8_t* out, const std::uint8_t* field, std::size_t width, std::size_t carried);

// Ends a text held in `width` bytes after `kept` characters: a NUL at `kept`
// when the text (read as every image text is) runs beyond it. A text of at
// most `kept` characters keeps every byte.
void EndTextAt(std::uint8_t* text, std::size_t width, std::size_t kept);

// The image text (read within `fieldWidth`), at most `sendWidth` bytes of it,
// into `out`, whose `sendWidth` bytes the caller has zeroed.
void PutNulFilledText(std::uint8_t* out, std::size_t sendWidth, const std::uint8_t* field,
                      std::size_t fieldWidth);

}  // namespace codec
