# kavron_add_library(NAME DIR [SHARED] [EXCLUDE file...] [LIBS lib...]): a library of
# every .cpp in DIR (not below it) but the excluded ones, include root at the
# project's top, linked publicly with LIBS.
function(kavron_add_library name dir)
  cmake_parse_arguments(arg "SHARED" "" "EXCLUDE;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${excluded})
  endforeach()
  if(arg_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LIBS})
endfunction()
