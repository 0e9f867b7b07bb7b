#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

// The layer on which every pit stop is played. (Being filled in by the pit-stop work.)
class QRN_SingleInGame : public engine::Layer {
public:
    static engine::Scene* scene();
    static engine::Scene* tutorial();
};
