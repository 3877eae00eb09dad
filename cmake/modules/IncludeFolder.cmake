# quintavio_include_folder(TARGET)
#
# Sources include a library's headers by their path in the source tree
# ("archive/Archive.h"), and only through linking that library. TARGET, a library defined
# in the current source folder, gets an include folder of its own in the build tree,
# include/TARGET, that holds a single link, placed and named like its source folder
# (include/quintavio_archive/archive -> <source>/archive). A target sees the include
# folders of the libraries it links, and no other: including a header of a library it
# does not link fails to build.
include_guard(GLOBAL)

get_filename_component(QUINTAVIO_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)

function(quintavio_include_folder target)
  file(RELATIVE_PATH folder "${QUINTAVIO_SOURCE_ROOT}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
