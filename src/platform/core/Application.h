#pragma once

namespace zuno {

// The running application as the game sees it.
class Application {
public:
    static void Quit();
};

} // namespace zuno
