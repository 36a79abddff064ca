#pragma once
// Modal windows with one owner. A window shown modally is built on the heap,
// run through OwnedModal, and deleted once its loop has returned, never while
// its own loop still runs. The windows running this way are kept on a stack,
// innermost last, so that a window that is asked to go while windows of its
// own are open can end them first (EndOwnedModalsWithin) and go once the last
// of them has returned.
#include <wx/dialog.h>
#include <wx/weakref.h>

#include <utility>

namespace ownedmodal {
void Push(wxDialog* dialog);
void Pop(wxDialog* dialog);
}  // namespace ownedmodal

// Ends the innermost running window when it is `ancestor` or lies within it,
// and marks every other such window to end as soon as the window above it has
// returned. True when any such window was running.
bool EndOwnedModalsWithin(wxWindow* ancestor);
// True while a window at or within `ancestor` runs its loop through OwnedModal.
bool OwnedModalRunningWithin(const wxWindow* ancestor);

template <class D>
class OwnedModal {
public:
    template <class... Args>
    explicit OwnedModal(Args&&... args) : dialog_(new D(std::forward<Args>(args)...)), alive_(dialog_) {}
    ~OwnedModal() {
        if (alive_) delete alive_.get();
    }
    OwnedModal(const OwnedModal&) = delete;
    OwnedModal& operator=(const OwnedModal&) = delete;

    // The window's modal loop; wxID_CANCEL when the window went meanwhile.
    int ShowModal() {
        if (!alive_) return wxID_CANCEL;
        ownedmodal::Push(dialog_);
        const int code = dialog_->ShowModal();
        ownedmodal::Pop(dialog_);
        return alive_ ? code : wxID_CANCEL;
    }

    D* get() const { return alive_.get(); }
    D* operator->() const { return alive_.get(); }
    explicit operator bool() const { return alive_.get() != nullptr; }

private:
    D* dialog_;
    wxWeakRef<D> alive_;
};

// Builds a window of type D with `args`, runs it modally and deletes it.
template <class D, class... Args>
int RunOwnedModal(Args&&... args) {
    OwnedModal<D> dialog(std::forward<Args>(args)...);
    return dialog.ShowModal();
}
