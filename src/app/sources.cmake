# app (floor 5), the shell: the main window TFMulti (page catalogue, navigation, window-wide
# shortcuts, side menu, the session; it builds the pages and connects what one page asks of another),
# the main menu and the help page, the input gate, start-up (main.cpp, the command line) and the
# style sheet. The only folder that includes pages of other folders; it may include any folder.
list(APPEND VELMORA_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/InputGate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFMulti.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TPrincipal.cpp
)
list(APPEND VELMORA_GUI_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/style.qss)
list(APPEND VELMORA_GUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/TAyuda.cpp)
# Read before the window exists: Widgets-free.
list(APPEND VELMORA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp)
