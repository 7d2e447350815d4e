// The boot's loading canvas: its title stays readable (a WCAG contrast ratio of at least 4.5:1) over
// whatever lies behind it. The splash panel behind the title is held clear until the database is up and
// then fades in, so the title must stand out against the canvas background, the splash panel and every
// mix of the two.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

struct Rgb {
    double r, g, b;
};

// WCAG 2 relative luminance of an sRGB colour.
double Luminance(const Rgb& c) {
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb Mix(const Rgb& over, const Rgb& under, double alpha) {
    return {over.r * alpha + under.r * (1 - alpha), over.g * alpha + under.g * (1 - alpha), over.b * alpha + under.b * (1 - alpha)};
}

// The first object of that name below `node`, depth first.
const json* Find(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    for (const char* list : {"roots", "children"}) {
        if (!node.contains(list)) continue;
        for (const json& child : node[list])
            if (const json* found = Find(child, name)) return found;
    }
    return nullptr;
}

Rgb ColourOf(const json* object, const std::string& component) {
    if (object == nullptr) return {-1, -1, -1};
    for (const json& c : object->at("components")) {
        if (c.value("type", "") != component) continue;
        const json& colour = c.at("fields").at("color");
        return {colour.at("r").get<double>(), colour.at("g").get<double>(), colour.at("b").get<double>()};
    }
    return {-1, -1, -1};
}

TEST(LoadingTitleContrast, TheTitleReadsOverTheBackgroundAndTheSplashPanel) {
    const Rgb white{1, 1, 1}, navy{0.08, 0.1, 0.18};
    // The ratio itself, on known pairs: white on black is 21:1, equal colours 1:1.
    EXPECT_NEAR(Contrast(white, {0, 0, 0}), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(navy, navy), 1.0, 1e-9);
    EXPECT_NEAR(Contrast({0.4627, 0.4627, 0.4627}, white), 4.54, 0.01);  // #767676, the lightest grey that passes on white

    std::ifstream in(std::string(TIBBO_FIXTURES_DIR) + "/../../content/Resources/Scenes/Boot.scene");
    ASSERT_TRUE(in.good());
    const json scene = json::parse(in);
    const json* canvas = Find(scene, "LoadingCanvas");
    ASSERT_NE(canvas, nullptr);
    const Rgb title = ColourOf(Find(*canvas, "Title"), "Text");
    const Rgb background = ColourOf(Find(*canvas, "Background"), "Image");
    const Rgb splash = ColourOf(Find(*canvas, "Splash"), "Image");
    ASSERT_GE(title.r, 0.0);
    ASSERT_GE(background.r, 0.0);
    ASSERT_GE(splash.r, 0.0);
    for (double alpha : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const Rgb behind = Mix(splash, background, alpha);
        EXPECT_GE(Contrast(title, behind), 4.5) << "splash alpha " << alpha;
    }
}

}  // namespace
