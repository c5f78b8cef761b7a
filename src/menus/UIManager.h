#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace zuno {

// The music and sound-effect switches, each shown as a pair of icons. The switches are the
// preferences "Music" and "SoundFX" (0 or absent: on); the audio manager reads them.
class UIManager : public Component {
public:
    Ref<GameObject> musicOn;
    Ref<GameObject> musicOff;
    Ref<GameObject> soundOn;
    Ref<GameObject> soundOff;

    void Start() override;

    void ChangeMusic();
    void ChangeSoundFX();
    // Shows the icons that match the stored switches (after the store was reset, say).
    void ShowSwitches();
    // Starts or stops the current track to match the music switch, so that what the switch
    // shows is what plays (after "Reset progress" turned a switched-off music back on).
    void MatchMusic();

private:
    static void ShowPair(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn);
};

} // namespace zuno
