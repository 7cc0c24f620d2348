# Run by the data step: copies the converted documents and made sounds listed in
# STAGE/packed-files.txt (from STAGE/lbm), the drawn images listed in STAGE/art-files.txt (from
# STAGE/art) and the glyph sheets listed in STAGE/font-files.txt (from STAGE/fonts) into a fresh
# STAGE/pack folder and packs it into PACK with MKGRP.
file(REMOVE_RECURSE ${STAGE}/pack)
file(MAKE_DIRECTORY ${STAGE}/pack)

function(copy_listed list from)
  file(STRINGS ${list} files)
  foreach(rel IN LISTS files)
    get_filename_component(dir ${STAGE}/pack/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${from}/${rel} ${STAGE}/pack/${rel})
  endforeach()
endfunction()

copy_listed(${STAGE}/packed-files.txt ${STAGE}/lbm)
copy_listed(${STAGE}/art-files.txt ${STAGE}/art)
copy_listed(${STAGE}/font-files.txt ${STAGE}/fonts)
execute_process(COMMAND ${MKGRP} ${PACK} ${STAGE}/pack RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "mkgrp failed")
endif()
