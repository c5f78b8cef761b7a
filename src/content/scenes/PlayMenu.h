#pragma once

namespace zuno {

class Hand;

// Adds to the play scene being built its way out and its options: a small "Menu" button that
// leads back to the start menu through the play driver, beside the "Options" button, both in
// the bottom-right corner below the hand.
void BuildPlayMenu(Hand* hand);

} // namespace zuno
