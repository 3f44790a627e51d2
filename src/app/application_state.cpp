/*
 * Destroys the single instances, then clears the shared variables, in that order.
 */
#include "app/application_state.h"

#include "core/Variables_globales.h"
#include "core/single_instance.h"

namespace ApplicationState {

void resetToFreshStart() {
    SingleInstances::destroyAll();
    Variables_globales::clearAll();
}

} // namespace ApplicationState
