# Removes every file under ROOT that MANIFEST (paths relative to ROOT, one a
# line) does not list: outputs whose source has gone since the last build.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${MANIFEST} _keep)
if(NOT EXISTS ${ROOT})
  return()
endif()
file(GLOB_RECURSE _present LIST_DIRECTORIES false RELATIVE ${ROOT} ${ROOT}/*)
foreach(_file IN LISTS _present)
  if(NOT _file IN_LIST _keep)
    message(STATUS "Removing Resources/${_file}: nothing makes it any more")
    file(REMOVE ${ROOT}/${_file})
  endif()
endforeach()
