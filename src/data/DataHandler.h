#pragma once
// The game-data facade: every rule that reads or changes save values goes through it, on the main thread.
#include <memory>

#include "core/Enums.h"
#include "data/UserData.h"
#include "engine/object/Behaviour.h"

// TODO(stub): sessions, the save cycle, currencies, unlocks, chests, energy and the other rules; only
// the save store and the selected character are here.
class DataHandlerBase : public engine::Behaviour {
public:
    static DataHandlerBase* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // The save store this facade owns.
    UserData* userDataBase() const { return userData_.get(); }

protected:
    virtual std::unique_ptr<UserData> CreateUserData() { return std::make_unique<UserData>(); }

private:
    static inline DataHandlerBase* instance_ = nullptr;
    std::unique_ptr<UserData> userData_;
};

class DataHandler : public DataHandlerBase {
public:
    static DataHandler* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // The stored CurrentCharacter; a value outside 1 .. 24 is rewritten as 1.
    Enums::Character SelectedCharacter();

private:
    static inline DataHandler* instance_ = nullptr;
};
