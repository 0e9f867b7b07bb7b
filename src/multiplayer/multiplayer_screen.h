#pragma once

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/scene.h"

// The five-round match screen. (Being filled in by the multiplayer work.)
class QRN_Multiplayer : public engine::Layer {
public:
    static engine::Scene* scene();
};
