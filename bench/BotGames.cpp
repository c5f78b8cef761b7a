#include "BotGames.h"

#include "app/Autoplay.h"
#include "content/scenes/MainScene.h"
#include "platform/core/TextAsset.h"
#include "play/Hand.h"
#include "testkit/BuiltContent.h"

namespace zuno {

int PlayDesktopGame(Engine& engine, int blocks) {
    MainSceneOptions scene;
    scene.wordList = TextAsset::Load(testkit::BuiltContentDir() / "words.txt", nullptr);
    scene.mascot = true;
    RegisterMainScene(engine.scenes(), scene);
    engine.scenes().LoadNow("Main");
    Hand* hand = FindPlayDriver(engine.scene());
    AutoplayBot bot(engine);
    bot.Attach(hand);
    for (int frame = 0; frame < 20000 && bot.Placements() < blocks && !hand->IsGameOver(); ++frame) {
        bot.BeforeFrame();
        engine.Step();
    }
    return bot.Placements();
}

} // namespace zuno
