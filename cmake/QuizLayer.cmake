# Each layer of the quiz sees only its own folder and the folders of the
# layers it links: its headers are reached through a folder of the build
# that holds one link, named after the layer, to its sources. A source that
# includes a header of a layer it does not link fails to compile.
function(quiz_layer target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
