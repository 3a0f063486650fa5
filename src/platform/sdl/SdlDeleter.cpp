/*
 * Releases each handle type through its own library's call, chosen by pointer type at compile
 * time; SDL and SDL_ttf are called directly, mixer chunks through the table Mixer() returns.
 */
#include "platform/sdl/SdlDeleter.h"

#include "platform/sdl/Mixer.h"

namespace cauldron::sdl {

void SdlDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}
void SdlDeleter::operator()(SDL_Renderer* renderer) const {
    // SDL destroys the renderer's remaining textures with it, so a TexturePtr made on it must be
    // released first.
    SDL_DestroyRenderer(renderer);
}
void SdlDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}
void SdlDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}
void SdlDeleter::operator()(SDL_RWops* rw) const {
    SDL_RWclose(rw);
}
void SdlDeleter::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}
void SdlDeleter::operator()(Mix_Chunk* chunk) const {
    // A chunk exists only once the mixer's library is loaded.
    if (const MixerApi* mix = Mixer())
        mix->FreeChunk(chunk);
}

}  // namespace cauldron::sdl
