# The default data set: resources/ becomes run/Resources/, file by file.
# Included from the top-level CMakeLists.txt after tools/, whose programs
# (res_pack, plist_conv) and art staging (cmake/art.cmake) it uses.
#
# Most files are shipped as committed. A few are shipped transformed, and
# their sources must not land beside the results:
#   - the edition list, committed as XML for review, ships in the binary form;
#   - the gameplay settings ship packed;
#   - the faces sheets and the pile pictures, drawn by make_cards, ship as
#     the encrypted zip archive data/share/image/cards.
# resources/art holds the art tools' recipes, which are build inputs only.
include_guard(GLOBAL)

set(ZC_DATASET_SOURCE ${PROJECT_SOURCE_DIR}/resources)

resources_add_binary_plist(data/share/main/other/editions.plist
  ${ZC_DATASET_SOURCE}/data/share/main/other/editions.plist)
resources_add_packed(data/share/main/other/gameplay_settings.xml
  ${ZC_DATASET_SOURCE}/data/share/main/other/gameplay_settings.xml)
set(_dataset_transformed
  data/share/main/other/editions.plist
  data/share/main/other/gameplay_settings.xml)

art_staged_files(data/share/image/cards _dataset_cards)
if(NOT _dataset_cards)
  message(FATAL_ERROR "make_cards stages no files for data/share/image/cards")
endif()
resources_add_zip_group(data/share/image/cards ENCRYPT
  BASE_DIR ${ZC_ART_STAGE}/data/share/image/cards
  FILES ${_dataset_cards}
  DEPENDS art_make_cards)

# Everything else is copied as it is. The list is taken again at every build,
# so a new committed file joins Resources/ without a line here.
file(GLOB_RECURSE _dataset_files RELATIVE ${ZC_DATASET_SOURCE} CONFIGURE_DEPENDS ${ZC_DATASET_SOURCE}/*)
list(SORT _dataset_files)
foreach(_file IN LISTS _dataset_files)
  if(_file MATCHES "^art/" OR _file IN_LIST _dataset_transformed)
    continue()
  endif()
  resources_add_copy(${_file} ${ZC_DATASET_SOURCE}/${_file})
endforeach()

# Last: whatever else lies in Resources/ goes at the next build.
resources_prune_undeclared()
