// Placeholder until the multiplayer screen lands: an empty layer so the shell links.
#include "multiplayer/multiplayer_screen.h"

engine::Scene* QRN_Multiplayer::scene() {
    auto* s = engine::Scene::create();
    s->addChild(engine::Layer::create(), 0, 1);
    return s;
}
