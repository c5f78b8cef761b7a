#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "play/PlayListener.h"

namespace zuno {

class Dude;
class WordDefiner;

// What is said around play: the welcome line in the definition panel when the game starts, the
// mascot's reaction to each turn's words, and the tutorial steps a turn asks the mascot for. It
// sits beside the hand, which tells it how the game goes.
class MascotCoach : public PlayListener {
public:
    // Both may be absent: a scene without the mascot still greets the player, and one without
    // the panel still has its mascot react and teach.
    Ref<Dude> dude;
    Ref<WordDefiner> definer;

    static constexpr const char* WelcomeLine = "Welcome to Zuno's world. Let's play game and relax";

    // Whether `word` earns the mascot's stronger reaction (exact, case-sensitive membership).
    static bool IsVeryNice(const std::string& word);

    void GameStarted() override;
    void WordsExploded(const std::vector<std::string>& words, Vector3 first) override;
    void TurnEnded(const TurnEnd& turn) override;
};

} // namespace zuno
