#pragma once
// The program's stored preferences: the user-interface language and the
// geometry of its two main windows. Every key string lives here; windows ask
// for typed values and never touch wxConfig directly.
//
// On Linux the values live in $XDG_CONFIG_HOME/quib_configure.conf (by
// default ~/.config/quib_configure.conf). A missing, unreadable or corrupt
// file reads as "no value"; write failures are not reported.
#include <wx/string.h>

#include <optional>

class wxConfigBase;

// The windows whose position and size are kept between runs.
enum class WindowPlace { MainFrame, SettingsDialog };

// Outer geometry of a top-level window in screen pixels.
struct WindowGeometry {
    long x = 0;
    long y = 0;
    long w = 0;
    long h = 0;
};

class AppConfig {
public:
    // Base name of the configuration file (and the application name).
    static const wxString kAppName;

    // The configuration in use; installs the file-based one on first use.
    static wxConfigBase& Get();
    // (Re)loads the configuration from FilePath(), replacing the one in use.
    // Creates the file's directory when it is missing.
    static void Install();
    // Full path of the configuration file.
    static wxString FilePath();

    // "Language": a toolkit language identifier (a 32-bit integer).
    static std::optional<long> ReadLanguage();
    static void WriteLanguage(long language);

    // "h", "w", "x" and "y" of a window; nothing unless all four are stored
    // as 32-bit integers.
    static std::optional<WindowGeometry> ReadWindowGeometry(WindowPlace place);
    static void WriteWindowGeometry(WindowPlace place, const WindowGeometry& geometry);

    // Removes every stored value (used by tests and by a reset).
    static void Clear();

private:
    static std::optional<long> ReadInt32(const wxString& key);
    static void WriteInt32(const wxString& key, long value);
    static wxString WindowKey(WindowPlace place);
    static void Flush();
};
