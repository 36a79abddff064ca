#pragma once
// Moved to src/common (the settings window uses it too); kept for existing includes.
#include "common/AppConfig.h"
