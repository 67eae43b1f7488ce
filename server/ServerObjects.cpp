/*
 * Fills the engine's registry by calling the registration routine of each subject area, one after
 * the other, in a single pass.
 */
#include "server/ServerObjects.h"

#include "server/ObjectKit.h"

namespace server {

void RegisterServerObjects() {
    RegisterLoginObjects();
    RegisterNumberObjects();
    RegisterConfigObjects();
    RegisterOffenseObjects();
    RegisterDispatchObjects();
    RegisterArrestObjects();
    RegisterMobileFormsObjects();
    RegisterRmsObjects();
    RegisterEvidenceObjects();
}

}  // namespace server
