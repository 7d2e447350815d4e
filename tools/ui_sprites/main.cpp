// ui_sprites: writes the game's placeholder UI sprites, each a coloured shape with a short label, into a
// content tree.
//
//   ui_sprites --out <dir>
//
//   <dir>/bundleresources/Sprites/<name>.png     every sprite of the table below (128 x 128, RGBA)
//   <dir>/.ui_sprites.stamp                      written last, for the build's dependency
//
// The label is drawn with a built-in 5 x 7 pixel font, scaled up; the output depends on nothing but the
// table, so the same build always writes the same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace fs = std::filesystem;

namespace {

// Width and height of each image in pixels. Pixel buffers hold kSize * kSize entries, addressed as
// y * kSize + x with row 0 at the bottom.
constexpr int kSize = 128;

// A new shape also needs a case in Inside; without one it falls through to -1 there and only the
// label is drawn.
enum class Shape { Circle, Diamond, RoundedSquare, Star, Ring, Gear, Flag };

// One row of the sprite table. The name becomes the file name without ".png", so it must be
// unique: a second row with the same name would overwrite the first image.
struct SpriteSpec {
    const char* name;
    Shape shape;
    engine::Color32 fill;
    engine::Color32 outline;
    // May be empty, but holds at most three characters. Three take 102 of the 128 pixels, while
    // four would need 138 and DrawLabel does not clip.
    const char* label;
};

// Rows top to bottom, 5 bits each (bit 4 is the left column).
struct Glyph {
    char c;
    std::array<uint8_t, 7> rows;
};

// Holds only some characters and tells upper from lower case. Before a label uses a new character,
// add its glyph here, or DrawLabel leaves a gap in its place.
constexpr Glyph kFont[] = {
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}}, {'|', {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
};

// Fills the middle of Ring sprites, which is therefore opaque.
constexpr engine::Color32 kWhite{255, 255, 255, 255};
// The colour of label pixels, whatever the sprite's own colours are.
constexpr engine::Color32 kDark{40, 30, 20, 255};

// main writes one file for each row. Deleting or renaming a row does not remove the image that an
// earlier run wrote.
const SpriteSpec kSprites[] = {
    {"Icon_Coins", Shape::Circle, {250, 196, 40, 255}, {170, 110, 10, 255}, "C"},
    {"CoinSprite", Shape::Circle, {250, 196, 40, 255}, {170, 110, 10, 255}, "C"},
    // The coins on the road: the regular face and the ten-coin face (also the first-person view's).
    {"CoinTexture", Shape::Circle, {250, 196, 40, 255}, {170, 110, 10, 255}, "C"},
    {"FirstPersonCoinTexture", Shape::Circle, {255, 120, 40, 255}, {160, 50, 10, 255}, "10"},
    {"StuntSprite", Shape::Star, {120, 200, 255, 255}, {30, 90, 170, 255}, "S"},
    {"Token_Customize", Shape::Diamond, {200, 110, 240, 255}, {110, 40, 150, 255}, "T"},
    {"Challenge_Icon_Glide", Shape::Flag, {90, 210, 140, 255}, {20, 120, 60, 255}, "G"},
    {"Chest_Mystery", Shape::RoundedSquare, {160, 100, 50, 255}, {90, 50, 20, 255}, "?"},
    {"Icon_Energy", Shape::Diamond, {80, 220, 255, 255}, {20, 110, 160, 255}, "E"},
    {"Icon_Power", Shape::Circle, {240, 80, 80, 255}, {140, 20, 20, 255}, "!"},
    {"Icon_Settings", Shape::Gear, {200, 205, 215, 255}, {90, 95, 110, 255}, ""},
    {"Icon_Pause", Shape::RoundedSquare, {70, 140, 230, 255}, {20, 60, 140, 255}, "||"},
    {"LanguageButton_Selected", Shape::RoundedSquare, {90, 200, 110, 255}, {30, 110, 50, 255}, ""},
    {"LanguageButton_Normal", Shape::RoundedSquare, {200, 200, 200, 255}, {110, 110, 110, 255}, ""},
    {"GreenIndicator", Shape::Ring, {60, 200, 90, 255}, {20, 100, 40, 255}, ""},
    {"YellowIndicator", Shape::Ring, {250, 210, 40, 255}, {150, 110, 10, 255}, ""},
    {"Birthday_Tibbo", Shape::Star, {250, 150, 200, 255}, {170, 60, 120, 255}, "!"},
    {"Birthday_Tibbo_RU", Shape::Star, {250, 150, 200, 255}, {170, 60, 120, 255}, "?"},
    {"Tutorial_Hand", Shape::Circle, {255, 230, 200, 255}, {150, 110, 80, 255}, "I"},
    {"Icon_Video", Shape::RoundedSquare, {235, 80, 80, 255}, {140, 25, 25, 255}, "AD"},
    {"Star_Full", Shape::Star, {255, 215, 50, 255}, {175, 120, 10, 255}, ""},
    {"Star_Empty", Shape::Star, {95, 95, 110, 255}, {50, 50, 62, 255}, ""},
    {"Button_Orange", Shape::RoundedSquare, {245, 145, 35, 255}, {165, 85, 10, 255}, ""},
    // The mission journal: its star, the reward cell backgrounds, the claimed mark, the sites' icons and
    // previews, the reached chests and the characters reaching a mission unlocks.
    {"Star", Shape::Star, {255, 215, 50, 255}, {175, 120, 10, 255}, ""},
    {"PurpleReward", Shape::RoundedSquare, {150, 80, 210, 255}, {80, 30, 130, 255}, ""},
    {"GreenReward", Shape::RoundedSquare, {70, 190, 100, 255}, {25, 110, 50, 255}, ""},
    {"Icon_Checkmark", Shape::Circle, {60, 200, 90, 255}, {20, 100, 40, 255}, "I"},
    {"Icon_Location_Stormdrain", Shape::Flag, {90, 160, 230, 255}, {30, 80, 150, 255}, "S"},
    {"Icon_Location_Rooftop", Shape::Flag, {230, 120, 70, 255}, {150, 60, 20, 255}, "A"},
    {"Preview_StormDrain", Shape::RoundedSquare, {60, 110, 170, 255}, {25, 55, 100, 255}, "SD"},
    {"Preview_Rooftop", Shape::RoundedSquare, {200, 110, 60, 255}, {120, 55, 20, 255}, "TOF"},
    {"Chest_01_Closed", Shape::RoundedSquare, {170, 110, 55, 255}, {95, 55, 20, 255}, "1"},
    {"Chest_02_Closed", Shape::RoundedSquare, {150, 160, 175, 255}, {80, 85, 100, 255}, "10"},
    {"Chest_03_Closed", Shape::RoundedSquare, {240, 200, 60, 255}, {150, 110, 10, 255}, "100"},
    {"Character_Vesla", Shape::Circle, {240, 140, 180, 255}, {150, 60, 100, 255}, "E"},
    {"Character_RoboBoy", Shape::Circle, {150, 170, 190, 255}, {70, 85, 100, 255}, "I"},
    {"Character_RoraRoz", Shape::Circle, {230, 90, 90, 255}, {140, 30, 30, 255}, "A"},
    {"Character_SpaceCowgirl", Shape::Circle, {120, 110, 230, 255}, {50, 40, 150, 255}, "C"},
    {"Character_SwordKid", Shape::Circle, {110, 200, 200, 255}, {40, 110, 110, 255}, "D"},
    // The intro comic's pictures, in story order: the runner, the town, the first road, the rival, the
    // chase, the start line.
    {"Comic_1", Shape::Circle, {245, 150, 60, 255}, {150, 70, 20, 255}, "1"},
    {"Comic_2", Shape::RoundedSquare, {90, 150, 230, 255}, {30, 70, 150, 255}, "2"},
    {"Comic_3", Shape::Flag, {150, 150, 160, 255}, {70, 70, 80, 255}, "3"},
    {"Comic_4", Shape::Diamond, {200, 80, 200, 255}, {110, 30, 110, 255}, "4"},
    {"Comic_5", Shape::Star, {240, 210, 60, 255}, {150, 110, 10, 255}, "5"},
    {"Comic_6", Shape::Ring, {80, 210, 120, 255}, {20, 110, 50, 255}, "6"},
};

// Signed distance-like inside test of the shape, in the unit square centred on 0 (-1 .. 1); returns a
// value > 0 inside, the border where it is small.
float Inside(Shape shape, float x, float y) {
    // Distance from the centre, where 1 is half the image width, or 64 pixels.
    const float r = std::sqrt(x * x + y * y);
    switch (shape) {
        case Shape::Circle: return 0.9f - r;
        // The same disc as Circle; Render paints the middle white afterwards, as this value alone
        // cannot describe the hole.
        case Shape::Ring: return 0.9f - r;
        // The sum of |x| and |y| grows faster than the distance across a slanted side, so the
        // outline here is about 3 pixels wide against 4.5 on a circle.
        case Shape::Diamond: return 0.92f - (std::fabs(x) + std::fabs(y));
        case Shape::RoundedSquare: {
            // Distance to an inner square of half size 0.6; the 0.3 around it rounds the corners
            // and brings the sides to 0.9. At (0.85, 0) the result is 0.05, inside, but at (0.85,
            // 0.85) it is about -0.05, outside.
            const float qx = std::max(std::fabs(x) - 0.6f, 0.0f), qy = std::max(std::fabs(y) - 0.6f, 0.0f);
            return 0.3f - std::sqrt(qx * qx + qy * qy);
        }
        case Shape::Star: {
            const float a = std::atan2(y, x);
            // The cosine completes five periods per turn, so the rim swings between 0.9 at five
            // tips and 0.2 in the dips between them.
            const float rim = 0.55f + 0.35f * std::cos(5.0f * (a + 1.5707964f));
            return rim - r;
        }
        case Shape::Gear: {
            const float a = std::atan2(y, x);
            // Eight teeth: the rim jumps between 0.9 and 0.72 instead of swinging smoothly as it
            // does for the star.
            const float rim = std::cos(8.0f * a) > 0.2f ? 0.9f : 0.72f;
            // The hub below radius 0.3 counts as outside and stays transparent. Just beyond it the
            // value is already at least 0.42, so the hole gets no outline.
            return r < 0.3f ? -1.0f : rim - r;
        }
        case Shape::Flag: {
            // The pole. Both 1.0 here and 0.1 for the cloth lie above Render's outline limit of
            // 0.07, so a flag is drawn in its fill colour alone.
            if (x > -0.75f && x < -0.6f && y > -0.9f && y < 0.9f) return 1.0f;
            // Shifts the lower and upper edges of the cloth by the same amount, so its height
            // stays 0.85 along the whole wave.
            const float wave = 0.08f * std::sin(6.0f * x);
            return (x > -0.6f && x < 0.85f && y > 0.0f + wave && y < 0.85f + wave) ? 0.1f : -1.0f;
        }
    }
    return -1.0f;
}

const Glyph* FindGlyph(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    // No glyph for this character; DrawLabel skips it but keeps its space.
    return nullptr;
}

// Stamps the label centred over the finished shape, replacing the pixels beneath it even where
// they are transparent.
void DrawLabel(std::vector<engine::Color32>& px, const char* label) {
    const int n = static_cast<int>(std::string(label).size());
    if (n == 0) return;
    // A single character is drawn larger, 45 by 63 pixels. Longer labels use 30 by 42 for each
    // character.
    const int scale = n == 1 ? 9 : 6;
    const int gw = 5 * scale, gap = scale;
    const int width = n * gw + (n - 1) * gap, height = 7 * scale;
    // For "10" the width is 2 * 30 + 6 = 66 and the height 42, which puts the label's left edge at
    // x 31 and its top 43 rows below the top of the image.
    const int x0 = (kSize - width) / 2, yTop = (kSize - height) / 2;
    for (int i = 0; i < n; ++i) {
        const Glyph* g = FindGlyph(label[i]);
        if (g == nullptr) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                // Column 0 is read from bit 4, the leftmost one.
                if (((g->rows[row] >> (4 - col)) & 1) == 0) continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) {
                        const int x = x0 + i * (gw + gap) + col * scale + sx;
                        const int yImage = yTop + row * scale + sy;  // from the top
                        // Glyph rows count downwards but buffer rows count upwards; without this
                        // flip the text would be upside down. Image row 43 becomes buffer row 84.
                        const int y = kSize - 1 - yImage;            // texture rows run upwards
                        px[static_cast<size_t>(y * kSize + x)] = kDark;
                    }
            }
    }
}

