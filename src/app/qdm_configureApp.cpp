#include "app/qdm_configureApp.h"

#include "common/AppConfig.h"
#include "link/UsbNotices.h"

#include <clocale>

qdm_configureApp::qdm_configureApp() : controller_(*this) {}

bool qdm_configureApp::OnInit() {
    SetAppName(AppConfig::kAppName);
    // Numbers in packets and files always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");

    wxArrayString args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    if (!controller_.Start(args)) return false;
    // Plug and unplug notices reach the windows from here on.
    StartUdevMonitor();
    return true;
}

int qdm_configureApp::OnExit() {
    StopUdevMonitor();
    controller_.Stop();
    return wxApp::OnExit();
}
