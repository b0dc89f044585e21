#include "engine/setup/ClassWideState.h"
#include "tests/support/FreshState.h"

int main(int argc, char** argv) {
    return test::runTests(argc, argv, [] { engine::ClassWideState::reset(); });
}
