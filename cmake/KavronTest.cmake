include(GoogleTest)

# kavron_add_tests(FOLDER LIBS...): every *_test.cpp in FOLDER becomes one test
# executable linked with LIBS, its cases registered with ctest. One executable per
# file keeps a broken test file from stopping the others. The cases carry the folder's
# name as their label, and the target <folder>_tests builds the folder's programs, so
# that one folder can be built and run alone (ctest -L <folder>).
function(kavron_add_tests folder)
  get_filename_component(group ${folder} NAME)
  if(NOT TARGET ${group}_tests)
    add_custom_target(${group}_tests)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    add_dependencies(${group}_tests ${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         PROPERTIES TIMEOUT 120 LABELS ${group})
  endforeach()
endfunction()
