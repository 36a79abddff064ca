#pragma once
// The program's icon as XPM data (48 x 48 pixels).
const char* const* AppIconXpm();
