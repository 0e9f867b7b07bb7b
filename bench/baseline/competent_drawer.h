#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "baseline/scene_frame.h"

namespace baseline {

// The frame drawn the way a skilled SDL programmer would draw it with no engine: pictures
// decoded from their files once, in the screen's pixel format; a picture shown mirrored or
// turned by whole quarters (or stored turned in its sheet) copied once the way it stands on
// the screen, into its own texture; opaque pictures copied without blending; no
// clear when the first picture is opaque and covers the screen; one SDL_RenderCopy a
// picture (SDL_RenderCopyEx only for other angles); text rendered by SDL_ttf when it
// changes, in its own colour.
class CompetentDrawer {
  public:
    // `screenFormat` is the pixel format of what `renderer` draws into.
    CompetentDrawer(SDL_Renderer* renderer, Uint32 screenFormat);
    ~CompetentDrawer();
    CompetentDrawer(const CompetentDrawer&) = delete;
    CompetentDrawer& operator=(const CompetentDrawer&) = delete;

    // Loads whatever the frame shows that is not loaded yet: the program's loading, never
    // part of a frame. False (with a line on stderr) when a file or a font cannot be loaded.
    bool prepare(const SceneFrame& frame);
    void draw(const SceneFrame& frame);

  private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        bool opaque = false;
        bool own = false;  // a copy made to stand as shown (turned, mirrored), not a page
        int turns = 0;     // quarter turns clockwise baked into the copy
    };
    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool used = false;
    };
    // File, source rectangle, and how the copy stands (-1: drawn from the page itself).
    using PictureKey = std::tuple<std::string, int, int, int, int, int>;
    using TextKey = std::tuple<std::string, int, std::string, Uint8, Uint8, Uint8>;

    static PictureKey pictureKey(const Placement& p);
    static TextKey textKey(const Placement& p);
    SDL_Surface* file(const std::string& path);
    bool loadPicture(const Placement& p);
    TTF_Font* font(const std::string& family, int points);
    const Text* text(const Placement& p);
    bool coversScreen(const Placement& p, const SceneFrame& frame) const;

    SDL_Renderer* renderer_;
    Uint32 format_;
    std::map<std::string, SDL_Surface*> files_;  // decoded, straight RGBA
    std::map<std::string, SDL_Texture*> pages_;  // a whole file as one texture
    std::map<PictureKey, Picture> pictures_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<TextKey, Text> texts_;
};

}  // namespace baseline
