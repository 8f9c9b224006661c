# signin (floor 4): the sign-in screen and the access-key change (pages) and the sign-in's rules
# (core). Includes screen (pages only), data and platform.
list(APPEND VELMORA_GUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/TConexion.cpp)
list(APPEND VELMORA_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SignIn.cpp)
list(APPEND VELMORA_GUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/TRegistro.cpp)
