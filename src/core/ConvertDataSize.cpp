#include "core/ConvertDataSize.h"

namespace ConvertDataSize {

std::string ConvertSize::GetMB(int64_t b) { return std::to_string(b / 1024 / 1024) + "MB"; }

std::string ConvertSize::GetGB(int64_t b) { return std::to_string(b / 1024 / 1024 / 1024) + "GB"; }

std::string ConvertSize::GetTB(int64_t b) { return std::to_string(b / 1024 / 1024 / 1024 / 1024) + "TB"; }

std::string ConvertSize::GetSize(int64_t b) {
    const size_t length = std::to_string(b).size();
    if (length <= 10) return GetMB(b);
    if (length <= 12) return GetGB(b);
    return GetTB(b);
}

}  // namespace ConvertDataSize
