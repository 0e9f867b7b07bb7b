// Placeholder until the pit-stop scene lands: an empty layer so the shell links.
#include "game/single_in_game.h"

engine::Scene* QRN_SingleInGame::scene() {
    auto* s = engine::Scene::create();
    s->addChild(engine::Layer::create(), 0, 1);
    return s;
}
engine::Scene* QRN_SingleInGame::tutorial() { return scene(); }
