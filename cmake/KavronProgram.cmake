# kavron_add_program(NAME SOURCE [DEFINES def...] LIBS lib...): the program NAME as the
# build folder runs it, and NAME_installed, the copy the package installs: the same
# source and libraries, compiled with KAVRON_INSTALLED=1 (0 for the build folder's), so
# that the copy knows it is installed whatever its folder allows. The installed copy is
# written as NAME in the build's installed/ folder, and built only when something needs
# it (dist/ installs it).
function(kavron_add_program name source)
  cmake_parse_arguments(arg "" "" "DEFINES;LIBS" ${ARGN})
  add_executable(${name} ${source})
  add_executable(${name}_installed EXCLUDE_FROM_ALL ${source})
  set_target_properties(${name}_installed PROPERTIES
    OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/installed)
  foreach(target ${name} ${name}_installed)
    target_link_libraries(${target} PRIVATE ${arg_LIBS})
    target_compile_definitions(${target} PRIVATE ${arg_DEFINES})
  endforeach()
  target_compile_definitions(${name} PRIVATE KAVRON_INSTALLED=0)
  target_compile_definitions(${name}_installed PRIVATE KAVRON_INSTALLED=1)
endfunction()
