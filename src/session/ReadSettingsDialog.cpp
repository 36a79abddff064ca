#include "session/ReadSettingsDialog.h"
#include "common/EndDialog.h"

#include "device/qdm_device.h"
#include "session/ListMessageBox.h"
#include "session/SettingNames.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

#include <algorithm>

const long ReadSettingsDialog::ID_GAUGE1 = wxNewId();
const long ReadSettingsDialog::ID_STATICLINE1 = wxNewId();
const long ReadSettingsDialog::ID_BUTTON1 = wxNewId();
const long ReadSettingsDialog::ID_PANEL1 = wxNewId();
const long ReadSettingsDialog::ID_TIMER1 = wxNewId();

ReadSettingsDialog::Timing ReadSettingsDialog::defaultTiming;

ReadSettingsDialog::ReadSettingsDialog(wxWindow* parent, qdm_device* deviceModel, wxWindowID id,
                                       const wxPoint&, const wxSize&)
    : model(deviceModel), timing(defaultTiming) {
    // What arrives from now on belongs to this read; the model decodes
    // every setting that has not arrived yet, and the ranges' last answer is
    // the last of them that the ranges ask for. The read replaces every
    // value: until one arrives, the window has not got it, so a read cut
    // short leaves what did not arrive marked so; one that ends names
    // afresh what did not arrive.
    if (model) {
        model->ForgetArrivals();
        model->MarkNothingGot();
        model->ForgetAnswerPace();
        lossesAtStart = model->LinkLosses();
        damagedBeforePass = model->GetLinkActivity().damaged;
        for (std::uint8_t id : model->SettingsNotArrived())
            if ((id >= kFirstRangeStart && id <= kFirstRangeLast) || (id >= kSecondRangeStart && id <= kSecondRangeLast))
                lastOfRanges = id;
    }
    Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("id"));
    SetClientSize(wxDLG_UNIT(parent, wxSize(238, 67)));
    Move(wxDefaultPosition);
    BuildLayout();

    timer.SetOwner(this, ID_TIMER1);
    Bind(wxEVT_TIMER, &ReadSettingsDialog::OnTimer, this, ID_TIMER1);
    Bind(wxEVT_BUTTON, &ReadSettingsDialog::OnCancel, this, ID_BUTTON1);
    Bind(wxEVT_CLOSE_WINDOW, &ReadSettingsDialog::OnCloseWindow, this);
    timer.StartOnce(timing.firstTickMs);
}

ReadSettingsDialog::~ReadSettingsDialog() { timer.Stop(); }

