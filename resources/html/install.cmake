# The page the browser shows when a page fails to load goes into the program
# folder's "html" folder, where the browser's client looks for it.
file(GLOB _qterm_html_files ${CMAKE_SOURCE_DIR}/resources/html/*.html)
foreach(_f ${_qterm_html_files})
  get_filename_component(_n ${_f} NAME)
  configure_file(${_f} ${QT_PROGRAM_DIR}/html/${_n} COPYONLY)
endforeach()
