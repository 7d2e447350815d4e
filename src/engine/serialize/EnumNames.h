#pragma once
// Names of enumeration values, registered once per enumeration type by a function declared beside the
// enumeration (same namespace, or a friend in the enclosing class), found by argument-dependent lookup:
//
//   enum class Site : uint8_t { None = 0, Zodirozo_Zoredev = 1 };
//   inline engine::EnumTable<Site> EnumNames(Site) {
//     static constexpr engine::EnumEntry<Site> kNames[] = {{"None", Site::None}, {"Zodirozo_Zoredev", Site::Zodirozo_Zoredev}};
//     return kNames;
//   }
//
// The serializer writes such enums by name and reads them by name or number; EnumName and TryParseEnum
// serve the same table to other code. An enumeration without a table is written and read as a number.
#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace engine {

template <class E>
struct EnumEntry {
  std::string_view name;
  E value;
};

template <class E>
using EnumTable = std::span<const EnumEntry<E>>;

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires(E e) {
  { EnumNames(e) } -> std::convertible_to<EnumTable<E>>;
};

namespace detail {

template <class E>
EnumTable<E> EnumTableOf() {
  return EnumNames(E{});
}

template <class E>
const std::unordered_map<std::string_view, E>& EnumNameMap() {
  static const std::unordered_map<std::string_view, E> map = [] {
    std::unordered_map<std::string_view, E> m;
    for (const auto& entry : EnumTableOf<E>()) m.emplace(entry.name, entry.value);  // the first entry of a name wins
    return m;
  }();
  return map;
}

}  // namespace detail

// The name of `value`, or an empty text when the enumeration has no table or the value is not in it.
// When several names share a value, the one listed at the value's own position wins, else the first.
template <class E>
  requires std::is_enum_v<E>
std::string_view EnumName(E value) {
  if constexpr (HasEnumNames<E>) {
    EnumTable<E> table = detail::EnumTableOf<E>();
    // Tables are usually listed in value order from 0: try the direct slot first.
    auto index = static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(value);
    if (index < table.size() && table[index].value == value) return table[index].name;
    for (const auto& entry : table)
      if (entry.value == value) return entry.name;
  }
  return {};
}

// The name of `value`, or its number in decimal when it has no name.
template <class E>
  requires std::is_enum_v<E>
std::string EnumToString(E value) {
  std::string_view name = EnumName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// Sets `out` to the value named `name` (exact, case-sensitive match); false when there is none.
template <class E>
  requires std::is_enum_v<E>
bool TryParseEnum(std::string_view name, E& out) {
  if constexpr (HasEnumNames<E>) {
    const auto& map = detail::EnumNameMap<E>();
    auto it = map.find(name);
    if (it == map.end()) return false;
    out = it->second;
    return true;
  } else {
    (void)name;
    (void)out;
    return false;
  }
}

}  // namespace engine
