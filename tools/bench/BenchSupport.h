#pragma once
// Helpers shared by the benchmarks: an emulated device answering in real time.
#include "Emulator.h"
#include "FixturePackets.h"
#include "link/Discovery.h"
#include "quib_config.h"
#include "session/ListMessageBox.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef QUIB_SOURCE_DIR
#define QUIB_SOURCE_DIR "."
#endif

// The answers of a full read of a model (tests/data/fixtures/MODEL.pkts),
// one packet per line as hex bytes.
inline std::vector<std::vector<std::uint8_t>> LoadFixturePackets(const char* model) {
    std::ifstream in(std::string(QUIB_SOURCE_DIR) + "/tests/data/fixtures/" + model + ".pkts");
    std::ostringstream text;
    text << in.rdbuf();
    return testsupport::FixturePackets(text.str());
}

inline DeviceEntry BenchEntry(std::uint16_t productId) {
    DeviceEntry e{};
    e.vendorId = kFamilyVendorId;
    e.productId = productId;
    e.serialNumber = 777;
    CopyToWideField(e.serialText, 31, u"777", 19);
    return e;
}

// A device that acknowledges within 1 ms and answers `answerDelayMs` later.
inline int PlugBenchDevice(std::uint16_t productId, double corruptRate = 0.0, int answerDelayMs = 0) {
    emu::Reset();
    emu::DeviceConfig c;
    c.productId = productId;
    c.serial = u"777";
    c.ackDelayMs = 1;
    c.answerDelayMs = answerDelayMs;
    c.corruptRate = corruptRate;
    return emu::Plug(c);
}

template <class Done>
bool PumpUntil(Done done, int timeoutMs = 5000) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        wxTheApp->ProcessPendingEvents();
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs)) return false;
        wxMilliSleep(1);
    }
    return true;
}

// Answers every box the program can show (message boxes and the box that
// lists many names) at once with OK, and lets the windows `runForReal` names
// (the progress windows) run. Any other window is closed at once and named
// in `unanswered`: a benchmark that meets one fails instead of waiting for a
// click that never comes.
class AnswerEveryBox : public wxModalDialogHook {
public:
    explicit AnswerEveryBox(std::function<bool(wxDialog*)> runForReal = nullptr) : runForReal_(std::move(runForReal)) {}
    int boxes = 0;          // boxes answered
    std::string unanswered;  // the first window nobody answers, empty while none

protected:
    int Enter(wxDialog* dialog) override {
        if (runForReal_ && runForReal_(dialog)) return wxID_NONE;
        if (dynamic_cast<wxMessageDialog*>(dialog) || dynamic_cast<ListMessageDialog*>(dialog)) {
            ++boxes;
            return wxID_OK;
        }
        if (unanswered.empty()) unanswered = wxString(dialog->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                                             dialog->GetTitle().utf8_string() + "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<bool(wxDialog*)> runForReal_;
};
