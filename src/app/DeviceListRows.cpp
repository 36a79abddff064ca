/*
 * Turns raw device fields and build settings into the texts that the main window shows in its list
 * and About box.
 */
#include "app/DeviceListRows.h"

#include <wx/version.h>

#include "codec/ModelInfo.h"

wxString ProductCodeForId(std::uint16_t productId) { return wxString::FromAscii(ProductCodeOf(productId)); }

wxString FormatSerialColumn(std::int32_t serialNumber) {
    // The cast to unsigned comes first, so 1234 gives "00001234" and -1 gives "4294967295",
    // without a sign.
    return wxString::Format(wxS("%08u"), static_cast<unsigned>(static_cast<std::uint32_t>(serialNumber)));
}

wxString WideFieldText(const char16_t* field, std::size_t size) {
    wxString text;
    if (!field) return text;
    for (std::size_t i = 0; i < size && field[i] != 0; ++i) {
        const char32_t unit = field[i];
        // The bound on i + 1 keeps a high surrogate in the last place from reading past the field;
        // it falls to the U+FFFD branch.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < size && field[i + 1] >= 0xDC00 &&
            field[i + 1] <= 0xDFFF) {
            const char32_t low = field[++i];
            // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            text += wxUniChar(static_cast<wxUint32>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            text += wxUniChar(0xFFFD);
        } else {
            text += wxUniChar(static_cast<wxUint32>(unit));
        }
    }
    return text;
}

wxString BuildInfoText() {
    wxString info = wxVERSION_STRING;
#if defined(__WXMSW__)
    info += wxS("-Windows");
#elif defined(__WXMAC__)
    info += wxS("-Mac");
#elif defined(__linux__)
    info += wxS("-Linux");
#else
    info += wxS("-Unix");
#endif
#if wxUSE_UNICODE
    info += wxS("-Unicode build");
#else
    info += wxS("-ANSI build");
#endif
    return info;
}
