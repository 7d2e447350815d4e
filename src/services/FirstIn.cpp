/*
 * Ties the SDK's login and initialisation outcomes to the game: each handler logs its outcome, and
 * a successful login also sets QuoReceive::IsLogin, which Awake reads before it asks for the
 * splash.
 */
#include "services/FirstIn.h"

#include "core/Debuger.h"
#include "core/Log.h"
#include "services/QuoReceive.h"
#include "services/SDKManager.h"
#include "services/SdkInterface.h"

namespace {
void LoginSucceeded() {
    Debuger::Log("登录成功,进入游戏...");
    QuoReceive::IsLogin = true;
}
void LoginFailed() { Log::WriteError("登录失败！"); }
void InitSucceeded() { Debuger::Log("初始化成功，登录游戏"); }
void InitFailed() { Debuger::Log("SDK初始化失败！"); }
}  // namespace

void FirstIn::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Object::Destroy(gameObject());
    } else {
        instance_ = this;
        engine::Object::DontDestroyOnLoad(gameObject());
    }
    SDKManager::Instance();
    SdkHandlers& handlers = SDKManager::_sdkInterface().handlers;
    handlers.loginSucceeded = LoginSucceeded;
    handlers.loginFailed = LoginFailed;
    handlers.initSucceeded = InitSucceeded;
    handlers.initFailed = InitFailed;
    if (!QuoReceive::IsLogin && !QuoReceive::IsShowLogin) {
        // Set before the call, so a later Awake skips the splash even while the login is still
        // pending.
        QuoReceive::IsShowLogin = true;
        SDKManager::Instance().ShowSplash();
    }
}
