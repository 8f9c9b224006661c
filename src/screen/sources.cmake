# screen (floor 3): what every page is made of: Page, Navegador (what a page may ask of the window)
# and the widget helpers pages use (Largo, Mayusculas, Memo, BusquedaEnPausa, CirculoDeTab). Includes
# data and platform; never a subsystem or app.
list(APPEND VELMORA_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BusquedaEnPausa.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirculoDeTab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Largo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Memo.cpp
)
