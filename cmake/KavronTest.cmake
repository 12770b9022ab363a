include(GoogleTest)

# The headers nearly every test parses (gtest and gmock above all, Qt's widgets for the
# GUI tests), precompiled once per test folder where KAVRON_PCH says so
# (KavronLibrary.cmake): most of a test file's compile time went into parsing them.
set(kavron_test_headers <gmock/gmock.h> <gtest/gtest.h> <chrono> <filesystem> <functional> <map>
    <memory> <optional> <string> <string_view> <thread> <vector>)
set(kavron_gui_test_headers ${kavron_test_headers} <QApplication> <QSignalSpy> <QTest> <QtWidgets>)
# kavron_add_tests(FOLDER LIBS...): every *_test.cpp in FOLDER becomes one test
# executable linked with LIBS, its cases registered with ctest. One executable per
# file keeps a broken test file from stopping the others. The cases carry the folder's
# name as their label, and the target <folder>_tests builds the folder's programs, so
# that one folder can be built and run alone (ctest -L <folder>). The precompiled
# header of the folder's programs (above) is built by <folder>_test_headers, a program
# of no test with the same libraries, so that its options are theirs.
function(kavron_add_tests folder)
  get_filename_component(group ${folder} NAME)
  if(NOT TARGET ${group}_tests)
    add_custom_target(${group}_tests)
  endif()
  if(KAVRON_PCH)
    set(headers ${kavron_test_headers})
    if(Qt6::Test IN_LIST ARGN)
      set(headers ${kavron_gui_test_headers})
    endif()
    set(pch ${group}_test_headers)
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${pch}.cpp CONTENT "")
    add_executable(${pch} EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/${pch}.cpp)
    target_link_libraries(${pch} PRIVATE ${ARGN})
    target_include_directories(${pch} PRIVATE ${PROJECT_SOURCE_DIR})
    target_precompile_headers(${pch} PRIVATE ${headers})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    if(KAVRON_PCH)
      target_precompile_headers(${name} REUSE_FROM ${pch})
    endif()
    add_dependencies(${group}_tests ${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         PROPERTIES TIMEOUT 120 LABELS ${group})
  endforeach()
endfunction()
