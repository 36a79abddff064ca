#pragma once
// The named handlers of the edit table: the settings whose editing is more
// than one prompt over one value, the settings tied to each other, and the
// value access the handlers share.
#include <cstdint>

#include "editing/EditTable.h"
#include "tree/TreeRows.h"

class QuibModel;

namespace editing {

// Function-key items: the tree's function-key slots.
constexpr int kFirstFunctionKeySlot = tree::kFunctionKeySlot;
constexpr int kFunctionKeySlots = tree::kFunctionKeySlotCount;

// A whole setting as a 32-bit working value (its field widened without
// sign); 0 when the model has no such setting.
std::uint32_t SettingWord(const QuibModel& model, int id);
// Stores a working value into the setting's field, cut to its width.
void SetSettingWord(QuibModel& model, int id, std::uint32_t value);

// The value a row edits, and storing it back: only the row's bytes, and of
// them only the row's bits; every other bit stays as it was.
std::uint32_t RowValue(const QuibModel& model, const EditRow& row);
void SetRowValue(QuibModel& model, const EditRow& row, std::uint32_t value);

// --- special handlers (true when something changed) ---
bool EditPinCode(EditContext& context, const EditRow& row);
bool EditPinCodeAnyFour(EditContext& context, const EditRow& row);
bool EditHeaderTranslation(EditContext& context, const EditRow& row);
bool EditIpAddress(EditContext& context, const EditRow& row);
bool EditHapticFeedback(EditContext& context, const EditRow& row);
bool EditDateFormat(EditContext& context, const EditRow& row);
bool EditTimeZone(EditContext& context, const EditRow& row);
bool EditFunctionKey(EditContext& context, const EditRow& row);

// --- settings tied to each other (35 "Alerts when", 41 "Motion
// sensitivity", 163 "No movement duration"), run after a change; a tied
// setting the window has not got is left as it is, and a box names it ---
void AfterAlertsWhen(EditContext& context, std::int32_t newValue);
void AfterMotionSensitivity(EditContext& context, std::int32_t newValue);
void AfterNoMovementDuration(EditContext& context, std::int32_t newValue);

}  // namespace editing
