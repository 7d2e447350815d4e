// The publisher SDK's answers to the receiver: any text is handled or dropped, and an ad report reaches
// only the slot of its own ad type.
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "services/QuoReceive.h"
#include "services/SdkInterface.h"

TIBBO_FUZZ_TARGET(sdk_answer) {
  tibbo::fuzz::QuietLogs();
  NoAdSdkInterface transport;
  SdkHandlers& h = transport.handlers;
  const auto slot = [](int32_t type) {
    return [type](const AdParams& report) { FUZZ_CHECK(report.adType == type && report.platform == "android"); };
  };
  h.splashStatus = slot(AdParams::AD_TYPE_SPLASH);
  h.bannerStatus = slot(AdParams::AD_TYPE_BANNER);
  h.interstitialStatus = slot(AdParams::AD_TYPE_INTERSTITIAL);
  h.videoStatus = slot(AdParams::AD_TYPE_VIDEO);
  h.nativeStatus = slot(AdParams::AD_TYPE_NATIVE);
  h.floatIconStatus = slot(AdParams::AD_TYPE_FLOAT_ICON);
  h.rewardResult = [](const std::string&) {};
  h.interstitialClose = [](const std::string&) {};
  h.payResult = [](int32_t, const std::string&, const std::string&) {};
  h.redeemResult = [](int32_t, const std::string&, const std::string&) {};
  h.blockedWordsResult = [](bool, bool) {};
  QuoReceive::Handle(transport, std::string(tibbo::fuzz::AsText(data, size)));
  QuoReceive::IsLogin = false;
}
