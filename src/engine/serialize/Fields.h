#pragma once
// The field registry. A component type or plain record lists its serialized fields once, in code, in a
// static function that takes a registrar:
//
//   struct LaneSettings {
//     float MovementSpeed = 10;
//     int32_t laneCount = 3;
//     template <class F> static void Fields(F& f) { f("MovementSpeed", &LaneSettings::MovementSpeed)("laneCount", &LaneSettings::laneCount); }
//   };
//
// (A non-template `static void Fields(engine::FieldRegistrar<LaneSettings>& f)` works as well; the
// template form lets a derived type call `Base::Fields(f)` to take over its base's fields, and
// `f.template base<Base>()` does the same for any registered base.) A type that cannot carry the
// function (a type of another module) specializes ExternalFields<T> with the same function.
//
// Reading a JSON object sets only the fields it names; unknown names and mismatched values are logged as
// Warnings and the rest still loads. Members whose name starts with '$' carry metadata (the class of a
// configuration asset, "$type") and are not fields. Writing puts out every field in registration order.
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/serialize/Codec.h"

namespace engine {

template <class T>
class FieldRegistrar;

// Specialize with `template <class F> static void Fields(F& f)` for types that cannot declare it.
template <class T>
struct ExternalFields;

template <class T>
concept HasMemberFields = requires(FieldRegistrar<T>& f) { T::Fields(f); };

template <class T>
concept HasExternalFields = requires(FieldRegistrar<T>& f) { ExternalFields<T>::Fields(f); };

template <class T>
concept HasFields = std::is_class_v<T> && (HasMemberFields<T> || HasExternalFields<T>);

// One registered field of T.
template <class T>
class FieldInfo {
 public:
  explicit FieldInfo(std::string_view name) : name_(name) {}
  virtual ~FieldInfo() = default;
  const std::string& name() const { return name_; }
  virtual void read(T& object, JsonValue json, ReadContext& ctx) const = 0;
  virtual void write(const T& object, JsonWriter out, WriteContext& ctx) const = 0;
  // Copies the field's value from one object to another (copies of live objects).
  virtual void copy(const T& from, T& to) const = 0;
  // Points the object references held in the field into a copied tree.
  virtual void remap(T& object, const ObjectRemap& map) const = 0;

 private:
  std::string name_;
};

namespace detail {

template <class T, class M>
class MemberField final : public FieldInfo<T> {
 public:
  MemberField(std::string_view name, M T::*member) : FieldInfo<T>(name), member_(member) {}
  void read(T& object, JsonValue json, ReadContext& ctx) const override { Codec<M>::Read(object.*member_, json, ctx); }
  void write(const T& object, JsonWriter out, WriteContext& ctx) const override {
    Codec<M>::Write(object.*member_, out, ctx);
  }
  void copy(const T& from, T& to) const override {
    if constexpr (std::is_array_v<M>)
      std::copy(std::begin(from.*member_), std::end(from.*member_), std::begin(to.*member_));
    else
      to.*member_ = from.*member_;
  }
  void remap(T& object, const ObjectRemap& map) const override { RefRemap<M>::Apply(object.*member_, map); }

 private:
  M T::*member_;
};

template <class T, class V, class Get, class Set>
class PropertyField final : public FieldInfo<T> {
 public:
  PropertyField(std::string_view name, Get get, Set set) : FieldInfo<T>(name), get_(std::move(get)), set_(std::move(set)) {}
  void read(T& object, JsonValue json, ReadContext& ctx) const override {
    // Starts from the current value, so a mismatch (which leaves it alone) stores it back unchanged.
    V value = static_cast<V>(get_(static_cast<const T&>(object)));
    if constexpr (requires { Codec<V>::ReadThrough(value, json, ctx, std::function<void(V)>{}); }) {
      // A reference to an object of the scene resolves after the whole scene is built: through the setter.
      Codec<V>::ReadThrough(std::move(value), json, ctx, [this, &object](V resolved) { set_(object, std::move(resolved)); });
    } else {
      Codec<V>::Read(value, json, ctx);
      set_(object, std::move(value));
    }
  }
  void write(const T& object, JsonWriter out, WriteContext& ctx) const override {
    V value = static_cast<V>(get_(object));
    Codec<V>::Write(value, out, ctx);
  }
  void copy(const T& from, T& to) const override { set_(to, static_cast<V>(get_(from))); }
  void remap(T& object, const ObjectRemap& map) const override {
    V value = static_cast<V>(get_(static_cast<const T&>(object)));
    RefRemap<V>::Apply(value, map);
    set_(object, std::move(value));
  }

