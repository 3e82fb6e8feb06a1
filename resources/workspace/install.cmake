# The shipped system pages and the default workspace go into the program
# folder's "workspace" folder, where the page manager and the workspace list
# find them (the program runs in its own folder).
qterm_ship_files(workspace ${CMAKE_SOURCE_DIR}/resources/workspace/*.pgf ${CMAKE_SOURCE_DIR}/resources/workspace/*.wsp)
