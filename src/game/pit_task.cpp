/*
 * Gives a pit object its starting picture and state by kind, and plays the sounds of the nut and
 * wheel work. A table maps a kind to a picture name and tells whether that is a file or a sheet
 * frame; initWithType resets the job fields first and then loads through the matching cache, so
 * the fields are valid even when loading fails.
 */
#include "game/pit_task.h"

#include "engine/audio.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {
const char* const kNutLoosenSound = "Lug-Nut-Loosen.wav";
const char* const kNutTightenSound = "Lug-Nut-Tighten.wav";
const char* const kNewWheelSound = "New-Wheel-On.wav";

struct KindPicture {
    ePitTaskType type;
    const char* name;
    bool fromFile;  // else a frame of the game's sprite sheets
};
const KindPicture kPictures[] = {
    {kPitTaskGas, "SP_Gas.png", true},
    {kPitTaskJack, "SP_JackRight.png", false},
    {kPitTaskLugNut, "SP_LugNut.png", false},
    {kPitTaskNewTire, "imgNewTire.png", true},
    {kPitTaskDropJack, "SP_DropJack.png", false},
    {kPitTaskWiper, "imgWiper-flipped.png", true},
};

const KindPicture* pictureOf(ePitTaskType type) {
    for (const KindPicture& p : kPictures)
        if (p.type == type) return &p;
    // Reached for kPitTaskAny, which has no row: pictureFor then gives an empty string and
    // initWithType returns false.
    return nullptr;
}
}  // namespace

QRN_PitTask::QRN_PitTask(ePitTaskType type) : taskType(type) {
    // Called from a constructor, the virtual function runs in this class's version even when a
    // derived object is being built. The result is dropped, as an object without a picture is
    // still usable.
    initWithType(type);
}

const char* QRN_PitTask::pictureFor(ePitTaskType type) {
    const KindPicture* p = pictureOf(type);
    return p ? p->name : "";
}

bool QRN_PitTask::initWithType(ePitTaskType type) {
    taskType = type;
    taskState = kTaskStateIdle;
    bSelected = false;
    activeTouch.reset();

    const KindPicture* picture = pictureOf(type);
    if (!picture) return false;
    // Named before loading, so an object whose picture is missing still reports which one it
    // wanted.
    setPictureName(picture->name);
    if (picture->fromFile) {
        // Unlike showImageFile, this leaves the texture in the cache.
        engine::Texture* texture = engine::TextureCache::instance().addImage(picture->name);
        if (!texture) return false;
        setTexture(texture,
                   engine::Rect(0, 0, texture->contentSize().width, texture->contentSize().height));
    } else {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::instance().spriteFrameByName(picture->name);
        if (!frame) return false;
        setSpriteFrame(frame);
    }
    setPictureName(picture->name);
    return true;
}

void QRN_PitTask::playNutLoosen() {
    engine::Audio::instance().playEffect(kNutLoosenSound);
}
void QRN_PitTask::playNutTighten() {
    engine::Audio::instance().playEffect(kNutTightenSound);
}
void QRN_PitTask::playChangeWheel() {
    engine::Audio::instance().playEffect(kNewWheelSound);
}
