#pragma once
// A model of any kind over a tree whose items the test creates itself, and
// scripted prompts that record what the editors asked.
#include "TestSupport.h"
#include "device/Latin1.h"
#include "editing/EditHandlers.h"
#include "editing/EditTable.h"
#include "editing/EditorPrompts.h"
#include "editing/SettingEditors.h"
#include "models/QuibModel.h"
#include "models/codec/Records.h"

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace editrig {

// One scripted answer. `code` is the answer of the prompt: the chosen index
// or number (-1: cancel), 1/0 for yes/no, or the dialog result; `text` the
// text a text or number prompt stores (or the text typed); `value` what a
// prompt with a working copy stores on OK.
struct Reply {
    int code = -1;
    std::string text;
    std::int32_t value = 0;
    std::uint8_t extra = 0;   // time zone: daylight-saving byte
    bool writes = false;      // a dialog result that comes with a new value
};
inline Reply Pick(int index) { Reply r; r.code = index; return r; }
inline Reply Cancel() { return Pick(-1); }
inline Reply Yes() { return Pick(1); }
inline Reply No() { return Pick(0); }
inline Reply Ok() { return Pick(wxID_OK); }
inline Reply OkWith(std::int32_t value) { Reply r; r.code = wxID_OK; r.value = value; r.writes = true; return r; }
inline Reply OkText(const std::string& text) { Reply r; r.code = wxID_OK; r.text = text; r.writes = true; return r; }
inline Reply Typed(const std::string& text) { Reply r; r.code = wxID_OK; r.text = text; return r; }

// What a prompt was asked.
struct Asked {
    Asked(const std::string& kind = std::string(), const wxString& caption = wxString(),
          const wxString& line = wxString())
        : kind(kind), caption(caption), line(line) {}
    std::string kind;   // "number", "choice", "question", "phone", "text", "limited", "span", "ip",
                        // "zone", "easy", "haptic", "entry"
    wxString caption;
    wxString line;      // number prompt's line; question's message
    wxArrayString labels;
    long selection = 0; // choice: initial selection; number: value
    long min = 0, max = 0;
    std::size_t width = 0, maxLength = 0;
    int mode = -1;
    wxString excluded;
    bool hasParent = false;
};

class ScriptedPrompts : public EditorPrompts {
public:
    std::deque<Reply> replies;
    std::vector<Asked> asked;

    void Add(const Reply& reply) { replies.push_back(reply); }

    long AskNumber(const wxString& caption, const wxString& prompt, long value, long min, long max) override {
        Asked a{"number", caption, prompt};
        a.selection = value; a.min = min; a.max = max;
        asked.push_back(a);
        return Next().code;
    }
    int AskChoice(wxWindow* parent, const wxString& caption, const wxArrayString& labels, int selection) override {
        Asked a{"choice", caption};
        a.labels = labels; a.selection = selection; a.hasParent = parent != nullptr;
        asked.push_back(a);
        return Next().code;
    }
    bool AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption, bool, bool) override {
        Asked a{"question", caption, message};
        a.hasParent = parent != nullptr;
        asked.push_back(a);
        return Next().code == 1;
    }
    int AskPhoneNumber(wxWindow*, const wxString& title, char* field, std::size_t width, int mode) override {
        Asked a{"phone", title};
        a.width = width; a.mode = mode;
        asked.push_back(a);
        return Store(field, width < 24 ? width : 24, 23);
    }
    int AskText(wxWindow*, const wxString& title, char* field, std::size_t width, std::size_t maxLength,
                const wxString& excluded) override {
        Asked a{"text", title};
        a.width = width; a.maxLength = maxLength; a.excluded = excluded;
        asked.push_back(a);
        return Store(field, width, maxLength);
    }
    int AskLimitedOnOff(wxWindow*, std::int32_t& value, std::int32_t min, std::int32_t max, const wxString& unit,
                        const wxString& title) override {
        Asked a{"limited", title, unit};
        a.selection = value; a.min = min; a.max = max;
        asked.push_back(a);
        const Reply r = Next();
        if (r.code == wxID_OK && r.writes) value = r.value;
        return r.code;
    }
    int AskTimeSpan(wxWindow*, std::int32_t& seconds, std::int32_t min, std::int32_t max,
                    const wxString& title) override {
        Asked a{"span", title};
        a.selection = seconds; a.min = min; a.max = max;
        asked.push_back(a);
        const Reply r = Next();
        if (r.code == wxID_OK && r.writes) seconds = r.value;
        return r.code;
    }
    int AskIpAddress(wxWindow*, std::uint8_t* field, const wxString& title) override {
        asked.push_back(Asked{"ip", title});
        const Reply r = Next();
        if (r.code == wxID_OK && r.writes)
            for (int i = 0; i < 4; ++i) field[i] = static_cast<std::uint8_t>(r.value >> (24 - 8 * i));
        return r.code;
    }
    int AskTimeZone(wxWindow*, std::int32_t& offset, std::uint8_t& daylightSaving, wxString& label) override {
        Asked a{"zone"};
        a.selection = offset;
        asked.push_back(a);
        const Reply r = Next();
        if (r.code == wxID_OK) {
            offset = r.value;
            daylightSaving = r.extra;
            label = wxString::FromUTF8(r.text.c_str());
        }
        return r.code;
    }
    int AskEasyModeTexts(wxWindow*, EasyModeTexts& texts) override {
        asked.push_back(Asked{"easy"});
        const Reply r = Next();
        if (r.code == wxID_OK && r.writes) {
            std::memset(texts.gsm_text, 0, sizeof texts.gsm_text);
            std::strncpy(texts.gsm_text, r.text.c_str(), sizeof texts.gsm_text - 1);
        }
        return r.code;
    }
    int AskHapticFeedback(wxWindow*, qdm_device&, std::uint8_t& pattern) override {
        asked.push_back(Asked{"haptic"});
        const Reply r = Next();
        if (r.code == wxID_OK && r.writes) pattern = static_cast<std::uint8_t>(r.value);
        return r.code;
    }
    wxString AskTextEntry(const wxString& caption, const wxString& value) override {
        Asked a{"entry", caption, value};
        asked.push_back(a);
        const Reply r = Next();
        return r.code == wxID_OK ? wxString::FromUTF8(r.text.c_str()) : wxString();
    }

private:
    Reply Next() {
        if (replies.empty()) {
            ADD_FAILURE() << "a prompt was shown that the test did not script";
            return Cancel();
        }
        Reply r = replies.front();
        replies.pop_front();
        return r;
    }
    // A prompt over a field: stores the scripted text (bounded) when it
    // changes, and answers wxID_OK only then, like the real prompts.
    int Store(char* field, std::size_t width, std::size_t maxLength) {
        const Reply r = Next();
        if (r.code != wxID_OK || !r.writes) return r.code == wxID_OK ? wxID_CANCEL : r.code;
        const std::string old(field, strnlen(field, width));
        const std::string text = r.text.substr(0, maxLength);
        if (text == old) return wxID_CANCEL;
        std::memset(field, 0, width);
        std::memcpy(field, text.data(), text.size());
        return wxID_OK;
    }
};

