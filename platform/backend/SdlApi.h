// SDL 2, loaded when the sdl backend starts rather than with the program: with it come some forty
// libraries (sound servers and their codecs, the session bus) whose loading would hold up every
// start before its first line. The backend calls SDL through the table below, each name standing
// for its entry; nothing else in the program uses SDL.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <string>

// The SDL functions the backend calls (SDL_BlitSurface is SDL_UpperBlit).
#define TAVELO_SDL_FUNCTIONS(X) \
  X(SDL_ClearQueuedAudio) \
  X(SDL_CloseAudioDevice) \
  X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_CreateSystemCursor) \
  X(SDL_CreateWindow) \
  X(SDL_CreateWindowFrom) \
  X(SDL_DestroyWindow) \
  X(SDL_FreeCursor) \
  X(SDL_FreeSurface) \
  X(SDL_GetDisplayBounds) \
  X(SDL_GetDisplayUsableBounds) \
  X(SDL_GetError) \
  X(SDL_GetMouseState) \
  X(SDL_GetNumAudioDevices) \
  X(SDL_GetQueuedAudioSize) \
  X(SDL_GetTicks64) \
  X(SDL_GetWindowFlags) \
  X(SDL_GetWindowFromID) \
  X(SDL_GetWindowID) \
  X(SDL_GetWindowPosition) \
  X(SDL_GetWindowSurface) \
  X(SDL_GetWindowWMInfo) \
  X(SDL_HasEvents) \
  X(SDL_HideWindow) \
  X(SDL_Init) \
  X(SDL_InitSubSystem) \
  X(SDL_LockSurface) \
  X(SDL_MinimizeWindow) \
  X(SDL_OpenAudioDevice) \
  X(SDL_PauseAudioDevice) \
  X(SDL_PollEvent) \
  X(SDL_PumpEvents) \
  X(SDL_QueueAudio) \
  X(SDL_Quit) \
  X(SDL_QuitSubSystem) \
  X(SDL_RaiseWindow) \
  X(SDL_RestoreWindow) \
  X(SDL_SetCursor) \
  X(SDL_SetHint) \
  X(SDL_SetSurfaceBlendMode) \
  X(SDL_SetWindowAlwaysOnTop) \
  X(SDL_SetWindowIcon) \
  X(SDL_SetWindowPosition) \
  X(SDL_SetWindowSize) \
  X(SDL_SetWindowTitle) \
  X(SDL_ShowWindow) \
  X(SDL_StartTextInput) \
  X(SDL_TLSCleanup) \
  X(SDL_UnlockSurface) \
  X(SDL_UpdateWindowSurface) \
  X(SDL_UpdateWindowSurfaceRects) \
  X(SDL_UpperBlit)

namespace backend {

// One function pointer for each name in TAVELO_SDL_FUNCTIONS, under SDL's own name. A function
// added to that list also needs a #define below, or calls to it would go to SDL's own symbol and
// bypass the table.
struct SdlApi {
// The type comes from SDL's header: X(SDL_Quit) becomes `decltype(&::SDL_Quit) SDL_Quit =
// nullptr;`. The leading :: names the global function, not the member being declared.
#define TAVELO_SDL_ENTRY(name) decltype(&::name) name = nullptr;
  TAVELO_SDL_FUNCTIONS(TAVELO_SDL_ENTRY)
#undef TAVELO_SDL_ENTRY
};
// The entries are null until LoadSdl has succeeded, and a call before that goes through a null
// pointer. SdlBackend's destructor returns early for this reason when SDL was not loaded.
extern SdlApi g_sdl;

// Loads SDL and finds each of the functions; false, with `error` saying why, when it cannot. Once
// loaded it stays.
bool LoadSdl(std::string* error);

}  // namespace backend

