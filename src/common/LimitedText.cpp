#include "common/LimitedText.h"

#include <algorithm>

wxString ShowLimitedText(wxTextEntry& field, const wxString& value, unsigned long maxChars) {
    field.SetMaxLength(0);  // no limit while the value goes in
    field.ChangeValue(value);
    field.SetMaxLength(std::max<unsigned long>(maxChars, value.length()));
    return field.GetValue();
}
