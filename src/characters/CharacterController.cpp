#include "characters/CharacterController.h"

void CharacterController::Awake() {
    MyTransform = transform();
    if (!MyAnimator) MyAnimator = GetComponent<engine::Animator>();
}

float CharacterController::PlayAnimation(std::string_view state, std::string_view clip) {
    (void)clip;
    if (engine::Animator* animator = MyAnimator.get()) {
        const int32_t hash = engine::Animator::StringToHash(state);
        if (animator->HasState(0, hash)) animator->Play(hash, 0, 0.0f);
    }
    return 0.0f;
}

void CharacterController::EnableShadow(float x, float y, float z) {
    (void)y;
    engine::GameObject* shadow = Shadow.get();
    if (shadow == nullptr) return;
    shadow->SetActive(true);
    engine::Vector3 p = shadow->transform()->position();
    p.x = x;
    p.z = z;
    shadow->transform()->position(p);
}
