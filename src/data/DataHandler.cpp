#include "data/DataHandler.h"

#include "core/Log.h"

using Brisko::UserDataHandling::IntValues;

void DataHandlerBase::Awake() {
    instance_ = this;
    userData_ = CreateUserData();
}

void DataHandlerBase::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void DataHandler::Awake() {
    DataHandlerBase::Awake();
    if (instance_ != nullptr) Log::WriteError("multiple instances of DataHandler");
    instance_ = this;
}

void DataHandler::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    DataHandlerBase::OnDestroy();
}

Enums::Character DataHandler::SelectedCharacter() {
    UserData* data = userDataBase();
    if (data == nullptr) return Enums::Character::Tibbo;
    int32_t stored = data->getInt(IntValues::CurrentCharacter);
    if (stored < 1 || stored > 24) {
        data->setInt(IntValues::CurrentCharacter, 1);
        return Enums::Character::Tibbo;
    }
    return static_cast<Enums::Character>(stored);
}
