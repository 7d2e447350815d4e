#pragma once
// The store edition's constant answers: which store's texts and buttons the screens show.
class EditionFlags {
public:
    EditionFlags() = delete;
    static constexpr bool IsTest = false;
    static constexpr bool IsShowFPS = false;
    static constexpr bool IsXiaoMi = true;
    static constexpr bool IsOppo = false;
    static constexpr bool IsVivo = false;
};
