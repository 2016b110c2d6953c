# Tests of the Windows module, run under Wine (or on Windows). Tests that
# write the classes root of the registry take turns (RESOURCE_LOCK).

add_test(NAME ModuleImports.OnlySystemLibraries
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DMODULE=$<TARGET_FILE:kzorvosurr>
          -P ${CMAKE_CURRENT_SOURCE_DIR}/check_imports.cmake)

# The module's glue over the system's registry and type library, in a program
# that links the module's code and resources and the tests' class list.
add_executable(module_system_tests
  dispatch_test.cpp
  system_dispatch_test.cpp
  system_registration_test.cpp
  test_served_classes.cpp
  $<TARGET_OBJECTS:kzorvosurr_resources>)
target_link_libraries(module_system_tests PRIVATE
  kzorvosurr_com_system system_registry_listing GTest::gtest_main)
gtest_discover_tests(module_system_tests DISCOVERY_TIMEOUT 60
  PROPERTIES RESOURCE_LOCK system_classes_root)

# regsvr32 and `reg query`: every key of the scripts and the type library.
add_test(NAME WindowsModule.RegisteredAndRemovedByRegsvr32
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_registration.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE_DIR:kzorvosurr>)
set_tests_properties(WindowsModule.RegisteredAndRemovedByRegsvr32 PROPERTIES
  RESOURCE_LOCK system_classes_root)

# The host's tests run with the module registered by regsvr32 and lie beside it.
add_executable(module_host_tests module_host_test.cpp)
target_include_directories(module_host_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(module_host_tests PRIVATE kzorvosurr_platform_libraries GTest::gtest_main)
set_target_properties(module_host_tests PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:kzorvosurr>)
add_dependencies(module_host_tests kzorvosurr)
add_test(NAME WindowsModule.Register
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} regsvr32 /s $<TARGET_FILE_NAME:kzorvosurr>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:kzorvosurr>)
add_test(NAME WindowsModule.Unregister
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} regsvr32 /u /s $<TARGET_FILE_NAME:kzorvosurr>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:kzorvosurr>)
set_tests_properties(WindowsModule.Register PROPERTIES
  FIXTURES_SETUP registered_module RESOURCE_LOCK system_classes_root)
set_tests_properties(WindowsModule.Unregister PROPERTIES
  FIXTURES_CLEANUP registered_module RESOURCE_LOCK system_classes_root)
gtest_discover_tests(module_host_tests DISCOVERY_TIMEOUT 60
  PROPERTIES FIXTURES_REQUIRED registered_module RESOURCE_LOCK system_classes_root)
