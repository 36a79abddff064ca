#include "session/WriteSettingsDialog.h"
#include "common/EndDialog.h"

#include "device/qdm_device.h"
#include "session/ListMessageBox.h"
#include "session/LoadNotes.h"
#include "session/SettingNames.h"

#include <cstddef>

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

const long WriteSettingsDialog::ID_GAUGE1 = wxNewId();
const long WriteSettingsDialog::ID_STATICLINE1 = wxNewId();
const long WriteSettingsDialog::ID_PANEL1 = wxNewId();
const long WriteSettingsDialog::ID_TIMER1 = wxNewId();

WriteSettingsDialog::Timing WriteSettingsDialog::defaultTiming;

WriteSettingsDialog::WriteSettingsDialog(wxWindow* parent, qdm_device* deviceModel, wxWindowID id,
                                         const wxPoint&, const wxSize&)
    : model(deviceModel), timing(defaultTiming) {
    Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
           wxS("id"));
    SetClientSize(wxSize(440, 110));
    Move(wxDefaultPosition);
    BuildLayout();

    timer.SetOwner(this, ID_TIMER1);
    timer.StartOnce(timing.firstTickMs);
    Bind(wxEVT_TIMER, &WriteSettingsDialog::OnTimer, this, ID_TIMER1);
    Bind(wxEVT_BUTTON, &WriteSettingsDialog::OnCancelButton, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &WriteSettingsDialog::OnCloseWindow, this);

    if (model)
        for (int i = 0; i < EntriesOf(kServersId); ++i)
            if (model->IsSettingPending(kServersId, i)) servers = Servers::Asking;
    initialPendingCount = model ? model->GetPendingCount() : 0;
    lossesAtStart = model ? model->LinkLosses() : 0;
    Gauge1->SetRange(initialPendingCount);
}

WriteSettingsDialog::~WriteSettingsDialog() {
    timer.Stop();
    if (model && servers == Servers::Asking) model->ProbeServers(false);
}

void WriteSettingsDialog::BuildLayout() {
    Panel1 = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                         wxS("ID_PANEL1"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, Panel1, _("Writing to device.."));
    Gauge1 = new wxGauge(box->GetStaticBox(), ID_GAUGE1, 100, wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, wxS("ID_GAUGE1"));
    box->Add(Gauge1, 1, wxALL | wxEXPAND, 5);
    column->Add(box, 0, wxALL | wxEXPAND, 5);
    auto* line = new wxStaticLine(Panel1, ID_STATICLINE1, wxDefaultPosition, wxSize(10, -1),
                                  wxLI_HORIZONTAL, wxS("ID_STATICLINE1"));
    column->Add(line, 0, wxALL | wxEXPAND, 1);
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(Panel1, wxID_CANCEL, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, wxS("button")));
    buttons->Realize();
    column->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    Panel1->SetSizer(column);
    column->Fit(Panel1);
    column->SetSizeHints(Panel1);
}

void WriteSettingsDialog::UpdateProgress() {
    // The pending count is 8 bits and saturates: keep the value inside the
    // range. A pair left pending as not sent is done with.
    int done = initialPendingCount - static_cast<int>(model->GetPendingCount()) + notSent;
    if (done < 0) done = 0;
    if (done > Gauge1->GetRange()) done = Gauge1->GetRange();
    Gauge1->SetValue(done);
}

