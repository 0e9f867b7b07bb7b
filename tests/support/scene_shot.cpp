/*
 * Turns the running scene into colours a test can check, going through a temporary PNG into a
 * texture that at() reads, so ok() must hold before at() is called.
 */
#include "scene_shot.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/software_shot.h"

namespace pitcrew::test {

SceneShot::SceneShot() {
    char path[] = "/tmp/pitcrew-scene-shot-XXXXXX.png";
    // The 4 is the length of ".png", which keeps the extension while the X's become a unique name.
    const int fd = mkstemps(path, 4);
    if (fd < 0) return;
    close(fd);
    if (engine::saveSceneShot(path)) picture_ = engine::Texture::createFromFile(path);
    unlink(path);
}

std::array<int, 3> SceneShot::at(const engine::Vec2& p) const {
    // Rows count down from the top, so in a 640-high picture y 0 reads row 639.
    const int x = int(p.x), y = picture_->pixelsHigh() - 1 - int(p.y);
    if (x < 0 || y < 0 || x >= picture_->pixelsWide() || y >= picture_->pixelsHigh())
        return {-1, -1, -1};
    const std::uint8_t* px = picture_->pixels().data() + (y * picture_->pixelsWide() + x) * 4;
    return {px[0], px[1], px[2]};
}

double relativeLuminance(const std::array<int, 3>& rgb) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

double contrastRatio(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Larger over smaller makes the order of arguments irrelevant; black and white give 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace pitcrew::test
