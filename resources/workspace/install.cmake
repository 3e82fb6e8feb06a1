# The shipped system pages and the default workspace go into the program
# folder's "workspace" folder, where the page manager and the workspace list
# find them (the program runs in its own folder).
file(GLOB _qterm_workspace_files ${CMAKE_SOURCE_DIR}/resources/workspace/*.pgf ${CMAKE_SOURCE_DIR}/resources/workspace/*.wsp)
foreach(_f ${_qterm_workspace_files})
  get_filename_component(_n ${_f} NAME)
  configure_file(${_f} ${QT_PROGRAM_DIR}/workspace/${_n} COPYONLY)
endforeach()