void WriteSettingsDialog::OnTimer(wxTimerEvent&) {
    if (finished) return;
    // A device lost with writes still ahead cuts the write short. One lost
    // after the last write was confirmed cuts nothing short: the walk finds
    // nothing more to write and ends as the write it was.
    if (!model || (model->DeviceLostSince(lossesAtStart) && WritesAhead())) {
        Finish(wxID_ABORT);
        return;
    }
    if (!ServersPlanned()) {
        if (!finished) timer.StartOnce(timing.tickMs);
        return;
    }

    while (settingId <= kLastId) {
        const int id = static_cast<int>(settingId);
        const int count = EntriesOf(id);

        bool wrote = false;
        const bool pending = model->IsSettingPending(id, static_cast<int>(entry));
        if (pending && id == kServersId && servers == Servers::HeldBack) {
            // No count keeps the rules, or the device did not give its
            // servers: nothing of them is sent, and they stay pending.
            ++notSent;
        } else if (pending && !model->WritesWhole(id, static_cast<int>(entry))) {
            // A text longer than a write carries: nothing of it goes to the
            // device, which keeps its own; the pair stays pending.
            ++notSent;
            for (const TextHeldBack& text : model->TextsHeldBack(id, static_cast<int>(entry)))
                AddHeldBack(id, text);
        } else if (pending) {
            const int result = count == 0 ? model->WriteScalarSetting(id)
                                          : model->WriteListEntry(id, static_cast<int>(entry));
            if (result != 0 && model->DeviceLostSince(lossesAtStart)) {
                // The device went: the write is cut short here, and what it
                // did not write stays pending (the settings window says so).
                UpdateProgress();
                Finish(wxID_ABORT);
                return;
            }
            if (result == 0 && model->LastCommandQueuedAt() != lossesAtStart) {
                // Queued once the device had been lost and was back: the
                // acknowledgement is that of the device that came back, a new
                // link that granted no access. The pair stays pending and the
                // write is cut short. (A loss after the acknowledgement of a
                // command queued on the write's own link takes nothing from
                // it: that device confirmed it.)
                UpdateProgress();
                Finish(wxID_ABORT);
                return;
            }
            if (result != 0) {
                // Not acknowledged: the mark stays, a later write sends it again.
                ++failures;
                if (firstFailedId < 0) firstFailedId = id;
            } else {
                model->MarkSettingReceived(id, static_cast<int>(entry));
            }
            UpdateProgress();
            wrote = true;
        }

        if (count != 0 && entry + 1 < static_cast<std::uint32_t>(count)) {
            ++entry;
        } else {
            ++settingId;
            entry = 0;
        }

        if (wrote) {
            timer.StartOnce(timing.tickMs);
            return;
        }
    }

    UpdateProgress();
    if (failures != 0)
        wxMessageBox(wxString::Format(_("Write errors occur at index %d"), firstFailedId), _("Error!"),
                     wxOK | wxCENTRE, this);
    if (!heldBack.empty()) SayWhatWasNotSent();
    if (servers == Servers::HeldBack && !finished)
        ShowListMessage(this, _("The message servers were not written:"), wxArrayString(1, &serversHeldBecause),
                        _("Notice!"), wxICON_WARNING, _("They stay pending, and the device keeps its own servers."));
    if (finished) return;  // the window began to close while a box was open
    if (failures != 0 || notSent != 0) {
        // The pairs left pending end the window; the count stays below the
        // toolkit's own ids so that it can never be taken for wxID_OK or
        // wxID_ABORT.
        const std::int32_t left = failures + notSent;
        Finish(left < kMaxFailureCode ? left : kMaxFailureCode);
    } else {
        const wxArrayString count = ServerCountLines();
        if (!count.empty())
            ShowNotice(this, _("Writing successful!") + wxS("\n\n") + wxJoin(count, '\n', 0), _("Ok!"),
                       wxICON_INFORMATION);
        else
            wxMessageBox(_("Writing successful!"), _("Ok!"), wxOK | wxCENTRE, this);
        Finish(wxID_OK);
    }
}

bool WriteSettingsDialog::ServersPlanned() {
    if (servers != Servers::Asking) return true;
    if (model->KnowsDeviceServers()) {
        model->ProbeServers(false);
        PlanServers();
        return true;
    }
    const AnswerWait wait{timing.answerQuietMs, timing.answerWaitMs};
    if (serverRequests > 0 && !AnswersSettled(*model, serversAskedAt, wait)) return false;
    if (serverRequests >= kServerRequests) {
        // The device did not give what its records hold: no count can be
        // decided, so no server is sent.
        model->ProbeServers(false);
        servers = Servers::HeldBack;
        serversHeldBecause = wxString::Format(
            _("%s: the device did not answer for each of its servers, so none was written."),
            NamedSetting(*model, kServersId));
        return true;
    }
    // Ask the device for its servers before anything is sent: their answers
    // give what each record holds on the device.
    model->ProbeServers(true);
    ++serverRequests;
    model->RequestSetting(static_cast<std::uint8_t>(kServersId));
    serversAskedAt = std::chrono::steady_clock::now();
    return false;
}

void WriteSettingsDialog::PlanServers() {
    serverPlan = model->PlanServerWrite();
    if (!serverPlan.ok) {
        servers = Servers::HeldBack;
        serversHeldBecause = wxString::Format(
            _("%s: the window counts %d servers in use but has not got each of them, and the device has %d in "
              "use; no count puts into use only servers the window has, so none was written."),
            NamedSetting(*model, kServersId), serverPlan.windowCounts, serverPlan.deviceInUse);
        return;
    }
    // What the file (or an edit) gave of the servers in use: the pending ones.
    serversGiven = 0;
    for (int i = 0; i < serverPlan.windowCounts; ++i)
        if (model->IsSettingPending(kServersId, i)) serversGiven = i + 1;
    // Every record takes the count; those whose byte on the device it
    // changes are written too.
    model->TakeServerPlan(serverPlan);
    servers = Servers::Planned;
    initialPendingCount = model->GetPendingCount();
    Gauge1->SetRange(initialPendingCount);
}

