#pragma once

#include "foundation/char_string.h"
#include "foundation/resource_module.h"

#include <gtest/gtest.h>

// The English resource library that the build laid out, loaded for each test.
class BuiltResourceModule : public ::testing::Test {
protected:
    void SetUp() override {
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error;
    }

    CResourceModule m_module;
};