 private:
  Get get_;
  Set set_;
};

template <class T, class B>
class BaseField final : public FieldInfo<T> {
 public:
  explicit BaseField(const FieldInfo<B>& inner) : FieldInfo<T>(inner.name()), inner_(inner) {}
  void read(T& object, JsonValue json, ReadContext& ctx) const override {
    inner_.read(static_cast<B&>(object), json, ctx);
  }
  void write(const T& object, JsonWriter out, WriteContext& ctx) const override {
    inner_.write(static_cast<const B&>(object), out, ctx);
  }
  void copy(const T& from, T& to) const override { inner_.copy(static_cast<const B&>(from), static_cast<B&>(to)); }
  void remap(T& object, const ObjectRemap& map) const override { inner_.remap(static_cast<B&>(object), map); }

 private:
  const FieldInfo<B>& inner_;
};

}  // namespace detail

template <class T>
class FieldTable {
 public:
  // The table of T, built on first use from T's Fields function.
  static const FieldTable& Get() {
    static const FieldTable table;
    return table;
  }

  const std::vector<std::unique_ptr<FieldInfo<T>>>& fields() const { return fields_; }

  const FieldInfo<T>* find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : fields_[it->second].get();
  }

  // Sets the fields that the members of `json` (an object) name.
  void read(T& object, JsonValue json, ReadContext& ctx) const {
    json.forEachMember([&](std::string_view key, JsonValue value) {
      if (!key.empty() && key.front() == '$') return;  // metadata such as "$type", not a field
      const FieldInfo<T>* field = find(key);
      if (!field) {
        ctx.unknownField(key);
        return;
      }
      ReadContext::Scope scope(ctx, std::string_view(field->name()));
      field->read(object, value, ctx);
    });
  }

  // Writes every field as a member of `out`.
  void write(const T& object, JsonWriter out, WriteContext& ctx) const {
    out.makeObject();
    for (const auto& field : fields_) field->write(object, out.member(field->name()), ctx);
  }

  void copy(const T& from, T& to) const {
    for (const auto& field : fields_) field->copy(from, to);
  }
  void remap(T& object, const ObjectRemap& map) const {
    for (const auto& field : fields_) field->remap(object, map);
  }

 private:
  friend class FieldRegistrar<T>;

  FieldTable() {
    FieldRegistrar<T> registrar(*this);
    if constexpr (HasMemberFields<T>)
      T::Fields(registrar);
    else
      ExternalFields<T>::Fields(registrar);
  }

  void add(std::unique_ptr<FieldInfo<T>> field) {
    if (byName_.count(field->name())) {
      Debug::LogError("serialized field '" + field->name() + "' is registered twice; the second is ignored");
      return;
    }
    fields_.push_back(std::move(field));
    byName_.emplace(fields_.back()->name(), fields_.size() - 1);
  }

  std::vector<std::unique_ptr<FieldInfo<T>>> fields_;
  std::unordered_map<std::string_view, size_t> byName_;
};

template <class T>
class FieldRegistrar {
 public:
  // A data member of T (or of a base of T).
  template <class M, class C>
    requires(std::is_base_of_v<C, T> && !std::is_function_v<M>)
  FieldRegistrar& operator()(std::string_view name, M C::*member) {
    table_.add(std::make_unique<detail::MemberField<T, M>>(name, static_cast<M T::*>(member)));
    return *this;
  }

  // A value read through `get(const T&)` and stored through `set(T&, V)`.
  template <class V, class Get, class Set>
  FieldRegistrar& property(std::string_view name, Get get, Set set) {
    table_.add(std::make_unique<detail::PropertyField<T, V, Get, Set>>(name, std::move(get), std::move(set)));
    return *this;
  }

  // All fields of the registered base B, in B's order.
  template <class B>
    requires(std::is_base_of_v<B, T> && HasFields<B>)
  FieldRegistrar& base() {
    for (const auto& field : FieldTable<B>::Get().fields())
      table_.add(std::make_unique<detail::BaseField<T, B>>(*field));
    return *this;
  }

 private:
  friend class FieldTable<T>;
  explicit FieldRegistrar(FieldTable<T>& table) : table_(table) {}
  FieldTable<T>& table_;
};

// Records: a JSON object overwrites the fields it names; null leaves the record as it is.
template <class T>
  requires HasFields<T>
struct Codec<T> {
  static void Read(T& value, JsonValue json, ReadContext& ctx) {
    if (json.isNull()) return;
    if (!json.isObject()) return ctx.mismatch("object", json);
    FieldTable<T>::Get().read(value, json, ctx);
  }
  static void Write(const T& value, JsonWriter out, WriteContext& ctx) { FieldTable<T>::Get().write(value, out, ctx); }
};

template <class T>
  requires HasFields<T>
struct RefRemap<T> {
  static void Apply(T& value, const ObjectRemap& map) { FieldTable<T>::Get().remap(value, map); }
};

}  // namespace engine

// The engine's math types are field kinds everywhere fields are registered.
#include "engine/serialize/MathFields.h"  // IWYU pragma: export
