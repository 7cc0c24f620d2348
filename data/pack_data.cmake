# Run by the data step: copies the converted documents listed in STAGE/packed-files.txt into a
# fresh STAGE/pack folder and packs it into PACK with MKGRP.
file(REMOVE_RECURSE ${STAGE}/pack)
file(MAKE_DIRECTORY ${STAGE}/pack)
file(STRINGS ${STAGE}/packed-files.txt files)
foreach(rel IN LISTS files)
  get_filename_component(dir ${STAGE}/pack/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${STAGE}/lbm/${rel} ${STAGE}/pack/${rel})
endforeach()
execute_process(COMMAND ${MKGRP} ${PACK} ${STAGE}/pack RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "mkgrp failed")
endif()
