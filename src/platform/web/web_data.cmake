# cmake -DSOURCE=data -DBUILT=build/data -DOUT=dir -P web_data.cmake
# Stages the shipped data and the built help for the page, and writes
# stamps.txt: the help texts' time stamps, which their indexes record and
# which the browser's file system does not keep (the page sets them again).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GLOB shipped LIST_DIRECTORIES false ${SOURCE}/*)
file(GLOB built LIST_DIRECTORIES false ${BUILT}/*)
file(COPY ${shipped} ${built} DESTINATION ${OUT} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(stamps "")
foreach(f ${built})
  file(TIMESTAMP ${f} t "%s" UTC)
  get_filename_component(n ${f} NAME)
  string(APPEND stamps "${n} ${t}\n")
endforeach()
file(WRITE ${OUT}/stamps.txt "${stamps}")
