#include "play/MascotCoach.h"

#include <algorithm>
#include <string_view>

#include "mascot/Dude.h"
#include "online/WordDefiner.h"
#include "platform/render/Renderers.h"
#include "presentation/Appearer.h"

namespace zuno {

namespace {

// Words that earn the mascot's stronger reaction; tested for exact membership only.
constexpr std::string_view VeryNiceWords[] = {
    "sex",     "tit",  "ass",  "poo",  "bum",   "rod",  "tool",  "piss", "pee",    "fart",
    "boob",    "simp", "tits", "dick", "dicks", "cum",  "boobs", "sexy", "tittie", "titty",
    "titties", "nut",  "nuts", "porn", "turd",  "poop", "burp",  "bra",  "hoe",    "wee",
};

} // namespace

bool MascotCoach::IsVeryNice(const std::string& word) {
    return std::find(std::begin(VeryNiceWords), std::end(VeryNiceWords), word) != std::end(VeryNiceWords);
}

void MascotCoach::GameStarted() {
    WordDefiner* panel = definer.Get();
    if (!panel) return;
    if (TextRenderer* field = panel->field.Get()) field->text = WelcomeLine;
    if (Appearer* appearer = panel->appearer.Get()) appearer->Show();
}

void MascotCoach::WordsExploded(const std::vector<std::string>& words, Vector3 first) {
    Dude* mascot = dude.Get();
    if (!mascot) return;
    const bool veryNice = std::any_of(words.begin(), words.end(), IsVeryNice);
    // Mirrored, and from the edge away from the word, so the mascot does not cover it.
    mascot->NiceAt(-first.x, first.y > 0, veryNice);
}

// The mascot takes the first step it accepts and refuses the rest, so the order of the requests
// decides which step a turn teaches.
void MascotCoach::TurnEnded(const TurnEnd& turn) {
    Dude* mascot = dude.Get();
    if (!mascot) return;
    if (turn.hadWords) {
        mascot->ShowTutorial(Tutorial::Word);
        mascot->ShowTutorial(Tutorial::MultiReset);
    } else {
        mascot->ShowTutorial(Tutorial::Multiplier);
        mascot->ShowTutorial(Tutorial::Three);
    }
    if (turn.addition > 200) mascot->ShowTutorial(Tutorial::BigRound);
    if (turn.best) mascot->ShowTutorial(Tutorial::HiScore);
}

} // namespace zuno
