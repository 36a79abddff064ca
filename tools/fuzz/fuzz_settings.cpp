// Feeds arbitrary text to the settings-file reader of a model. The first byte
// picks the model; the rest is the file. Whatever the reader takes must
// print and read back to the same file.
#include "device/SettingMarks.h"
#include "device/qdm_device.h"
#include "files/SettingsFileFormat.h"
#include "codec/SettingsImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* pinned = std::getenv("QUIB_FUZZ_MODEL");  // pin one model: 0..5
    const int selector = pinned ? std::atoi(pinned) : data[0];
    const auto model = static_cast<ModelId>(selector % kModelCount);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    SettingsImage image(model);
    SettingMarks marks;
    std::uint32_t known = 0;
    const settingsfile::Subject subject{image, marks, known};
    const int result = settingsfile::ReadSettings(subject, text, settingsfile::RootName(model));
    if (result != kLoadOk) {
        if (marks.HasPendingSettings()) __builtin_trap();  // a refused file changes nothing
        return 0;
    }
    // What was taken prints, and the print reads back unchanged.
    const std::string printed = settingsfile::PrintSettings(subject);
    SettingsImage again(model);
    SettingMarks againMarks;
    std::uint32_t againKnown = 0;
    const settingsfile::Subject second{again, againMarks, againKnown};
    if (settingsfile::ReadSettings(second, printed, settingsfile::RootName(model)) != kLoadOk) __builtin_trap();
    if (settingsfile::PrintSettings(second) != printed) __builtin_trap();
    return 0;
}
