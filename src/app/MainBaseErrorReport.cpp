// The main object's side of the error log: the crash-report metadata, the stack texts and the
// error-report hook.
#include <cctype>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "core/MainBase.h"
#include "engine/anim/NameHash.h"
#include "engine/log/Log.h"
#include "platform/CrashReporter.h"
#include "ui/GUIPanels.h"

namespace Brisko::Base {

namespace {

// The stack text without addresses ("0x…"), so that the same fault gives the same id in every run even
// when a caller hands in a trace that still carries them.
std::string WithoutAddresses(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const bool starts = text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                            (i == 0 || std::isalnum(static_cast<unsigned char>(text[i - 1])) == 0);
        if (starts) {
            size_t j = i + 2;
            while (j < text.size() && std::isxdigit(static_cast<unsigned char>(text[j])) != 0) ++j;
            if (j > i + 2) {
                i = j;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// A frame of the error log's own reporting path.
bool ErrorPathFrame(std::string_view line) {
    static constexpr std::string_view kPrefixes[] = {
        "Log.",
        "engine::Debug.",
        "Brisko::Base::MainBase.SendErrorMessageToServer",
        "Brisko::Base::LoadingBase.HandleLog",
        "Brisko::Base::(anonymous namespace)::FilledStackTrace",
        "Brisko::Base::(anonymous namespace)::ReportQueued",
    };
    for (std::string_view prefix : kPrefixes)
        if (line.starts_with(prefix)) return true;
    return false;
}

}  // namespace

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
        if (i > 0) out += "\n";
        out += main->errorReportingMetaDatas[i].first;
        out += ": ";
        out += main->errorReportingMetaDatas[i].second;
    }
    return out;
}

std::string MainBase::GetStackTraceString(int32_t skipFrames) {
    // The frames are counted on the names, not on positions: inlined and tail calls leave some frames of
    // the error path out of the machine stack, so a bare count would skip the caller that logged. The
    // capture's and this function's own frames go, then at most skipFrames frames of the error path.
    const std::string all = engine::LogChannel::CaptureStackTrace(1);
    size_t at = 0;
    int32_t skipped = 0;
    while (at < all.size()) {
        const size_t end = all.find('\n', at);
        const std::string_view line = std::string_view(all).substr(at, end == std::string::npos ? std::string::npos : end - at);
        const bool own = line.starts_with("engine::LogChannel.") || line.starts_with("engine::StackTrace.") ||
                         line == "Brisko::Base::MainBase.GetStackTraceString";
        if (!own) {
            if (skipped >= skipFrames || !ErrorPathFrame(line)) break;
            ++skipped;
        }
        if (end == std::string::npos) return {};
        at = end + 1;
    }
    return all.substr(at);
}

int32_t MainBase::ProblemId(std::string_view stackTraceString) {
    if (stackTraceString.empty()) return 0;
    const int32_t id = engine::NameHash(WithoutAddresses(stackTraceString));
    return id != 0 ? id : 1;
}

void MainBase::SendErrorMessageToServer(std::string_view message, std::string_view stackTraceString,
                                         int32_t skipFrames) {
    std::string stack = stackTraceString.empty() ? GetStackTraceString(skipFrames + 1) : std::string(stackTraceString);
    const int32_t problemId = ProblemId(stack);
    std::vector<std::string> names;
    std::vector<std::string> values;
    names.reserve(5);
    values.reserve(5);
    MainBase* main = instance();
    if (main != nullptr) {
        std::lock_guard<std::mutex> lock(main->metaDataMutex_);
        for (const auto& entry : main->errorReportingMetaDatas) {
            names.push_back(entry.first);
            values.push_back(entry.second);
        }
    }
    names.emplace_back("frame");
    values.push_back(std::to_string(Log::FrameCount.load()));
    if (main != nullptr) main->SendErrorMessageToServerImpl(problemId, message, stack, names, values);
}

void MainBase::SetCustomMetadataCallback() {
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
