// "Short Range Devices (SRD)" with the wireless alarm buttons, setting 162,
// "NFC" and "Wi-Fi and BLE locations".
#include "tree/TreeBuilder.h"

#include <wx/intl.h>

namespace tree {
namespace {

using namespace models;

constexpr TreeRow kRows[] = {
    Group(kSrdGroupSlot, kRoot, wxTRANSLATE("Short Range Devices (SRD)")).When(HasSrd),
    Group(28, kSrdGroupSlot, wxTRANSLATE(" QUIB Button wireless alarms")).Needs(28).In(kFirstFamily),
    Heading(28, kSrdGroupSlot).In(kSecondFamily),
    Group(kNfcGroup, kRoot, wxTRANSLATE("NFC")).Needs(198).In(kQdm05_94),
    Group(kWifiGroupSlot, kRoot, wxTRANSLATE("Wi-Fi and BLE locations")).In(kQdm04_92 | kQdm04_93 | kQdm05_94).When(HasWifiBle),
};

}  // namespace

RowSpan SrdRows() { return SpanOf(kRows); }

}  // namespace tree
