/*
 * Gates SetActive and SetDeactive on the killed flag, so a repeated call changes nothing, and
 * passes switching off and destruction on to the object's pool item. SetDeactive runs Deactivate,
 * which hands the item back; the pool sets killed again and, at the next hand-out, calls SetActive
 * with a fresh reference. SetActiveNonPooled skips the gate.
 */
#include "assets/ObjectGlobalInfo.h"

#include <string>

#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "engine/object/GameObject.h"
#include "engine/serialize/EnumNames.h"

namespace Brisko::Base {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void ObjectGlobalInfoBase::Awake() { myTransform = transform(); }

void ObjectGlobalInfoBase::OnDestroy() {
    if (MainBase::quitting) return;
    // Set before SetDeactive, because Deactivate passes this flag on and the pool then leaves the
    // dying instance alone.
    destroyed = true;
    if (!killed) SetDeactive(true);
}

void ObjectGlobalInfoBase::SetActive(const ObjectPool::ItemReference& reference, bool printError) {
    if (killed) {
        killed = false;
        // Only a change between empty and non-empty is logged; going from number 7 to 9 is normal
        // reuse.
        if (objectPoolItemReference.IsValid() != reference.IsValid()) {
            Log::WriteError(std::string("ObjectPool.ItemReference validity changed from ") +
                            TrueFalse(objectPoolItemReference.IsValid()) + " to " + TrueFalse(reference.IsValid()) +
                            Tools::getFullPath(transform()));
        }
        objectPoolItemReference = reference;
        Activate();
    } else if (printError) {
        Log::WriteError("Object already active " + engine::EnumToString(globalType) + " " +
                        Tools::getFullPath(transform()));
    }
}

void ObjectGlobalInfoBase::SetActiveNonPooled() {
    killed = false;
    if (objectPoolItemReference.IsValid())
        Log::WriteError("SetActiveNonPooled called for pooled item " + Tools::getFullPath(transform()));
    Activate();
}

void ObjectGlobalInfoBase::SetDeactive(bool printError) {
    if (!killed) {
        killed = true;
        Deactivate();
    } else if (printError) {
        Log::WriteError("Object already deactive " + engine::EnumToString(globalType) + " " +
                        Tools::getFullPath(transform()));
    }
}

void ObjectGlobalInfoBase::Activate() { gameObject()->SetActive(true); }

void ObjectGlobalInfoBase::Deactivate() {
    ObjectPool::ObjectPoolItem* item = nullptr;
    // A reference whose number has since been replaced is not alive, so the object is merely
    // switched off and the item is left alone.
    if (objectPoolItemReference.IsAlive(item)) {
        item->ReturnToPool(true, destroyed);
    } else if (!destroyed) {
        gameObject()->SetActive(false);
    }
}

}  // namespace Brisko::Base
