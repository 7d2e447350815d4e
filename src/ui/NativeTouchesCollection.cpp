/*
 * Keeps a single registered link to the native-touch package and converts its clock to seconds
 * since Start.
 */
#include "ui/NativeTouchesCollection.h"

#include "core/Log.h"

namespace Brisko::Input {

NativeTouchesCollection::NativeTouchesCollection(int32_t recordCount) {
    const auto n = static_cast<size_t>(recordCount > 0 ? recordCount : 0);
    touches1.resize(n);
    touches2.resize(n);
    Instance = this;
}

NativeTouchesCollection::~NativeTouchesCollection() {
    // After Stop, or once a newer collection has registered, nothing is left to do here.
    if (Instance != this) return;
    Log::WriteError("NativeTouchesCollection Stop() not called");
    engine::NativeTouch::Stop();
    Instance = nullptr;
}

void NativeTouchesCollection::Start() {
    ResetTimestmap();
    engine::NativeTouch::Start(false, false, {});
}

void NativeTouchesCollection::Stop() {
    engine::NativeTouch::Stop();
    if (Instance == this) Instance = nullptr;
}

void NativeTouchesCollection::ResetTimestmap() {
    ReferenceTimestampSeconds = engine::NativeTouch::GetNativeTimestamp() / 1000.0;
}

float NativeTouchesCollection::GetTimeFromTimestamp(double timestamp) const {
    // Subtracting in double before narrowing keeps the small differences: 12500 ms with reference
    // 12.0 gives 0.5.
    return static_cast<float>(timestamp / 1000.0 - ReferenceTimestampSeconds);
}

}  // namespace Brisko::Input
