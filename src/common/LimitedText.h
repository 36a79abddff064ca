#pragma once
// Length-limited text fields. On GTK a value longer than a field's limit
// that is put into the field comes out empty rather than cut, and a limit set
// below the field's text cuts the text. ShowLimitedText puts a stored value
// into such a field whole and limits only what the user types: the field
// never shows an empty text for a stored one, and a value that was not
// edited reads back exactly as it was stored.
#include <wx/string.h>
#include <wx/textentry.h>

// Shows `value` in `field` and limits typing to `maxChars` characters, or to
// the value's own length when it is longer. Returns the text the field shows.
wxString ShowLimitedText(wxTextEntry& field, const wxString& value, unsigned long maxChars);
