// The account and client-config operations of the database component, and its clearing (main thread).
#include "core/Log.h"
#include "core/MainBase.h"
#include "data/database/DatabaseBase.h"
#include "data/database/DatabaseJobs.h"

namespace Brisko::Database {

// With executeAutomatically false the job is only prepared, callback included, and the caller
// queues it itself, for instance as part of a transaction.
std::shared_ptr<ReadAccounts> DatabaseBase::loadAccounts(bool executeAutomatically) {
    auto job = std::make_shared<ReadAccounts>();
    job->onDone = [this](Job& j) {
        // A failed read keeps what is loaded: the caller sees the failure through the done code.
        if (!j.succeeded()) return;
        // The new list replaces the old one whole. An account that someone still holds lives on
        // through its shared pointer but is no longer the object in the list.
        listAccounts = static_cast<ReadAccounts&>(j).listData;
    };
    if (executeAutomatically) executeAsync(std::static_pointer_cast<Job>(job));
    return job;
}

std::shared_ptr<CreateAccount> DatabaseBase::createAccount(const std::shared_ptr<AccountData>& data,
                                                           bool executeAutomatically) {
    auto job = std::make_shared<CreateAccount>(data);
    // The account joins the list before its insert has run, so it can be selected at once; its
    // rowid follows with the answer.
    listAccounts.push_back(data);
    job->onDone = [data](Job& j) {
        // No row id of an insert that was rolled back is kept.
        if (j.succeeded()) data->rowid = j.returnRowid;
    };
    if (executeAutomatically) executeAsync(std::static_pointer_cast<Job>(job));
    return job;
}

// Points MainBase::account at the entry with this id, or at the first entry when none has it: with
// ids 1 and 2 loaded in that order, asking for 5 selects 1. An empty list leaves the current
// account as it was.
void DatabaseBase::selectAccount(int64_t accountId) {
    if (listAccounts.empty()) {
        Log::WriteError("selectAccount without accounts");
        return;
    }
    for (const auto& account : listAccounts) {
        if (account->accountId == accountId) {
            Brisko::Base::MainBase::account = account;
            return;
        }
    }
    Brisko::Base::MainBase::account = listAccounts.front();
}

std::shared_ptr<UpdateAccount> DatabaseBase::updateAccount(const std::shared_ptr<AccountData>& data,
                                                           bool executeAutomatically) {
    auto job = std::make_shared<UpdateAccount>(data);
    job->onDone = [](Job&) {};
    if (executeAutomatically) executeAsync(std::static_pointer_cast<Job>(job));
    return job;
}

std::shared_ptr<UpdateAccount> DatabaseBase::saveAccount(const std::shared_ptr<AccountData>& data,
                                                         bool executeAutomatically) {
    // Unlike updateAccount, this leaves onDone as the job's constructor set it instead of
    // replacing it with an empty callback.
    auto job = std::make_shared<UpdateAccount>(data);
    if (executeAutomatically) executeAsync(std::static_pointer_cast<Job>(job));
    return job;
}

std::shared_ptr<ReadClientConfig> DatabaseBase::loadClientConfigs(bool executeAutomatically) {
    auto job = std::make_shared<ReadClientConfig>(ID::ReadClientConfig);
    job->onDone = [this](Job& j) {
        if (!j.succeeded()) return;
        listClientconfig = static_cast<ReadClientConfig&>(j).listData;
    };
    if (executeAutomatically) executeAsync(std::static_pointer_cast<Job>(job));
    return job;
}

// The first entry with the name wins, and null entries are skipped. The pointer returned is the
// list's own object, so a change made through it is seen by whoever reads the list.
std::shared_ptr<ClientConfig> DatabaseBase::findClientConfig(std::string_view name) const {
    for (const auto& config : listClientconfig)
        if (config && config->name == name) return config;
    return nullptr;
}

std::shared_ptr<CreateClientConfig> DatabaseBase::createClientconfig(const std::shared_ptr<ClientConfig>& data,
                                                                     bool executeAutomatically) {
    auto job = std::make_shared<CreateClientConfig>(data, ID::CreateClientConfig);
    listClientconfig.push_back(data);
    if (executeAutomatically) executeAsync(std::static_pointer_cast<Job>(job));
    return job;
}

std::shared_ptr<UpdateClientConfig> DatabaseBase::updateClientconfig(const std::shared_ptr<ClientConfig>& data,
                                                                     bool executeAutomatically) {
    auto job = std::make_shared<UpdateClientConfig>(data, ID::UpdateClientConfig);
    job->onDone = [](Job&) {};
    if (executeAutomatically) executeAsync(std::static_pointer_cast<Job>(job));
    return job;
}

void DatabaseBase::CleanDatabase() { executeAsync(std::static_pointer_cast<Job>(std::make_shared<DestroyAllTables>(this, true))); }

engine::Routine DatabaseBase::ClearDatabaseWithoutQuitting() {
    Log::WriteError("Clearing database because ongoing version differs");
    // The three jobs go in as one array, which the thread runs in order under one lock, so a
    // failure while the tables are dropped is rolled back.
    JobArray jobs = {begin(), std::make_shared<DestroyAllTables>(this, false), commit()};
    executeAsync(jobs);
    // Looked at from the next frame on, as every answer of the thread (see Database::load1).
    do {
        // The commit stands last and keeps NotDone until the whole array has run or failed, so
        // watching it alone is enough. A failure ends the wait just as a success does.
        co_await engine::NextFrame{};
    } while (jobs.back()->doneCode() == JobDoneBase::NotDone);
}

}  // namespace Brisko::Database
