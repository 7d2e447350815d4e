/*
 * Owns the player's save store and moves it between memory, database and server. ApplyStoredSave
 * takes a row read from the database into the store, initUserData brings it up to the current data
 * version, and OpenSession and CloseSession bracket the time in play. savePlayerData writes the
 * store out, and the result comes back through OnSaveWriteFinished, directly or by way of
 * OnSaveJobDone. Generation counts decide whether a write is due, while saveWritesBlocked_ and
 * refusedSave_ protect a stored row that could not be read or accepted. DataHandler adds the
 * game's own steps to the base class.
 */
#include "data/DataHandler.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "assets/ResLoadBase.h"
#include "core/ErrorBox.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatisticsBase.h"
#include "core/Tools.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "data/SaveBlob.h"
#include "data/SaveHash.h"
#include "data/Settings.h"
#include "data/database/Database.h"
#include "data/database/DatabaseBase.h"
#include "data/database/DatabaseJobs.h"
#include "data/TutorialSystem.h"
#include "net/protocol/PacketHandler.h"
#include "net/transport/NetworkClient.h"
#include "platform/Application.h"
#include "platform/Guid.h"
#include "level/LevelController.h"
#include "screens/run/UiCanvas_PauseMenu.h"
#include "ui/GUIPanels.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Database::JobDoneBase;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::LongValues;
using Brisko::UserDataHandling::SaveBlob;

namespace {

// Text for log lines. The switch has no default, so a compiler can warn when a new code lacks a
// case; a value outside the enum gives "?".
const char* DoneName(JobDoneBase code) {
    switch (code) {
        case JobDoneBase::NotDone: return "NotDone";
        case JobDoneBase::Done: return "Done";
        case JobDoneBase::DatabaseNotOpen: return "DatabaseNotOpen";
        case JobDoneBase::PrepareFailed: return "PrepareFailed";
        case JobDoneBase::BindValuesFail: return "BindValuesFail";
        case JobDoneBase::ReadValuesFail: return "ReadValuesFail";
        case JobDoneBase::ExecuteFail: return "ExecuteFail";
        case JobDoneBase::CustomCheckFailed: return "CustomCheckFailed";
    }
    return "?";
}

}  // namespace

// ---- creation ----

void DataHandlerBase::Awake() {
    instance_ = this;
    userData_ = CreateUserData();
}

// Clears the pointer only if it still names this object, so destroying an older instance does not
// unregister a newer one.
void DataHandlerBase::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

FeatureOnOffAssetBase* DataHandlerBase::Features() {
    SettingsBase* settings = SettingsBase::instance();
    return settings != nullptr ? settings->featuresAssetBase.get() : nullptr;
}

// Null while there is no resource loader or it has no tuning asset, so callers need a fallback;
// the upgrade steps below use 5 for mission energy and 3 for wheel spins.
const GeneralConfigsAsset* DataHandlerBase::Tuning() {
    Brisko::Base::ResLoadBase* res = Brisko::Base::ResLoadBase::instance();
    return res != nullptr ? res->generalConfigsAsset() : nullptr;
}

// Counts as off while the features asset cannot be reached.
bool DataHandlerBase::NetworkingOn() {
    const FeatureOnOffAssetBase* features = Features();
    return features != nullptr && features->networking;
}

int32_t DataHandlerBase::GetSecondsSinceEpoch() { return Tools::getSecondsSinceEpoch(); }

platform::DateTime DataHandlerBase::GetUserLocalDateTime() { return platform::DateTime::Now(); }

// Ticks are 100 ns long, so 10,000,000 make a second: local midnight on 2 January 1970 gives
// 86400. The result follows the local clock, and OpenSession turns it back into a DateTime of kind
// Local.
int32_t DataHandlerBase::LocalSecondsOf(platform::DateTime local) {
    return static_cast<int32_t>((local.Ticks() - platform::DateTime::UnixEpochTicks) / 10000000);
}

// ---- the save cycle ----

