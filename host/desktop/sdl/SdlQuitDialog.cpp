/*
 * Shows a two-button message box and turns the id of the pressed button into an answer, or a
 * failure of SDL into Failed with its error text.
 */
#include "host/desktop/sdl/SdlQuitDialog.h"

#include <SDL.h>

SdlQuitDialog::Answer SdlQuitDialog::Ask(const std::string& title, const std::string& question,
                                         const std::string& yes, const std::string& no, std::string& error) {
    enum { kYes = 1, kNo = 0 };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, yes.c_str()},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GetKeyboardFocus(); // over the game's window when it has the focus
    box.title = title.c_str();
    box.message = question.c_str();
    box.numbuttons = SDL_arraysize(buttons);
    box.buttons = buttons;
    int pressed = -1;
    // On failure pressed is not looked at. The box points into the caller's strings, which stay
    // alive because this call blocks.
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        error = SDL_GetError();
        return Answer::Failed;
    }
    // Closing the dialog without a button (-1) is a no.
    return pressed == kYes ? Answer::Yes : Answer::No;
}
