// The game window's program: the framework runs the application object theApp.
#include <cstring>

#include "app/CommandLine.h"
#include "app/ExeModule.h"
#include "app/MirevoApp.h"
#include "app/StartImages.h"
#include "platform/backend/Backends.h"
#include "platform/base/Cp936.h"
#include "platform/base/StartMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"

int main(int argc, char** argv) {
  // Pixel buffers of a window's size come and go with paints: each is mapped on its own, so that a
  // freed one goes back to the system at once instead of staying in the heap (but for the start of
  // a run that shows a window, see below).
  MapLargeBuffersOnTheirOwn();
  // The application object lives in the app library; naming it here links it in.
  if (AfxGetApp() != &theApp) return 1;
  // A run that opens a window looks its fonts up and decodes the images its last start loaded on
  // threads of their own while its screen starts (that takes longest). Every thread of the start,
  // the idle monitor's too, is made before the screen's library begins to load, and so are the
  // character set converters: making a thread or loading a library waits while another library
  // loads. The screen's environment is set before them all. (A screen that cannot start is
  // reported as the program starts.)
  std::vector<CString> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  if (ParseMirevoCommandLine(args).serverSwitch == ServerSwitch::None) {
    backend::PrepareSdlEnvironment();
    OpenCp936Converters();
    PrepareFonts();
    PrefetchStartImages();
    _Module.StartMonitor();
    BeginStartMemory();
    if (const ui::Backend* b = backend::StartBackend(); b && std::strcmp(b->Name(), "sdl") == 0)
      WarmStartMemory();
    else
      EndStartMemory();
  }
  return AfxWinMain(argc, argv);
}
