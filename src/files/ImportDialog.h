#pragma once
// Import of an older model's settings file into a newer model.
class qdm_device;
class wxWindow;

// Lets the user choose a settings file of an older model that `model` can
// take over and loads it into the model under the older model's root element
// (every setting read is marked pending, so that a later write sends it).
// Returns 0 once the chooser has closed, whether a file was imported or not,
// and -1 when the model offers no import (nothing is shown then).
int RunImportDialog(wxWindow* parent, qdm_device& model);
