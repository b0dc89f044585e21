#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test {

/// Names each case of a parameterised test by the `caseName(param)` found beside its struct,
/// so ctest, --gtest_filter and failure lines see one readable name, the same in every process
/// (by default GoogleTest numbers the cases and prints a struct as its bytes, pointers and all).
/// A case struct also declares `PrintTo(const Case&, std::ostream*)` with the same name.
struct ByCaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return caseName(info.param);
    }
};

}  // namespace test
