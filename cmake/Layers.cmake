# rosettarium_headers(TARGET SCOPE FOLDER... [FROM BASE]): TARGET includes "FOLDER/name.h" for each
# FOLDER of the source tree (under BASE when given), and no other folder of the tree. Its include
# folder in the build tree holds only a link per FOLDER to the source folder, so that a lower layer
# cannot reach a higher one by naming it. SCOPE is PUBLIC or INTERFACE for what the users of TARGET
# may include, PRIVATE for a program or a test that includes a folder it does not link.
function(rosettarium_headers target scope)
  cmake_parse_arguments(PARSE_ARGV 2 HEADERS "" "FROM" "")
  set(base ${PROJECT_SOURCE_DIR})
  if(HEADERS_FROM)
    set(base ${PROJECT_SOURCE_DIR}/${HEADERS_FROM})
  endif()
  set(stage ${PROJECT_BINARY_DIR}/include/${target})
  foreach(folder IN LISTS HEADERS_UNPARSED_ARGUMENTS)
    get_filename_component(parent ${stage}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${base}/${folder} ${stage}/${folder} RESULT linked SYMBOLIC)
    if(NOT linked EQUAL 0)
      # No symbolic links (Windows without the right to make them): the folder's parent, as a copy
      # would go stale when a header changes. Builds the same; only the layering is not enforced.
      message(WARNING "No link for ${folder} (${linked}): ${target} includes from ${base}")
      target_include_directories(${target} ${scope} ${base})
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${stage})
endfunction()

# rosettarium_warnings(TARGET FLAG...): warnings beyond -Wall -Wextra that TARGET's own sources are
# clean of (-Wshadow, -Wconversion, -Wsign-conversion), for gcc and clang; PRIVATE, so neither the
# headers of Qt and GoogleTest nor the users of TARGET see them. clang's -Wconversion includes
# -Wsign-conversion, gcc's does not for C++: it means gcc's unless -Wsign-conversion is asked for.
function(rosettarium_warnings target)
  if(MSVC)
    return()
  endif()
  set(flags ${ARGN})
  if("-Wconversion" IN_LIST flags AND NOT "-Wsign-conversion" IN_LIST flags)
    list(APPEND flags $<$<CXX_COMPILER_ID:Clang,AppleClang>:-Wno-sign-conversion>)
  endif()
  target_compile_options(${target} PRIVATE ${flags})
endfunction()
