#pragma once
// What the end-to-end tests share: fixture texts and a trigger that acts
// from a timer while modal windows run their own loops.
#include <wx/event.h>
#include <wx/timer.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace e2e {

// A device fixture (answer packets as hex lines) from the test data folder.
inline std::string Fixture(const char* name) {
    std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `then` once, from a timer, as soon as `when` holds (also while a modal
// window runs its own loop).
class Trigger : public wxEvtHandler {
public:
    Trigger(std::function<bool()> when, std::function<void()> then) : when_(std::move(when)), then_(std::move(then)) {
        timer_.SetOwner(this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (fired_ || !when_()) return;
            fired_ = true;
            timer_.Stop();
            then_();
        });
        timer_.Start(2);
    }
    bool Fired() const { return fired_; }

private:
    std::function<bool()> when_;
    std::function<void()> then_;
    wxTimer timer_;
    bool fired_ = false;
};

}  // namespace e2e
