#include "engine/backend/fresh_state.h"

#include "engine/analytics.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/settings.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

void resetEngineState() {
    // The director first: it lets go of the scene that still holds frames and textures.
    Director::instance().reset();
    SpriteFrameCache::instance().removeSpriteFrames();
    TextureCache::instance().removeAllTextures();
    LabelBMFont::purgeCachedFonts();
    Settings::instance().clearInMemory();
    Audio::setInstance(nullptr);
    Analytics::setInstance(nullptr);
}

}  // namespace engine