// A model of the given kind with a tree of test-made items.
class Rig {
public:
    explicit Rig(ModelId kind) {
        frame = new wxFrame(nullptr, wxID_ANY, "edit");
        tree = new wxTreeCtrl(frame, wxID_ANY);
        model = std::make_unique<QuibModel>(kind, frame, tree, NoDeviceEntry());
        model->rootItem = tree->AddRoot("root");
        previous = SetEditorPrompts(&prompts);
    }
    ~Rig() {
        SetEditorPrompts(previous);
        tree->DeleteAllItems();
        model.reset();
        frame->Destroy();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // The item of a slot, created under the item of `parentSlot` (the root
    // for -1) unless it exists.
    wxTreeItemId Item(int slot, int parentSlot = -1) {
        wxTreeItemId& item = model->settingItem[slot];
        if (!item.IsOk()) {
            const wxTreeItemId parent = parentSlot < 0 ? model->rootItem : Item(parentSlot);
            item = tree->AppendItem(parent, wxString::Format("slot %d", slot));
            tree->SetItemBold(item, true);
        }
        return item;
    }
    wxString Text(int slot) { return tree->GetItemText(model->settingItem[slot]); }
    bool Red(int slot) { return tree->GetItemTextColour(model->settingItem[slot]) == wxColour(255, 50, 50); }
    void Firmware(const char* version) {
        std::memset(model->firmwareVersion, 0, sizeof model->firmwareVersion);
        std::strncpy(model->firmwareVersion, version, sizeof model->firmwareVersion - 1);
    }
    std::vector<std::uint8_t> Bytes() const {
        const auto& image = model->Image();
        return std::vector<std::uint8_t>(image.Data(), image.Data() + image.Size());
    }
    void SetText(int id, const char* text) {
        std::uint8_t* field = model->Image().Field(id);
        std::memset(field, 0, model->Image().FieldSize(id));
        std::memcpy(field, text, std::min(std::strlen(text), model->Image().FieldSize(id)));
    }
    std::string FieldText(int id) {
        const char* field = reinterpret_cast<const char*>(model->Image().Field(id));
        return std::string(field, strnlen(field, model->Image().FieldSize(id)));
    }
    // Activates the item of `slot` through the model's edit dispatch.
    bool Activate(int slot) {
        bool changed = false;
        SettingEditors editors(*model, prompts);
        editing::EditSettingItemWith(*model, editors, model->settingItem[slot], changed);
        return changed;
    }
    QuibModel& M() { return *model; }

    wxFrame* frame;
    wxTreeCtrl* tree;
    std::unique_ptr<QuibModel> model;
    ScriptedPrompts prompts;

private:
    EditorPrompts* previous;
};

}  // namespace editrig