void ReadSettingsDialog::BuildLayout() {
    Panel1 = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                         wxS("ID_PANEL1"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, Panel1, _("Reading settings..."));
    Gauge1 = new wxGauge(box->GetStaticBox(), ID_GAUGE1, 100, wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, wxS("ID_GAUGE1"));
    box->Add(Gauge1, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    column->Add(box, 1, wxALL | wxEXPAND, 5);
    auto* line = new wxStaticLine(Panel1, ID_STATICLINE1, wxDefaultPosition, wxDefaultSize,
                                  wxLI_HORIZONTAL, wxS("ID_STATICLINE1"));
    column->Add(line, 0, wxALL | wxEXPAND, 1);
    Button1 = new wxButton(Panel1, ID_BUTTON1, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, wxS("ID_BUTTON1"));
    column->Add(Button1, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    Panel1->SetSizer(column);
    column->Fit(Panel1);
    column->SetSizeHints(Panel1);
}

void ReadSettingsDialog::OnTimer(wxTimerEvent&) {
    if (finished) return;
    if (!model) {
        Finish(wxID_ABORT);
        return;
    }
    if (passDone) {
        if (model->DeviceLostSince(lossesAtStart)) {
            // Nothing more comes. What the device sent before it went is
            // decoded first: a read that then has everything is complete;
            // any other was cut short by the loss, never judged as if the
            // device did not have what it lacks.
            if (!LostDevicesAnswersDecoded()) {
                timer.StartOnce(timing.tickMs);
                return;
            }
            Finish(model->SettingsNotArrived().empty() ? wxID_OK : wxID_ABORT);
            return;
        }
        // The answers to the pass's last requests may still be on their way.
        if (!PassMayBeJudged()) {
            timer.StartOnce(timing.tickMs);
            return;
        }
        if (!BeginNextPass()) return;
    }
    if (model->DeviceLostSince(lossesAtStart)) {
        Finish(wxID_ABORT);
        return;
    }
    const std::uint8_t id = phase == kAskingAgain ? askAgain[askedAgain] : static_cast<std::uint8_t>(nextId);
    if (model->RequestSetting(id) != 0) {
        // The link is gone or gave the request up: what arrived so far is an
        // incomplete read, never a finished one. A lost device is no device
        // that failed to answer: the settings window says what the loss did.
        if (!model->DeviceLostSince(lossesAtStart))
            wxMessageBox(RequestFailedMessage(id), _("Error!"), wxOK | wxICON_ERROR | wxCENTRE, this);
        Finish(wxID_ABORT);
        return;
    }
    if (phase == kAskingAgain)
        AdvanceInPass();
    else
        AdvanceInRanges();

    if (model->DeviceLostSince(lossesAtStart))
        Finish(wxID_ABORT);
    else
        timer.StartOnce(timing.tickMs);
}

bool ReadSettingsDialog::LostDevicesAnswersDecoded() {
    const auto now = std::chrono::steady_clock::now();
    if (!lossSeen) {
        lossSeen = true;
        lossSeenAt = now;
    }
    // The worker delivers nothing more; the packets it delivered before the
    // loss wait in the event queue. A count that never meets is not waited
    // for longer than the link gives a device to answer.
    return model->GetLinkActivity().delivered == model->PacketsHandled() ||
           now - lossSeenAt >= std::chrono::milliseconds(timing.answerWaitMs);
}

wxString ReadSettingsDialog::RequestFailedMessage(std::uint8_t id) const {
    if (IsSettingOfModel(*model, id))
        return wxString::Format(_("The device did not answer the request for %s: reading failed."),
                                NamedSetting(*model, id));
    // The read asks for every number of its ranges, settings of the model or not.
    return wxString::Format(_("The device did not answer the request for number %d: reading failed.\n"
                              "This model has no setting of that number, so nothing of the device is missing "
                              "for it; but the read cannot go on when the device does not answer a request."),
                            static_cast<int>(id));
}

void ReadSettingsDialog::AdvanceInRanges() {
    if (phase == 0) {
        if (nextId < kFirstRangeLast) {
            ++nextId;
        } else {
            nextId = kSecondRangeStart;
            phase = 1;
        }
    } else if (nextId < kSecondRangeLast) {
        ++nextId;
    } else {
        // The last id of the ranges: the bar stays where it is.
        lastAnswered = lastOfRanges;
        EndPass();
        return;
    }
    ++progress;
    SetBar(progress * 100u / scale);
}

void ReadSettingsDialog::AdvanceInPass() {
    ++askedAgain;
    SetBar(static_cast<std::uint32_t>(askedAgain * 100u / askAgain.size()));
    if (askedAgain == askAgain.size()) {
        lastAnswered = askAgain.back();
        EndPass();
    }
}

void ReadSettingsDialog::EndPass() {
    passDone = true;
    passSent = std::chrono::steady_clock::now();
}

bool ReadSettingsDialog::PassMayBeJudged() const {
    const std::vector<std::uint8_t> missing = model->SettingsNotArrived();
    if (missing.empty()) return true;
    // The device answers in order: once the answer to the last request has
    // arrived, what is still missing was lost.
    if (lastAnswered != 0 && std::find(missing.begin(), missing.end(), lastAnswered) == missing.end()) return true;
    return AnswersSettled(*model, passSent, AnswerWait{timing.answerQuietMs, timing.answerWaitMs});
}

bool ReadSettingsDialog::BeginNextPass() {
    passDone = false;
    askAgain = model->SettingsNotArrived();
    if (askAgain.empty()) {
        SayWhatIsOddAboutTheServerCount({});
        Finish(wxID_OK);
        return false;
    }
    if (pass == kPasses) {
        // Not a lost answer any more, or not only: the device may not have
        // these settings at all. The read ends with what arrived, and says
        // that it is incomplete.
        SayWhatIsOddAboutTheServerCount(ReportNotArrived());
        Finish(wxID_OK);
        return false;
    }
    ++pass;
    phase = kAskingAgain;
    askedAgain = 0;
    damagedBeforePass = model->GetLinkActivity().damaged;
    SetBar(0);
    return true;
}

std::vector<std::uint8_t> ReadSettingsDialog::ReportNotArrived() {
    std::vector<std::uint8_t> named = askAgain;
    // A list the device may hold in part, with some entries here: when the
    // last pass lost nothing on the way, the device sent every entry it
    // holds.
    if (model->GetLinkActivity().damaged == damagedBeforePass)
        for (std::uint8_t id : model->ListsArrivedInPart()) named.erase(std::remove(named.begin(), named.end(), id), named.end());
    // What the box names stays marked as not arrived until something gives
    // it: a single setting, or each entry of a list that has not arrived.
    // Everything else the device has given (a list it holds in part gave
    // every entry it holds).
    model->ClearNotArrivedMarks();
    notArrivedNamed = true;
    if (named.empty()) return named;
    for (std::uint8_t id : named) {
        const int entries = model->ListEntryCount(id);
        if (entries <= 0) model->MarkSettingNotArrived(id, 0);
        for (int entry = 0; entry < entries; ++entry)
            if (!model->HasArrived(id, entry)) model->MarkSettingNotArrived(id, entry);
    }
    ShowListMessage(this, _("These settings did not arrive from the device, even when asked again:"),
                    NamedSettings(*model, named), _("Error!"), wxICON_WARNING,
                    _("The read is incomplete unless the device does not have them."));
    return named;
}

void ReadSettingsDialog::SayWhatIsOddAboutTheServerCount(const std::vector<std::uint8_t>& named) {
    const ServerCountSeen seen = model->OddServerCount();
    constexpr std::uint8_t kServers = 156;
    // Servers named as not arrived are no servers the window shows.
    if (!seen.Odd() || std::find(named.begin(), named.end(), kServers) != named.end()) return;
    // What is odd about the bytes, each odd form once in a paragraph of its
    // own, then what the window takes.
    wxArrayString odd;
    if (seen.AboveList())
        odd.Add(wxString::Format(_("The device counts %d message servers, but this model holds only %d."),
                                 seen.counted, seen.held));
    if (seen.lowOnly)
        odd.Add(_("The device gives the count of its message servers in the low half of the byte alone, an old "
                  "form (as older releases of this tool wrote it), where its own form gives it in both halves."));
    if (seen.highOnly)
        odd.Add(_("The device gives the count of its message servers in the high half of the byte alone, where "
                  "its own form gives it in both halves."));
    if (seen.halvesDiffer)
        odd.Add(wxString::Format(_("The two halves of the byte that gives the count of the device's message "
                                   "servers name different counts, %d in the low half beside %d in the high half, "
                                   "where its own form gives one count in both halves. The low half's count "
                                   "stands."),
                                 seen.lowNamed, seen.highNamed));
    if (seen.mixed)
        odd.Add(_("The device's message servers give different counts of servers in use (as a write cut short, "
                  "or older releases of this tool, may leave them); the first server's count stands."));
    wxString text;
    for (const wxString& paragraph : odd) text += (text.empty() ? wxString() : wxS("\n\n")) + paragraph;
    text += wxS(" ");
    text += seen.AboveList() ? wxString::Format(_("The window takes the %d servers this model holds."), seen.held)
                             : _("The window takes the servers the count names.");
    text += wxS("\n\n");
    text += _("The next write of a message server gives the device its count in its own form, which repairs it.");
    ShowNotice(this, text, _("Notice!"), wxICON_INFORMATION);
}

void ReadSettingsDialog::SetBar(std::uint32_t percent) {
    Gauge1->SetValue(static_cast<int>(percent > 100u ? 100u : percent));
}

void ReadSettingsDialog::OnCancel(wxCommandEvent&) { Finish(wxID_ABORT); }

void ReadSettingsDialog::OnCloseWindow(wxCloseEvent& event) {
    // The toolkit's own close handling ends the window (wxID_CANCEL); the
    // walk must not go on behind it.
    finished = true;
    timer.Stop();
    event.Skip();
}

void ReadSettingsDialog::Finish(int code) {
    // A read that ends has got every value it did not name.
    if (code == wxID_OK && model && !finished && !notArrivedNamed) model->ClearNotArrivedMarks();
    finished = true;
    timer.Stop();
    FinishDialog(*this, code);
}
