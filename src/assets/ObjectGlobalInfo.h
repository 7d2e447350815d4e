#pragma once
// The component on pooled objects (a registered component, so object templates carry it): the object's
// global type, an optional asset describing it, whether it counts as inactive (`killed`) and the
// reference to its pool item. Its pool tells it when it is handed out (SetActive) and it returns itself
// to its pool when it is switched off (SetDeactive) or destroyed by other means. Main thread only.
#include "assets/GlobalType.h"
#include "assets/ObjectPool.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/Fields.h"

namespace Brisko::Base {

class ObjectGlobalInfoBase : public engine::Behaviour {
public:
    // Creation: keeps its own transform.
    void Awake() override;
    // Unless the application is quitting: marks the object destroyed and, while it is in use, returns it
    // to its pool without touching the dying instance.
    void OnDestroy() override;

    // Handed out with `reference`: clears `killed`, stores the reference and activates the object. Logs
    // when the reference's validity changes, and (printError) when the object was already active.
    void SetActive(const ObjectPool::ItemReference& reference, bool printError);
    // In use without a pool.
    void SetActiveNonPooled();
    // Switched off: sets `killed` and deactivates (back to the pool when its reference is alive).
    void SetDeactive(bool printError);

    virtual void Activate();
    // Returns the item to its pool while the reference is alive; otherwise, unless destroyed, deactivates
    // the scene object.
    virtual void Deactivate();

    engine::Ptr<engine::ScriptableObject> assetInfo;
    GLOBALTYPE globalType = GLOBALTYPE::None;
    engine::Ptr<engine::Transform> myTransform;
    bool killed = false;
    ObjectPool::ItemReference objectPoolItemReference;
    bool destroyed = false;

    template <class F>
    static void Fields(F& f) {
        f("assetInfo", &ObjectGlobalInfoBase::assetInfo)("globalType", &ObjectGlobalInfoBase::globalType);
    }
};

}  // namespace Brisko::Base

// The game's pooled-object info; adds nothing.
class ObjectGlobalInfo : public Brisko::Base::ObjectGlobalInfoBase {};
