# Robustness tests outside the two main suites, included from tests/: the saved
# fuzz inputs replayed through the fuzz targets, and the exported functions
# under an allocator that fails on demand. Both are made per service family,
# for the families whose exported functions exist.
include(${CMAKE_CURRENT_LIST_DIR}/families.cmake)

file(GLOB alloc_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
list(APPEND alloc_sources ${PROJECT_SOURCE_DIR}/tests/alloc/failing_allocator.cpp)
foreach(entry ${TEXCALC_FUZZ_TARGETS})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 family)
  texcalc_family_present(${family} present)
  if(NOT present)
    continue()
  endif()
  add_executable(fuzz_replay_${name}
    ${CMAKE_CURRENT_LIST_DIR}/${name}_fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
  target_include_directories(fuzz_replay_${name} PRIVATE
    ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # texcalc_utf: the targets check texts they get back with the library's own decoder.
  target_link_libraries(fuzz_replay_${name} PRIVATE texcalc texcalc_utf texcalc_warnings Threads::Threads)
  string(SUBSTRING ${name} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${name} 1 -1 tail)
  add_test(NAME FuzzCorpus.${first}${tail}InputsRunThrough
    COMMAND fuzz_replay_${name} ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
  # The family's own functions and, where it has one, its handle interface.
  file(GLOB family_alloc_tests ${PROJECT_SOURCE_DIR}/tests/alloc/${name}_*alloc_test.cpp)
  list(APPEND alloc_sources ${family_alloc_tests})
endforeach()

# The failing allocator replaces operator new for the library too only where
# the dynamic linker binds the library's calls to the program's definition.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
add_executable(alloc_tests ${alloc_sources})
target_include_directories(alloc_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(alloc_tests PRIVATE texcalc texcalc_warnings GTest::gtest_main Threads::Threads)
gtest_discover_tests(alloc_tests NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
