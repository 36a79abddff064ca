#pragma once
// The frame every list-entry dialog shares. One instance exists for each list
// entry the settings tree shows: it is the data of the entry's tree item (the
// item owns it and deletes it with itself), it edits the entry's record in the
// model's settings image in place, and its class makes the item's text.
//
// The window itself is built on the first show: the tree creates many of these
// on every rebuild, and most are never opened. What the constructor fixes (the
// choice entries offered, the title, flags) is fixed at construction all the
// same, and the label builders read it from the instance, so the tree shows
// the dialog's own words whether or not its window exists yet.
//
// Every show loads the controls from the record again; OK runs the class's
// checks, writes the record and ends with wxID_OK (5100), or shows why not and
// stays open; Cancel and the close box end with wxID_CANCEL and leave the
// record alone. OK and Cancel carry ordinary ids, so Escape closes nothing.
//
// An entry the window has not got (a read named it as not arrived, or no
// read, file or edit gave it: qdm_device::IsEntryNotGot of the entry's own
// setting) is not edited: every show judges it afresh, and while it is not
// got a line under the controls says why, every control but OK and Cancel
// is off, and OK ends as Cancel does. What the window shows of it is not the
// device's, so none of it may reach a save or a write with a changed field.
#include "listdialogs/EntryLabels.h"

#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/treebase.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

class qdm_device;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

class ListEntryDialog : public wxDialog, public wxTreeItemData {
public:
    ~ListEntryDialog() override;

    // Builds the window on the first call, loads the controls from the record
    // and runs the modal loop.
    int ShowModal() override;

    // What ShowModal does before its loop: builds the window when it does not
    // exist yet and loads every control from the record. Tests drive the
    // dialog from here without a modal loop.
    void Prepare();

    int GetIndex() const { return index; }

    // The item text for the record as the settings image holds it now (the
    // class's label builder, with the model's words).
    virtual wxString BuildLabel(qdm_device& model) const = 0;
    // The settings the entry's item stands for, each under GetIndex(): an
    // accepted edit marks those of them it changed (ChangedSettings).
    virtual std::vector<int> MarkedSettings() const = 0;
    // Of MarkedSettings, those the last accepted OK changed: only they are
    // marked pending, so that a value the window never got does not go to
    // the device with a neighbour the user changed, and an OK that changed
    // nothing marks nothing. StoreControls notes them (NoteChanged).
    std::vector<int> ChangedSettings() const { return changed; }
    // Whether the window has got the entry (its own setting, the first of
    // MarkedSettings, under GetIndex()): judged at every show.
    bool EntryGot() const { return entryGot; }
    // The line that says why the controls are off (shown while the entry is
    // not got).
    wxStaticText* NotGotNote() const { return notGotNote; }
    // The class's name, as the tree outline shows it.
    virtual const char* KindName() const = 0;

    // The item that holds this dialog (set by the tree builder).
    wxTreeItemId item;

    // Ids of the OK and Cancel buttons: ordinary ids, not wxID_OK/wxID_CANCEL.
    static const long ID_OK_BUTTON;
    static const long ID_CANCEL_BUTTON;

    // Runs the OK and Cancel steps as the buttons do (also for tests).
    void ClickOk();
    void ClickCancel();

protected:
    ListEntryDialog(wxWindow* parent, qdm_device& model, int index);

    // Creates the window (Create) with its controls; called once.
    virtual void BuildWindow() = 0;
    // Loads every control from the record.
    virtual void LoadControls() = 0;
    // Checks the controls and writes the record; false (record untouched)
    // when a check failed and has told the user why.
    virtual bool StoreControls() = 0;

    // Creates the dialog window: resizable, caption, system menu, close box;
    // client area in dialog units of the parent.
    void CreateFrame(const wxString& title, const wxSize& clientDialogUnits);
    // The row of OK and Cancel, after a horizontal line when `line`, with the
    // line that says the entry is not got above it.
    wxSizer* MakeButtonRow(const wxString& okCaption, bool line);
    // Sizes the window to its sizer, at least the client area asked for.
    void FinishLayout(wxSizer* top, const wxSize& clientDialogUnits);
    // Lays the window out again after a control was shown or hidden,
    // growing it where the controls need more room.
    void RefitLayout();
    // A line that says why controls are off, wrapped at `widthDialogUnits`.
    wxStaticText* MakeNote(const wxString& text, int widthDialogUnits);

