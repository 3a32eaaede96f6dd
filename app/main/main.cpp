// The game window's program: the framework runs the application object theApp.
#include "app/MirevoApp.h"
#include "platform/mfc/WinApp.h"

int main(int argc, char** argv) {
  // The application object lives in the app library; naming it here links it in.
  if (AfxGetApp() != &theApp) return 1;
  return AfxWinMain(argc, argv);
}
