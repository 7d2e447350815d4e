#pragma once
// The toast: a panel with a text, shown with a message on the main thread (any thread may ask). Nothing
// here hides it again; its look and its end belong to the panel.
#include <functional>
#include <string>

#include "engine/object/Ptr.h"
#include "engine/ui/Text.h"
#include "services/SingletonComponent.h"

class ToastMgr : public SingletonComponent<ToastMgr> {
public:
    static constexpr const char* kTypeName = "ToastMgr";

    engine::Ptr<engine::Text> toastText;
    engine::Ptr<engine::GameObject> panel;

    // Shows the panel with the message, on the main thread in this or a later frame; callBack is not used.
    void Show(const std::string& mess, std::function<void()> callBack = {});
    // The message shown last ("" before the first).
    std::string shownMessage;
    // Messages shown.
    int32_t shownCount = 0;

    template <class F>
    static void Fields(F& f) {
        f("toastText", &ToastMgr::toastText)("panel", &ToastMgr::panel);
    }
};
