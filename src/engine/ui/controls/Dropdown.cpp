/*
 * Keeps a list of options with one selected index, mirrors the selection into an optional caption
 * text and image, and opens a popup to change it. Show copies the template, fills the copy with
 * one item per option and puts a transparent full-screen button beneath it. A pick runs from an
 * item's toggle through OnSelectItem, which sets the value and then calls Hide; a click outside
 * reaches the blocker, which calls Hide directly. The popup is tracked by list_ and blocker_, and
 * disabling the control closes it too.
 */
#include "engine/ui/controls/Dropdown.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace engine {

namespace {
// The copy's component standing where `original` stands in the copied tree (same path from the root).
template <class T>
T* InCopy(const T* original, const GameObject* originalRoot, GameObject* copyRoot) {
    if (!original) return nullptr;
    std::vector<std::string> path;
    // Collects names upwards and leaves out the root, so the copy's root may be renamed freely.
    // For a label under "Row" under the root the path is {"label", "Row"}, walked backwards below
    // as "Row", then "label". Names along the path must be unique among siblings for the match to
    // be exact.
    for (const GameObject* go = original->gameObject(); go && go != originalRoot; go = detail::ParentObject(go))
        path.push_back(go->name());
    Transform* t = copyRoot->transform();
    for (auto it = path.rbegin(); it != path.rend() && t; ++it) t = t->Find(*it);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void Dropdown::options(std::vector<OptionData> o) {
    options_ = std::move(o);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Written directly rather than through Set, so clearing the options raises no onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::captionText(Text* t) {
    captionText_ = t;
    RefreshShownValue();
}

void Dropdown::captionImage(Image* i) {
    captionImage_ = i;
    RefreshShownValue();
}

void Dropdown::Set(int32_t v, bool sendCallback) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty list is handled apart because
    // std::clamp must not get an upper bound (-1) below its lower one.
    const int32_t clamped = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int32_t>(options_.size()) - 1);
    if (clamped == value_) {
        RefreshShownValue();
        return;
    }
    // Value and caption are updated before the callback, so listeners see the new state.
    value_ = clamped;
    RefreshShownValue();
    if (sendCallback) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // Replacing the options leaves value_ unchanged, hence the range check: value 4 with three
    // options shows an empty caption.
    const OptionData* o = (value_ >= 0 && value_ < static_cast<int32_t>(options_.size())) ? &options_[value_] : nullptr;
    if (Text* t = captionText_.get()) t->text(o ? o->text : "");
    if (Image* i = captionImage_.get()) {
        i->sprite(o ? o->image.get() : nullptr);
        i->enabled(o && o->image);
    }
}

void Dropdown::Start() {
    // The template is only a source for copies, which is why Show activates each list it makes.
    if (RectTransform* t = template_.get()) t->gameObject()->SetActive(false);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::Show() {
    // Opening twice would overwrite list_ and blocker_ and leave the first popup with nothing to
    // close it.
    if (!isActiveAndEnabled() || !IsInteractable() || IsExpanded()) return;
    RegisterUITypes();  // the list is a copy of the template: its components must be copyable
    RectTransform* tmpl = template_.get();
    // The search has to include inactive objects, since Start has switched the template off.
    Toggle* item = tmpl ? tmpl->gameObject()->GetComponentInChildren<Toggle>(true) : nullptr;
    if (!tmpl || !item) {
        Debug::LogError("Dropdown '" + name() + "': the template is missing or has no item with a Toggle");
        return;
    }
    Canvas* rootCanvas = Canvas::NearestCanvas(gameObject());
    if (rootCanvas) rootCanvas = rootCanvas->rootCanvas();

    // The list: a copy of the template, drawn on its own canvas above everything else.
    GameObject* list = Instantiate(tmpl->gameObject(), tmpl->parent(), false);
    list->name("Dropdown List");
    list->SetActive(true);
    Canvas* listCanvas = list->AddComponent<Canvas>();
    listCanvas->overrideSorting(true);
    // One above the blocker's 29999, so the items get clicks before the blocker does.
    listCanvas->sortingOrder(30000);
    list->AddComponent<GraphicRaycaster>();
    list_ = list;

    // The item, text and image references point into the template, so their counterparts are
    // looked up in the copy.
    Toggle* listItem = InCopy(item, tmpl->gameObject(), list);
    Text* listItemText = InCopy(itemText_.get(), tmpl->gameObject(), list);
    Image* listItemImage = InCopy(itemImage_.get(), tmpl->gameObject(), list);
    if (listItem) {
        GameObject* itemGo = listItem->gameObject();
        Transform* holder = itemGo->transform()->parent();
        for (size_t i = 0; i < options_.size(); ++i) {
            GameObject* copy = Instantiate(itemGo, holder, false);
            copy->name("Item " + std::to_string(i) + ": " + options_[i].text);
            copy->SetActive(true);
            Toggle* t = copy->GetComponent<Toggle>();
            if (Text* label = InCopy(listItemText, itemGo, copy)) label->text(options_[i].text);
            if (Image* img = InCopy(listItemImage, itemGo, copy)) {
                img->sprite(options_[i].image.get());
                img->enabled(static_cast<bool>(options_[i].image));
            }
            if (t) {
                // Set silently and before the listener is added, so marking the current option
                // does not count as a pick.
                t->SetIsOnWithoutNotify(static_cast<int32_t>(i) == value_);
                const int32_t index = static_cast<int32_t>(i);
                Ptr<Dropdown> self = this;
                // The new toggle state is ignored: clicking the current option turns its toggle
                // off, and that closes the list as well. The Ptr is checked in case the dropdown
                // is gone by then.
                t->onValueChanged().AddListener([self, index](bool) {
                    if (Dropdown* d = self.get()) d->OnSelectItem(index);
                });
            }
        }
        // The copied item served only as the pattern for the rows; left active, it would show as
        // an extra one.
        itemGo->SetActive(false);
    }

    // The blocker: a full-screen catcher just below the list that closes it.
    if (rootCanvas && rootCanvas->rectTransform()) {
        GameObject* blocker = GameObject::CreateWithTransform<RectTransform>("Blocker");
        auto* brt = static_cast<RectTransform*>(blocker->transform());
        brt->SetParent(rootCanvas->transform(), false);
        // Anchors from zero to one with no size difference stretch the blocker over the whole root
        // canvas.
        brt->anchorMin(Vector2::zero());
        brt->anchorMax(Vector2::one());
        brt->sizeDelta(Vector2::zero());
        brt->anchoredPosition(Vector2::zero());
        Canvas* bc = blocker->AddComponent<Canvas>();
        bc->overrideSorting(true);
        bc->sortingOrder(29999);
        blocker->AddComponent<GraphicRaycaster>();
        // The clear image shows nothing but gives the raycaster a graphic to hit.
        blocker->AddComponent<Image>()->color(Color::clear());
        Ptr<Dropdown> self = this;
        blocker->AddComponent<Button>()->onClick().AddListener([self] {
            if (Dropdown* d = self.get()) d->Hide();
        });
        blocker_ = blocker;
    }
}

void Dropdown::Hide() {
    if (GameObject* l = list_.get()) Object::Destroy(l);
    if (GameObject* b = blocker_.get()) Object::Destroy(b);
    // Dropping both references lets a repeated Hide, such as the one from OnDisable, do nothing.
    list_.reset();
    blocker_.reset();
}

void Dropdown::OnSelectItem(int32_t index) {
    if (!IsExpanded()) return;
    value(index);
    Hide();
}

}  // namespace engine
