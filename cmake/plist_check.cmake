# Every property list committed under resources/ must parse, so a broken
# hand-written list fails the build instead of the game. plist_conv check
# reports the first list that does not read, with the reader's message.
# Included from the top-level CMakeLists.txt once tools/ (plist_conv) is added.

file(GLOB_RECURSE ZC_PLIST_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.plist)
list(SORT ZC_PLIST_FILES)
set(_plist_check_stamp ${CMAKE_BINARY_DIR}/plist_check.stamp)
if(ZC_PLIST_FILES)
  add_custom_command(OUTPUT ${_plist_check_stamp}
    COMMAND $<TARGET_FILE:plist_conv> check ${ZC_PLIST_FILES}
    COMMAND ${CMAKE_COMMAND} -E touch ${_plist_check_stamp}
    DEPENDS plist_conv ${ZC_PLIST_FILES}
    COMMENT "Checking the property lists of resources/"
    VERBATIM)
  add_custom_target(plist_check ALL DEPENDS ${_plist_check_stamp})
else()
  add_custom_target(plist_check)
endif()
# The assembled run folder waits for the check.
foreach(_target run_folder resources)
  if(TARGET ${_target})
    add_dependencies(${_target} plist_check)
  endif()
endforeach()
