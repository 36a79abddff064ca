#pragma once
// A hidden frame standing in for the settings window that owns a model.
#include <wx/frame.h>

struct OwnerFrame {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("owner"));
    ~OwnerFrame() { frame->Destroy(); }
    operator wxWindow*() const { return frame; }
};
