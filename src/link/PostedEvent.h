#pragma once
// The event a worker thread or a decoder posts to a window: it carries an
// integer and is handled as a command event is (it goes up to the parents,
// and counts as user input where events are held back by category), but it
// needs only the toolkit's base library, where wxCommandEvent is the GUI
// library's: so the console program, which links the layers without a
// display, links no GUI toolkit.
#include <wx/event.h>

class PostedEvent : public wxEvent, public wxEventBasicPayloadMixin {
public:
    PostedEvent(wxEventType type, int id) : wxEvent(id, type) { m_propagationLevel = wxEVENT_PROPAGATE_MAX; }
    wxEventCategory GetEventCategory() const override { return wxEVT_CATEGORY_USER_INPUT; }
};
