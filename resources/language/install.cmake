# The language choice the program ships: the setup file (copied into an
# installation's "config" folder when it has none) names the languages and
# the default one, simplified Chinese; each language file goes into the
# program folder's "language" folder, where the start-up looks for it.
qterm_ship_files(language ${CMAKE_SOURCE_DIR}/resources/language/*.xml)
