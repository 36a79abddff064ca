#pragma once
// Texts of the device list's rows and of the About box.
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// The product code shown for a product id ("KXV90EU" for 7 ... "KXV94EU" for
// 11; "KXW90EU" for any other id, in practice 4).
wxString ProductCodeForId(std::uint16_t productId);

// A serial number as at least eight decimal digits, read as unsigned.
wxString FormatSerialColumn(std::int32_t serialNumber);

// A fixed UTF-16 field as text, up to its first NUL and never past `size`
// characters. Unpaired surrogates become U+FFFD.
wxString WideFieldText(const char16_t* field, std::size_t size);

// The toolkit's name and version, platform and build kind,
// e.g. "wxWidgets 3.2.2-Linux-Unicode build".
wxString BuildInfoText();
