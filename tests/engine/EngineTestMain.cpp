/*
 * Registers the engine's components, then runs the tests with a reset of class-wide state.
 */
#include "engine/setup/ClassWideState.h"
#include "engine/setup/EngineComponents.h"
#include "tests/support/FreshState.h"

int main(int argc, char** argv) {
    engine::registerComponents();
    return test::runTests(argc, argv, [] { engine::ClassWideState::reset(); });
}
