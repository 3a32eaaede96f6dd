/*
 * Opens the SDL 2 shared library when LoadSdl is first called and fills g_sdl with the address of
 * each listed function, either all of them or none.
 */
#define TAVELO_SDL_TABLE_ONLY
#include "platform/backend/SdlApi.h"

#include <dlfcn.h>

namespace backend {

SdlApi g_sdl;

bool LoadSdl(std::string* error) {
  static bool loaded = false;
  if (loaded) return true;
  // Its functions bound as they are first called, as a library linked in would have them.
  void* lib = ::dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!lib) {
    if (error) *error = std::string("SDL 2 cannot be loaded: ") + ::dlerror();
    return false;
  }
  // Filled as a local copy first, so that a function missing halfway down the list leaves g_sdl
  // untouched, with its entries still null.
  SdlApi api;
#define TAVELO_SDL_FIND(name)                                                  \
  api.name = reinterpret_cast<decltype(api.name)>(::dlsym(lib, #name));      \
  if (!api.name) {                                                           \
    if (error) *error = "SDL 2 has no " #name " (it is older than 2.0.18)"; \
    return false;                                                            \
  }
  TAVELO_SDL_FUNCTIONS(TAVELO_SDL_FIND)
#undef TAVELO_SDL_FIND
  g_sdl = api;
  loaded = true;
  return true;
}

}  // namespace backend
