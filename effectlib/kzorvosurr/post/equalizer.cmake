# The equaliser: its channels, their zero-phase block mode and the module.
target_sources(kzorvosurr_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/equalizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/equalizer_block_mode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/equalizer_channel.cpp)
