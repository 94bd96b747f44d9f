// Contact sheets of the interface sprites, rasterised the way the game does (SDL_image/nanosvg).
// Build: g++ -std=c++20 -O1 tools/art/contact_sheet.cpp $(pkg-config --cflags --libs sdl2
// SDL2_image) -o /tmp/contact_sheet Run:   /tmp/contact_sheet assets/Sprites /tmp/contact [filter]
//        -> natural.png, small.png (64 px), large.png (256 px) and floors.png (tiled 3x3)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Paints a checkerboard so that transparent parts of a sprite show. A square is dark when its
// column and row add up to an odd number: with cell 16, the one at (16, 0) is dark and the one at
// (16, 16) is light. The caller owns the surface.
static SDL_Surface* Canvas(int w, int h, int cell) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; y += cell)
        for (int x = 0; x < w; x += cell) {
            SDL_Rect r{x, y, cell, cell};
            bool dark = ((x / cell) + (y / cell)) % 2;
            SDL_FillRect(
                s, &r,
                dark ? SDL_MapRGB(s->format, 120, 150, 180) : SDL_MapRGB(s->format, 150, 180, 210));
        }
    return s;
}

// Shrinks a sprite to fit the box but does not enlarge it, as k stops at 1. A 512x256 sprite in a
// box of 256 gets k = 0.5 and lands as 256x128.
static void Blit(SDL_Surface* src, SDL_Surface* dst, int x, int y, int box) {
    float k = std::min(1.0f, std::min(float(box) / src->w, float(box) / src->h));
    SDL_Rect r{x, y, int(src->w * k), int(src->h * k)};
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    if (k < 1.0f)
        SDL_BlitScaled(src, nullptr, dst, &r);
    else
        SDL_BlitSurface(src, nullptr, dst, &r);
}

// Rasterises the SVG at the wanted size instead of scaling pixels. The loader leaves the stream
// open, so it is closed here. Null means the file did not open or did not parse, and main then
// leaves that picture out.
static SDL_Surface* LoadSized(const fs::path& p, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    fs::path dir = argv[1], out = argv[2];
    fs::create_directories(out);
    std::vector<fs::path> files;
    std::string filter = argc > 3 ? argv[3] : "";
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".svg" &&
            e.path().filename().string().find(filter) != std::string::npos)
            files.push_back(e.path());
    // Directory order is unspecified; sorting keeps each sprite's number and cell the same from
    // run to run.
    std::sort(files.begin(), files.end());

    const int cell = 272, cols = 6;
    // Rounds up to whole rows: 13 files in 6 columns give (13 + 5) / 6 = 3.
    int rows = int(files.size() + cols - 1) / cols;
    SDL_Surface* natural = Canvas(cols * cell, rows * cell, 16);
    SDL_Surface* small = Canvas(cols * 96, rows * 96, 8);
    const int lcols = 4;
    SDL_Surface* large = Canvas(lcols * 272, int(files.size() + lcols - 1) / lcols * 272, 16);
    for (size_t i = 0; i < files.size(); ++i) {
        int cx = int(i % cols), cy = int(i / cols);
        SDL_Surface* s = IMG_Load(files[i].c_str());
        // The cell position comes from `i`, so a sprite that fails leaves its cell empty and the
        // later ones keep their places.
        if (!s) {
            std::printf("FAIL %s: %s\n", files[i].c_str(), IMG_GetError());
            continue;
        }
        std::printf("%2zu %-28s %dx%d\n", i, files[i].filename().c_str(), s->w, s->h);
        Blit(s, natural, cx * cell + 8, cy * cell + 8, cell - 16);
        int w = 64, h = 64;
        // The longer side becomes 64 and the other follows: 200x100 gives 64x32. At least 1 pixel
        // is kept for very thin sprites, whose short side would otherwise round down to 0.
        if (s->w > s->h)
            h = std::max(1, 64 * s->h / s->w);
        else
            w = std::max(1, 64 * s->w / s->h);
        if (SDL_Surface* t = LoadSized(files[i], w, h)) {
            Blit(t, small, cx * 96 + 16, cy * 96 + 16, 64);
            SDL_FreeSurface(t);
        }
        if (SDL_Surface* t = LoadSized(files[i], w * 4, h * 4)) {
            Blit(t, large, int(i % lcols) * 272 + 8, int(i / lcols) * 272 + 8, 256);
            SDL_FreeSurface(t);
        }
        SDL_FreeSurface(s);
    }
    IMG_SavePNG(natural, (out / "natural.png").c_str());
    IMG_SavePNG(small, (out / "small.png").c_str());
    IMG_SavePNG(large, (out / "large.png").c_str());

    // Floors tiled 3x3 at natural size show any seam.
    std::vector<fs::path> floors;
    // A match at position 0 is a test for the prefix.
    for (auto& f : files)
        if (f.filename().string().rfind("floor_", 0) == 0) floors.push_back(f);
    if (!floors.empty()) {
        // Each floor takes 768 pixels, three tiles of 256, plus a gap of 16 before the next.
        SDL_Surface* fl = Canvas(int(floors.size()) * (768 + 16), 768, 16);
        for (size_t i = 0; i < floors.size(); ++i) {
            SDL_Surface* s = IMG_Load(floors[i].c_str());
            if (!s) continue;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    // An unscaled blit uses just the position of this rectangle, so the tiles meet
                    // edge to edge when the sprite's natural size is 256x256.
                    SDL_Rect r{int(i) * (768 + 16) + x * 256, y * 256, 256, 256};
                    SDL_BlitSurface(s, nullptr, fl, &r);
                }
            SDL_FreeSurface(s);
        }
        IMG_SavePNG(fl, (out / "floors.png").c_str());
    }
    return 0;
}