std::vector<engine::Color32> Render(const SpriteSpec& spec) {
    // Starts fully transparent, and pixels outside the shape keep this value.
    std::vector<engine::Color32> px(kSize * kSize, engine::Color32{0, 0, 0, 0});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples pixel centres, mapping 0 to about -0.996 and 127 to about 0.996, so the
            // shape is centred exactly between the middle pixels.
            const float fx = (x + 0.5f) / kSize * 2.0f - 1.0f, fy = (y + 0.5f) / kSize * 2.0f - 1.0f;
            const float d = Inside(spec.shape, fx, fy);
            // A pixel is either drawn or not, without blending, so edges are hard.
            if (d <= 0.0f) continue;
            // Values just above zero lie near the border. On a circle, radius 0.85 gives 0.05 and
            // the outline colour, while radius 0.5 gives 0.4 and the fill colour.
            engine::Color32 c = d < 0.07f ? spec.outline : spec.fill;
            // From the centre outwards, a ring is white up to 0.55, filled up to about 0.83 and
            // outlined up to 0.9.
            if (spec.shape == Shape::Ring && std::sqrt(fx * fx + fy * fy) < 0.55f) c = kWhite;
            px[static_cast<size_t>(y * kSize + x)] = c;
        }
    // Must come after the shape loop, which would otherwise paint over the text.
    DrawLabel(px, spec.label);
    return px;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    // Looks at each argument that has a successor, so a trailing "--out" without a value counts as
    // missing. Other arguments are ignored, and the last "--out" wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: ui_sprites --out <dir>\n");
        return 2;
    }
    const fs::path dir = out / "bundleresources" / "Sprites";
    std::error_code ec;
    // Creates missing parent folders too; a folder that already exists is not an error.
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "ui_sprites: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const SpriteSpec& spec : kSprites) {
        const std::string png = engine::Texture2D::EncodePNG(kSize, kSize, Render(spec));
        const fs::path file = dir / (std::string(spec.name) + ".png");
        std::ofstream f(file, std::ios::binary);
        f.write(png.data(), static_cast<std::streamsize>(png.size()));
        // The first failure ends the run. Sprites written before it stay on disk.
        if (!f) {
            std::fprintf(stderr, "ui_sprites: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    // Every error return above skips this line, so a failed run does not renew the stamp. The
    // temporary stream closes the file at the end of the statement.
    std::ofstream(out / ".ui_sprites.stamp") << "ok\n";
    return 0;
}