#ifndef TAVELO_SDL_TABLE_ONLY
// These come after SDL's headers, whose declarations they would otherwise rewrite. A macro is not
// expanded again inside its own expansion, so SDL_Quit() becomes ::backend::g_sdl.SDL_Quit() and
// stops there. SdlApi.cpp leaves them out because its `api.name` would turn into
// `api.::backend::g_sdl...`, which does not compile.
#define SDL_ClearQueuedAudio ::backend::g_sdl.SDL_ClearQueuedAudio
#define SDL_CloseAudioDevice ::backend::g_sdl.SDL_CloseAudioDevice
#define SDL_CreateRGBSurfaceWithFormatFrom ::backend::g_sdl.SDL_CreateRGBSurfaceWithFormatFrom
#define SDL_CreateSystemCursor ::backend::g_sdl.SDL_CreateSystemCursor
#define SDL_CreateWindow ::backend::g_sdl.SDL_CreateWindow
#define SDL_CreateWindowFrom ::backend::g_sdl.SDL_CreateWindowFrom
// For a window made with SDL_CreateWindowFrom this leaves the X window in place, so
// SdlBackend::Destroy follows it with XDestroyWindow.
#define SDL_DestroyWindow ::backend::g_sdl.SDL_DestroyWindow
#define SDL_FreeCursor ::backend::g_sdl.SDL_FreeCursor
#define SDL_FreeSurface ::backend::g_sdl.SDL_FreeSurface
#define SDL_GetDisplayBounds ::backend::g_sdl.SDL_GetDisplayBounds
#define SDL_GetDisplayUsableBounds ::backend::g_sdl.SDL_GetDisplayUsableBounds
// SDL keeps the error text per thread, so it has to be read on the thread whose call failed, as
// SdlBackend::Start does.
#define SDL_GetError ::backend::g_sdl.SDL_GetError
#define SDL_GetMouseState ::backend::g_sdl.SDL_GetMouseState
#define SDL_GetNumAudioDevices ::backend::g_sdl.SDL_GetNumAudioDevices
#define SDL_GetQueuedAudioSize ::backend::g_sdl.SDL_GetQueuedAudioSize
// Added to SDL in 2.0.18, the version the loader's error message names.
#define SDL_GetTicks64 ::backend::g_sdl.SDL_GetTicks64
#define SDL_GetWindowFlags ::backend::g_sdl.SDL_GetWindowFlags
#define SDL_GetWindowFromID ::backend::g_sdl.SDL_GetWindowFromID
#define SDL_GetWindowID ::backend::g_sdl.SDL_GetWindowID
#define SDL_GetWindowPosition ::backend::g_sdl.SDL_GetWindowPosition
// SDL owns this surface and a resize makes it invalid, so CopyToFramebuffer asks for it each time
// and does not keep it.
#define SDL_GetWindowSurface ::backend::g_sdl.SDL_GetWindowSurface
#define SDL_GetWindowWMInfo ::backend::g_sdl.SDL_GetWindowWMInfo
#define SDL_HasEvents ::backend::g_sdl.SDL_HasEvents
#define SDL_HideWindow ::backend::g_sdl.SDL_HideWindow
#define SDL_Init ::backend::g_sdl.SDL_Init
#define SDL_InitSubSystem ::backend::g_sdl.SDL_InitSubSystem
#define SDL_LockSurface ::backend::g_sdl.SDL_LockSurface
#define SDL_MinimizeWindow ::backend::g_sdl.SDL_MinimizeWindow
#define SDL_OpenAudioDevice ::backend::g_sdl.SDL_OpenAudioDevice
#define SDL_PauseAudioDevice ::backend::g_sdl.SDL_PauseAudioDevice
#define SDL_PollEvent ::backend::g_sdl.SDL_PollEvent
#define SDL_PumpEvents ::backend::g_sdl.SDL_PumpEvents
#define SDL_QueueAudio ::backend::g_sdl.SDL_QueueAudio
#define SDL_Quit ::backend::g_sdl.SDL_Quit
// Ends only the subsystem named, so the windows go on while sound is let go. StartAudio joins the
// thread that runs this before it starts audio again.
#define SDL_QuitSubSystem ::backend::g_sdl.SDL_QuitSubSystem
#define SDL_RaiseWindow ::backend::g_sdl.SDL_RaiseWindow
#define SDL_RestoreWindow ::backend::g_sdl.SDL_RestoreWindow
#define SDL_SetCursor ::backend::g_sdl.SDL_SetCursor
// The video driver hint takes effect only if it is set before SDL_Init.
#define SDL_SetHint ::backend::g_sdl.SDL_SetHint
#define SDL_SetSurfaceBlendMode ::backend::g_sdl.SDL_SetSurfaceBlendMode
#define SDL_SetWindowAlwaysOnTop ::backend::g_sdl.SDL_SetWindowAlwaysOnTop
#define SDL_SetWindowIcon ::backend::g_sdl.SDL_SetWindowIcon
#define SDL_SetWindowPosition ::backend::g_sdl.SDL_SetWindowPosition
#define SDL_SetWindowSize ::backend::g_sdl.SDL_SetWindowSize
#define SDL_SetWindowTitle ::backend::g_sdl.SDL_SetWindowTitle
#define SDL_ShowWindow ::backend::g_sdl.SDL_ShowWindow
#define SDL_StartTextInput ::backend::g_sdl.SDL_StartTextInput
// Frees SDL's data for the calling thread, so it belongs after that thread's last SDL call; the
// start thread and the audio releaser both end with it.
#define SDL_TLSCleanup ::backend::g_sdl.SDL_TLSCleanup
#define SDL_UnlockSurface ::backend::g_sdl.SDL_UnlockSurface
#define SDL_UpdateWindowSurface ::backend::g_sdl.SDL_UpdateWindowSurface
#define SDL_UpdateWindowSurfaceRects ::backend::g_sdl.SDL_UpdateWindowSurfaceRects
// SDL_BlitSurface is itself a macro for SDL_UpperBlit, so a call to it expands twice and ends at
// this entry.
#define SDL_UpperBlit ::backend::g_sdl.SDL_UpperBlit
#endif
