# The language choice the program ships: the setup file (copied into an
# installation's "config" folder when it has none) names the languages and
# the default one, simplified Chinese; each language file goes into the
# program folder's "language" folder, where the start-up looks for it.
file(GLOB _qterm_language_files ${CMAKE_SOURCE_DIR}/resources/language/*.xml)
foreach(_f ${_qterm_language_files})
  get_filename_component(_n ${_f} NAME)
  configure_file(${_f} ${QT_PROGRAM_DIR}/language/${_n} COPYONLY)
endforeach()
