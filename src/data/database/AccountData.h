#pragma once
// One local account of the database; the selected one is MainBase::account.
#include <cstdint>
#include <string>

namespace Brisko::Database {

// TODO(stub): the account jobs and the secure storage of the password come with the database layer.
struct AccountData {
    int64_t rowid = -1;
    std::string name;
    std::string password;
    int64_t accountId = 0;
};

}  // namespace Brisko::Database
