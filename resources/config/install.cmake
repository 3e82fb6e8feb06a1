# The installation's configuration files the program ships (the quote menu of
# the caption bar, the disclaimer's texts) go into the program folder's "config" folder.
file(GLOB _qterm_config_files ${CMAKE_SOURCE_DIR}/resources/config/*.xml ${CMAKE_SOURCE_DIR}/resources/config/*.rtf)
foreach(_f ${_qterm_config_files})
  get_filename_component(_n ${_f} NAME)
  configure_file(${_f} ${QT_PROGRAM_DIR}/config/${_n} COPYONLY)
endforeach()
