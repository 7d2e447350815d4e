#pragma once
// Editor marks for fixed-capacity list and text fields; they carry no run-time behaviour.
#include <string>
#include <utility>

namespace Brisko::Collections {

struct FixedSizeListAttribute {};
struct FixedSizeStringAttribute {};

// Names a field's earlier form, from which the editor migrates stored data.
struct FixedSizeListMigrateAttribute {
    FixedSizeListMigrateAttribute(std::string from, std::string fromExtra, std::string to, std::string toExtra)
        : from(std::move(from)), fromExtra(std::move(fromExtra)), to(std::move(to)), toExtra(std::move(toExtra)) {}
    std::string from, fromExtra, to, toExtra;
};
struct FixedSizeStringMigrateAttribute {
    FixedSizeStringMigrateAttribute(std::string from, std::string fromExtra, std::string to, std::string toExtra)
        : from(std::move(from)), fromExtra(std::move(fromExtra)), to(std::move(to)), toExtra(std::move(toExtra)) {}
    std::string from, fromExtra, to, toExtra;
};

}  // namespace Brisko::Collections
