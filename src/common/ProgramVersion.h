#pragma once
// The program's version, shown in the titles of the main window and the
// settings window.
#include <wx/string.h>

constexpr double kProgramVersion = 3.34;

// The version as the titles show it ("3.34").
inline wxString ProgramVersionText() { return wxString::FromCDouble(kProgramVersion, 2); }
