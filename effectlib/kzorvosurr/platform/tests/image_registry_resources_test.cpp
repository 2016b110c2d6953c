// The Windows module's resources, as this program carries them: the
// registration scripts read from the image are the files the other builds
// compile in, and the resource script holds the project's name.
#include <gtest/gtest.h>

#include <string_view>

#include "effectlib/kzorvosurr/platform/code_module.h"
#include "effectlib/kzorvosurr/platform/registry_resources.h"
#include "effectlib/kzorvosurr/registration_scripts.h"

namespace {

TEST(ImageRegistryResources, HoldTheCompiledInScripts) {
  ASSERT_EQ(CompiledRegistryResources().size(), std::size(RegistrationScriptIds));
  for (const CompiledRegistryResource& compiled : CompiledRegistryResources()) {
    std::string_view text;
    ASSERT_EQ(LoadRegistryResource(compiled.id, &text), S_OK) << compiled.id;
    EXPECT_EQ(text, compiled.text) << compiled.id;
    EXPECT_EQ(text.substr(0, 4), "HKCR");
  }
}

TEST(ImageRegistryResources, RefuseOtherNamesAndNullResults) {
  std::string_view text = "unchanged";
  EXPECT_EQ(LoadRegistryResource(IDS_PROJNAME, &text), RegistryResourceNotFound);
  EXPECT_EQ(LoadRegistryResource(999, &text), RegistryResourceNotFound);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(LoadRegistryResource(IDR_APPID_REGISTRATION, nullptr), E_POINTER);
}

TEST(ModuleResources, HoldTheProjectsName) {
  const wchar_t* text = nullptr;
  // With no buffer, LoadStringW points into the image.
  const int length = LoadStringW(CodeModule(), IDS_PROJNAME, reinterpret_cast<LPWSTR>(&text), 0);
  ASSERT_GT(length, 0);
  EXPECT_EQ(std::wstring_view(text, static_cast<std::size_t>(length)), L"KzOrvoSurr");
}

}  // namespace
