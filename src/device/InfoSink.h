#pragma once
// Receiver of the device-information texts that the decoders produce (the
// settings window's six labels). Keeps the codec free of windows.
#include <wx/string.h>

enum class InfoLabel { DeviceFirmware, SerialNumber, Imei, GsmFirmware, GpsFirmware, SrdFirmware };

class InfoSink {
public:
    virtual ~InfoSink() = default;
    virtual void SetInfoText(InfoLabel label, const wxString& text) = 0;
};