    // StoreControls notes setting `id` as changed by this OK; with a record
    // before and after, only when their bytes differ.
    void NoteChanged(int id);
    template <class Record>
    void NoteChanged(int id, const Record& before, const Record& after) {
        if (std::memcmp(&before, &after, sizeof before) != 0) NoteChanged(id);
    }
    // Whether the window has got entry `entry` of list setting `id`.
    bool Got(int id, int entry) const;
    // The code an accepted OK ends with: wxID_OK unless StoreControls sets
    // another (the classes that tell an unchanged entry by a code of its own).
    void SetAcceptedCode(int code) { acceptedCode = code; }
    // Runs once as the dialog begins to end, by OK, Cancel or the close box
    // (a dialog that started work on the device stops it here).
    virtual void Ending() {}
    // Whether the dialog began to end (OK accepted, Cancel, the close box).
    bool IsEnding() const { return ending; }

    // Whether a modal window opened after this dialog was shown stands in
    // front of it now: the settings window's wait window while the device is
    // away. A box of this dialog's own waits until it is gone.
    bool ModalWindowInFront() const;

    wxWindow* parentWindow;
    qdm_device& model;
    const int index;

private:
    void OnOkButton(wxCommandEvent& event);
    void OnCancelButton(wxCommandEvent& event);
    void OnCloseBox(wxCloseEvent& event);
    void End(int code);

    // Turns every control but OK and Cancel off (the entry is not got), or
    // those it turned off on again.
    void SwitchControls(bool on);

    bool built = false;
    bool entryGot = true;
    int acceptedCode = wxID_OK;
    std::vector<int> changed;
    wxStaticText* notGotNote = nullptr;
    // The controls SwitchControls turned off.
    std::vector<wxWindow*> switchedOff;
    // The modal windows that were open when the dialog was last shown.
    std::vector<const wxWindow*> modalsBehind;
    bool ending = false;  // set once the dialog began to end: later handlers do nothing
};


// The longest text a dialog's field of a record takes: the characters a
// write carries and the model's device gives back of the text at `offset` of
// each record of list `field` (qdm_device::EditableTextChars), or the
// dialog's own `fewer` where it never took as many.
std::size_t TextLimit(qdm_device& model, int field, std::size_t offset, std::size_t fewer);

// A text control over a fixed byte field of the settings image. The field's
// text is loaded through the ISO-8859-1 codec; OK takes the control's text
// back only when the user changed it, so a stored text that fills its whole
// field (or holds what the control cannot show) survives OK unchanged.
class ByteTextField {
public:
    ByteTextField() = default;
    // `maxChars`: the longest text OK writes (bytes; the field keeps a NUL after it).
    void Attach(wxTextCtrl* control, std::size_t maxChars);
    wxTextCtrl* Control() const { return control; }

    // Shows the field's text (at most `width` bytes; ends at a NUL or 0xFF).
    void Load(const char* field, std::size_t width);
    // Shows `text` as if it were loaded (an emptied field).
    void LoadText(const wxString& text);

    // Whether the control shows what was loaded.
    bool Unchanged() const;
    // The text to store, as bytes (the loaded bytes when unchanged). False,
    // after telling the user, when a changed text holds a character that the
    // device cannot store (TypedTextToLatin1) or is longer than maxChars.
    bool Take(std::string& bytes, wxWindow* parent) const;
    // Writes what Take gave into the field (see StoreFieldText), unless the
    // control still shows what was loaded: then the field keeps its bytes.
    void Store(char* field, std::size_t width, std::size_t fillTo, const std::string& bytes) const;

private:
    wxTextCtrl* control = nullptr;
    std::size_t maxChars = 0;
    wxString loaded;
    std::string loadedBytes;
};

// Writes `bytes` into `field` and fills NULs up to `fillTo` bytes (at least one
// NUL after the text), never writing more than `width` bytes.
void StoreFieldText(char* field, std::size_t width, const std::string& bytes, std::size_t fillTo);
