# The browser build's program and its page: build-web/site/ holds index.html,
# vibe.js, vibe.wasm and vibe.data (the data folder with the built help, the
# fonts the program reads, and the time stamps the help index checks).
set(web_site ${CMAKE_BINARY_DIR}/site)
set(web_data ${CMAKE_BINARY_DIR}/web-data)
set(web_fonts
  /usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz
  /usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz
  /usr/share/hershey-fonts/rowmant.jhf
  /usr/share/hershey-fonts/futural.jhf
  /usr/share/hershey-fonts/cyrillic.jhf)
add_custom_target(web_data
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/data -DBUILT=${CMAKE_BINARY_DIR}/data
          -DOUT=${web_data} -P ${CMAKE_CURRENT_LIST_DIR}/web_data.cmake
  DEPENDS help_data
  COMMENT "Data folder for the web page")
add_dependencies(vibe web_data)
set(web_preload "SHELL:--preload-file ${web_data}@/data")
foreach(font ${web_fonts})
  list(APPEND web_preload "SHELL:--preload-file ${font}@${font}")
endforeach()
set_target_properties(vibe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_site} SUFFIX ".js")
target_link_options(vibe PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  -sENVIRONMENT=web
  ${web_preload})
# The page, with a link per shipped lesson (those with an English and a
# Russian file in data/).
file(GLOB web_lesson_files RELATIVE ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/data/lesson*_en.dem)
set(web_lessons "")
foreach(f ${web_lesson_files})
  string(REGEX REPLACE "_en\\.dem$" "" name ${f})
  if(EXISTS ${PROJECT_SOURCE_DIR}/data/${name}_ru.dem)
    list(APPEND web_lessons "'${name}'")
  endif()
endforeach()
list(JOIN web_lessons ", " VIBE_LESSONS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/index.html ${web_site}/index.html @ONLY)
