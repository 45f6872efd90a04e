# One static library per source folder: src/a/b -> tracker_a_b. A folder without sources yet
# becomes an interface library, so that dependants link while it is still empty.
function(tracker_module_name path out)
  string(REPLACE "/" "_" name "${path}")
  set(${out} "tracker_${name}" PARENT_SCOPE)
endfunction()

function(tracker_module path)
  tracker_module_name("${path}" target)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${path}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARGN})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# tests/a/b holds the tests of src/a/b: one executable, a_b_tests.
function(tracker_tests path)
  string(REPLACE "/" "_" name "${path}")
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${path}/*.cpp")
  if(NOT sources)
    return()
  endif()
  tracker_module_name("${path}" module)
  add_executable(${name}_tests ${sources})
  if(NOT TARGET ${module})
    set(module "")
  endif()
  target_link_libraries(${name}_tests PRIVATE ${module} tracker_test_support ${ARGN} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT
      "TRACKER_RESOURCES=${PROJECT_SOURCE_DIR}/resources;TRACKER_CONFIG_DIR=${PROJECT_BINARY_DIR}/test-config")
endfunction()
