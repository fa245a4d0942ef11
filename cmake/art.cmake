# The art of the default data set: the tools of tools/art run at build time on
# their recipes, resources/art/<tool>.xml. Each writes into the staging folder
# ${CMAKE_BINARY_DIR}/art/<path the recipe names>; what lies in a plain folder
# group is copied on into run/Resources/<same path>. Files of a zip group stay
# staged for the zip's assembly:
#
#   art_staged_files(<group> <out_var>)
#       the staged files (absolute paths) that belong to the zip group <group>.
include_guard(GLOBAL)

set(ZC_ART_STAGE ${CMAKE_BINARY_DIR}/art CACHE INTERNAL "Where the art tools write")
set(ZC_ART_RECIPES ${PROJECT_SOURCE_DIR}/resources/art CACHE INTERNAL "The art tools' recipes")
# Groups shipped as zip archives: their files are not copied as plain files.
set(ZC_ART_ZIP_GROUPS data/share/image/cards)

# The TrueType files of fonts-dejavu-core, all from one folder.
set(ZC_ART_FONT_FILES DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSerif.ttf DejaVuSerif-Bold.ttf)
set(_art_font_paths)
foreach(_font IN LISTS ZC_ART_FONT_FILES)
  string(MAKE_C_IDENTIFIER "ZC_FONT_${_font}" _var)
  find_file(${_var} ${_font} PATHS /usr/share/fonts/truetype/dejavu /usr/local/share/fonts/truetype/dejavu)
  if(NOT ${_var})
    message(FATAL_ERROR "${_font} not found: install the Debian package fonts-dejavu-core")
  endif()
  get_filename_component(_dir ${${_var}} DIRECTORY)
  if(DEFINED _art_font_dir AND NOT _dir STREQUAL _art_font_dir)
    message(FATAL_ERROR "the DejaVu fonts are not in one folder (${_dir}, ${_art_font_dir})")
  endif()
  set(_art_font_dir ${_dir})
  list(APPEND _art_font_paths ${${_var}})
endforeach()
set(ZC_ART_FONT_DIR ${_art_font_dir} CACHE INTERNAL "The folder of the DejaVu TrueType files")

add_custom_target(art)
add_dependencies(resources art)

# art_generate(<tool> [FONTS] [SUFFIXES <suffix>...])
#   Runs <tool> on its recipe. Its outputs are the recipe's out="..." paths,
#   each taken once with every suffix when SUFFIXES are given.
function(art_generate tool)
  cmake_parse_arguments(PARSE_ARGV 1 _art "FONTS" "" "SUFFIXES")
  set(_recipe ${ZC_ART_RECIPES}/${tool}.xml)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_recipe})
  file(STRINGS ${_recipe} _lines REGEX "out=\"[^\"]+\"")
  set(_paths)
  foreach(_line IN LISTS _lines)
    string(REGEX MATCHALL "out=\"[^\"]+\"" _matches "${_line}")
    foreach(_match IN LISTS _matches)
      string(REGEX REPLACE "^out=\"(.*)\"$" "\\1" _path "${_match}")
      if(_art_SUFFIXES)
        foreach(_suffix IN LISTS _art_SUFFIXES)
          list(APPEND _paths ${_path}${_suffix})
        endforeach()
      else()
        list(APPEND _paths ${_path})
      endif()
    endforeach()
  endforeach()
  if(NOT _paths)
    message(FATAL_ERROR "${_recipe} names no outputs")
  endif()

  set(_staged)
  set(_options)
  set(_depends ${tool} ${_recipe})
  if(_art_FONTS)
    set(_options --font-dir ${ZC_ART_FONT_DIR})
    list(APPEND _depends ${_art_font_paths})
  endif()
  foreach(_path IN LISTS _paths)
    list(APPEND _staged ${ZC_ART_STAGE}/${_path})
  endforeach()
  add_custom_command(OUTPUT ${_staged}
    COMMAND $<TARGET_FILE:${tool}> ${_recipe} ${ZC_ART_STAGE} ${_options}
    DEPENDS ${_depends}
    COMMENT "Drawing the art of ${tool}.xml"
    VERBATIM)

  set(_outputs ${_staged})
  foreach(_path IN LISTS _paths)
    set(_zipped FALSE)
    foreach(_group IN LISTS ZC_ART_ZIP_GROUPS)
      string(FIND "${_path}" "${_group}/" _at)
      if(_at EQUAL 0)
        set(_zipped TRUE)
        string(MAKE_C_IDENTIFIER "ZC_ART_STAGED_${_group}" _property)
        set_property(GLOBAL APPEND PROPERTY ${_property} ${ZC_ART_STAGE}/${_path})
      endif()
    endforeach()
    if(NOT _zipped)
      set(_dest ${ZC_RESOURCES_OUT}/${_path})
      get_filename_component(_dest_dir ${_dest} DIRECTORY)
      add_custom_command(OUTPUT ${_dest}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_dest_dir}
        COMMAND ${CMAKE_COMMAND} -E copy ${ZC_ART_STAGE}/${_path} ${_dest}
        DEPENDS ${ZC_ART_STAGE}/${_path}
        VERBATIM)
      list(APPEND _outputs ${_dest})
      resources_declare(${_path})
    endif()
  endforeach()
  add_custom_target(art_${tool} DEPENDS ${_outputs})
  add_dependencies(art_${tool} resources_prune)
  add_dependencies(art art_${tool})
endfunction()

function(art_staged_files group out_var)
  string(MAKE_C_IDENTIFIER "ZC_ART_STAGED_${group}" _property)
  get_property(_files GLOBAL PROPERTY ${_property})
  set(${out_var} ${_files} PARENT_SCOPE)
endfunction()

art_generate(make_cards FONTS)
art_generate(make_fonts FONTS SUFFIXES .png .xml)
art_generate(make_gui FONTS)
art_generate(make_sounds)
