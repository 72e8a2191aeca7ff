// The rule every button that opens a game-services view follows, on the title, the game
// over and the options. The views are the platform's overlays: the screen stays as it is.
#pragma once

class Runtime;

enum class ServicesView { leaderboards, achievements, online };

// How a button asks for its view: the title's and the game over's sign an Android
// player in first when needed (and open the view without waiting for it); the
// options' open it at once.
enum class SignInFirst { on_android, never };

void open_services_view(Runtime& runtime, ServicesView view, SignInFirst sign_in);
