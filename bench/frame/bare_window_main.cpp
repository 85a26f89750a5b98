// The floor under the game's start-up: a window with the same OpenGL 3.3 core
// context, cleared and presented once, its time written on stdout.
#include <SDL.h>
#include <epoxy/gl.h>

#include "monotonic_stamp.h"

namespace {

void AskForTheGameContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

bool ClearAndPresent(SDL_Window* window) {
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return false;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  PrintFirstFrameStamp();
  SDL_GL_DeleteContext(context);
  return true;
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  AskForTheGameContext();
  SDL_Window* window =
      SDL_CreateWindow("bare window", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  const bool shown = window != nullptr && ClearAndPresent(window);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
  return shown ? 0 : 1;
}
