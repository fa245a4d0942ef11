# Generated files of the run folder's Resources/: packed files and zip groups
# made by res_pack at build time. Every call attaches its output to the target
# resources_generated, which the run folder depends on.
#
#   resources_add_packed(<dest> <src>)
#       Resources/<dest> = the packed form of <src> (relative to the calling
#       folder's sources unless absolute).
#   resources_add_zip_group(<group> [ENCRYPT] [STORE] [BASE_DIR <dir>] FILES <file>...)
#       Resources/<group> (no ".zip" ending) = a zip archive of the files, each
#       stored under its path relative to BASE_DIR (default: the calling
#       folder's sources); ENCRYPT uses the engine's default archive password.

set(ZC_RESOURCES_OUT ${CMAKE_BINARY_DIR}/run/Resources)
add_custom_target(resources_generated ALL)

# A target name for one generated file.
function(_resources_target_name kind name out_var)
  string(MAKE_C_IDENTIFIER "resources_${kind}_${name}" _target)
  set(${out_var} ${_target} PARENT_SCOPE)
endfunction()

function(resources_add_packed dest src)
  get_filename_component(_src ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(_out ${ZC_RESOURCES_OUT}/${dest})
  get_filename_component(_out_dir ${_out} DIRECTORY)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_out_dir}
    COMMAND $<TARGET_FILE:res_pack> pack ${_src} ${_out}
    DEPENDS res_pack ${_src}
    COMMENT "Packing Resources/${dest}"
    VERBATIM)
  _resources_target_name(packed ${dest} _target)
  add_custom_target(${_target} DEPENDS ${_out})
  add_dependencies(resources_generated ${_target})
endfunction()

function(resources_add_zip_group group)
  cmake_parse_arguments(PARSE_ARGV 1 _zip "ENCRYPT;STORE" "BASE_DIR" "FILES")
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
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZC_RESOURCES_OUT}
    COMMAND $<TARGET_FILE:res_pack> zip ${_options} ${_out} ${_names}
    WORKING_DIRECTORY ${_zip_BASE_DIR}
    DEPENDS res_pack ${_depends}
    COMMENT "Zipping Resources/${group}"
    VERBATIM)
  _resources_target_name(zip ${group} _target)
  add_custom_target(${_target} DEPENDS ${_out})
  add_dependencies(resources_generated ${_target})
endfunction()
