#pragma once
// The intro comic: a picture story, one picture per tap. The show reveals the first picture; each tap
// reveals the next (earlier ones stay), and the tap after the last closes the screen. With N pictures the
// first N - 1 taps reveal pictures 2..N and tap N closes; with none the show closes it at once. Each
// reveal prints "comic picture <k>/<n>". Main thread only.
#include <cstdint>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "ui/GUIPanelBase.h"

class UiCanvas_IntroComic : public GUIPanel {
public:
    // ---- set in the template: the pictures in story order, all hidden ----
    std::vector<engine::Ptr<engine::GameObject>> ComicImages;
    // Taps so far (the show counts as the first).
    int32_t panelClicked = 0;

    void init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) override {}
    void show() override { PanelClicked(); }
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION /*updateAction*/) override {}
    void closing() override {}
    void destroyed() override {}
    void animatorEventFinished() override {}

    // Reveals the next picture, or closes the screen after the last one.
    void PanelClicked();

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        f("ComicImages", &UiCanvas_IntroComic::ComicImages);
    }
};
