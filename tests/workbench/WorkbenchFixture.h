// The designer's model on the manual clock, with the platform's pages and the package loaded as the
// workbench loads it (LoadPackage, then its Register). The tests know the package's classes only by
// name, as the designer does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <vcl/Forms.h>
#include <vcl/TypInfo.h>

#include "model/Designer.h"
#include "model/PackageHost.h"

namespace workbench_test {

class Workbench : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The component of that name on the designed form; fails the test when there is none.
    vcl::TComponent& Get(const std::string& name);
    vcl::TClass Class(const char* name);
    std::string Str(const std::string& component, const char* property);
    vcl::Integer Ord(const std::string& component, const char* property);
    // A temporary file name for this test.
    std::string TempFile(const std::string& name) const;

    workbench::TPackageHost host;
    workbench::TDesigner designer;
};

} // namespace workbench_test
