# affiliates (floor 4): the affiliate lookup and the attention without an order (pages), and the
# lookup and the program's own orders of branch 61 (core). Includes the core of orders, screen (pages
# only), data and platform; never another folder's pages.
list(APPEND VELMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Afiliados.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ordenes61.cpp
)
list(APPEND VELMORA_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TAfiliados.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TSinOrden.cpp
)
file(GLOB affiliates_sql CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/sql/*.sql)
list(APPEND VELMORA_SQL_FILES ${affiliates_sql})
