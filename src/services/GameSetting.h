#pragma once
// Which store build this is: set on the boot scene's object. The SDK facade reads only whether it is
// the test build of one store (no banner is sent there) and whether it is the no-ad build (the desktop's:
// every rewarded video is granted at once and no other ad is shown). Kept across scene loads.
#include <cstdint>

#include "engine/object/Transform.h"
#include "engine/serialize/EnumNames.h"
#include "services/SingletonComponent.h"

class GameSetting : public SingletonComponent<GameSetting> {
public:
    static constexpr const char* kTypeName = "GameSetting";

    enum class ChannelType : int32_t { XiaoMi = 0, Oppo = 1, Vivo = 2, TikTaok = 3, _233 = 4, Ios = 5, Huawei = 6, HuaweiTest = 7, NoAd = 8 };
    friend engine::EnumTable<ChannelType> EnumNames(ChannelType) {
        static constexpr engine::EnumEntry<ChannelType> kNames[] = {
            {"XiaoMi", ChannelType::XiaoMi}, {"Oppo", ChannelType::Oppo},       {"Vivo", ChannelType::Vivo},
            {"TikTaok", ChannelType::TikTaok}, {"_233", ChannelType::_233},     {"Ios", ChannelType::Ios},
            {"Huawei", ChannelType::Huawei}, {"HuaweiTest", ChannelType::HuaweiTest}, {"NoAd", ChannelType::NoAd},
        };
        return kNames;
    }

    ChannelType appChannelType = ChannelType::XiaoMi;

    // The build's setting lives as long as the process: it stays across scene loads.
    void Awake() override {
        SingletonComponent<GameSetting>::Awake();
        if (instance_.get() == this && gameObject()->transform()->parent() == nullptr) engine::Object::DontDestroyOnLoad(gameObject());
    }

    bool IsXiaoMi() const { return appChannelType == ChannelType::XiaoMi; }
    bool IsOppo() const { return appChannelType == ChannelType::Oppo; }
    bool IsVivo() const { return appChannelType == ChannelType::Vivo; }
    bool IsTiTaok() const { return appChannelType == ChannelType::TikTaok; }
    bool Is_233() const { return appChannelType == ChannelType::_233; }
    bool IsIos() const { return appChannelType == ChannelType::Ios; }
    bool IsHuawei() const { return appChannelType == ChannelType::Huawei; }
    bool IsHuaweiTest() const { return appChannelType == ChannelType::HuaweiTest; }
    bool IsNoAd() const { return appChannelType == ChannelType::NoAd; }

    template <class F>
    static void Fields(F& f) {
        f("appChannelType", &GameSetting::appChannelType);
    }
};
