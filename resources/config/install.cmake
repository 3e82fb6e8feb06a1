# The installation's configuration files the program ships (the quote menu of
# the caption bar, the disclaimer's texts) go into the program folder's "config" folder.
qterm_ship_files(config ${CMAKE_SOURCE_DIR}/resources/config/*.xml ${CMAKE_SOURCE_DIR}/resources/config/*.rtf)
