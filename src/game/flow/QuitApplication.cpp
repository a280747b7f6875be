/*
 * Makes Quit callable by name, so that a button can be bound to it, and hands the call to the
 * application.
 */
#include "game/flow/QuitApplication.h"

#include "platform/reflect/Reflect.h"
#include "platform/services/Application.h"

namespace shift::game {

SHIFT_REGISTER(QuitApplication) { r.method<&QuitApplication::Quit>("Quit"); }

void QuitApplication::Quit() { platform::Application::quit(); }

}  // namespace shift::game
