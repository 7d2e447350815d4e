/*
 * Prepares a power-up's HUD indicator: it gives the fill a private material, then hides the object
 * until the queued icon load finishes.
 */
#include "characters/PowerUpIndicator.h"

#include <memory>

#include "assets/ResLoad.h"
#include "assets/ResLoadJobs.h"
#include "core/Log.h"

void PowerUpIndicator::SetupIndicator(ResLoadImages::Images icon) {
    iconValue = icon;
    if (engine::Image* fill = FillImage.get()) {
        if (engine::Material* own = ResLoadBase::InstantiateMaterial(fill->material())) {
            // On a repeated setup the old material is the source of the copy, so it is destroyed
            // only after copying.
            if (ownFillMaterial) engine::Object::Destroy(ownFillMaterial.get());
            ownFillMaterial = own;
            fill->material(own);
        }
    }
    ResLoadBase* loader = ResLoadBase::instance();
    // Returns before hiding, as no job would show the indicator again.
    if (loader == nullptr || !loader->myJobQueue) {
        Log::WriteError("PowerUpIndicator without the asset registry's job queue");
        return;
    }
    gameObject()->SetActive(false);
    loader->myJobQueue->AddToQueue(
        std::make_shared<ResLoadJobs::SpriteLoad>(ResLoad::GetImageAsync(icon), PowerUpIcon.get(), nullptr, gameObject()),
        false);
}

void PowerUpIndicator::OnDestroy() {
    if (ownFillMaterial) engine::Object::Destroy(ownFillMaterial.get());
}
