// The floor of a cold start: a process that creates the JVM with the
// launcher's options and a headless 768×1024 SDL renderer, presents one
// black frame and exits. cold_start_bench runs it against the launcher.

#include <SDL.h>
#include <jni.h>

#include <cstdio>
#include <string>

#include "ClassDataArchive.h"
#include "JvmOptions.h"

int main() {
    // The archive as the launcher takes it: checked first.
    const bool archiveFits = desktop::archiveFault(VELLORIA_HOST_ARCHIVE, VELLORIA_HOST_ARCHIVE_RECORD).empty();
    desktop::JvmInitArgs args(archiveFits ? VELLORIA_HOST_ARCHIVE : "");
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), args.get()) != JNI_OK) {
        std::fprintf(stderr, "jvm_sdl_baseline: cannot start the Java VM\n");
        return 1;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "jvm_sdl_baseline: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    // The VM is left to the process's exit, as the launcher leaves it.
    return 0;
}
