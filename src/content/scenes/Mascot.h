#pragma once
#include "platform/core/Math.h"

namespace zuno {

class Dude;
class DudeClips;
class Face;
class Hand;
class SpeechBubble;

struct MascotOptions {
    // The play driver that waits on the mascot's tutorials; none for a demonstration mascot.
    Hand* hand = nullptr;
    // Asks for the introduction on its first frame.
    bool main = true;
    // The number keys 1 to 7 try the face's moods.
    bool moodKeys = false;
    // Where the balloon stands, above the mascot's pop-up place at the bottom centre.
    Vector3 bubblePosition{0, -0.6f, 0};
};

struct MascotParts {
    Dude* dude = nullptr;
    Face* face = nullptr;
    SpeechBubble* bubble = nullptr;
    DudeClips* clips = nullptr;
};

// Builds the mascot into the scene being built: its body hidden below the bottom edge, with its
// face rig, thumbs-up hand and body animation, and its speech balloon. A mascot given a hand is
// told to the hand, which waits on its tutorials, and to the coach beside the hand, which tells
// it what to say.
MascotParts BuildMascot(const MascotOptions& options = {});

} // namespace zuno
