// The main object's side of the error log: the crash-report metadata, the stack texts and the
// error-report hook.
#include <cmath>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/MainBase.h"
#include "core/TypeNames.h"
#include "engine/anim/NameHash.h"
#include "engine/log/Log.h"
#include "platform/CrashReporter.h"
#include "ui/GUIPanels.h"

namespace Brisko::Base {

namespace {

// One line of the engine's stack capture ("module(symbol+0x1f) [0x…]") as "Type.Method"; the line as
// it is when it names no symbol.
std::string FrameLine(const std::string& raw) {
    // In "app(_Zfoo+0x1f)" the symbol is the text between "(" and "+"; a line with an empty
    // symbol, such as "app(+0x1f)", comes back unchanged.
    size_t open = raw.find('(');
    size_t plus = open == std::string::npos ? std::string::npos : raw.find_first_of("+)", open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return raw;
    std::string name = DemangleSymbol(raw.substr(open + 1, plus - open - 1));
    // Drop the parameter list, then split the qualified name at its last "::".
    int depth = 0;
    // Template arguments may hold parentheses of their own, so a "(" opens the parameter list just
    // at angle-bracket depth 0.
    size_t params = std::string::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (name[i] == '(' && depth == 0) {
            params = i;
            break;
        }
    }
    if (params != std::string::npos) name.resize(params);
    depth = 0;
    // The last "::" outside template arguments wins: "Brisko::Base::MainBase::Awake" becomes
    // "Brisko::Base::MainBase.Awake", and the "::" inside "Foo<a::b>::Run" is passed over.
    size_t cut = std::string::npos;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i;
    }
    if (cut == std::string::npos) return name;
    return name.substr(0, cut) + "." + name.substr(cut + 2);
}

}  // namespace

// The reporter call stands before the null check, so a pair set on the main thread reaches it even
// without a main object. The list takes pairs from any thread under its lock; a known key gets its
// new value in place, which keeps the order and one entry per key.
void MainBase::SetErrorLogMetaData(std::string_view key, std::string_view value) {
    if (IsMainThread()) platform::CrashReporter::instance().SetUserMetadata(key, value);
    MainBase* main = instance();
    if (main == nullptr) return;
    std::lock_guard<std::mutex> lock(main->metaDataMutex_);
    for (auto& entry : main->errorReportingMetaDatas) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    main->errorReportingMetaDatas.emplace_back(std::string(key), std::string(value));
}

std::string MainBase::GetErrorReportingMetaDatasString() {
    MainBase* main = instance();
    if (main == nullptr) return "main null";
    std::lock_guard<std::mutex> lock(main->metaDataMutex_);
    std::string out;
    for (size_t i = 0; i < main->errorReportingMetaDatas.size(); ++i) {
        // The break goes in front of every entry but the first, so the text has no trailing
        // newline.
        if (i > 0) out += "\n";
        out += main->errorReportingMetaDatas[i].first;
        out += ": ";
        out += main->errorReportingMetaDatas[i].second;
    }
    return out;
}

std::string MainBase::GetStackTraceString(int32_t skipFrames) {
    // The capture skips itself; one more frame for this function.
    std::istringstream frames(engine::LogChannel::CaptureStackTrace(2 + (skipFrames > 0 ? skipFrames : 0)));
    std::string out;
    for (std::string line; std::getline(frames, line);) {
        if (line.empty()) continue;
        out += FrameLine(line);
        out += "\n";
    }
    return out;
}

void MainBase::SendErrorMessageToServer(std::string_view message, std::string_view stackTraceString,
                                         int32_t skipFrames) {
    // The added 1 leaves this function out of the captured stack as well.
    std::string stack = stackTraceString.empty() ? GetStackTraceString(skipFrames + 1) : std::string(stackTraceString);
    int32_t problemId = 0;
    if (!stack.empty()) {
        problemId = engine::NameHash(stack);
        // 0 marks a report without a stack, so a hash of 0 is moved to 1.
        if (problemId == 0) problemId = 1;
    }
    std::vector<std::string> names;
    std::vector<std::string> values;
    names.reserve(5);
    values.reserve(5);
    MainBase* main = instance();
    if (main != nullptr) {
        // The pairs are copied so that the lock ends with this block: the mutex is not recursive,
        // and a SendErrorMessageToServerImpl that set metadata with the lock still held would lock
        // it twice.
        std::lock_guard<std::mutex> lock(main->metaDataMutex_);
        for (const auto& entry : main->errorReportingMetaDatas) {
            names.push_back(entry.first);
            values.push_back(entry.second);
        }
    }
    // The frame joins the local lists, not the stored metadata; names[i] and values[i] must stay a
    // pair.
    names.emplace_back("frame");
    values.push_back(std::to_string(Log::FrameCount.load()));
    if (main != nullptr) main->SendErrorMessageToServerImpl(problemId, message, stack, names, values);
}

void MainBase::SetCustomMetadataCallback() {
    // The instance is looked up on each call instead of being captured, so the callback still
    // works after the main object is gone and then reports "q0" or "q1".
    Log::CallbackSetCustomMetadata = [] {
        if (MainBase* main = instance()) {
            main->BuildCustomMetadata();
        } else {
            SetErrorLogMetaData("loading", "q" + std::to_string(quitting ? 1 : 0));
        }
    };
}

void MainBase::BuildCustomMetadata() {
    std::string loadings;
    loadings.reserve(100);
    // The game's part comes first, then the fixed tail, for example "mL0 gs2 q0 cu-en-US".
    // gameState() reads through RuntimeStatisticsBaseValues, which must exist by then.
    SetCustomMetadata(loadings);
    loadings += "mL";
    loadings += menuIsLoading ? "1" : "0";
    loadings += " gs";
    loadings += std::to_string(static_cast<int32_t>(gameState()));
    loadings += " q";
    loadings += quitting ? "1" : "0";
    loadings += " cu-";
    loadings += currentCulture;
    SetErrorLogMetaData("loading", loadings);
    if (GUIPanelsBase* panels = GUIPanelsBase::instance()) SetErrorLogMetaData("panels", panels->ActivePanelsDebug());
}

}  // namespace Brisko::Base
