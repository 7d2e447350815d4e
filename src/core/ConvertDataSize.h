#pragma once
// Byte counts as short size texts: the count divided (integer division) by 1024 two, three or four times
// and followed directly by the unit.
#include <cstdint>
#include <string>

namespace ConvertDataSize {

class ConvertSize {
public:
    ConvertSize() = delete;
    static std::string GetMB(int64_t b);
    static std::string GetGB(int64_t b);
    static std::string GetTB(int64_t b);
    // By the length of b's decimal text: up to 10 characters MB, 11 or 12 GB, else TB.
    static std::string GetSize(int64_t b);
};

}  // namespace ConvertDataSize
