#pragma once

namespace zuno {

// The running application as the game sees it.
class Application {
public:
    static void Quit();
    // False where the game cannot close itself (a browser tab): menus then offer no way to quit.
    static bool CanQuit();
};

} // namespace zuno