wxArrayString WriteSettingsDialog::ServerCountLines() const {
    wxArrayString lines;
    if (servers != Servers::Planned) return lines;
    const ServerWritePlan& plan = serverPlan;
    const wxString name = NamedSetting(*model, kServersId);
    if (plan.count < plan.windowCounts && plan.deviceInUse > serversGiven)
        lines.Add(wxString::Format(_("%s: the file counts %d and gives %d; the device's %d servers in use stay in "
                                     "use, and its other servers were not in use and stay out of use."),
                                   name, plan.windowCounts, serversGiven, plan.deviceInUse));
    else if (plan.count < plan.windowCounts)
        lines.Add(wxString::Format(_("%s: the file counts %d and gives %d; the device's other servers were not "
                                     "in use and stay out of use."),
                                   name, plan.windowCounts, serversGiven));
    if (plan.count < plan.deviceInUse)
        lines.Add(wxString::Format(
            _("%s: the file counts %d and the device had %d in use; the device's other servers are out of use now."),
            name, plan.windowCounts, plan.deviceInUse));
    // Repaired only where a record held a byte not in its own form, and
    // every record now holds the one count.
    if (plan.repaired && model->PlanServerWrite().changes == 0)
        lines.Add(_("The device's count of message servers was repaired: it now gives the count in its "
                    "own form, and a read shows its servers."));
    return lines;
}

int WriteSettingsDialog::EntriesOf(int id) const {
    const int count = model->ListEntryCount(id);
    if (count < 0) return 0;
    return count > kMaxEntries ? kMaxEntries : count;
}

bool WriteSettingsDialog::ToBeWritten(int id, int at) const {
    if (id == kServersId && servers == Servers::HeldBack) return false;
    return model->IsSettingPending(id, at) && model->WritesWhole(id, at);
}

bool WriteSettingsDialog::WritesAhead() const {
    // The pairs the walk has not reached yet, as it walks them.
    for (std::uint32_t id = settingId, from = entry; id <= kLastId; ++id, from = 0) {
        const int count = EntriesOf(static_cast<int>(id));
        for (int at = static_cast<int>(from); at < (count == 0 ? 1 : count); ++at)
            if (ToBeWritten(static_cast<int>(id), at)) return true;
    }
    return false;
}

void WriteSettingsDialog::AddHeldBack(int id, const TextHeldBack& text) {
    for (const HeldBack& known : heldBack)
        if (known.id == id && known.text.field == text.field && known.text.offset == text.offset &&
            known.text.held == text.held)
            return;
    heldBack.push_back({id, text});
}

void WriteSettingsDialog::SayWhatWasNotSent() {
    // The box does not call the device's text wrong: the device sent more of
    // it than one write carries. One line per text held back, by its
    // setting, which text it is where the setting carries several, and how
    // many characters the window holds and a write carries.
    wxArrayString lines;
    for (const HeldBack& held : heldBack) {
        const wxString line = HeldBackLine(NamedSetting(*model, held.id), held.text);
        if (lines.Index(line) == wxNOT_FOUND) lines.Add(line);
    }
    wxString note = _("To write these texts, shorten them in their editors and write again.");
    if (failures == 0) note = _("Everything else was written.") + wxS("\n") + note;
    const wxString message = _("A write carries fewer characters of these texts than the window holds, so they were "
                               "not sent and the device keeps its own:");
    ShowListMessage(this, message, lines, _("Notice!"), wxICON_WARNING, note);
}

void WriteSettingsDialog::OnCancelButton(wxCommandEvent&) {
    // What the toolkit's own cancel handling does, with the walk stopped.
    Finish(wxID_CANCEL);
}

void WriteSettingsDialog::OnCloseWindow(wxCloseEvent& event) {
    finished = true;
    if (model && servers == Servers::Asking) model->ProbeServers(false);
    timer.Stop();
    event.Skip();
}

void WriteSettingsDialog::Finish(int code) {
    finished = true;
    if (model && servers == Servers::Asking) model->ProbeServers(false);
    timer.Stop();
    FinishDialog(*this, code);
}
