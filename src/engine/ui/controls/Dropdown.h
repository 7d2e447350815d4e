#pragma once
// Dropdown: shows the chosen option (captionText, captionImage) and, when clicked, a list of the options
// built from `template`: an inactive child object holding one item (a Toggle with itemText and
// itemImage inside it). Show() copies the template next to it as "Dropdown List" (on its own sorted
// canvas, so it draws over the rest) with one item per option (the chosen one on), and puts a
// full-screen "Blocker" behind it. Choosing an item sets value (raising onValueChanged) and closes the
// list; a click on the blocker only closes it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

class Toggle;

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    struct OptionData {
        std::string text;
        Ptr<Sprite> image;

        template <class F>
        static void Fields(F& f) {
            f("text", &OptionData::text)("image", &OptionData::image);
        }
    };

    const std::vector<OptionData>& options() const { return options_; }
    void options(std::vector<OptionData> o);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int32_t value() const { return value_; }
    void value(int32_t v) { Set(v, true); }
    void SetValueWithoutNotify(int32_t v) { Set(v, false); }
    UIEvent<int32_t>& onValueChanged() { return onValueChanged_; }

    RectTransform* templateRect() const { return template_.get(); }
    void templateRect(RectTransform* t) { template_ = t; }
    Text* captionText() const { return captionText_.get(); }
    void captionText(Text* t);
    Image* captionImage() const { return captionImage_.get(); }
    void captionImage(Image* i);
    Text* itemText() const { return itemText_.get(); }
    void itemText(Text* t) { itemText_ = t; }
    Image* itemImage() const { return itemImage_.get(); }
    void itemImage(Image* i) { itemImage_ = i; }

    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list (nullptr while closed).
    GameObject* list() const { return list_.get(); }
    void Show();
    void Hide();
    void RefreshShownValue();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;
    void Start() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f);

private:
    void Set(int32_t v, bool sendCallback);
    void OnSelectItem(int32_t index);

    std::vector<OptionData> options_;
    int32_t value_ = 0;
    Ptr<RectTransform> template_;
    Ptr<Text> captionText_;
    Ptr<Image> captionImage_;
    Ptr<Text> itemText_;
    Ptr<Image> itemImage_;
    UIEvent<int32_t> onValueChanged_;
    Ptr<GameObject> list_;
    Ptr<GameObject> blocker_;
};

template <class F>
void Dropdown::Fields(F& f) {
    Selectable::Fields(f);
    f("template", &Dropdown::template_)("captionText", &Dropdown::captionText_)("captionImage", &Dropdown::captionImage_)(
        "itemText", &Dropdown::itemText_)("itemImage", &Dropdown::itemImage_)("options", &Dropdown::options_);
    f.template property<int32_t>(
        "value", [](const Dropdown& d) { return d.value(); }, [](Dropdown& d, int32_t v) { d.SetValueWithoutNotify(v); });
    f("onValueChanged", &Dropdown::onValueChanged_);
}

}  // namespace engine
