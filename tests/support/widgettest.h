#pragma once
// A fixture for widget tests: after each test no top-level window may be left
// open (the test fails and the windows are closed).

#include <gtest/gtest.h>

namespace quelvartest {

class WidgetTest : public ::testing::Test {
protected:
    void TearDown() override;
};

}  // namespace quelvartest
