#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace test {

/// Puts the class-wide state back before every test, so each starts as a fresh process would
/// whatever ran before it (the programs run shuffled too). One per test program, registered by
/// its main.
class FreshState final : public ::testing::EmptyTestEventListener {
public:
    explicit FreshState(std::function<void()> reset) : reset_(std::move(reset)) {}
    void OnTestStart(const ::testing::TestInfo& /*test*/) override { reset_(); }

private:
    std::function<void()> reset_;
};

/// The main of a test program: GoogleTest with `reset` run before every test.
inline int runTests(int argc, char** argv, std::function<void()> reset) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState(std::move(reset)));
    return RUN_ALL_TESTS();
}

}  // namespace test
