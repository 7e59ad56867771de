#pragma once
// A flowsheet with the simulation's globals of its own, on the library opened as a host opens it,
// with the few calls the driver-level input tests make on it: each call's failure is a test
// failure naming the flowsheet's error.
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

class OpenedSheet {
public:
    OpenedSheet() { EXPECT_TRUE(m_library.IsOpen()) << m_library.Error(); }
    sim::Flowsheet& operator*() { return m_sheet; }
    sim::Flowsheet* operator->() { return &m_sheet; }
    void Ok(bool done) { EXPECT_TRUE(done) << m_sheet.Error(); }
    void Set(const std::string& path, double value) { Ok(m_sheet.SetValue(path, value)); }
    void Fix(const std::string& path) { Ok(m_sheet.SetSpec(path, RK_FIXED)); }
    void Fix(const std::string& path, double value) {
        Set(path, value);
        Fix(path);
    }

protected:
    RK_GlobalRegistry m_registry;
    sim::Library m_library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet m_sheet{&m_library};
};

} // namespace test_support
