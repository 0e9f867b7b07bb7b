/*
 * Prints to stderr how long SDL takes to draw each quad of one chosen game frame, on its own. The
 * game session runs without drawing until the wanted moment, and the quads its null renderer kept
 * from the last frame are then replayed one by one into a separate software target. Each quad is
 * timed as recorded and again split into four triangles, with the cost of clearing the target for
 * comparison.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "baseline/plain_sdl_drawer.h"
#include "cases/cases.h"
#include "engine/director.h"
#include "engine/texture.h"
#include "harness/game_probe.h"
#include "harness/game_session.h"
#include "harness/quad_capture.h"
#include "harness/software_target.h"
#include "harness/stopwatch.h"
namespace cases {
namespace {
// Sorts its own copy, so the caller's samples keep their order. It needs at least one sample; with
// the 15 used here it returns the eighth smallest.
double med(std::vector<double> v){ std::sort(v.begin(),v.end()); return v[v.size()/2]; }
}
void diagFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto& s = bench::GameSession::instance();
        s.draw(bench::Drawing::Null);
        s.setBotPlaying(true);
        // DIAG_AT picks the moment: 0, the default, is the second side; 1 is fuel flowing on the
        // first side, with the bot then switched off; any other number is the pit started on the
        // first side. DIAG_FRAMES adds frames after it.
        int which = std::getenv("DIAG_AT") ? std::atoi(std::getenv("DIAG_AT")) : 0;
        int extra = std::getenv("DIAG_FRAMES") ? std::atoi(std::getenv("DIAG_FRAMES")) : 200;
        if (which == 0) { s.runUntil([]{ return bench::probe::secondSide(); }, 100000); s.runFrames(extra); }
        else if (which == 1) { s.runUntil([]{ return bench::probe::fuelFlowing() && !bench::probe::secondSide(); }, 100000); s.setBotPlaying(false); s.runFrames(extra);}
        else { s.runUntil([]{ return bench::probe::pitStarted() && !bench::probe::secondSide(); }, 100000); s.runFrames(extra);}
        s.frame();
        const auto& quads = s.nullRenderer().lastFrameQuads();
        bench::SoftwareTarget t;
        SDL_Renderer* r = t.renderer();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        double total = 0;
        for (const auto& q : quads) {
            bench::QuadCapture cap;
            // Each quad gets a capture of its own, so its cost is not merged with its neighbours'
            // and its geometry is read from the first batch of the first frame.
            cap.addFrame({q}, engine::Director::instance().getViewport());
            const auto& rec = cap.recording();
            std::vector<SDL_Texture*> tex;
            // Textures are created and filled before the stopwatch starts, so uploading is not
            // part of the timings.
            for (auto& pt : rec.textures) { auto* x = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pt.width, pt.height); SDL_UpdateTexture(x,nullptr,pt.rgba.data(),pt.width*4); SDL_SetTextureBlendMode(x,SDL_BLENDMODE_BLEND); SDL_SetTextureScaleMode(x, SDL_ScaleModeLinear); tex.push_back(x);}
            const auto& b = rec.frames[0].batches[0];
            std::vector<double> ts;
            for (int i=0;i<15;++i){ bench::Stopwatch w; SDL_RenderGeometry(r, b.texture>=0?tex[b.texture]:nullptr, b.vertices.data(), (int)b.vertices.size(), b.indices.data(), (int)b.indices.size()); ts.push_back(w.seconds()); }
            // as four triangles
            std::vector<SDL_Vertex> v4 = b.vertices; std::vector<int> i4 = b.indices;
            // Adds a fifth vertex halfway between corners 0 and 3, which lie on a diagonal: (0,0)
            // and (100,40) give (50,20), with u and v averaged alike. The twelve indices join it
            // to the edges 0-1, 1-3, 3-2 and 2-0. The colour is copied from corner 0.
            if (v4.size()==4) { SDL_Vertex c=v4[0]; c.position.x=(v4[0].position.x+v4[3].position.x)/2; c.position.y=(v4[0].position.y+v4[3].position.y)/2; c.tex_coord.x=(v4[0].tex_coord.x+v4[3].tex_coord.x)/2; c.tex_coord.y=(v4[0].tex_coord.y+v4[3].tex_coord.y)/2; v4.push_back(c); i4={0,1,4,1,3,4,3,2,4,2,0,4}; }
            std::vector<double> ts4;
            for (int i=0;i<15;++i){ bench::Stopwatch w; SDL_RenderGeometry(r, b.texture>=0?tex[b.texture]:nullptr, v4.data(), (int)v4.size(), i4.data(), (int)i4.size()); ts4.push_back(w.seconds()); }
            double m = med(ts); total += m;
            std::fprintf(stderr, "quad %-28s %4dx%-4d %7.0f us  tri4 %7.0f us  x %6.0f..%6.0f y %5.0f..%5.0f u %.2f..%.2f a=%3d rgb=%d,%d,%d\n",
                q.texture? q.texture->sourcePath().substr(q.texture->sourcePath().rfind('/')+1).c_str() : "-", q.texture?q.texture->pixelsWide():0, q.texture?q.texture->pixelsHigh():0, m*1e6, med(ts4)*1e6,
                q.corners[0].x, q.corners[3].x, q.corners[0].y, q.corners[3].y, q.corners[0].u, q.corners[1].u, q.color.a, q.color.r,q.color.g,q.color.b);
            for (auto* x : tex) SDL_DestroyTexture(x);
        }
        std::vector<double> cl; for (int i=0;i<15;++i){ bench::Stopwatch w; SDL_RenderClear(r); cl.push_back(w.seconds()); }
        std::fprintf(stderr, "sum %.0f us, clear %.0f us\n", total*1e6, med(cl)*1e6);
        // A fixed value to satisfy manual timing; the results are the printed lines.
        state.SetIterationTime(0.001);
    }
}
}