void DataHandlerBase::savePlayerData(bool applicationQuit, bool clearRuntimeStats, bool saveStats, bool asyncSave,
                                     bool sendToServer, bool disconnectNetwork) {
    UserData* store = userData_.get();
    if (store == nullptr) {
        Log::WriteError("NO USERDATA!!!!");
        return;
    }
    // Statistics and the pre-save hook run before the generations are compared, so whatever they
    // change in the store still belongs to this save.
    if (saveStats) {
        MainBase* main = MainBase::instance();
        if (main != nullptr && main->RuntimeStatisticsBaseValues != nullptr)
            main->RuntimeStatisticsBaseValues->SaveAndClearRuntimeStatistics(clearRuntimeStats, false);
    }
    OnPreSavePlayerData();

    // Either difference makes a write due. With generation 40 loaded and written, a store still at
    // 40 writes nothing and one at 41 does. The second test covers failed writes, because
    // lastGenerationWritten moves only after a success or a load.
    const bool changed = store->generationCount != store->generationCountLoaded;
    const bool unwritten = store->generationCount != lastGenerationWritten;
    if (saveWritesBlocked_) {
        if (changed || unwritten) Log::WriteError("save not written: the stored save could not be read");
    } else if (changed || unwritten) {
        int32_t version = 0;
        std::vector<uint8_t> blob = SaveBlob::GenerateSaveData(*store, version);
        const int32_t timestamp = GetSecondsSinceEpoch();
        const bool networking = NetworkingOn();
        // The server copy has to be sent before the next statement moves the blob away; in the
        // other order the packet could carry an emptied buffer.
        if (networking && sendToServer) savePlayerData_sendToServer(version, blob, timestamp);
        auto job = SaveBlob::SaveToDatabase(*store, version, timestamp, std::move(blob), false);
        auto* db = Brisko::Database::DatabaseBase::_instance();
        if (job == nullptr) {
            // Not written (logged); the generation stays unwritten, so a later save point tries again.
        } else if (asyncSave) {
            if (db != nullptr) {
                db->executeAsync(job);
            } else {
                // With no database the job is closed by hand and reported like any other result,
                // so it counts towards the failed writes in a row.
                job->setDone(JobDoneBase::DatabaseNotOpen);
                OnSaveWriteFinished(*job);
            }
        } else {
            // The synchronous path runs the job here and handles its result before going on, so
            // the save has been tried by the time this method returns.
            if (db != nullptr)
                db->executeNonSelect(*job, true);
            else
                job->setDone(JobDoneBase::DatabaseNotOpen);
            OnSaveWriteFinished(*job);
            Network::NetworkClient* client = Network::NetworkClient::instance();
            if (sendToServer && networking && client != nullptr && client->connected.load()) {
                // Gives the queued packet a chance to leave: up to 60 sleeps of at least 1 ms,
                // ending early once the queue is empty. The bound keeps a stalled connection from
                // holding up a pause or quit.
                for (int32_t i = 0; i < 60 && client->queuedWrites() > 0; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    // Comes after the save and the wait above, because closing the connection first would cut off
    // the save packet. It also runs when nothing had to be written.
    if ((applicationQuit || disconnectNetwork) && NetworkingOn()) {
        if (Network::NetworkPacketHandler* handler = Network::NetworkPacketHandler::instance()) {
            handler->disconnect();
            handler->reset();
            if (Network::NetworkClient* client = Network::NetworkClient::instance()) client->timeSinceLastConnectTry = 0.0f;
        }
    }
}

// Takes the result of one save write, whichever path ran it. Success needs both the Done code and
// an error count of zero; anything else leaves the generation marked as unwritten, so the next
// save point tries again.
void DataHandlerBase::OnSaveWriteFinished(const Brisko::Database::UpdateSaveData& job) {
    const JobDoneBase code = job.doneCode();
    if (code == JobDoneBase::Done && job.errors == 0) {
        // The job's generation is recorded, not the store's, which may have moved on during an
        // asynchronous write. If the job wrote 41 and the store is at 43, the next save still sees
        // a difference.
        lastGenerationWritten = job.generationCount;
        failedSaveWritesInARow_ = 0;
        // The refused row has now been replaced in the database, so later writes for this account
        // need no special handling.
        if (job.replaceStoredRow && refusedSave_ && refusedSave_->accountId == job.accountId) refusedSave_.reset();
        return;
    }
    Log::WriteError(std::string("save write failed ") + DoneName(code) + " generation " +
                    std::to_string(job.generationCount) + ": written again at the next save");
    // The summary line is logged once, when the count reaches the limit, but the box is asked for
    // on that failure and on each further one until a write succeeds.
    if (++failedSaveWritesInARow_ >= kFailedSaveWritesShown) {
        if (failedSaveWritesInARow_ == kFailedSaveWritesShown)
            Log::WriteError("progress is not being saved: " + std::to_string(kFailedSaveWritesShown) +
                            " save writes in a row failed");
        ShowStorageBox();
    }
}

// Decides whether a save for this account may be written and whether it may replace the stored
// row. Without a refused save of the same account the answer is true with replaceStoredRow false.
// With one, the refused row must first be copied to a file; refusedSaveKept_ remembers that, so a
// retried write does not copy it again. A false result means that nothing may be written.
bool DataHandlerBase::PrepareSaveWrite(int64_t accountId, bool& replaceStoredRow) {
    replaceStoredRow = false;
    if (saveWritesBlocked_) {
        Log::WriteError("save not written: the stored save could not be read");
        return false;
    }
    if (!refusedSave_ || refusedSave_->accountId != accountId) return true;
    if (!refusedSaveKept_) {
        std::optional<std::string> path = Brisko::UserDataHandling::RefusedSaveCopy::Write(DataFolder(), *refusedSave_);
        if (!path) {
            // Never replace the only copy of the player's save.
            Log::WriteError("save not written: the refused stored save of account " + std::to_string(accountId) +
                            " could not be kept");
            saveWritesBlocked_ = true;
            ShowStorageBox();
            return false;
        }
        refusedSaveKept_ = true;
        refusedCopyKeptThisRun_ = true;
        Log::WriteError("refused stored save kept at " + *path);
    }
    replaceStoredRow = true;
    return true;
}

// The flag covers a copy made in this run, and the database's own list is asked otherwise. The
// cast gives nullptr when there is no database or it is of another class, and the answer is then
// false.
bool DataHandlerBase::refusedSaveCopyKept() const {
    if (refusedCopyKeptThisRun_) return true;
    const auto* db = dynamic_cast<const Brisko::Database::Database*>(Brisko::Database::DatabaseBase::_instance());
    return db != nullptr && !db->keptSaves().empty();
}

// Takes over the whole row, with its hash and null flags, so that the copy written later shows
// what was stored. A new refusal replaces the one held before and clears refusedSaveKept_, because
// the earlier file does not contain this row.
void DataHandlerBase::KeepRefused(const Brisko::Database::ReadSaveData& job) {
    Brisko::UserDataHandling::RefusedSave row;
    row.accountId = job.accountId;
    row.version = job.version;
    row.timestamp = job.timestamp;
    row.generationCount = job.generationCount;
    row.hash = job.hash;
    row.rawData = job.rawData;
    row.hashNull = job.hashNull;
    row.rawDataNull = job.rawDataNull;
    refusedSave_ = std::move(row);
    refusedSaveKept_ = false;
}

// Prefers the database's box and falls back to the main object's; with neither present nothing is
// shown.
void DataHandlerBase::ShowStorageBox() {
    if (auto* db = Brisko::Database::DatabaseBase::_instance()) {
        db->ShowStorageErrorBox(Brisko::Base::ErrorCause::SaveNotWritten);
    } else if (MainBase* main = MainBase::instance()) {
        Brisko::Base::ErrorBox::ShowError(*main, Brisko::Base::ErrorCause::SaveNotWritten);
    }
}

// Uses the folder of the open database file so that kept copies lie beside it, then the path from
// Tools, then the platform's path.
std::string DataHandlerBase::DataFolder() {
    if (auto* db = Brisko::Database::DatabaseBase::_instance(); db != nullptr && !db->filepath.empty())
        return std::filesystem::path(db->filepath).parent_path().string();
    std::string folder = Tools::getPersistentDataPath();
    if (folder.empty()) folder = platform::Application::persistentDataPath();
    return folder;
}

// Result handler for a finished job. It goes through instance_ because the facade may be gone by
// the time the job ends, and it ignores jobs that are not save writes.
void DataHandlerBase::OnSaveJobDone(Brisko::Database::Job& job) {
    auto* save = dynamic_cast<Brisko::Database::UpdateSaveData*>(&job);
    DataHandlerBase* self = instance_;
    if (save != nullptr && self != nullptr) self->OnSaveWriteFinished(*save);
}

// Sorts a finished read into one outcome. Refused means the row was read but not accepted, and
// where a store exists the row is held so that it can be copied before being replaced. Failed
// means the row could not be read, which blocks writing. Absent means there is no row, and
// NotNewer that memory already holds that generation or a later one. The done code is checked
// first, since the other fields mean something only after a successful read.
DataHandlerBase::StoredSave DataHandlerBase::ApplyStoredSave(const Brisko::Database::ReadSaveData& job) {
    const JobDoneBase code = job.doneCode();
    if (code == JobDoneBase::CustomCheckFailed) {
        Log::WriteError("stored save refused: hash mismatch, generation " + std::to_string(job.generationCount));
        KeepRefused(job);
        return StoredSave::Refused;
    }
    if (code != JobDoneBase::Done) {
        // The row may hold a good save that this run could not read: never write over it.
        Log::WriteError(std::string("stored save could not be read: ") + DoneName(code));
        saveWritesBlocked_ = true;
        if (auto* db = Brisko::Database::DatabaseBase::_instance())
            db->ShowStorageErrorBox(Brisko::Base::ErrorCause::StorageUnavailable);
        return StoredSave::Failed;
    }
    if (!job.found) return StoredSave::Absent;
    UserData* store = userData_.get();
    if (store == nullptr) {
        Log::WriteError("NO USERDATA!!!!");
        return StoredSave::Refused;
    }
    if (job.generationCount <= 0) {
        // No save the game wrote has a generation below 1.
        Log::WriteError("stored save refused: generation " + std::to_string(job.generationCount));
        KeepRefused(job);
        return StoredSave::Refused;
    }
    // A stored generation of 12 against a loaded 15 ends here. The row is older, not damaged, so
    // it is not held as refused and writes stay allowed.
    if (job.generationCount <= store->generationCountLoaded) {
        SaveBlob::LoadSave(*store, job.version, job.timestamp, job.generationCount, job.rawData);  // logs why
        return StoredSave::NotNewer;
    }
    if (!SaveBlob::LoadSave(*store, job.version, job.timestamp, job.generationCount, job.rawData)) {
        // LoadSave has logged why (the blob version, or where the blob stopped making sense).
        Log::WriteError("stored save refused: version " + std::to_string(job.version) + " not readable, generation " +
                        std::to_string(job.generationCount));
        KeepRefused(job);
        return StoredSave::Refused;
    }
    // The store now equals the row, so without this line the next save would treat the loaded
    // generation as unwritten.
    lastGenerationWritten = job.generationCount;
    return StoredSave::Applied;
}

// ---- sessions ----

void DataHandlerBase::OpenSession() {
    UserData* store = userData_.get();
    if (store == nullptr) {
        Log::WriteError("NO USERDATA!!!!");
        return;
    }
    if (_sessionOpen) Log::WriteError("Session already open");
    const int32_t now = GetSecondsSinceEpoch();
    const platform::DateTime local = GetUserLocalDateTime();
    // Has to be read before Time_LastLogin is overwritten below; afterwards both times would fall
    // on the same day and OpenSessionImpl would see no new day.
    const platform::DateTime previousLogin(
        platform::DateTime::UnixEpochTicks + static_cast<int64_t>(store->getInt(IntValues::Time_LastLogin)) * 10000000,
        platform::DateTimeKind::Local);
    store->modifyInt(IntValues::SessionCount, 1);
    MainBase* main = MainBase::instance();
    if (main != nullptr && main->RuntimeStatisticsBaseValues != nullptr)
        main->RuntimeStatisticsBaseValues->SaveAndClearRuntimeStatistics(false, true);
    _sessionOpen = true;
    store->setInt(IntValues::Time_SessionStart, now);
    store->setInt(IntValues::Time_LastLogin, LocalSecondsOf(local));
    Log::ExceptionsToLog = 10;
    OpenSessionImpl(local, previousLogin);
    if (Network::NetworkPacketHandler* handler = Network::NetworkPacketHandler::instance())
        handler->customTimeoutList.requestClientConfigsDisconnections = 0;
}

void DataHandlerBase::CloseSession(bool applicationQuit) {
    UserData* store = userData_.get();
    if (store != nullptr) {
        const int32_t start = store->getInt(IntValues::Time_SessionStart);
        const int32_t now = GetSecondsSinceEpoch();
        int32_t duration = now - start;
        // A start of 0 would make the duration the whole time since 1970 and ruin the total play
        // time, so the session then counts as 0 seconds.
        if (start == 0) {
            Log::WriteError("Time_SessionStart is 0");
            duration = 0;
        }
        store->setInt(IntValues::Time_SessionEnd, now);
        store->modifyInt(IntValues::Time_TotalInGame, duration);
        // Moves the start forward so that closing again without opening counts no second twice:
        // start 1000 and now 1600 add 600, and a second close at 1610 adds 10.
        store->setInt(IntValues::Time_SessionStart, now);
        // The save and the closing hook are guarded separately, so an exception in one does not
        // skip the other or leave _sessionOpen set.
        try {
            // The session times are set before this call so that they are part of the save. The
            // write is synchronous because the process may be suspended or ended right afterwards.
            savePlayerData(applicationQuit, applicationQuit, true, false, true, true);
        } catch (const std::exception& e) {
            Log::WriteError(std::string("saveData exception ") + e.what() + "\n" + MainBase::GetStackTraceString(0));
        }
        try {
            CloseSessionImpl(duration);
        } catch (const std::exception& e) {
            Log::WriteError(std::string("closeSession exception ") + e.what() + "\n" + MainBase::GetStackTraceString(0));
        }
    } else {
        Log::WriteError("NO USERDATA!!!!");
    }
    _sessionOpen = false;
}

void DataHandlerBase::OnApplicationPause(bool paused) {
    // Whichever thread delivers the resume is recorded as the main thread.
    if (!paused) MainBase::mainThread.store(std::this_thread::get_id());
    // TODO(stub): clear the publisher edition's rewarded-video-showing flag on resume.
    const bool networking = NetworkingOn();
    Network::NetworkPacketHandler* handler = Network::NetworkPacketHandler::instance();
    if (networking && handler != nullptr) handler->internetAccessFlags = 0;
    MainBase* main = MainBase::instance();
    // While pauses are ignored, the session and the connection stay open, but progress is still
    // saved synchronously in case the application does not come back.
    if (main != nullptr && main->_ignoreApplicationPause) {
        if (paused)
            savePlayerData(false, false, false, false, true, false);
        else
            main->GetCurrentCultureString();
        return;
    }
    if (paused) {
        if (_sessionOpen) CloseSession(false);
        BackgroundPause();
        return;
    }
    if (main != nullptr) main->GetCurrentCultureString();
    // Reopens a session that a pause closed. A resume before the first session of the run opens
    // nothing.
    if (_sessionOpenOnce && !_sessionOpen) {
        OpenSession();
        // The application keeps running here, so the write can go to the worker, unlike the saves
        // made on pausing.
        savePlayerData(false, false, false, true, true, false);
        if (Network::NetworkClient* client = Network::NetworkClient::instance(); networking && handler != nullptr && client != nullptr)
            client->timeSinceLastConnectTry = 1000.0f;
    }
}

// The order matters: drain the queued jobs, close the session with its final save, hold the
// network, shut the database down and collect its last results, then run the main-thread calls
// those results may have queued. Closing the database any earlier would lose the final save.
void DataHandlerBase::OnApplicationQuit() {
    MainBase::quitting = true;
    if (MainBase* main = MainBase::instance()) main->menuIsLoading = true;
    auto* db = Brisko::Database::DatabaseBase::_instance();
    if (db != nullptr) {
        // What is still queued (an asynchronous save among it) is written before the final save, never
        // after it; the hand-back then tells the facade which generation is stored.
        if (!db->waitForWorker(kQuitDrainMillis)) Log::WriteError("queued database jobs still running at quit");
        db->checkFinishedJobs();
    }
    if (_sessionOpen) CloseSession(true);
    if (SettingsBase::instance() != nullptr && NetworkingOn()) {
        if (Network::NetworkClient* client = Network::NetworkClient::instance()) client->hold(Network::NetworkClient::HoldQuit);
    }
    if (db != nullptr) {
        db->applicationQuitExternalControl = true;
        db->OnApplicationQuitExternal();
        db->checkFinishedJobs();
    }
    // A storage error box asked for by the last writes still shows (and sets the exit code).
    MainBase::RunMainThreadCalls();
}

// ---- save-data versions ----

int32_t DataHandlerBase::initUserData(int32_t currentVersion) {
    UserData* store = userData_.get();
    if (store == nullptr) {
        Log::WriteError("NO USERDATA!!!!");
        return currentVersion;
    }
    const int32_t target = GetUserDataVersion();
    if (currentVersion == target) {
        LoadUserGuid();
        return currentVersion;
    }
    // The text is cleared so that the check after the loop can tell whether a step has already
    // built it.
    store->recordChanges = false;
    store->guidString.clear();
    int32_t start = currentVersion;
    // A save from a newer build runs no steps: stored 12 with target 9 starts at 9, the loop body
    // is skipped and just the version number is set to 9.
    if (target < currentVersion) {
        Log::WriteError("forcing save data version down from " + std::to_string(currentVersion) + " to " +
                        std::to_string(target));
        start = target;
    }
    // Runs the steps in order. From 6 to 9 it calls 7, 8 and 9, and each call also gets the
    // original 6, which some steps use to tell where the save came from.
    for (int32_t version = start + 1; version <= target; ++version) UpdateUserDataToVersion(currentVersion, version);
    store->setInt(IntValues::Version, target);
    store->recordChanges = true;
    if (store->guidString.empty()) LoadUserGuid();
    return target;
}

void DataHandlerBase::UpdateUserDataToVersion(int32_t currentVersion, int32_t version) {
    (void)currentVersion;
    if (version == 1) UpdateUserDataToVersion1();
}

void DataHandlerBase::UpdateUserDataToVersion1() { CheckPluginUserIdInitialized(); }

// Packs the two halves into 16 bytes, highest byte first: shift 56 for i = 0 down to 0 for i = 7.
// An id1 of 1 therefore sets just byte 7. This mirrors how CheckPluginUserIdInitialized splits a
// new id, and the two must stay in step or the text no longer matches the generated one.
// Test-server and LAN builds get a leading "-".
std::string DataHandlerBase::GuidText(int64_t id1, int64_t id2) {
    platform::Guid::Bytes bytes{};
    for (int i = 0; i < 8; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(id1) >> (56 - 8 * i));
        bytes[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(static_cast<uint64_t>(id2) >> (56 - 8 * i));
    }
    std::string text = platform::Guid(bytes).ToString();
    const FeatureOnOffAssetBase* features = Features();
    if (features != nullptr && (features->officeServerTest || features->lanNetworking)) text = "-" + text;
    return text;
}

void DataHandlerBase::CheckPluginUserIdInitialized() {
    UserData* store = userData_.get();
    if (store == nullptr) return;
    // A first half of 0 stands for "no id yet", so an existing id is kept however often this runs.
    if (store->getLong(LongValues::PluginUserId1) == 0) {
        const std::optional<platform::Guid> guid = platform::Guid::TryNewGuid();
        if (!guid) {
            // Never a fixed id that every device without entropy would share: the id stays unset and
            // is made at the next start.
            Log::WriteError("device id could not be made: the system entropy source failed");
            return;
        }
        const platform::Guid::Bytes bytes = guid->ToByteArray();
        uint64_t a = 0;
        uint64_t b = 0;
        for (size_t i = 0; i < 8; ++i) {
            a = (a << 8) | bytes[i];
            b = (b << 8) | bytes[8 + i];
        }
        int64_t id1 = static_cast<int64_t>(a);
        const auto id2 = static_cast<int64_t>(b);
        // A generated 0 would read as unset and be replaced at a later check, so it is stored as
        // 1.
        if (id1 == 0) {
            Log::WriteError("Bad Guid? 0 " + std::to_string(id2));
            id1 = 1;
        }
        store->setLong(LongValues::PluginUserId1, id1);
        store->setLong(LongValues::PluginUserId2, id2);
        store->guidString = GuidText(id1, id2);
        // Setting the login time to now keeps the first session on the same day from counting as a
        // new day.
        store->setInt(IntValues::Time_LastLogin, LocalSecondsOf(GetUserLocalDateTime()));
        store->setInt(IntValues::InstallDate, GetSecondsSinceEpoch());
    }
    if (store->guidString.empty()) LoadUserGuid();
}

void DataHandlerBase::LoadUserGuid() {
    UserData* store = userData_.get();
    if (store == nullptr) return;
    store->guidString =
        GuidText(store->getLong(LongValues::PluginUserId1), store->getLong(LongValues::PluginUserId2));
}

// Both ends are included, here and in the two methods below: 120 to 123 sets four slots.
void DataHandlerBase::ResetIntValues(int32_t start, int32_t end, int32_t value) {
    if (UserData* store = userData_.get())
        for (int32_t i = start; i <= end; ++i) store->setInt(i, value);
}

void DataHandlerBase::ResetIntFlag(int32_t start, int32_t end, bool value) {
    if (UserData* store = userData_.get())
        for (int32_t i = start; i <= end; ++i) store->setIntFlag(i, value);
}

void DataHandlerBase::ResetStatValues(int32_t start, int32_t end, int64_t value) {
    if (UserData* store = userData_.get())
        for (int32_t i = start; i <= end; ++i) store->setStat(i, value);
}

// InstallDate holds seconds since the epoch, so while it is still 0 the result is the full epoch
// time.
int32_t DataHandlerBase::getSecondsSinceFirstLaunch() {
    UserData* store = userData_.get();
    return store != nullptr ? GetSecondsSinceEpoch() - store->getInt(IntValues::InstallDate) : 0;
}

// ---- the game's facade ----

void DataHandler::Awake() {
    // The base call comes first because it creates the store. A second instance is logged but
    // still takes over the pointer.
    DataHandlerBase::Awake();
    if (instance_ != nullptr) Log::WriteError("multiple instances of DataHandler");
    instance_ = this;
    // TODO(stub): fill the simulated leaderboard's opponent table.
}

void DataHandler::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    DataHandlerBase::OnDestroy();
}

void DataHandler::SelectedCharacter(Enums::Character character) {
    UserData* data = userData();
    // Writes only a real change, so choosing the current character again leaves the store
    // untouched.
    if (data != nullptr && data->getInt(IntValues::CurrentCharacter) != static_cast<int32_t>(character))
        data->setInt(IntValues::CurrentCharacter, static_cast<int32_t>(character));
}

Enums::Character DataHandler::SelectedCharacter() {
    UserData* data = userDataBase();
    if (data == nullptr) return Enums::Character::Tibbo;
    int32_t stored = data->getInt(IntValues::CurrentCharacter);
    // This getter can write: a stored 0 or 25 lies outside 1 to 24 and is reset to 1, so later
    // reads get a usable character.
    if (stored < 1 || stored > 24) {
        data->setInt(IntValues::CurrentCharacter, 1);
        return Enums::Character::Tibbo;
    }
    return static_cast<Enums::Character>(stored);
}

void DataHandler::savePlayerData_sendToServer(int32_t version, const std::vector<uint8_t>& saveData,
                                              int32_t timestamp) {
    PacketHandler* handler = PacketHandler::instance();
    UserData* store = userDataBase();
    // With no connection to send on, the server copy is skipped without a log line; the local
    // write goes ahead on its own.
    if (handler == nullptr || store == nullptr || !handler->canSendPackets()) return;
    Network::PacketSaveDataPelo packet(Network::ToInt(Network::PacketID::SaveDataPelo));
    packet.version = version;
    packet.timestamp = timestamp;
    packet.generationCount = store->generationCount;
    packet.saveData = saveData;
    // The hash is made from the bytes and the version together, so both must be the ones placed in
    // this packet.
    packet.hash = Brisko::UserDataHandling::SaveHash::Generate(saveData, version);
    handler->sendPacket_SaveData(packet, true);
}

void DataHandler::BackgroundPause() {
    GUIPanels* panels = GUIPanels::instance();
    if (panels == nullptr) return;
    const bool hud = panels->isPanelActive(GUIPANEL::UiCanvas_GamePlay);
    const bool pauseUp = panels->isPanelActive(GUIPANEL::UiCanvas_PauseMenu);
    const bool continueUp = panels->isPanelActive(GUIPANEL::UiCanvas_ContinueRun);
    const LevelController* level = LevelController::instance();
    Main* main = Main::instance();
    // A menu that is still loading counts here as open and blocks this branch, while the branch
    // below needs a pause menu that is already active.
    if (hud && !panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_PauseMenu) &&
        !panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_ContinueRun) && main != nullptr && main->CanHandleEscapeButtonNow() &&
        level != nullptr && !level->RunEnding && !level->runEndedCalled) {
        Main::SetTimescale(1.0f, true);
    } else if (hud && !continueUp && pauseUp) {
        if (auto* menu = dynamic_cast<UiCanvas_PauseMenu*>(panels->GetInstance(GUIPANEL::UiCanvas_PauseMenu))) menu->ResetPanel();
    }
}

void DataHandler::OpenSessionImpl(platform::DateTime userDateTime, platform::DateTime previousLogin) {
    UserData* store = userDataBase();
    if (store == nullptr) return;
    runCountAtSessionStart = store->getStat(RUNTIMESTAT::CountRuns);
    Main* main = Main::instance();
    if (main != nullptr) {
        main->onLowMemoryCount = 0;
        main->onLowMemoryTime = 0.0f;
    }
    const int32_t prevYear = previousLogin.Year();
    const int32_t nowYear = userDateTime.Year();
    // The year is compared first because day numbers restart: from 31 December to 1 January the
    // day falls from 365 to 1, yet it is a new day. A clock set back to an earlier day gives
    // false.
    const bool newDay = prevYear < nowYear || (prevYear == nowYear && previousLogin.DayOfYear() < userDateTime.DayOfYear());
    if (newDay) {
        // Goes up by one per day with a login, not per calendar day: coming back after five days
        // adds 1.
        store->modifyInt(IntValues::DaysAfterInstall, 1);
        store->setInt(IntValues::CurrentFreeRunCheckpointsReached, 0);
        store->setIntFlag(IntValueFlag::LoginRewardCollected, false);
        store->setInt(IntValues::DailyFailCount, 0);
        store->setInt(IntValues::DailyHomeOpenedCount, 0);
        store->setInt(IntValues::DailyLaunchCount, 0);
        store->setIntFlag(IntValueFlag::ContinueWithAdOfferShowed, false);
        store->setIntFlag(IntValueFlag::MenuBackgroundCharacterOfferShowed, false);
        store->setIntFlag(IntValueFlag::DailyFirstBootDone, false);
        const GeneralConfigsAsset* tuning = Tuning();
        // The tuning asset names the slot that counts these days; None means there is no counter
        // to raise.
        if (tuning != nullptr && tuning->shop.offersForcedDaysSaveValue != IntValues::None)
            store->modifyInt(tuning->shop.offersForcedDaysSaveValue, 1);
    }
    if (main != nullptr) main->CreateOrClearSessionStatistics();
}

// ---- flag accessors ----

bool DataHandler::isMusicEnabled() { return !userData()->getIntFlag(IntValueFlag::MusicMuted); }
// The store keeps the opposite, a muted flag, so a cleared flag means music is on. Sounds and
// notifications work the same way. These accessors need the store that Awake creates.
void DataHandler::isMusicEnabled(bool enabled) { userData()->setIntFlag(IntValueFlag::MusicMuted, !enabled); }
bool DataHandler::isEffectSoundsEnabled() { return !userData()->getIntFlag(IntValueFlag::SoundsMuted); }
void DataHandler::isEffectSoundsEnabled(bool enabled) { userData()->setIntFlag(IntValueFlag::SoundsMuted, !enabled); }
bool DataHandler::IsNotificationsEnabled() { return !userData()->getIntFlag(IntValueFlag::NotificationsDisabled); }
void DataHandler::IsNotificationsEnabled(bool enabled) {
    userData()->setIntFlag(IntValueFlag::NotificationsDisabled, !enabled);
}

// Asking also uses up the answer: the first call sets the flag and returns true, and later calls
// return false for as long as the flag stays set.
bool DataHandler::CheckIfFirstCollision() {
    if (userData()->getIntFlag(IntValueFlag::FirstCollisionDone)) return false;
    userData()->setIntFlag(IntValueFlag::FirstCollisionDone, true);
    return true;
}

void DataHandler::GlideTutorialDone(bool done) { userData()->setIntFlag(IntValueFlag::GlideTutorialDone, done); }
bool DataHandler::IsStuntTutorialDone() { return userData()->getIntFlag(IntValueFlag::StuntTutorialDone); }
void DataHandler::SetStuntTutorialDone(bool done) { userData()->setIntFlag(IntValueFlag::StuntTutorialDone, done); }

void DataHandler::CheckGlideTutorial() {
    if (userData()->getIntFlag(IntValueFlag::GlideTutorialDone)) return;
    if (TutorialSystem* tutorials = TutorialSystem::GetOrCreate()) tutorials->StartGlideTutorial();
}

// True means the tutorial is done. Otherwise the tutorial system is created if needed, and the
// caller gets false.
bool DataHandler::CheckTutorial() {
    if (userData()->getIntFlag(IntValueFlag::TutorialDone)) return true;
    TutorialSystem::GetOrCreate();
    return false;
}

// ---- checks after a save load ----

void DataHandler::checkUserData() {
    UserData* store = userDataBase();
    if (store == nullptr) return;
    const FeatureOnOffAssetBase* features = Features();
    // With the feature off or its asset missing, the tutorial is marked as done in the save, so
    // turning the feature on later does not bring it up for that player.
    if (features != nullptr && features->showTutorial)
        CheckTutorial();
    else
        store->setIntFlag(IntValueFlag::TutorialDone, true);
    CheckMissionTimer();
    if (store->getInt(IntValues::Shop_FreeItemTimer) == 0) checkFreeItemAvailability();
}

void DataHandler::checkFreeItemAvailability() {
    // TODO(stub): the free shop item check (draw a free item when its timer has run out).
}

bool DataHandler::HasNoAds() { return noAdsEdition; }

// ---- the game's upgrade steps ----

void DataHandler::UpdateUserDataToVersion1() {
    // Does not call the base version, so the id check is repeated here before the game's own
    // starting values are set.
    UserData* store = userDataBase();
    CheckPluginUserIdInitialized();
    store->setIntFlag(IntValueFlag::Site_Zodirozo_Zoredev_Unlocked, true);
    const GeneralConfigsAsset* tuning = Tuning();
    store->setInt(IntValues::Mission_Energy, tuning != nullptr ? tuning->MissionEnergyStartValue : 5);
}

void DataHandler::ResetForOldSave() {
    UserData* store = userDataBase();
    // These ranges use raw slot numbers, so renumbering the enums would make them clear other
    // values. The gaps between them are left as they are.
    ResetIntValues(16, 117, 0);
    store->setInt(IntValues::Mission_Energy, 5);
    ResetIntValues(120, 123, 0);
    // Set to 1, not 0, because 1 is the lowest number that SelectedCharacter accepts.
    store->setInt(IntValues::CurrentCharacter, 1);
    ResetIntValues(131, 217, 0);
    ResetIntValues(228, 233, 0);
    ResetIntFlag(20, 24, false);
    ResetIntFlag(31, 64, false);
    ResetIntFlag(100, 103, false);
    ResetIntFlag(140, 142, false);
    store->setLong(LongValues::Mission_Timer, 0);
}

void DataHandler::UpdateUserDataToVersion(int32_t currentVersion, int32_t version) {
    UserData* store = userDataBase();
    if (store == nullptr) return;
    const GeneralConfigsAsset* tuning = Tuning();
    auto step5 = [&](int32_t old) {
        // A new save comes from version 0 and has no old values to clear; an upgraded one is reset
        // before the wheel values are set.
        if (old > 0) ResetForOldSave();
        store->setInt(IntValues::WheelOfFortune_Spins_Left, tuning != nullptr ? tuning->WheelOfFortune.freeSpinsAmount : 3);
        store->setInt(IntValues::WheelOfFortune_Spin_Count, 0);
        store->setInt(IntValues::SuperHero_Count, 0);
    };
    auto step4 = [&] {
        TrySetCharacterEquippedAccessory(Enums::Character::Tibbo, 0);
        TrySetCharacterEquippedAccessory(static_cast<Enums::Character>(2), 0);  // Vesla
    };
    // Versions without a case, such as 3 and 6, need no work and fall to the default.
    switch (version) {
        case 1:
            UpdateUserDataToVersion1();
            break;
        case 2:
            store->setInt(IntValues::InstallDate, GetSecondsSinceEpoch());
            break;
        case 4:
            step4();
            break;
        case 5:
            step5(currentVersion);
            break;
        case 7:
            // Applies to saves that were stored at exactly 6. Their int slots 2 to 494 are wiped,
            // so the work of steps 1, 2, 4 and 5 is done again. InstallDate is set separately
            // because the id is held in the long values, survives the wipe, and its check then
            // leaves the date alone. Saves from older versions have already gone through those
            // steps in this same run.
            if (currentVersion == 6) {
                ResetIntValues(2, 494, 0);
                store->setLong(LongValues::Mission_Timer, 0);
                UpdateUserDataToVersion1();
                store->setInt(IntValues::InstallDate, GetSecondsSinceEpoch());
                step4();
                step5(6);
            }
            UnlockAllFreeStunts();
            break;
        case 8:
            // Marks the offer as bought for saves coming straight from version 7 that have missed
            // or bought an offer, provided the tuning asset still lists it.
            if (currentVersion == 7 && store->getInt(IntValues::Shop_OffersMissedOrBought) > 0 && tuning != nullptr &&
                tuning->GetSpecialOfferIndexWithSaveValue(IntValueFlag::Offer_RoraRozBundle_Bought) >= 0)
                store->setIntFlag(IntValueFlag::Offer_RoraRozBundle_Bought, true);
            break;
        case 9:
            // Has no test of currentVersion, so new saves that pass through step 9 run it as well
            // as old ones.
            CustomizationTokensGiven(5, CURRENCY_SOURCE::none, true);
            break;
        default:
            break;
    }
}
