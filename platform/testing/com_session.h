// Test support for the object layer: drops of text through the backend.
#ifndef PLATFORM_TESTING_COM_SESSION_H_
#define PLATFORM_TESTING_COM_SESSION_H_

#include <string>

#include "platform/testing/ui_session.h"

namespace plat::test {

// A backend drop of text at a client point of the window, through the
// layer's input sink, as UiSession::DropFiles drops files; runs until idle.
void DropText(UiSession& ui, HWND hwnd, POINT client, const std::u16string& text);

}  // namespace plat::test

#endif  // PLATFORM_TESTING_COM_SESSION_H_
