// Program entry: the toolkit creates the application object and runs it.
#include "app/qdm_configureApp.h"

wxIMPLEMENT_APP(qdm_configureApp);
