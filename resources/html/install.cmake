# The page the browser shows when a page fails to load goes into the program
# folder's "html" folder, where the browser's client looks for it.
qterm_ship_files(html ${CMAKE_SOURCE_DIR}/resources/html/*.html)
