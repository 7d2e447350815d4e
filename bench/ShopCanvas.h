/*
 * Fills a freshly reset engine with a scrolling grid of offers, so that the benchmarks sharing it
 * start from the same tree. BuildShop fixes the clock and the screen first, then creates the
 * canvas, the view and its content, and last the offers that hang from them. The nodes below the
 * canvas come from Element, which counts them through a reference into the Shop being built. A
 * forced layout ends the build, and the caller receives raw pointers to the parts it may want to
 * change or query.
 */
#pragma once
// The canvas of a shop screen shared by the UI benchmarks: 300 elements (50 offers of a frame, an icon, a
// ribbon, a name and a buy button with its price label) in a grid inside a scroll view (302 with the view
// and its content), on a 1080 x 1920 screen scaled from a reference resolution, laid out once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"

namespace shop_canvas {

using namespace engine;

// In three columns 50 offers fill 16 full rows and a last row of two.
inline constexpr int kOffers = 50;

// Owns none of the objects it points to. Entry i of prices and entry i of buyButtons belong to the
// same offer.
struct Shop {
    Canvas* canvas = nullptr;
    RectTransform* content = nullptr;
    std::vector<Text*> prices;
    // The offers' buy buttons, in order.
    std::vector<RectTransform*> buyButtons;
    int32_t elements = 0;
};

// The cast holds because the object is created with a RectTransform as its transform. The canvas
// object does not come through here, so it is not counted.
inline RectTransform* Element(const char* name, Transform* parent, Vector2 size, int32_t& count) {
    GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetParent(parent, false);
    rt->sizeDelta(size);
    ++count;
    return rt;
}

inline Shop BuildShop() {
    Engine::Reset();
    Time::SetClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
    RegisterUITypes();
    Screen::SetResolution(1080, 1920);
    // The atlas and sprites are made on the first call and reused by later ones. The images are
    // handed raw sprite pointers, so these statics keep the sprites alive after the function
    // returns.
    static Texture2D* atlas = new Texture2D(64, 64, "Shop Atlas");
    static std::shared_ptr<Sprite> frame = Sprite::Create(atlas, Rect(0, 0, 32, 32), {0.5f, 0.5f}, 100, {8, 8, 8, 8});
    static std::shared_ptr<Sprite> icon = Sprite::Create(atlas, Rect(32, 32, 32, 32));

    Shop shop;
    int32_t& n = shop.elements;
    GameObject* canvasObject = GameObject::CreateWithTransform<RectTransform>("UiCanvas_Shop");
    shop.canvas = canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The reference equals the screen set above, so both axes have a ratio of 1 and the match
    // value does not alter the scale.
    scaler->referenceResolution({1080, 1920});
    scaler->matchWidthOrHeight(0.5f);

    RectTransform* view = Element("Scroll View", canvasObject->transform(), {1000, 1600}, n);
    view->gameObject()->AddComponent<Image>()->sprite(frame.get());
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    shop.content = Element("Content", view, {0, 0}, n);
    // Anchored along the view's top edge with the pivot at the top, the content takes the view's
    // width of 1000 and grows downwards as the fitter sets its height.
    shop.content->anchorMin({0, 1});
    shop.content->anchorMax({1, 1});
    shop.content->pivot({0.5f, 1});
    scroll->content(shop.content);
    auto* grid = shop.content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize({300, 380});
    grid->spacing({20, 20});
    grid->padding({20, 20, 20, 20});
    grid->constraint(GridLayoutGroup::Constraint::FixedColumnCount);
    // Three columns need 3 * 300 + 2 * 20 + 40 = 980 of the 1000 units; 17 rows need 17 * 380 + 16
    // * 20 + 40 = 6820, far more than the view's 1600, so there is something to scroll.
    grid->constraintCount(3);
    shop.content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit(ContentSizeFitter::FitMode::PreferredSize);

    for (int i = 0; i < kOffers; ++i) {
        RectTransform* offer = Element("Offer", shop.content, {300, 380}, n);
        Image* bg = offer->gameObject()->AddComponent<Image>();
        bg->sprite(frame.get());
        bg->type(Image::Type::Sliced);
        RectTransform* pic = Element("Icon", offer, {160, 160}, n);
        pic->anchoredPosition({0, 60});
        pic->gameObject()->AddComponent<Image>()->sprite(icon.get());
        RectTransform* ribbon = Element("Ribbon", offer, {120, 40}, n);
        ribbon->anchoredPosition({-90, 160});
        ribbon->gameObject()->AddComponent<Image>()->sprite(frame.get());
        RectTransform* name = Element("Name", offer, {280, 50}, n);
        name->anchoredPosition({0, -50});
        Text* nameText = name->gameObject()->AddComponent<Text>();
        // Odd offers get plain text and even ones rich text, 25 of each.
        nameText->text(i % 2 ? "Coin Pack" : "<b>Super</b> chest");
        nameText->fontSize(34);
        nameText->alignment(TextAnchor::MiddleCenter);
        RectTransform* buy = Element("Buy", offer, {200, 70}, n);
        buy->anchoredPosition({0, -140});
        buy->gameObject()->AddComponent<Image>()->sprite(frame.get());
        buy->gameObject()->AddComponent<Button>();
        shop.buyButtons.push_back(buy);
        RectTransform* price = Element("Price", buy, {180, 60}, n);
        Text* priceText = price->gameObject()->AddComponent<Text>();
        // Prices run from 100 to 1325 and reach four digits at i = 36, so best fit meets strings
        // of two lengths.
        priceText->text(std::to_string(100 + i * 25));
        priceText->fontSize(32);
        priceText->alignment(TextAnchor::MiddleCenter);
        priceText->resizeTextForBestFit(true);
        shop.prices.push_back(priceText);
    }
    Canvas::ForceUpdateCanvases();
    return shop;
}

}  // namespace shop_canvas
