add_executable(equalizer_tests
  ${CMAKE_CURRENT_LIST_DIR}/equalizer_block_mode_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/equalizer_channel_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/equalizer_test.cpp
  ${PROJECT_SOURCE_DIR}/effectlib/kzorvosurr/modules/tests/failing_allocation.cpp)
target_link_libraries(equalizer_tests PRIVATE kzorvosurr_engine dsp_test_support GTest::gtest_main)
gtest_discover_tests(equalizer_tests DISCOVERY_TIMEOUT 60)
