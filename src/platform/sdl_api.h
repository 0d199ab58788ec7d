// SDL2 is loaded when the window backend or the speaker first needs it, so
// that batch and headless runs never map it (nor the X11, Wayland and sound
// libraries it brings). The SDL functions this program calls go through a
// table filled by dlsym; the macros below send the usual SDL_ names there, so
// the backend reads as plain SDL code. Include this instead of <SDL.h>, after
// every other SDL header.
#pragma once
#include <SDL.h>

#include <string>

#define VIBE_SDL_FUNCTIONS(X) \
  X(CloseAudioDevice) \
  X(CreateWindow) \
  X(DestroyWindow) \
  X(GetCurrentDisplayMode) \
  X(GetCurrentVideoDriver) \
  X(GetDisplayUsableBounds) \
  X(GetError) \
  X(GetModState) \
  X(GetWindowDisplayIndex) \
  X(InitSubSystem) \
  X(LockAudioDevice) \
  X(OpenAudioDevice) \
  X(PauseAudioDevice) \
  X(PollEvent) \
  X(QuitSubSystem) \
  X(SetHint) \
  X(SetWindowMinimumSize) \
  X(ShowCursor) \
  X(StartTextInput) \
  X(StopTextInput) \
  X(UnlockAudioDevice) \
  X(ConvertPixels) \
  X(FillRect) \
  X(GetWindowSize) \
  X(GetWindowSurface) \
  X(LockSurface) \
  X(MapRGB) \
  X(UnlockSurface) \
  X(UpdateWindowSurface) \
  X(UpdateWindowSurfaceRects) \
  X(WaitEventTimeout)

struct SdlApi {
#define VIBE_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  VIBE_SDL_FUNCTIONS(VIBE_SDL_POINTER)
#undef VIBE_SDL_POINTER
};
extern SdlApi sdl_api;

// Loads the library once (later calls give the first answer). False, with a
// message that names the library and the reason, when it cannot be used.
bool sdl_load(std::string& error);
// Whether the library has been loaded (for tests of what a run maps).
bool sdl_loaded();

// A call to an SDL function missing from the table fails to link: add it.
#define SDL_CloseAudioDevice sdl_api.CloseAudioDevice
#define SDL_CreateWindow sdl_api.CreateWindow
#define SDL_DestroyWindow sdl_api.DestroyWindow
#define SDL_GetCurrentDisplayMode sdl_api.GetCurrentDisplayMode
#define SDL_GetCurrentVideoDriver sdl_api.GetCurrentVideoDriver
#define SDL_GetDisplayUsableBounds sdl_api.GetDisplayUsableBounds
#define SDL_GetError sdl_api.GetError
#define SDL_GetModState sdl_api.GetModState
#define SDL_GetWindowDisplayIndex sdl_api.GetWindowDisplayIndex
#define SDL_InitSubSystem sdl_api.InitSubSystem
#define SDL_LockAudioDevice sdl_api.LockAudioDevice
#define SDL_OpenAudioDevice sdl_api.OpenAudioDevice
#define SDL_PauseAudioDevice sdl_api.PauseAudioDevice
#define SDL_PollEvent sdl_api.PollEvent
#define SDL_QuitSubSystem sdl_api.QuitSubSystem
#define SDL_SetHint sdl_api.SetHint
#define SDL_SetWindowMinimumSize sdl_api.SetWindowMinimumSize
#define SDL_ShowCursor sdl_api.ShowCursor
#define SDL_StartTextInput sdl_api.StartTextInput
#define SDL_StopTextInput sdl_api.StopTextInput
#define SDL_UnlockAudioDevice sdl_api.UnlockAudioDevice
#define SDL_ConvertPixels sdl_api.ConvertPixels
#define SDL_FillRect sdl_api.FillRect
#define SDL_GetWindowSize sdl_api.GetWindowSize
#define SDL_GetWindowSurface sdl_api.GetWindowSurface
#define SDL_LockSurface sdl_api.LockSurface
#define SDL_MapRGB sdl_api.MapRGB
#define SDL_UnlockSurface sdl_api.UnlockSurface
#define SDL_UpdateWindowSurface sdl_api.UpdateWindowSurface
#define SDL_UpdateWindowSurfaceRects sdl_api.UpdateWindowSurfaceRects
#define SDL_WaitEventTimeout sdl_api.WaitEventTimeout
