#pragma once
// One local account of the database; the selected one is MainBase::account. The password is the
// server password in clear text in memory; the database keeps it sealed.
#include <cstdint>
#include <string>

namespace Brisko::Database {

struct AccountData {
    int64_t rowid = 0;
    std::string name;
    std::string password;
    int64_t accountId = 0;
};

}  // namespace Brisko::Database
