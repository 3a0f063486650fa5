/*
 * Passes a component's requests on to the scene of its node. Routines are started with the
 * component as owner, and StopAllRoutines names that same owner to end them. The component must be
 * attached to a node first, except for IsActiveAndEnabled, which tests node_ and answers false
 * without one.
 */
#include "platform/Component.h"

#include "platform/Node.h"
#include "platform/Scene.h"

namespace cauldron {

Scene& Component::GetScene() const {
    return node_->GetScene();
}

Platform& Component::GetPlatform() const {
    return node_->GetScene().GetPlatform();
}

int Component::StartRoutine(Routine routine) {
    return GetScene().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(int id) {
    GetScene().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    GetScene().Routines().StopAll(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed_ && node_ != nullptr && node_->ActiveInHierarchy();
}

}  // namespace cauldron
