# The run folder's Resources/, file by file. Every call attaches its output to
# the target resources (in ALL), which the run folder depends on; each output
# is remade only when its own inputs change.
#
#   resources_add_copy(<dest> <src>)
#       Resources/<dest> = a copy of <src>.
#   resources_add_packed(<dest> <src>)
#       Resources/<dest> = the packed form of <src>, made by res_pack.
#   resources_add_binary_plist(<dest> <src>)
#       Resources/<dest> = the property list <src> (either form) in the binary
#       form, made by plist_conv.
#   resources_add_zip_group(<group> [ENCRYPT] [STORE] [BASE_DIR <dir>] FILES <file>...
#                           [DEPENDS <target or file>...])
#       Resources/<group> (no ".zip" ending) = a zip archive of the files, each
#       stored under its path relative to BASE_DIR (default: the calling
#       folder's sources); ENCRYPT uses the engine's default archive password.
#       DEPENDS names what makes the files when they are built (a target of
#       another folder, such as an art tool's).
#   resources_declare(<dest>...)
#       Resources/<dest> is made by a command of the caller's own.
#
# A relative <src> is taken from the calling folder's sources. Every output is
# declared; resources_prune_undeclared(), called once after the last output,
# makes the build remove what else lies in Resources/ (files whose source was
# deleted or renamed), so that no test ever passes on a stale file.

set(ZC_RESOURCES_OUT ${CMAKE_BINARY_DIR}/run/Resources)
add_custom_target(resources ALL)

# The removal runs first in every build, before any output is made (some
# tools write a temporary file beside their output).
set(ZC_RESOURCES_MANIFEST ${CMAKE_BINARY_DIR}/resources_manifest.txt CACHE INTERNAL
    "Every file of run/Resources, one a line")
add_custom_target(resources_prune
  COMMAND ${CMAKE_COMMAND} -DROOT=${ZC_RESOURCES_OUT} -DMANIFEST=${ZC_RESOURCES_MANIFEST}
          -P ${PROJECT_SOURCE_DIR}/cmake/resources_prune.cmake
  VERBATIM)
add_dependencies(resources resources_prune)

function(resources_declare)
  set_property(GLOBAL APPEND PROPERTY ZC_RESOURCES_DECLARED ${ARGN})
endfunction()

function(resources_prune_undeclared)
  get_property(_declared GLOBAL PROPERTY ZC_RESOURCES_DECLARED)
  list(SORT _declared)
  string(REPLACE ";" "\n" _content "${_declared}")
  file(GENERATE OUTPUT ${ZC_RESOURCES_MANIFEST} CONTENT "${_content}\n")
endfunction()

# A target name for one generated file.
function(_resources_target_name kind name out_var)
  string(MAKE_C_IDENTIFIER "resources_${kind}_${name}" _target)
  set(${out_var} ${_target} PARENT_SCOPE)
endfunction()

# One output file of Resources/ made by one command: the custom command and
# the target that attaches it to resources.
function(_resources_add_file kind dest src comment)
  get_filename_component(_src ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(_out ${ZC_RESOURCES_OUT}/${dest})
  get_filename_component(_out_dir ${_out} DIRECTORY)
  if(kind STREQUAL "copy")
    set(_command ${CMAKE_COMMAND} -E copy ${_src} ${_out})
    set(_tool)
  elseif(kind STREQUAL "packed")
    set(_command $<TARGET_FILE:res_pack> pack ${_src} ${_out})
    set(_tool res_pack)
  else()
    set(_command $<TARGET_FILE:plist_conv> to-binary ${_src} ${_out})
    set(_tool plist_conv)
  endif()
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_out_dir}
    COMMAND ${_command}
    DEPENDS ${_tool} ${_src}
    COMMENT "${comment} Resources/${dest}"
    VERBATIM)
  resources_declare(${dest})
  _resources_target_name(${kind} ${dest} _target)
  add_custom_target(${_target} DEPENDS ${_out})
  add_dependencies(${_target} resources_prune)
  add_dependencies(resources ${_target})
endfunction()

function(resources_add_copy dest src)
  _resources_add_file(copy ${dest} ${src} "Copying")
endfunction()

function(resources_add_binary_plist dest src)
  _resources_add_file(bplist ${dest} ${src} "Converting")
endfunction()

function(resources_add_packed dest src)
  _resources_add_file(packed ${dest} ${src} "Packing")
endfunction()

function(resources_add_zip_group group)
  cmake_parse_arguments(PARSE_ARGV 1 _zip "ENCRYPT;STORE" "BASE_DIR" "FILES;DEPENDS")
  if(NOT _zip_FILES)
    message(FATAL_ERROR "resources_add_zip_group(${group}): no FILES")
  endif()
  if(NOT _zip_BASE_DIR)
    set(_zip_BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(_options)
  if(_zip_STORE)
    list(APPEND _options --store)
  endif()
  if(_zip_ENCRYPT)
    list(APPEND _options --encrypt)
  endif()
  set(_names)
  set(_depends)
  foreach(_file IN LISTS _zip_FILES)
    if(IS_ABSOLUTE ${_file})
      file(RELATIVE_PATH _name ${_zip_BASE_DIR} ${_file})
    else()
      set(_name ${_file})
    endif()
    list(APPEND _names ${_name})
    list(APPEND _depends ${_zip_BASE_DIR}/${_name})
  endforeach()
  set(_out ${ZC_RESOURCES_OUT}/${group})
  get_filename_component(_out_dir ${_out} DIRECTORY)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_out_dir}
    COMMAND $<TARGET_FILE:res_pack> zip ${_options} ${_out} ${_names}
    WORKING_DIRECTORY ${_zip_BASE_DIR}
    DEPENDS res_pack ${_depends} ${_zip_DEPENDS}
    COMMENT "Zipping Resources/${group}"
    VERBATIM)
  resources_declare(${group})
  _resources_target_name(zip ${group} _target)
  add_custom_target(${_target} DEPENDS ${_out})
  add_dependencies(${_target} resources_prune)
  add_dependencies(resources ${_target})
endfunction()
