// rigvista: reads the command line, builds the main window and runs the Xt event loop.
#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/MainWindowCameraSystem.h"
#include "app/MotifMainWindow.h"
#include "app/ProgramEntry.h"
#include "app/Storage.h"
#include "app/VersionDialogs.h"
#include "camerasystem/CameraDisplaySettings.h"
#include "hostclient/BhIPHost.h"
#include "widgets/BwResources.h"
#include "widgets/BwReturnPressesButtons.h"
#include "widgets/BwStyle.h"
#include "widgets/BwWorkspaceChecker.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

XtAppContext rigvistaAppContext = nullptr;
Widget rigvistaTopLevel = nullptr;
// The one main window; it lives until the process ends.
MotifMainWindow* rigvistaMainWindow = nullptr;

namespace {

void doExit(MotifMainWindow*, void*) { std::exit(0); }

// The start-up work that may open dialogs waits until the window can be their parent.
void onFirstVisibility(Widget form, XtPointer clientData, XEvent*, Boolean*) {
    XtRemoveEventHandler(form, VisibilityChangeMask, True, onFirstVisibility, clientData);
    if (!BwCheckWorkspace(form)) {
        std::exit(0);
    }
    static_cast<MotifMainWindow*>(clientData)->start();
}

}  // namespace

int main(int argc, char** argv) {
    SystemStorage storage;
    // Never deleted: the process ends through the window's exit procedure. The window reaches the
    // camera system only through the adapter's roles.
    MainWindowCameraSystemParts* cameraSystem = new MainWindowCameraSystemParts;
    rigvistaMainWindow = new MotifMainWindow(&storage, cameraSystem->adapter);
    MotifMainWindow* window = rigvistaMainWindow;

    // The program reads what Xt leaves; Xt itself gets the whole command line below.
    std::vector<char*> ownArguments(argv, argv + argc + 1);
    const int ownCount = removeXtOptions(argc, ownArguments.data());
    const ProgramArguments arguments = parseProgramArguments(ownCount, ownArguments.data());
    if (arguments.request == ProgramArguments::kPrintVersion) {
        std::cout << "\n";
        printVersion(std::cout);
        std::cout << "\n";
        std::exit(0);
    }
    if (arguments.request == ProgramArguments::kPrintUsage) {
        std::cout << kProgramUsageText;
        std::exit(0);
    }
    if (arguments.request == ProgramArguments::kUnknownOption) {
        std::cerr << unknownOptionText(arguments.unknownOption).cStr();
        std::exit(1);
    }
    if (!arguments.host.isNull()) {
        // The window shows why a text cannot be parsed; a terminal is told at once.
        BtExceptionHandler refused;
        if (!BhIPHost::checkHostText(arguments.host, refused)) {
            refused.printAndClear(std::cerr);
        }
        window->setCommandLineHost(arguments.host);
    }
    if (arguments.tooManyParameters) {
        std::cerr << "Too many parameters specified\n";
    }

    BwSetCompactMargins(1);
    BwSetCompactSpacing(1);
    BwSetShadowThickness(1);
    BwSetHighlightThickness(1);

    installProgramLanguageProc();
    rigvistaTopLevel = XtVaAppInitialize(&rigvistaAppContext, "Rigvista", nullptr, 0, &argc, argv,
                                         kRigvistaFallbackResources, XmNallowShellResize, True, nullptr);
    installProgramWarningFilter(rigvistaAppContext);
    BwPressFocusedButtonsOnReturn(XtDisplay(rigvistaTopLevel));
    if (BwGetBooleanResource(rigvistaTopLevel, "colorMapMode")) {
        setColorMapMode();
    }
    const OperatorShellSettings asked = readOperatorShellSettings(rigvistaTopLevel);
    keepOperatorSize(rigvistaTopLevel, asked);
    window->setExitProc(doExit, nullptr);
    window->createMainWindowWidgets(rigvistaTopLevel, "mainWindow");
    window->manage();
    keepOperatorTitle(rigvistaTopLevel, asked);
    MainWindowCameraSystem::setDebugFlag(arguments.debug);
    window->installDeleteWindowHandler(rigvistaTopLevel);
    installProgramErrorHandlers(rigvistaAppContext);
    // Asked for before the window is mapped: without a window manager the map, and with it the
    // first visibility, happens at once.
    XtAddEventHandler(window->mainForm(), VisibilityChangeMask, True, onFirstVisibility, window);
    window->realizeFitted();

    runEventLoop(rigvistaAppContext, arguments.logXEvents);
    return 0;
}
