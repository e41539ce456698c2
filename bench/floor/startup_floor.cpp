// The floor of the start-up benchmark: what any SDL program must do before the room can show,
// SDL's start and the room's pictures decoded by SDL_image. argv: the picture files.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    long pixels = 0;
    for (int i = 1; i < argc; ++i) {
        SDL_Surface* s = IMG_Load(argv[i]);
        if (!s) {
            std::fprintf(stderr, "startup_floor: %s: %s\n", argv[i], IMG_GetError());
            return 1;
        }
        pixels += long(s->w) * s->h;
        SDL_FreeSurface(s);
    }
    IMG_Quit();
    SDL_Quit();
    return pixels > 0 ? 0 : 1;
}
