#pragma once
// The start-up companion of the SDK facade, on an object of the boot scene: installs the login and
// initialisation handlers and asks for the splash ad once per process. A second one destroys its object
// (after installing the same handlers again).
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"

class FirstIn : public engine::Behaviour {
public:
    static FirstIn* Instance() { return instance_.get(); }
    void Awake() override;

private:
    static inline engine::Ptr<FirstIn> instance_;
};
