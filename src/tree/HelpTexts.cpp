/*
 * Picks the help text for one tree item by testing the item against the ids the model kept when
 * its tree was built. HelpText walks kHelpRows from the top, drops rows meant for other models,
 * lets Matches compare the item, and translates the text of the row that passes. HelpTextItems
 * hands out the same rows' conditions without their texts. Nothing is cached between calls, so the
 * answer follows the tree and ids as they stand at the call.
 */
#include "tree/HelpTexts.h"

#include "listdialogs/DefaultServers.h"
#include "models/QuibModel.h"

#include <wx/intl.h>
#include <wx/treectrl.h>

namespace tree {
namespace {

using namespace models;

// Tells Matches how to read a row's slot: Root ignores it, the other two use it as an index into
// settingItem.
enum class Test : unsigned char {
    Root,     // the root item
    Slot,     // the item kept in settingItem[slot]
    ChildOf,  // a child of the item kept in settingItem[slot]
};

// One condition and its text. Rows may share a slot when their model masks differ, as slot 4 does
// for the two families. The text is stored untranslated, because wxTRANSLATE only marks a literal
// for the catalogue and the lookup waits until HelpText returns it.
struct HelpRow {
    Test test;
    short slot;
    ModelMask models;
    const char* text;  // catalogue key
};

// Whether `text` names `host` between single quotes.
constexpr bool NamesHost(const char* text, const char* host) {
    // Each quote is tried as an opening one, closing quotes included. A closing quote tried this
    // way does no harm, since the characters after it must still spell the whole host.
    for (; *text; ++text) {
        if (*text != '\'') continue;
        const char* t = text + 1;
        const char* h = host;
        while (*h && *t == *h) {
            ++t;
            ++h;
        }
        // The host must be used up and a quote must follow at once. For the host 'a.b', the quoted
        // text 'a.bc' fails here because t stands on c, and a text that ends early has already
        // stopped the inner loop on its terminator.
        if (!*h && *t == '\'') return true;
    }
    return false;
}

// The server texts name the default server's host. Each is one catalogue key,
// host included, so that a translation may place the host where its language
// wants it.
constexpr const char* kTrackdeskText =
    wxTRANSLATE("The IP address that is used in GPRS communication (For Quib trackdesk "
                "'trackdesk.quib-safety.net'). If www-format address is used, you may need to configure "
                "appropriate DNS server address of you ISP. Maximum length is 59 character.");
constexpr const char* kOutpostText =
    wxTRANSLATE("The IP address that is used in GPRS communication (For Quib Outpost "
                "'outpost.quib-safety.net'). If www-format address is used, you may need to configure "
                "appropriate DNS server address of you ISP. Maximum length is 59 character.");
// Changing a default host without its text stops the build here. The host is part of the catalogue
// key, so an edited text is a new key and the translations need that key too.
static_assert(NamesHost(kTrackdeskText, defaultservers::kTrackdeskHost),
              "the trackdesk help text names the default trackdesk host");
static_assert(NamesHost(kOutpostText, defaultservers::kOutpostHost),
              "the Outpost help text names the default Outpost host");

// The order matters only where two rows can match the same item in the same model; there the
// narrower row has to come first. The two rows of slot 199 cannot meet, since their masks are
// kQdm01 and everything but kQdm01. A Slot or ChildOf row needs a slot that is a valid index of
// settingItem, as Matches uses it directly; the root row's -1 is never used as an index.
constexpr HelpRow kHelpRows[] = {
    {Test::Root, -1, kAll, wxTRANSLATE("Double click to expand/collapse all.")},
    {Test::Slot, 4, kFirstFamily, wxTRANSLATE("SIM security code.")},
    {Test::Slot, 4, kSecondFamily, wxTRANSLATE("Sim security code.")},
    {Test::Slot, 8, kAll,
     wxTRANSLATE("Defines the number where generic Mobile originated messages are send (0..24numbers)")},
    {Test::Slot, 6, kAll,
     wxTRANSLATE("Defines interval for beep tone if roaming GSM network has been lost (0, 20..65534s.")},
    {Test::Slot, 7, kFirstFamily,
     wxTRANSLATE("Defines if White List is used for SMS or/and phone Call or disabled (all allowed).")},
    {Test::Slot, 7, kSecondFamily,
     wxTRANSLATE("Defines if WhiteList is used for SMS or/and phone Call or disabled (all allowed).")},
    {Test::Slot, 9, kAll,
     wxTRANSLATE("Defines if RSLP command headers are changed from ? to Q and ! to E. Needed in some countries "
                 "due to SMSC functions.")},
    {Test::Slot, 11, kFirstFamily,
     wxTRANSLATE("Defines if call from any number is automatically answered. Discards white list call check")},
    {Test::Slot, 11, kSecondFamily,
     wxTRANSLATE("Defines if call from any number is automatically answered. Discards whitelist call check")},
    {Test::Slot, 12, kAll, wxTRANSLATE("Defines the sleep time of the GPS in basic mode (0...65535 s)")},
    {Test::Slot, 13, kAll, wxTRANSLATE("Defines how long the position is tried before going to sleep.(120..600 s)")},
    {Test::Slot, 14, kAll, wxTRANSLATE("Enable/Disable various INF messages.")},
    {Test::Slot, 200, kAll, wxTRANSLATE("Defines if the low battery message is sent. Default 0 = disabled")},
    {Test::Slot, 201, kAll, wxTRANSLATE("Defines if the docked message is sent")},
    {Test::Slot, 202, kAll, wxTRANSLATE("Defines if the undocked message is sent")},
    {Test::Slot, 203, kAll, wxTRANSLATE("Defines if the power on message is sent")},
    {Test::Slot, 204, kAll, wxTRANSLATE("Defines if the power off message is sent")},
    {Test::Slot, 199, kQdm01,
     wxTRANSLATE("Defines if the ManDown ON/OFF(state changes in Sensor Usage modes 'Enabled ON' and 'Enabled "
                 "OFF') message is sent")},
    {Test::Slot, 199, kAll & ~kQdm01,
     wxTRANSLATE("Defines if the mandown ON/OFF(state changes in Sensor Usage modes 'Enabled ON' and 'Enabled "
                 "OFF') message is sent")},
    {Test::ChildOf, 28, kFirstFamily, wxTRANSLATE("QUIB Button ID")},
    {Test::ChildOf, 28, kSecondFamily, wxTRANSLATE("Wireless button ID.")},
    {Test::Slot, 41, kAll, wxTRANSLATE("(0, 20...999 mg)")},
    {Test::Slot, 44, kAll, wxTRANSLATE("Defines if GPRS is used or not.")},
    {Test::Slot, 45, kAll, wxTRANSLATE("Defines the ID used in GPRS communications (0...24 character)")},
    {Test::Slot, 46, kAll, wxTRANSLATE("Defines the Service number for RSLP messages used in GPRS backup")},
    {Test::Slot, 48, kQdm01, wxTRANSLATE("A port number required for GPRS communication (0...65535)")},
    {Test::Slot, 49, kAll, wxTRANSLATE("The access point name used for GPRS communication (0...47 character)")},
    {Test::Slot, 50, kAll,
     wxTRANSLATE("If the GPRS network in use requires a user name for GPRS log-in,define name here")},
    {Test::Slot, 51, kAll,
     wxTRANSLATE("If the GPRS network in use requires a password for GPRS log-in,define password here")},
    {Test::Slot, 52, kAll,
     wxTRANSLATE("Some GPRS networks require that primary domain name server is specified ( ISP depend).")},
    {Test::Slot, 53, kAll,
     wxTRANSLATE("Some GPRS networks require that primary domain name server is specified ( ISP depend).")},
    {Test::Slot, 54, kAll,
     wxTRANSLATE("If international roaming block is set, GPRS connection cannot be used during international "
                 "roaming.")},
    {Test::Slot, 56, kAll, wxTRANSLATE("Define reconnection interval message")},
    {Test::Slot, 57, kAll, wxTRANSLATE("Defines how the GPRS connection to server is kept active.")},
    {Test::Slot, 139, kQdm01, kTrackdeskText},
    {Test::Slot, 140, kAll, wxTRANSLATE("0: not used, range 20..600 in seconds.")},
    {Test::Slot, 141, kAll, wxTRANSLATE("Range 0..254 second. 0 means always on.")},
    {Test::Slot, 142, kAll, wxTRANSLATE("Range 2..254 second.")},
    {Test::Slot, 177, kSecondFamily,
     wxTRANSLATE("Display name of the received beacon shortly below the network operator's name")},
    {Test::Slot, 178, kSecondFamily, wxTRANSLATE("Force every sent GPRS message to wait for the acknowledgment.")},
    // After the items that live under "IP Servers", which keep their own texts.
    {Test::ChildOf, 156, kQdm03, kTrackdeskText},
    {Test::ChildOf, 156, kSecondFamily, kOutpostText},
    {Test::Slot, 197, kSecondFamily,
     wxTRANSLATE("Defines how the user is notified with tone and vibration of the low battery level.")},
};

// Tests the item only; the row's model mask is the caller's to check. The tree is needed just for
// ChildOf, which has to look up the item's parent.
bool Matches(const HelpRow& row, QuibModel& model, const wxTreeCtrl& tree, const wxTreeItemId& item) {
    switch (row.test) {
    case Test::Root: return model.rootItem.IsOk() && item == model.rootItem;
    case Test::Slot: {
        const wxTreeItemId& kept = model.settingItem[row.slot];
        // Two empty tree ids compare equal, so the kept id must be ok before the comparison
        // counts. A slot the build left empty then matches no item.
        return kept.IsOk() && item == kept;
    }
    case Test::ChildOf: {
        const wxTreeItemId& group = model.settingItem[row.slot];
        if (!group.IsOk()) return false;
        // Only direct children match: a grandchild's parent is another item, and so the group's
        // text does not reach it. The root has no parent, which gives an empty id and no match.
        const wxTreeItemId parent = tree.GetItemParent(item);
        return parent.IsOk() && parent == group;
    }
    }
    // Each enumerator returns inside the switch, so this line serves only a value outside them.
    // With no default label, a compiler can warn when a new Test is added without its case.
    return false;
}

}  // namespace

// An empty string stands for no tree, an empty item and no matching row alike. As an example, a
// child of slot 28's item in a second-family model passes over the first-family row by its mask
// and gets the text of the row after it.
wxString HelpText(QuibModel& model, const wxTreeItemId& item) {
    const wxTreeCtrl* tree = model.GetTree();
    if (!tree || !item.IsOk()) return wxString();
    for (const HelpRow& row : kHelpRows) {
        // The mask is tested first, so rows for other models never touch the kept ids or ask the
        // tree for a parent.
        if (!ModelIn(model.Model(), row.models) || !Matches(row, model, *tree, item)) continue;
        return wxGetTranslation(row.text);
    }
    return wxString();
}

// Gives one element per row, in table order and without merging: slot 4 appears twice, once for
// each family's mask.
std::vector<HelpTextItem> HelpTextItems() {
    std::vector<HelpTextItem> items;
    // The cast keeps the conditional's type short. A plain -1 would make it int, which the braces
    // refuse to narrow into the slot field.
    for (const HelpRow& row : kHelpRows)
        items.push_back({row.test == Test::Root ? static_cast<short>(-1) : row.slot, row.test == Test::ChildOf,
                         row.models});
    return items;
}

}  // namespace tree
