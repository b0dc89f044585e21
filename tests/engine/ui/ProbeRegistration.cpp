/*
 * Registers Probe in one source file, since several tests include its header.
 */
#include "tests/engine/ui/UiFixture.h"

using uitest::Probe;
ENGINE_REGISTER_COMPONENT(Probe);
